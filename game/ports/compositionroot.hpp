#pragma once
// The composition root: every port of the game in one place. Each slot holds a default: the owner
// itself (when it needs nothing above it) or its module's answer while the owner is absent. This
// header knows only the ports; the defaults are chosen where the root is built
// (app/composition.cpp). Tests put every port back on its default with one call (resetPorts). An
// owner binds itself with a PortBinding; when the binding goes, the port is back on its default, so
// an owner that ends leaves nothing dangling.
#include <cstdint>
#include <memory>
#include <utility>

#include "ports/ports.hpp"
#include "ports/sceneports.hpp"
#include "ports/toolports.hpp"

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

// The slots, each built with its default where the root is built (app/composition.cpp).
struct CompositionRoot {
    PortSlot<CityView> cityView;
    PortSlot<CameraServices> cameraServices;
    PortSlot<TileDrawing> tileDrawing;
    PortSlot<BuildingTools> buildingTools;
    PortSlot<NetworkTools> networkTools;
    PortSlot<Traffic> traffic;
    PortSlot<Feedback> feedback;
    PortSlot<ParticleEffects> particles;
    PortSlot<GoalRecalculations> goals;
    PortSlot<AdvisorWarning> advisorWarning;
    PortSlot<CityInput> cityInput;
    PortSlot<CityHud> cityHud;
    PortSlot<CityPopups> cityPopups;
    PortSlot<CityWeather> cityWeather;
    PortSlot<CityTutorial> cityTutorial;
    PortSlot<CityShowing> cityShowing;
    PortSlot<Simulation> simulation;
    PortSlot<CityScene> cityScene;
    PortSlot<Dialogs> dialogs;
    PortSlot<HudFigures> hudFigures;
    PortSlot<LevelUp> levelUp;
    PortSlot<GoalRewards> goalRewards;
    PortSlot<TutorialHints> tutorialHints;
    PortSlot<CityAdvisor> cityAdvisor;
    PortSlot<TickConditions> tickConditions;
    PortSlot<MapOverlays> mapOverlays;
    PortSlot<MapTools> mapTools;
    PortSlot<MiniGameSwitch> miniGameSwitch;
    PortSlot<VisitingBar> visitingBar;
    PortSlot<RewardedAdOffer> rewardedAdOffer;
    PortSlot<CityScreens> cityScreens;
    PortSlot<MapPictures> mapPictures;
};

// The root, built with the defaults on first use (defined in app/composition.cpp).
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
inline TickConditions& tickConditions() {
    return compositionRoot().tickConditions.get();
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
inline MapPictures& mapPictures() {
    return compositionRoot().mapPictures.get();
}

}  // namespace gridmere
