/*
 * Takes down whatever a tool has put on the screen and resets the state the tools share.
 * hideOverlays is the central teardown: it clears the bar, the moved building, the pop-up and the
 * highlight layers, then renders again. It leaves uiMode, the HUD fade and the move cost to its
 * callers, which is what leaveTool adds around it. showHideLand switches the ground under a
 * building's footprint and is also used here to undo a placement preview.
 */
#include "tools/toolstate.hpp"

#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_marks.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "tools/landexpansion.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

// Takes the handle by reference and empties it, so a second teardown finds nothing to remove.
void removeObject(engine::DisplayPtr& o) {
    if (o) o->removeSelf();
    o.reset();
}

// The group handle itself is kept for later use. Without an alpha the layer's opacity stays as it
// is; passing 0.0 also makes the layer fully transparent.
void emptyLayer(const engine::GroupPtr& g, std::optional<double> alpha = std::nullopt) {
    if (!g) return;
    cleanGroup(g.get());
    if (alpha) g->setAlpha(*alpha);
}

// The picture of the building being placed or moved, with what it faded around itself.
void dropMoveObject() {
    if (!uiMoveObject) return;
    addTint(uiMoveObject.get(), "clear");
    // Each neighbour that was faded becomes opaque again and the land under it is hidden again,
    // except where showHideLand keeps the ground for a building that needs a base.
    for (HiddenNeighbour& n : moveBuildingsHidden) {
        showHideLand(n.x, n.y, n.size, false);
        if (n.buildingGraphic) n.buildingGraphic->setAlpha(1);
    }
    moveBuildingsHidden.clear();
    const MovingBuilding* m = movingBuildingIfAny(*uiMoveObject);
    // Only a building with a recorded start tile has animations to bring back there; without one
    // this step is skipped.
    if (m && m->start) {
        MapTile* start = buildings.at(m->start->x, m->start->y);
        if (TileGraphics* g = start ? start->graphicsIfAny() : nullptr) {
            for (const engine::DisplayPtr& a : {g->buildingAnimation, g->buildingAnimation2}) {
                if (!a) continue;
                a->setAlpha(1);
                a->setHitTestable(false);
            }
        }
    }
    uiMoveObject.reset();
}

// The floating pop-up; a land offer's block gets its locked shading back.
void dropOverlay() {
    if (!uiOverlay) return;
    // The block's bounds live in a component of the pop-up, so the shading has to be restored
    // before the pop-up is released below.
    if (const LandOfferBlock* block = uiOverlay->findComponent<LandOfferBlock>()) {
        const int x0 = block->minX, x1 = block->maxX, y0 = block->minY, y1 = block->maxY;
        const bool night = gameStats.dayOrNight == "night";
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y) {
                MapTile* t = buildings.at(x, y);
                TileGraphics* g = t ? t->graphicsIfAny() : nullptr;
                if (!g) continue;
                for (const engine::DisplayPtr& o : {g->landGraphic, g->waterGraphic})
                    if (o) o->setFillEffect("");
                // The picture on a padlock tile keeps its colours; other building pictures are
                // dimmed piece by piece, to an even grey at night and a slightly bluish one by
                // day.
                if (g->buildingGraphic && t->building != "padlock") {
                    for (const engine::DisplayPtr& c : g->buildingGraphic->children()) {
                        if (night)
                            c->setFillColor(0.45f, 0.45f, 0.45f);
                        else
                            c->setFillColor(0.7f, 0.7f, 0.8f);
                    }
                }
            }
        }
        // The corner with the highest x and y is the tile a footprint is anchored on, as in
        // showHideLand.
        if (MapTile* corner = buildings.at(x1, y1))
            if (TileGraphics* g = corner->graphicsIfAny(); g && g->buildingGraphic)
                g->buildingGraphic->setAlpha(1);
    }
    // Both handles are weak, so a polygon or building that has already gone is passed over.
    if (engine::DisplayPtr polygon = uiOverlayPolygon.lock()) polygon->removeSelf();
    if (engine::DisplayPtr selected = uiOverlaySelectedBuilding.lock()) selected->setAlpha(1);
    uiOverlaySelectedBuilding.reset();
    uiOverlayPolygon.reset();
    cleanGroup(uiOverlay.get());
    uiOverlay->removeSelf();
    uiOverlay.reset();
    emptyLayer(landHighlightDisplayGroup);
}

}  // namespace

// Safe to call with nothing open as far as handles go: each one is tested before use. Callers may
// clear uiMode before it, as leaveTool does, or after it.
void hideOverlays() {
    lastGridX.reset();
    lastGridY.reset();
    cityView().resetTouch();
    callProtected("hideOverlays", [] {
        if (levelState.actionBar) {
            if (auto* bar = dynamic_cast<engine::Group*>(levelState.actionBar.get())) cleanGroup(bar);
            removeObject(levelState.actionBar);
        }
        removeObject(levelState.actionHelpBox);
        // With the handle empty, a later showMode finds no hint text and leaves it alone.
        levelState.actionHintText.reset();
        levelState.actionCostText.reset();
        removeObject(levelState.centreOnButton);
        // The tagged transitions are stopped before the objects and layers below are cleared away.
        engine::runtime().transitions().cancelTag("AoE");
        engine::runtime().transitions().cancelTag("moveArrows");
        dropMoveObject();
        dropOverlay();
        emptyLayer(advancedModeDisplayGroup, 0.0);
        emptyLayer(runwayHighlightDisplayGroup, 0.0);
        emptyLayer(overlayDisplayGroup);
        emptyLayer(overlayUIDisplayGroup);
        removeObject(yesButton);
        removeObject(noButton);
    });
    preRender(true);
}

// The footprint runs from the anchor towards lower x and y: anchor (10, 10) with size 3 covers 8
// to 10 on both axes. An anchor on flat water changes nothing, while sloped water is handled like
// land. Tiles off the map or without a land picture are skipped.
void showHideLand(int gx, int gy, int size, bool show, bool clearHiddenMark, bool grey) {
    callProtected("showHideLand", [&] {
        if (!onMap(gx, gy)) return;
        MapTile& anchor = buildings[gx][gy];
        if (anchor.isWater && anchor.isFlat) return;
        const TileStatsCell* cell = getTileStats(gx, gy);
        // Read once from the anchor and applied to the whole footprint: such ground stays visible
        // even when hiding is asked for, and is never greyed.
        const bool keep = cell && cell->needsABase;
        for (int x = gx - size + 1; x <= gx; ++x) {
            for (int y = gy - size + 1; y <= gy; ++y) {
                MapTile* t = buildings.at(x, y);
                TileGraphics* g = t ? t->graphicsIfAny() : nullptr;
                if (!g || !g->landGraphic) continue;
                engine::DisplayObject& land = *g->landGraphic;
                // Clears an earlier grey first, so showing the land without grey brings its normal
                // colours back.
                land.setFillEffect("");
                if (show || keep) {
                    land.setVisible(true);
                    if (grey && !keep) land.setFillEffect("filter.custom.grayscale");
                } else {
                    land.setVisible(false);
                    setLandHidden(land, true);
                }
                // Showing land does not erase its hidden mark by itself; only this flag does.
                // Hiding with the flag set leaves the land invisible but unmarked.
                if (clearHiddenMark) setLandHidden(land, false);
            }
        }
    });
}

void clearMoveCost() {
    gameStats.currentMoveCost = gameStats.currentMoveGold = gameStats.currentMoveXP = 0;
}

// The parameters are built anew for each bar because they are moved into the transition.
void fadeHudBarsIn(double ms) {
    for (const engine::GroupPtr& bar : {uiTopButtons, uiBottomButtons}) {
        if (!bar) continue;
        engine::TweenParams p;
        p.values = {{"alpha", 1.0}};
        p.time = ms;
        p.easing = engine::easing::inQuad;
        engine::runtime().transitions().to(bar, std::move(p));
    }
}

// Ends a tool without saving and without putting edited tiles back; cancelAction does the latter
// through the edit cache.
void leaveTool() {
    setUiMode("");
    hideOverlays();
    fadeHudBarsIn(150);
    if (gameStats.firstLoad == 1) cityTutorial().showTutorialStep();
    clearMoveCost();
}

// Starts a fresh edit record and forgets the last tile, so nothing from the previous action
// carries over into this one.
void beginToolAction() {
    startEditCache();
    lastGridX.reset();
    lastGridY.reset();
}

}  // namespace gridmere
