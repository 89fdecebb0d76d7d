#pragma once
// The city scene's module state: the values made when the scene module loads, shared by the
// frame, the camera, the HUD, the pop-ups and the game tick. Nothing here is saved.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/sheet.hpp"

namespace gridmere {

struct WarehousePlacement {
    std::string building;
    int upgrade = 0;
    int index = 0;
};

struct LevelState {
    engine::ImageSheetPtr iconSheet;     // "images/icons.png": 42 frames of 120 x 120
    engine::ImageSheetPtr roadSheet;     // "images/assets/roads.png": 72 frames of 120 x 80
    engine::ImageSheetPtr railwaySheet;  // "images/assets/railway.png": 40 frames of 120 x 80
    std::optional<double> pendingNotificationId;
    engine::GroupPtr tutorialHintList;
    std::optional<WarehousePlacement> warehousePlacement;
    engine::DisplayPtr miniMapViewport;
    engine::DisplayPtr centreOnButton, actionBar, actionHelpBox, actionCostText, actionHintText;
    std::optional<std::uint64_t> ratePromptTimer;
    double defaultZoom = 1.1, maxZoom = 2.5, minZoom = 0.65;
    engine::GroupPtr visitingBar;
    bool hudReady = true;
    bool mapTouchListening = false;
    engine::DisplayPtr screenBackground;  // the colour behind the map
};
// Icon `icon` of the icon sheet, counted from 1 as the sheet's icons are listed (the engine counts
// frames from 0), drawn iconSize square in parent; without the sheet an invisible area of the
// icon's size still takes the touch.
void addSheetIcon(engine::Group* parent, int icon);

// The scene module's state; `loadLevelState` makes it afresh (when the module loads; tests).
extern LevelState& levelState;
void loadLevelState();

// Tool state of the city scene, made when the module loads (the touch state is the camera's).
extern engine::GroupPtr& uiOverlay;
extern engine::GroupPtr& uiBottomButtons;
extern engine::GroupPtr& uiTopButtons;
extern engine::DisplayPtr& yesButton;
extern engine::DisplayPtr& noButton;
extern std::optional<int>& lastGridX;
extern std::optional<int>& lastGridY;
// A neighbour faded out around the building being moved.
struct HiddenNeighbour {
    engine::DisplayPtr buildingGraphic;
    int x = 0, y = 0, size = 1;
};
// The neighbours faded around the building being placed or moved (the moving picture's list).
extern std::vector<HiddenNeighbour>& moveBuildingsHidden;
// The floating pop-up's outline of a land offer, and the building group it dims while it is up.
extern std::weak_ptr<engine::DisplayObject>& uiOverlayPolygon;
extern std::weak_ptr<engine::DisplayObject>& uiOverlaySelectedBuilding;
// The outline of the building being placed, moved or selected, its border and building pictures.
extern std::weak_ptr<engine::DisplayObject>& uiOverlayOutline;
extern std::weak_ptr<engine::DisplayObject>& uiOverlayBorder;
extern std::weak_ptr<engine::DisplayObject>& uiOverlayImage;

// The city scene's tool state, owned by the game (app/game.hpp).
struct CityToolState {
    engine::GroupPtr uiOverlay;
    engine::GroupPtr uiBottomButtons;
    engine::GroupPtr uiTopButtons;
    engine::DisplayPtr yesButton;
    engine::DisplayPtr noButton;
    std::optional<int> lastGridX;
    std::optional<int> lastGridY;
    std::vector<HiddenNeighbour> moveBuildingsHidden;
    std::weak_ptr<engine::DisplayObject> uiOverlayPolygon;
    std::weak_ptr<engine::DisplayObject> uiOverlaySelectedBuilding;
    std::weak_ptr<engine::DisplayObject> uiOverlayOutline;
    std::weak_ptr<engine::DisplayObject> uiOverlayBorder;
    std::weak_ptr<engine::DisplayObject> uiOverlayImage;
};

}  // namespace gridmere
