#pragma once
// The composition root: every port of the game in one place. Each slot holds a default: the
// port's stand-in until its owner lands, then the owner itself (when it needs nothing above it) or
// its module's answer while the owner is absent. Start-up builds the root (binding the owners that
// exist), tests put it back with one call (resetPorts). An owner binds itself with a PortBinding;
// when the binding goes, the port is back on its default, so an owner that ends leaves nothing
// dangling.
#include <cstdint>
#include <memory>
#include <utility>

#include "app/statsloadingbar.hpp"
#include "drawing/particleeffects.hpp"
#include "drawing/tiledrawing.hpp"
#include "goals/goals.hpp"
#include "goals/hints.hpp"
#include "hud/hud.hpp"
#include "networks/tools.hpp"
#include "ports/ports.hpp"
#include "ports/sceneports.hpp"
#include "ports/toolports.hpp"
#include "scenes/dailybonus.hpp"
#include "scenes/heatmap/heatmap.hpp"
#include "scenes/level/camerainput.hpp"
#include "scenes/level/mapoverlays.hpp"
#include "scenes/level/noscene.hpp"
#include "scenes/level/showing.hpp"
#include "scenes/levelup.hpp"
#include "scenes/rewardedad.hpp"
#include "scenes/tutorial.hpp"
#include "scenes/visiting/visitbar.hpp"
#include "scenes/weather.hpp"
#include "simulation/advisor.hpp"
#include "tools/buildingtouch.hpp"
#include "tools/maptools.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "vehicles/traffic.hpp"

namespace gridmere {

// Puts a port back on its default when it goes (unless the root was reset in between or another
// owner has bound the port since). Move-only.
class PortBinding {
  public:
    PortBinding() = default;
    PortBinding(const PortBinding&) = delete;
    PortBinding& operator=(const PortBinding&) = delete;
    PortBinding(PortBinding&& other) noexcept { *this = std::move(other); }
    PortBinding& operator=(PortBinding&& other) noexcept;
    ~PortBinding() { release(); }
    // Unbinds now.
    void release();

  private:
    template <class Port>
    friend class PortSlot;
    void (*unbind_)(void* slot, const void* owner, std::uint64_t generation) = nullptr;
    void* slot_ = nullptr;
    const void* owner_ = nullptr;
    std::uint64_t generation_ = 0;
};

// One port: its default, and the owner bound in its place.
template <class Port>
class PortSlot {
  public:
    template <class Default>
    static PortSlot make() {
        return PortSlot(std::make_unique<Default>());
    }
    Port& get() const { return bound_ ? *bound_ : *default_; }
    bool hasOwner() const { return bound_ != nullptr; }
    [[nodiscard]] PortBinding bind(Port& owner) {
        bound_ = &owner;
        PortBinding b;
        b.unbind_ = [](void* slot, const void* o, std::uint64_t generation) {
            auto* s = static_cast<PortSlot*>(slot);
            if (s->generation_ == generation && s->bound_ == o) s->bound_ = nullptr;
        };
        b.slot_ = this;
        b.owner_ = &owner;
        b.generation_ = generation_;
        return b;
    }
    // Back to the default; older bindings no longer act.
    void reset() {
        bound_ = nullptr;
        ++generation_;
    }

  private:
    explicit PortSlot(std::unique_ptr<Port> fallback) : default_(std::move(fallback)) {}
    std::unique_ptr<Port> default_;
    Port* bound_ = nullptr;
    std::uint64_t generation_ = 0;
};

struct CompositionRoot {
    PortSlot<CityView> cityView = PortSlot<CityView>::make<NoCityScene>();
    PortSlot<CameraServices> cameraServices = PortSlot<CameraServices>::make<NoCityScene>();
    PortSlot<TileDrawing> tileDrawing = PortSlot<TileDrawing>::make<TileDrawingModule>();
    PortSlot<BuildingTools> buildingTools = PortSlot<BuildingTools>::make<BuildingTouch>();
    PortSlot<NetworkTools> networkTools = PortSlot<NetworkTools>::make<NetworkToolsModule>();
    PortSlot<Traffic> traffic = PortSlot<Traffic>::make<TrafficModule>();
    PortSlot<Feedback> feedback = PortSlot<Feedback>::make<UiFeedback>();
    PortSlot<ParticleEffects> particles = PortSlot<ParticleEffects>::make<EngineParticleEffects>();
    PortSlot<GoalRecalculations> goals = PortSlot<GoalRecalculations>::make<GoalsModule>();
    PortSlot<AdvisorWarning> advisorWarning = PortSlot<AdvisorWarning>::make<CityHudModule>();
    PortSlot<CityInput> cityInput = PortSlot<CityInput>::make<CameraInput>();
    PortSlot<CityHud> cityHud = PortSlot<CityHud>::make<CityHudModule>();
    PortSlot<CityPopups> cityPopups = PortSlot<CityPopups>::make<CityPopupsModule>();
    PortSlot<CityWeather> cityWeather = PortSlot<CityWeather>::make<WeatherModule>();
    PortSlot<CityTutorial> cityTutorial = PortSlot<CityTutorial>::make<TutorialModule>();
    PortSlot<CityShowing> cityShowing = PortSlot<CityShowing>::make<CityShowingModule>();
    PortSlot<Simulation> simulation = PortSlot<Simulation>::make<StatisticsRun>();
    PortSlot<CityScene> cityScene = PortSlot<CityScene>::make<NoCityScene>();
    PortSlot<Dialogs> dialogs = PortSlot<Dialogs>::make<UiDialogs>();
    PortSlot<HudFigures> hudFigures = PortSlot<HudFigures>::make<CityHudModule>();
    PortSlot<LevelUp> levelUp = PortSlot<LevelUp>::make<LevelUpModule>();
    PortSlot<GoalRewards> goalRewards = PortSlot<GoalRewards>::make<GoalsModule>();
    PortSlot<TutorialHints> tutorialHints = PortSlot<TutorialHints>::make<TutorialHintsModule>();
    PortSlot<CityAdvisor> cityAdvisor = PortSlot<CityAdvisor>::make<CityAdvisorModule>();
    PortSlot<MapOverlays> mapOverlays = PortSlot<MapOverlays>::make<MapOverlaysModule>();
    PortSlot<MapTools> mapTools = PortSlot<MapTools>::make<MapToolsModule>();
    PortSlot<MiniGameSwitch> miniGameSwitch = PortSlot<MiniGameSwitch>::make<NoCityScene>();
    PortSlot<VisitingBar> visitingBar = PortSlot<VisitingBar>::make<VisitBarModule>();
    PortSlot<RewardedAdOffer> rewardedAdOffer = PortSlot<RewardedAdOffer>::make<RewardedAdOfferModule>();
    PortSlot<CityScreens> cityScreens = PortSlot<CityScreens>::make<HeatMapModule>();
};

CompositionRoot& compositionRoot();
// Every port back on its default (tests).
void resetPorts();

// The ports as the game calls them.
inline CityView& cityView() {
    return compositionRoot().cityView.get();
}
inline CameraServices& cameraServices() {
    return compositionRoot().cameraServices.get();
}
inline TileDrawing& tileDrawing() {
    return compositionRoot().tileDrawing.get();
}
inline BuildingTools& buildingTools() {
    return compositionRoot().buildingTools.get();
}
inline NetworkTools& networkTools() {
    return compositionRoot().networkTools.get();
}
inline Traffic& traffic() {
    return compositionRoot().traffic.get();
}
inline Feedback& feedback() {
    return compositionRoot().feedback.get();
}
inline ParticleEffects& particleEffects() {
    return compositionRoot().particles.get();
}
inline GoalRecalculations& goalRecalculations() {
    return compositionRoot().goals.get();
}
inline AdvisorWarning& advisorWarning() {
    return compositionRoot().advisorWarning.get();
}
inline CityInput& cityInput() {
    return compositionRoot().cityInput.get();
}
inline CityHud& cityHud() {
    return compositionRoot().cityHud.get();
}
inline CityPopups& cityPopups() {
    return compositionRoot().cityPopups.get();
}
inline CityWeather& cityWeather() {
    return compositionRoot().cityWeather.get();
}
inline CityTutorial& cityTutorial() {
    return compositionRoot().cityTutorial.get();
}
inline CityShowing& cityShowing() {
    return compositionRoot().cityShowing.get();
}
inline Simulation& simulation() {
    return compositionRoot().simulation.get();
}
inline CityScene& cityScene() {
    return compositionRoot().cityScene.get();
}
inline Dialogs& dialogs() {
    return compositionRoot().dialogs.get();
}
inline HudFigures& hudFigures() {
    return compositionRoot().hudFigures.get();
}
inline LevelUp& levelUp() {
    return compositionRoot().levelUp.get();
}
inline GoalRewards& goalRewards() {
    return compositionRoot().goalRewards.get();
}
inline TutorialHints& tutorialHints() {
    return compositionRoot().tutorialHints.get();
}
inline CityAdvisor& cityAdvisor() {
    return compositionRoot().cityAdvisor.get();
}
inline MapOverlays& mapOverlays() {
    return compositionRoot().mapOverlays.get();
}
inline MapTools& mapTools() {
    return compositionRoot().mapTools.get();
}
inline MiniGameSwitch& miniGameSwitch() {
    return compositionRoot().miniGameSwitch.get();
}
inline VisitingBar& visitingBar() {
    return compositionRoot().visitingBar.get();
}
inline RewardedAdOffer& rewardedAdOffer() {
    return compositionRoot().rewardedAdOffer.get();
}
inline CityScreens& cityScreens() {
    return compositionRoot().cityScreens.get();
}

}  // namespace gridmere
