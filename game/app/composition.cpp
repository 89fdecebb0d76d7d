// The composition root as the game builds it: each port's slot with its default module. The
// owners that exist only while their scene does (the city scene) bind themselves when they start.
#include "app/startup.hpp"
#include "app/statsloadingbar.hpp"
#include "drawing/particleeffects.hpp"
#include "drawing/tiledrawing.hpp"
#include "goals/goals.hpp"
#include "hud/hints.hpp"
#include "hud/hud.hpp"
#include "networks/tools.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/dailybonus.hpp"
#include "scenes/heatmap/heatmap.hpp"
#include "scenes/level/cityinput.hpp"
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
#include "utils/tickconditions.hpp"
#include "vehicles/traffic.hpp"
#include "view/mappictures.hpp"

namespace gridmere {

// The root is built on the first call, and every later call returns that same object. Building it
// runs make for each slot, so no make may call compositionRoot() itself: entering the
// initialisation of a static again while it runs is undefined behaviour.
CompositionRoot& compositionRoot() {
    // Designated initialisers must follow the order in which CompositionRoot declares its members,
    // and they run in that order, so a new port has to be added at the matching place in both. One
    // module type may serve several ports: CityHudModule is named for advisorWarning, cityHud and
    // hudFigures, and GoalsModule for goals and goalRewards. NoCityScene fills cityView,
    // cameraServices, cityScene and miniGameSwitch, the ports whose real owner exists only while a
    // city is shown.
    static CompositionRoot root{
        .cityView = PortSlot<CityView>::make<NoCityScene>(),
        .cameraServices = PortSlot<CameraServices>::make<NoCityScene>(),
        .tileDrawing = PortSlot<TileDrawing>::make<TileDrawingModule>(),
        .buildingTools = PortSlot<BuildingTools>::make<BuildingTouch>(),
        .networkTools = PortSlot<NetworkTools>::make<NetworkToolsModule>(),
        .traffic = PortSlot<Traffic>::make<TrafficModule>(),
        .feedback = PortSlot<Feedback>::make<UiFeedback>(),
        .particles = PortSlot<ParticleEffects>::make<EngineParticleEffects>(),
        .goals = PortSlot<GoalRecalculations>::make<GoalsModule>(),
        .advisorWarning = PortSlot<AdvisorWarning>::make<CityHudModule>(),
        .cityInput = PortSlot<CityInput>::make<CameraInput>(),
        .cityHud = PortSlot<CityHud>::make<CityHudModule>(),
        .cityPopups = PortSlot<CityPopups>::make<CityPopupsModule>(),
        .cityWeather = PortSlot<CityWeather>::make<WeatherModule>(),
        .cityTutorial = PortSlot<CityTutorial>::make<TutorialModule>(),
        .cityShowing = PortSlot<CityShowing>::make<CityShowingModule>(),
        .simulation = PortSlot<Simulation>::make<StatisticsRun>(),
        .cityScene = PortSlot<CityScene>::make<NoCityScene>(),
        .dialogs = PortSlot<Dialogs>::make<UiDialogs>(),
        .hudFigures = PortSlot<HudFigures>::make<CityHudModule>(),
        .levelUp = PortSlot<LevelUp>::make<LevelUpModule>(),
        .goalRewards = PortSlot<GoalRewards>::make<GoalsModule>(),
        .tutorialHints = PortSlot<TutorialHints>::make<TutorialHintsModule>(),
        .cityAdvisor = PortSlot<CityAdvisor>::make<CityAdvisorModule>(),
        .tickConditions = PortSlot<TickConditions>::make<InterfaceTickConditions>(),
        .mapOverlays = PortSlot<MapOverlays>::make<MapOverlaysModule>(),
        .mapTools = PortSlot<MapTools>::make<MapToolsModule>(),
        .miniGameSwitch = PortSlot<MiniGameSwitch>::make<NoCityScene>(),
        .visitingBar = PortSlot<VisitingBar>::make<VisitBarModule>(),
        .rewardedAdOffer = PortSlot<RewardedAdOffer>::make<RewardedAdOfferModule>(),
        .cityScreens = PortSlot<CityScreens>::make<HeatMapModule>(),
        .mapPictures = PortSlot<MapPictures>::make<MapPicturesModule>(),
    };
    // Returned as a writable reference, so a change to a slot is seen by every later caller.
    return root;
}

// Called only for its effect: it fixes the moment at which the default modules are made, instead
// of leaving that to whichever code first asks for a port. A second call changes nothing.
void composeGame() {
    compositionRoot();
}

}  // namespace gridmere
