#pragma once
// Ports: what the map model and the state ask of modules that sit above them (the city scene and
// its view, tile drawing, the network tools, traffic, particle effects, the statistics run,
// feedback: sounds and floating texts; dialogs). Each port is a small interface; the slot's default
// is the owner itself or its module's answer while the owner is absent (app/composition.cpp
// chooses them). The ports sit in the composition root (ports/compositionroot.hpp); an owner binds
// itself there with a handle.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/particles.hpp"

namespace gridmere {

struct MapTile;

// ------------------------------------------------------------------ the city view
// What the frame-rate meter shows of the city's map: the zoom and the layer counts.
struct MapLayerCounts {
    double zoom = 1;
    std::size_t water = 0, land = 0, buildings = 0, anim = 0;
};

// The camera's zoom, the message layer of floating texts, the edit cache of the current tool
// action, the touch state of the map, the culling pass and the layer counts of the developer
// meter. Owner: the city scene, bound while it exists; without one the port answers as
// `NoCityScene` (scenes/level/noscene.hpp).
class CityView {
  public:
    virtual ~CityView() = default;
    // The zoom of the map group.
    virtual double zoom() const = 0;
    // The layer of floating texts in map coordinates; nullptr: the stage.
    virtual engine::Group* messageLayer() = 0;
    // Records tile (x, y) in the edit cache of the current tool action before it changes.
    virtual void addMoveToCache(int x, int y, bool added) = 0;
    // Ends any map gesture (a tap on a pop-up must not start one).
    virtual void resetTouch() = 0;
    // The renderer's forced culling pass.
    virtual void preRender() = 0;
    // The map's zoom and layer counts; nothing while no map is shown.
    virtual std::optional<MapLayerCounts> layerCounts() const = 0;
};

// ------------------------------------------------------------------ the map's pictures
// What the city store asks of the map's display as a city leaves it or the reset starts, and the
// loading screens it shows meanwhile. Owner: the map layers (MapPicturesModule,
// view/mappictures.hpp), the port's own default.
class MapPictures {
  public:
    virtual ~MapPictures() = default;
    // The pictures of a city leaving the map: every map layer but the kept ones emptied, and the
    // picture caches dropped (they fill again, in the look then current, on demand).
    virtual void removeMapPictures() = 0;
    // The map layer fades to alpha 0 over ms (nothing without one).
    virtual void fadeOutMap(double ms) = 0;
    // The loading screen's status line shows `text` (replacing the last one; nothing while no
    // loading screen is up).
    virtual void showLoadingMessage(const std::string& text) = 0;
    // The reset's own loading screen: a lock that hides the map, "calculating, please wait..." and,
    // 1000 ms later, "configuring dynamic landscape...".
    virtual void showResetLoadingScreen() = 0;
};

// ------------------------------------------------------------------ the camera's scene services
// What the camera and its input ask of the parts of the city scene beside them: the screen
// metrics, the zoom's side effects, the walkers, the screenshot, the screen capture, the roll-back
// of a tool, and leaving the game. Owner: the city scene, bound while it exists (`NoCityScene`
// without one).
class CameraServices {
  public:
    virtual ~CameraServices() = default;
    // Screen metrics again, then a forced culling pass.
    virtual void resizeDisplay() = 0;
    // After each zoom step: the area-of-effect ellipses and the tool pop-up follow the zoom.
    virtual void setAreaOfEffectAlpha() = 0;
    virtual void onZoomChanged() = 0;
    virtual void enablePeople() = 0;
    virtual void disablePeople() = 0;
    virtual void takeScreenshot(bool withClouds) = 0;
    virtual void removeScreenCapture() = 0;
    // The unplaced building dropped; the changes of the tool in `uiMode` undone.
    virtual void cancelMove() = 0;
    virtual void cancelAction() = 0;
    // Saves the own city when loaded and ends the game.
    virtual void saveAndClose() = 0;
};

// ------------------------------------------------------------------ tile drawing
// The drawing operations of a map tile. Owner: the tile drawing module.
class TileDrawing {
  public:
    virtual ~TileDrawing() = default;
    // Drops the building's display objects (at once, or after the delay) and ends a running flight.
    virtual void removeGraphic(MapTile& tile, std::optional<double> delayMs) = 0;
    virtual void removeBackground(MapTile& tile) = 0;
    virtual engine::DisplayPtr drawGraphic(MapTile& tile, bool keepVisible) = 0;
    virtual engine::DisplayPtr drawBackground(MapTile& tile) = 0;
    virtual void unlock(MapTile& tile, bool shadeOnly) = 0;
    virtual void updateGraphic(MapTile& tile, bool keepVisible) = 0;
    virtual void showHide(MapTile& tile, bool visible, bool noEmitter) = 0;
    virtual void showEyeTool(MapTile& tile, bool on, const std::string& filter, bool clearFirst) = 0;
    virtual void setColour(MapTile& tile) = 0;
    virtual void addBubble(MapTile& tile, const std::string& imageName, bool alreadyShown) = 0;
    virtual void startFire(MapTile& tile) = 0;
    virtual void animate(MapTile& tile, const std::string& kind) = 0;
    virtual void drawSubway(MapTile& tile) = 0;
};

// ------------------------------------------------------------------ building tools
// What the drawing asks of the map editing tools: the touch listeners it gives a building's hit
// rectangle (select, move, drag, mark, put out fires) and a tile's land quad (the active tool's
// tap), and taking the tools' interface down when a view opens or closes over the map. Owner: the
// building tools (`BuildingTouch`, game/tools/buildingtouch.hpp), the port's default.
class BuildingTools {
  public:
    virtual ~BuildingTools() = default;
    // A touch on the hit rectangle of the building drawn on anchor tile (gx, gy); true when taken.
    virtual bool buildingOnTouch(int gx, int gy, engine::TouchEvent& e) = 0;
    // A touch on the land of tile (gx, gy); true when the active tool acted on it.
    virtual bool landOnTouch(int gx, int gy, engine::TouchEvent& e) = 0;
    // Every piece of tool interface off the map and the screen (`hideOverlays`).
    virtual void hideOverlays() = 0;
    // The pending charge of a building being placed back to 0 (`clearMoveCost`).
    virtual void clearMoveCost() = 0;
};

// ------------------------------------------------------------------ network tools
// The tile operations of the road, path, railway, tunnel and overpass tools, and the redraws of a
// network's pieces around a tile. Owner: the networks module's tools.
class NetworkTools {
  public:
    virtual ~NetworkTools() = default;
    // Each answers whether the tile now carries that network.
    virtual bool addRoad(MapTile& tile, bool fromLine, const std::string& axis) = 0;
    virtual bool addPath(MapTile& tile, bool fromLine, const std::string& axis) = 0;
    virtual bool addRailway(MapTile& tile, bool fromLine, const std::string& axis) = 0;
    virtual void upgradeRoad(MapTile& tile, int style) = 0;
    virtual void upgradePath(MapTile& tile, int style) = 0;
    virtual void addTunnel(MapTile& tile) = 0;
    virtual void addOverpass(MapTile& tile) = 0;
    // The pieces around (x, y) follow a change of that network (networks/redraw.hpp).
    virtual void redrawRoads(int x, int y) = 0;
    virtual void redrawPaths(int x, int y) = 0;
    virtual void redrawRailway(int x, int y) = 0;
    virtual void redrawSubway(int x, int y) = 0;
};

// ------------------------------------------------------------------ traffic
// The vehicles: the starts of special buildings, the trains, the boats' grid and the vehicle
// modules of a look. Owner: the traffic engines (TrafficModule, vehicles/traffic.hpp), the port's
// own default.
class Traffic {
  public:
    virtual ~Traffic() = default;
    virtual void enableBoats(std::optional<int> x, std::optional<int> y, bool boatsOnly) = 0;
    virtual void addHelicopter(int x, int y, int pad, const std::string& kind, int mirror) = 0;
    virtual void addDrone(int x, int y) = 0;
    virtual void addAeroplane(int x, int y, const std::string& orientation, double delay,
                              const std::string& kind, std::optional<double> offsetX,
                              std::optional<double> offsetY, std::optional<double> length) = 0;
    virtual void addAircraft(int x, int y, double delay, const std::string& code) = 0;
    virtual void disableTrains() = 0;
    virtual void enableTrains() = 0;
    // The other kinds of traffic on and off (the animation switches of the city scene).
    virtual void enableCars() = 0;
    virtual void disableCars() = 0;
    virtual void disableBoats() = 0;
    virtual void enableHelicopters() = 0;
    virtual void disableHelicopters() = 0;
    virtual void enableAeroplanes() = 0;
    virtual void disableAeroplanes() = 0;
    virtual void enableDrones() = 0;
    virtual void disableDrones() = 0;
    // The drifting clouds' alpha from the zoom.
    virtual void setCloudAlpha() = 0;
    // Loads the ship and air vehicle modules for the look ("day" or "night").
    virtual void loadVehicleModules(const std::string& look) = 0;
    // Hands the derived grid to the boat engines again after a water pass.
    virtual void updateBoats() = 0;
    // Starts the drifting clouds (when weather is on and the frame rate allows).
    virtual void addClouds() = 0;
    // Fades every cloud out and removes it (the weather setting switched off).
    virtual void removeClouds() = 0;
    // Makes the balloon (once) and starts a crossing; it comes again every 30 minutes.
    virtual void newBalloon() = 0;
    // The helicopters, drones and the first aeroplane based on (fromX, fromY) follow their base,
    // moved to (toX, toY) with mirror flag `mirror`: a small aircraft lands on the new tile, any
    // other aeroplane chooses a runway of its kind afresh (or goes when there is none).
    virtual void followMovedBase(int fromX, int fromY, int toX, int toY, int mirror) = 0;
    // The helicopters and drones at home on tile (x, y) and the aeroplanes based there are
    // destroyed (their base was deleted or stored).
    virtual void destroyAircraftOfBase(int x, int y) = 0;
};

// ------------------------------------------------------------------ feedback
// Sounds and floating texts of the map model. Owner: the UI kit (UiFeedback, levelfunctions_ui),
// the port's own default.
// What a tile's collection shows over it, each part absent when it is not shown: the money
// collected, the XP gained, the gold collected.
struct CollectionShown {
    std::optional<double> money, xp, gold;
    bool empty() const { return !money && !xp && !gold; }
};
class Feedback {
  public:
    virtual ~Feedback() = default;
    // Plays a sound effect by name.
    virtual void playSound(const std::string& name) = 0;
    // Floats a text over the map at a grid position.
    virtual void floatText(const std::string& text, double gx, double gy) = 0;
    // Floats the text of a collection (collectionText, text/textformat.hpp) over a grid position,
    // with the "collect" sound.
    virtual void floatCollection(const CollectionShown& shown, double gx, double gy) = 0;
};

// ------------------------------------------------------------------ particle effects
// A particle emitter as the map model uses it: a display object in a group (the engine's emitter,
// or an empty group when the effect file cannot be read), its particle sizes, and start / stop.
struct ParticleEmitter {
    engine::DisplayPtr display;                // the emitter's object in its parent group
    std::shared_ptr<engine::Emitter> emitter;  // null for an unreadable effect
    double startParticleSize = 0;              // current particle sizes
    double finishParticleSize = 0;
    double startSize = 0;  // designed sizes, from which the zoom scaling sets the current ones
    double endSize = 0;
    bool running = false;
    void start();
    void stop();
    // Freezes the emitter and its live particles until start().
    void pause();
    // Sets the current particle sizes (for particles born from now on).
    void setParticleSizes(double start, double finish);
    // Particles live in the group's coordinates from now on.
    void setEmitInto(engine::Group* group);
};
using EmitterPtr = std::shared_ptr<ParticleEmitter>;

// Owner: the engine's particle emitters (game/drawing/particleeffects.hpp); there is no stand-in.
class ParticleEffects {
  public:
    virtual ~ParticleEffects() = default;
    // Makes an emitter from an effect file ("effects/rocketsmoke.json") inside a group; it emits at
    // once.
    virtual EmitterPtr newEmitter(const std::string& effectFile, engine::Group* parent) = 0;
    // Stops and removes an emitter after a delay.
    virtual void killEmitter(const EmitterPtr& emitter, double delayMs) = 0;
};

// ------------------------------------------------------------------ goals
// The rebuilds of the achievement, challenge and tutorial tables from the current counters, which
// the statistics run calls at its end. Owner: the goals (GoalsModule, goals/goals.hpp), the port's
// own default.
class GoalRecalculations {
  public:
    virtual ~GoalRecalculations() = default;
    virtual void recalculateAchievements() = 0;
    virtual void recalculateChallenges() = 0;
    virtual void recalculateTutorials() = 0;
};

// ------------------------------------------------------------------ the advisor's badge
// The warning badge on the HUD's advisor button, which the statistics run shows while a building
// lacks power, water, food or trash collection. Owner: the HUD (game/hud/).
class AdvisorWarning {
  public:
    virtual ~AdvisorWarning() = default;
    virtual void show_cityAdvisorWarning(bool visible) = 0;
};

// ------------------------------------------------------------------ the simulation
// The statistics engine as the loaders and the online flows use it. Owner: the statistics run with
// its loading bar (StatisticsRun, app/statsloadingbar.hpp), the port's own default.
class Simulation {
  public:
    virtual ~Simulation() = default;
    // The full statistics run over the shown city; `onDone` (may be empty) is called when it ends.
    virtual void reCalculateStatsFull(std::function<void()> onDone) = 0;
};

// ------------------------------------------------------------------ the city scene
// The city scene's start of play, its screen lock around a take-over and the HUD's marks, as the
// loaders, the save and the online flows use them. Owner: the city scene, bound while it exists
// (`NoCityScene` without one).
class CityScene {
  public:
    virtual ~CityScene() = default;
    // Start of play on the shown city (after a take-over: `afterSync`).
    virtual void playGameNow(bool afterSync) = 0;
    // Stops every animation of the city and fades the map layer to alpha 0 over 500 ms.
    virtual void stopCityAndFadeOut() = 0;
    // A take-over ended without a new city: the player's own city is still in place, in memory and
    // on the device; the scene unlocks the screen, fades the map back in and lets the tick run.
    virtual void takeOverFailed() = 0;
    // Locks the screen with "syncing with <provider>, please wait...", stops the tick and income
    // collection, then calls gameStats.syncToExistingMap.
    virtual void beginSocialSync(const std::string& provider, const std::string& deviceId) = 0;
    // The HUD's save mark while a save runs, and its badge of new visits and likes.
    virtual void show_saveIcon(bool on) = 0;
    virtual void show_NewVisits(int n) = 0;
};

// ------------------------------------------------------------------ dialogs
// The message and yes/no boxes the state and the online flows show, and the hand-back of the
// overlay they close.
// Owner: the UI kit (UiDialogs, levelfunctions_ui), the port's own default.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A message box (title and text keys).
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    // A yes/no box with the warning sign, without the option to remember the choice; `answer` gets
    // "YES" or "NO".
    virtual void askYesNo(const std::string& title, const std::string& text,
                          std::function<void(const std::string& answer)> answer) = 0;
    // Hands a result word and its text back to the city scene and hides the overlay that is showing
    // (utils/overlayhandback.hpp).
    virtual void handBack(const std::string& word, const std::string& data) = 0;
};

// ------------------------------------------------------------------ the HUD's figures
// What the game tick shows on the HUD (the HUD's frame is CityHud, sceneports.hpp): the counters,
// the level ring and text, the demand bars, the warehouse badge, the online icon, the help
// button and the status banner's messages. Each call skips a HUD object that is absent. Owner: the HUD
// (game/hud/).
class HudFigures {
  public:
    virtual ~HudFigures() = default;
    // Counts the money and gold labels from the number they show to the amount (at once for a
    // change below 10); nothing when they already show it.
    virtual void countMoneyTo(std::int64_t money) = 0;
    virtual void countGoldTo(std::int64_t gold) = 0;
    virtual void showPopulation(double residents) = 0;
    // Happiness in per cent (50 .. 150).
    virtual void showHappiness(int percent) = 0;
    virtual void showLevel(int level) = 0;
    virtual void showWarehouseBadge(int count, bool visible) = 0;
    // The XP ring: to a fraction (0 .. 1) over ms, or on to its end (a level gained).
    virtual void moveLevelRing(double fraction, double ms) = 0;
    virtual void levelRingToEnd() = 0;
    // The help button and its highlight go (level 10 reached).
    virtual void removeHelpButton() = 0;
    // Horizontal scales of the residential, commercial and industrial demand bars (0.01 .. 1).
    virtual void showDemandBars(double residential, double commercial, double industrial) = 0;
    // The leaderboard button, re-made with the online or the offline icon.
    virtual void showOnlineIcon(bool online) = 0;
    // A message on the status banner (and in the player's message log), as `addMessage` of
    // hud/messages.hpp shows it: for the advisor and the trade, which sit below the HUD.
    virtual void showMessage(const std::string& text, const std::string& iconBuilding,
                             const std::string& warningKind, engine::Color colour, double ms) = 0;
};
// ------------------------------------------------------------------ the level-up pop-up
// A level gained: the level reward and, after the first-run tutorial, the pop-up (which holds
// `canOnFrame` false until it closes). Owner: the level-up pop-up (LevelUpModule,
// scenes/levelup.hpp), the port's own default.
class LevelUp {
  public:
    virtual ~LevelUp() = default;
    virtual void showLevelUp() = 0;
};

// ------------------------------------------------------------------ goal rewards
// Pays at most one waiting challenge or achievement reward (`payNextGoalReward`). Owner: the goals
// (GoalsModule, goals/goals.hpp), the port's own default.
class GoalRewards {
  public:
    virtual ~GoalRewards() = default;
    virtual void payNextGoalReward() = 0;
};

// ------------------------------------------------------------------ tutorial hints
// The hint list of the HUD: ticks the tasks completed since the last call (or rebuilds the list
// when it changed), or removes it. Owner: the tutorial hints (TutorialHintsModule,
// hud/hints.hpp), the port's own default.
class TutorialHints {
  public:
    virtual ~TutorialHints() = default;
    virtual void refreshHints() = 0;
    virtual void removeHintList() = 0;
};

// ------------------------------------------------------------------ the advisor
// One turn of the advisor's banner messages (`adviseCity`); a message sets the tick's
// advisorCooldown (`tickState`, simulation/tick.hpp). Owner: the advisor
// messages (CityAdvisorModule, simulation/advisor.hpp), the port's own default.
class CityAdvisor {
  public:
    virtual ~CityAdvisor() = default;
    virtual void adviseCity() = 0;
};

// ------------------------------------------------------------------ what the tick asks of the interface
// Whether a screen lies over the city (the city is not idle then), and the connectivity test the
// tick runs now and then. Owner: the interface kit (InterfaceTickConditions,
// utils/tickconditions.hpp), the port's own default.
class TickConditions {
  public:
    virtual ~TickConditions() = default;
    virtual bool overlayShown() const = 0;
    // Reads the network status into `_gameOnline` and returns it.
    virtual bool testConnection() = 0;
};

// ------------------------------------------------------------------ what the tick places over the map
// Every frame: the land shading layer kept centred on the screen, and the viewport rectangle of
// the heat map's minimap (400 x 200 units). Each skips an object that is absent. Owner:
// `MapOverlaysModule` (game/scenes/level/mapoverlays.hpp), the slot's default.
struct LandShadingPlacement {
    double x = 0, y = 0, xScale = 1, yScale = 1;
};
struct MiniMapBox {
    double x = 0, y = 0, width = 0, height = 0;
};
class MapOverlays {
  public:
    virtual ~MapOverlays() = default;
    // The camera's position and zoom; nothing when there is no camera.
    virtual std::optional<LandShadingPlacement> camera() const = 0;
    virtual void placeLandShading(const LandShadingPlacement& placement) = 0;
    virtual bool hasMiniMapViewport() const = 0;
    virtual void moveMiniMapViewport(const MiniMapBox& box) = 0;
};

}  // namespace gridmere
