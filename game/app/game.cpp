/*
 * Owns the single Game object and gives the rest of the program two ways to it: functions that
 * return the game or a part of it, and a table of global references, each bound to one member. The
 * references hold no state, so a write through gameStats and a write through game().stats reach
 * the same object. newGame() starts over by destroying and rebuilding that object in the same
 * storage, which keeps the functions and the names valid while the values behind them return to
 * what the constructor gives.
 */
#include "app/game.hpp"

#include <memory>

#include "scenes/tutorial.hpp"

namespace gridmere {

namespace {
// The one game of the program. It is made before main, in this file's turn of the static
// initialisation, like the objects it replaced; the names below are bound to its members at
// compile time (constinit), so no other file's initialisation can see them unbound.
Game theGame;
}  // namespace

// Bound early does not mean built early: a static initialiser in another file may run before
// theGame is constructed, so it must not read the game through this function or the names below.
Game& game() {
    return theGame;
}

// The writable way to the tool mode: the global uiMode below is const, so code that changes it
// goes through this state or through game().
ToolModeState& toolModeState() {
    return theGame.toolMode;
}

GameParts& gameParts() {
    return theGame.parts;
}

// References to the direct members stay good, as the new Game has the same type and address. What
// the members owned does not: an iterator into ships or a pointer to an element of achievements
// dangles after this call.
void newGame() {
    // No whole Game exists from here until the next line is done. Members are destroyed in the
    // reverse of their declared order, so a destructor that reaches another member through a
    // global name may find it already gone.
    std::destroy_at(&theGame);
    std::construct_at(&theGame);
}

// ------------------------------------------------------------------ the names into the game
constinit GameStats& gameStats = theGame.stats;
// This name and runState are views of the same stats object as gameStats, not copies: a change
// made through one shows in the others.
constinit CityRecord& cityRecord = theGame.stats;
constinit RunState& runState = theGame.stats;
constinit std::string& _deviceID = theGame.deviceID;
constinit bool& _customerDebug = theGame.customerDebug;
constinit bool& _gameOnline = theGame.gameOnline;
constinit std::string& dataServerAddress = theGame.dataServerAddress;

// ------------------------------------------------------------------ model, view and the HUD
constinit BuildingGrid& buildings = theGame.buildings;
// One letter away from buildings but a different member: this is the TileModule, that is the
// BuildingGrid.
constinit TileModule& building = theGame.building;
constinit TileStatsGrid& tileStats = theGame.tileStats;
constinit std::vector<RunwayEntry>& validRunways = theGame.validRunways;
constinit Warehouse& warehouse = theGame.warehouse;
constinit bool& recalcRunning = theGame.statisticsRun.recalcRunning;
constinit int& recalcStep = theGame.statisticsRun.recalcStep;
// May hold no column, which is not the same as column 0: test it before reading. recalcToColumn is
// a plain int and has no such empty state.
constinit std::optional<int>& recalcFromColumn = theGame.statisticsRun.recalcFromColumn;
constinit int& recalcToColumn = theGame.statisticsRun.recalcToColumn;
constinit bool& fullRecalcRunning = theGame.statisticsRun.fullRecalcRunning;
constinit std::unordered_map<std::string, int>& buildingsPlaced = theGame.statisticsRun.buildingsPlaced;
constinit const std::string& uiMode = theGame.toolMode.uiMode;
constinit engine::DisplayPtr& uiMoveObject = theGame.toolMode.uiMoveObject;
constinit std::string& _buildNumber = theGame.build._buildNumber;
constinit std::string& _buildCode = theGame.build._buildCode;
constinit bool& _debug = theGame.build._debug;
constinit bool& _profile = theGame.build._profile;
// The platform flags are variables inside the Game, not compile-time constants. newGame() resets
// them with the rest, so whatever was set after construction must be set again.
constinit bool& isSim = theGame.constants.isSim;
constinit bool& isAndroid = theGame.constants.isAndroid;
constinit bool& isAmazon = theGame.constants.isAmazon;
constinit bool& isGoogle = theGame.constants.isGoogle;
constinit bool& isIOS = theGame.constants.isIOS;
constinit int& maxTilesX = theGame.constants.maxTilesX;
constinit int& maxTilesY = theGame.constants.maxTilesY;
constinit double& originX = theGame.constants.originX;
constinit double& originY = theGame.constants.originY;
constinit double& W = theGame.constants.W;
constinit double& H = theGame.constants.H;
constinit double& centreX = theGame.constants.centreX;
constinit double& centreY = theGame.constants.centreY;
constinit double& headingTextX = theGame.constants.headingTextX;
constinit double& headingTextY = theGame.constants.headingTextY;
constinit double& closeButtonX = theGame.constants.closeButtonX;
constinit double& closeButtonY = theGame.constants.closeButtonY;
constinit double& buildingOffsetX = theGame.constants.buildingOffsetX;
constinit std::string& textFont = theGame.constants.textFont;
constinit LevelState& levelState = theGame.levelState;
constinit engine::GroupPtr& uiOverlay = theGame.cityTools.uiOverlay;
constinit engine::GroupPtr& uiBottomButtons = theGame.cityTools.uiBottomButtons;
constinit engine::GroupPtr& uiTopButtons = theGame.cityTools.uiTopButtons;
constinit engine::DisplayPtr& yesButton = theGame.cityTools.yesButton;
constinit engine::DisplayPtr& noButton = theGame.cityTools.noButton;
constinit std::optional<int>& lastGridX = theGame.cityTools.lastGridX;
constinit std::optional<int>& lastGridY = theGame.cityTools.lastGridY;
constinit std::vector<HiddenNeighbour>& moveBuildingsHidden = theGame.cityTools.moveBuildingsHidden;
// The weak pointers here do not keep their objects alive. Lock one at each use and check the
// result, since it is empty once the last owner has let go.
constinit std::weak_ptr<engine::DisplayObject>& uiOverlayPolygon = theGame.cityTools.uiOverlayPolygon;
constinit std::weak_ptr<engine::DisplayObject>& uiOverlaySelectedBuilding =
    theGame.cityTools.uiOverlaySelectedBuilding;
constinit std::weak_ptr<engine::DisplayObject>& uiOverlayOutline = theGame.cityTools.uiOverlayOutline;
constinit std::weak_ptr<engine::DisplayObject>& uiOverlayBorder = theGame.cityTools.uiOverlayBorder;
constinit std::weak_ptr<engine::DisplayObject>& uiOverlayImage = theGame.cityTools.uiOverlayImage;
// Each layer name refers to the pointer kept in the Game, not to the group it points at, so
// assigning to it replaces the layer for all code. The order of these lines has no effect on
// drawing.
constinit engine::GroupPtr& masterDisplayGroup = theGame.layers.masterDisplayGroup;
constinit engine::GroupPtr& subwayDisplayGroup = theGame.layers.subwayDisplayGroup;
constinit engine::GroupPtr& subwayGridDisplayGroup = theGame.layers.subwayGridDisplayGroup;
constinit engine::GroupPtr& landDisplayGroup = theGame.layers.landDisplayGroup;
// A separate pointer from landDisplayGroup: replacing one leaves the other as it was. The same
// holds for the other display_ pairs.
constinit engine::GroupPtr& display_landDisplayGroup = theGame.layers.display_landDisplayGroup;
constinit engine::GroupPtr& waterDisplayGroup = theGame.layers.waterDisplayGroup;
constinit engine::GroupPtr& display_waterDisplayGroup = theGame.layers.display_waterDisplayGroup;
constinit engine::GroupPtr& landHighlightDisplayGroup = theGame.layers.landHighlightDisplayGroup;
constinit engine::GroupPtr& eyeToolDisplayGroup = theGame.layers.eyeToolDisplayGroup;
constinit engine::GroupPtr& eyeToolLevelDisplayGroup = theGame.layers.eyeToolLevelDisplayGroup;
constinit engine::GroupPtr& boatDisplayGroup = theGame.layers.boatDisplayGroup;
constinit engine::GroupPtr& pathDisplayGroup = theGame.layers.pathDisplayGroup;
constinit engine::GroupPtr& display_pathDisplayGroup = theGame.layers.display_pathDisplayGroup;
constinit engine::GroupPtr& roadDisplayGroup = theGame.layers.roadDisplayGroup;
constinit engine::GroupPtr& display_roadDisplayGroup = theGame.layers.display_roadDisplayGroup;
constinit engine::GroupPtr& trackDisplayGroup = theGame.layers.trackDisplayGroup;
constinit engine::GroupPtr& display_trackDisplayGroup = theGame.layers.display_trackDisplayGroup;
constinit engine::GroupPtr& peopleDisplayGroup = theGame.layers.peopleDisplayGroup;
constinit engine::GroupPtr& carDisplayGroup = theGame.layers.carDisplayGroup;
constinit engine::GroupPtr& trainDisplayGroup = theGame.layers.trainDisplayGroup;
constinit engine::GroupPtr& landNormalMap = theGame.layers.landNormalMap;
constinit engine::GroupPtr& overpassDisplayGroup = theGame.layers.overpassDisplayGroup;
constinit engine::GroupPtr& display_overpassDisplayGroup = theGame.layers.display_overpassDisplayGroup;
constinit engine::GroupPtr& graphDisplayGroup = theGame.layers.graphDisplayGroup;
constinit engine::GroupPtr& advancedModeDisplayGroup = theGame.layers.advancedModeDisplayGroup;
constinit engine::GroupPtr& runwayHighlightDisplayGroup = theGame.layers.runwayHighlightDisplayGroup;
constinit engine::GroupPtr& buildingDisplayGroup = theGame.layers.buildingDisplayGroup;
constinit engine::GroupPtr& display_buildingDisplayGroup = theGame.layers.display_buildingDisplayGroup;
constinit engine::GroupPtr& subwayOverlayDisplayGroup = theGame.layers.subwayOverlayDisplayGroup;
constinit engine::GroupPtr& droneDisplayGroup = theGame.layers.droneDisplayGroup;
constinit engine::GroupPtr& balloonDisplayGroup = theGame.layers.balloonDisplayGroup;
constinit engine::GroupPtr& planeDisplayGroup = theGame.layers.planeDisplayGroup;
constinit engine::GroupPtr& cloudDisplayGroup = theGame.layers.cloudDisplayGroup;
constinit engine::GroupPtr& overlayDisplayGroup = theGame.layers.overlayDisplayGroup;
constinit engine::GroupPtr& overlayUIDisplayGroup = theGame.layers.overlayUIDisplayGroup;
constinit engine::GroupPtr& messageDisplayGroup = theGame.layers.messageDisplayGroup;
constinit engine::GroupPtr& weatherDisplayGroup = theGame.layers.weatherDisplayGroup;
constinit engine::GroupPtr& uiDisplayGroup = theGame.layers.uiDisplayGroup;
constinit engine::GroupPtr& tutorialDisplayGroup = theGame.layers.tutorialDisplayGroup;
constinit engine::GroupPtr& screenCaptureDisplayGroup = theGame.layers.screenCaptureDisplayGroup;
constinit engine::GroupPtr& popupDisplayGroup = theGame.layers.popupDisplayGroup;
constinit HudElements& hud = theGame.hud;
constinit std::string& touchMode = theGame.touch.touchMode;
constinit bool& touchHasSelection = theGame.touch.touchHasSelection;
constinit std::optional<int>& keyZoomDirection = theGame.touch.keyZoomDirection;
constinit MapGesture& mapGesture = theGame.mapGesture;
// No list and an empty list are different states: with an empty vector stored, the optional itself
// still tests true.
constinit std::optional<std::vector<EditCacheEntry>>& uiMoves = theGame.uiMoves;

// ------------------------------------------------------------------ interface kit and drawing
constinit SceneManager& sceneManager = theGame.sceneManager;
constinit Sfx& sfx = theGame.sfx;
constinit Language& language = theGame.language;
constinit MultiPackManager& assetsManager = theGame.assetsManager;
constinit TextureBuffer& textureBuffer = theGame.textureBuffer;
constinit PropsBuffer& propsBuffer = theGame.propsBuffer;
constinit UiImageFactory& uiImage = theGame.uiImage;
constinit TextFieldFactory& newNativeTextField = theGame.newNativeTextField;
constinit OnlineSettings& onlineSettings = theGame.onlineSettings;
constinit Connection& connection = theGame.connection;
constinit AdManager& adManager = theGame.adManager;
constinit Analytics& ua = theGame.ua;
// Ownership is shared, so a wrapper that other code holds a copy of lives on after newGame() has
// dropped this pointer.
constinit std::shared_ptr<SignInWrapper>& fb = theGame.fb;
constinit std::shared_ptr<SignInWrapper>& gp = theGame.gp;
constinit std::shared_ptr<SignInWrapper>& apple = theGame.apple;
constinit StartupHooks& startupHooks = theGame.startupHooks;
constinit engine::GroupPtr& loadingImage = theGame.loadingImage;
constinit engine::GroupPtr& splashImage = theGame.splashImage;
constinit std::string& websiteAddress = theGame.websiteAddress;
constinit int& lowMemoryCountInSession = theGame.lowMemoryCountInSession;
// Has three states: unset, false and true. A bare test asks only whether it is set, so a stored
// false passes it; read the value itself for the answer.
constinit std::optional<bool>& doNotShowAds = theGame.doNotShowAds;

// ------------------------------------------------------------------ simulation, online, goals,
// ------------------------------------------------------------------ vehicles and tools
constinit TickState& tickState = theGame.tickState;
// The qualifier makes this the definition of the name declared in namespace stats. Without it the
// line would define a separate gridmere::runSums.
constinit stats::RunSums& stats::runSums = theGame.runSums;
constinit std::vector<AchievementRow>& achievements = theGame.achievements;
constinit std::vector<ChallengeRow>& challenges = theGame.challenges;
constinit std::vector<TutorialRow>& tutorials = theGame.tutorials;
constinit std::vector<ShipPtr>& ships = theGame.ships;

// ------------------------------------------------------------------ scenes and the mini-game
constinit OfferButton& offerButton = theGame.offerButton;
constinit bool& skipTutorialOnStart = theGame.skipTutorialOnStart;
// A name added to this table must bind to a member at a fixed place in theGame. Something reached
// through a pointer or a vector element has no address known at compile time, and constinit would
// reject it.
constinit ScreenCapture& captureForScreenshot = theGame.captureForScreenshot;

}  // namespace gridmere
