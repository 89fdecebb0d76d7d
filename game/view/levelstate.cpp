/*
 * Sets the scene's module state to its starting values and draws icons from the sheet loaded along
 * the way.
 */
#include "view/levelstate.hpp"

#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "simulation/tick.hpp"

namespace gridmere {

void addSheetIcon(engine::Group* parent, int icon) {
    if (levelState.iconSheet) {
        // Icon 1 is frame 0 and icon 42 is frame 41, the last of the sheet.
        auto image = engine::display::newSheetImage(parent, levelState.iconSheet, icon - 1);
        image->setSize(iconSize, iconSize);
    } else {
        auto area = engine::display::newRect(parent, 0, 0, iconSize, iconSize);
        area->setVisible(false);
        area->setHitTestable(true);
    }
}

void loadLevelState() {
    // The fresh state replaces the old one whole, so the sheets have to be loaded after this
    // assignment.
    levelState = LevelState{};
    levelState.iconSheet = engine::loadGridSheet("images/icons.png", 120, 120, 42);
    levelState.roadSheet = engine::loadGridSheet("images/assets/roads.png", 120, 80, 72);
    levelState.railwaySheet = engine::loadGridSheet("images/assets/railway.png", 120, 80, 40);
    startTickState();

    // These live outside LevelState, so the assignment above does not clear them; without the
    // resets a new scene would start with the previous scene's buttons and grid position.
    uiOverlay.reset();
    uiBottomButtons.reset();
    uiTopButtons.reset();
    yesButton.reset();
    noButton.reset();
    lastGridX.reset();
    lastGridY.reset();
    moveBuildingsHidden.clear();
    uiOverlayPolygon.reset();
    uiOverlayOutline.reset();
    uiOverlayBorder.reset();
    uiOverlayImage.reset();
    uiOverlaySelectedBuilding.reset();
}

}  // namespace gridmere
