#include "view/renderer.hpp"

#include <array>
#include <bitset>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "state/levelconfig.hpp"
#include "utils/vehiclemark.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

constexpr int kBlockTiles = 5;
constexpr int kMaxBlocks = 64;  // blocks on a side for maps up to 320 tiles

// The culling passes' memory, for one game.
struct Culling {
    // The camera of the last pass that ran (all 0 at first, so the first pass always runs).
    double lastCameraX = 0, lastCameraY = 0, lastZoom = 0;
    CullingCounts counts;
    // Blocks that may hold a shown tile: those the last passes visited and have not emptied since.
    // A block the view has left is looked at again by the next pass, which hides what it still
    // shows.
    std::bitset<kMaxBlocks * kMaxBlocks> maybeShown;
    // The full render's frame listener (0: none running).
    engine::ListenerId fullRenderListener = 0;
};

Culling& culling() {
    return gamePart<Culling>();
}

double keyOr(const engine::DisplayObject& o, double fallback) {
    return depthKeyIfAny(o).value_or(fallback);
}

bool isRunway(const MapTile& t) {
    const TileDetails* d = t.detailsIfAny();
    return d && d->displayName == "runway";
}

// Inserts `o` into the building layer at the place of its key (1 when it has none).
void insertByDepth(engine::Group& G, const engine::DisplayPtr& o) {
    if (o->parent() == &G && buildingDisplayGroup) buildingDisplayGroup->insert(o);  // out of the search
    // No place found (the layer is out of order): on top; the next forced pass sorts it.
    const DepthPlace place = depthPlace(G, keyOr(*o, 1));
    const std::size_t p = place.found ? place.position : G.numChildren() + 1;
    G.insert(p - 1, o);
}

void toLayer(const engine::DisplayPtr& o, const engine::GroupPtr& layer) {
    if (o && layer) layer->insert(o);
}

void toBuildingLayer(const engine::DisplayPtr& o) {
    if (o && display_buildingDisplayGroup) insertByDepth(*display_buildingDisplayGroup, o);
}

void playWater(const engine::DisplayPtr& o, bool play) {
    if (!o || o->kind() != engine::DisplayObject::Kind::Sprite) return;
    auto& sprite = static_cast<engine::Sprite&>(*o);
    if (play)
        sprite.play();
    else
        sprite.pause();
}

void sortByDepth(engine::Group& g) {
    for (const engine::DisplayPtr& c : g.children())
        if (!depthKeyIfAny(*c)) setDepthKeyOf(*c, 0);
    g.sortChildren([](const engine::DisplayObject& a, const engine::DisplayObject& b) {
        return keyOr(a, 0) < keyOr(b, 0);
    });
}

// The pools are hidden stores: their order does not matter, so taking a picture out of one of
// 40,000 costs no more than out of a small one.
void preparePools() {
    for (const PoolPair& p : poolPairs())
        if (*p.pool && !(*p.pool)->unordered()) (*p.pool)->setUnordered(true);
}

struct CullingBox {
    double xMin, yMin, xMax, yMax;
};

// The tile the building being placed or moved started from.
bool moveStart(const engine::DisplayObject& moving, const MapTile& t) {
    const MovingBuilding* m = movingBuildingIfAny(moving);
    return m && m->start && m->start->x == t.gridX && m->start->y == t.gridY;
}

// Shows or hides one tile as the box says; true when the tile is shown afterwards.
bool cullTile(MapTile& t, const CullingBox& box, CullingCounts& counts) {
    const ContentBounds b = t.contentBounds();
    const bool show = (b.xMax > box.xMin && b.xMin < box.xMax && b.yMax > box.yMin && b.yMin < box.yMax) ||
                      (uiMoveObject && moveStart(*uiMoveObject, t)) || t.isAnimating;
    if (show != t.isVisible) {
        t.showHide(show);
        t.isVisible = show;
        moveTilePictures(t, show);
        ++(show ? counts.tilesShown : counts.tilesHidden);
    }
    return show;
}

// The full render's treatment of one tile: shown, every picture on top of its visible layer.
void showWhole(MapTile& t) {
    if (!t.isVisible) {
        t.showHide(true, true);
        t.isVisible = true;
    }
    TileGraphics* g = t.graphicsIfAny();
    if (!g) return;
    toLayer(g->landGraphic, display_landDisplayGroup);
    toLayer(g->landGraphicSide, display_landDisplayGroup);
    toLayer(g->waterGraphic, display_waterDisplayGroup);
    playWater(g->waterGraphic, false);
    toLayer(g->waterGraphicSide, display_waterDisplayGroup);
    toLayer(g->pathGraphic, display_pathDisplayGroup);
    toLayer(g->roadGraphic, display_roadDisplayGroup);
    toLayer(g->trackGraphic, display_trackDisplayGroup);
    toLayer(g->streetLightGraphic, display_buildingDisplayGroup);
    toLayer(g->bridgeGraphic, display_buildingDisplayGroup);
    toLayer(g->tunnelGraphic, display_buildingDisplayGroup);
    toLayer(g->buildingGraphic, display_buildingDisplayGroup);
    toLayer(g->overpassGraphic, display_overpassDisplayGroup);
    if (!t.building.empty()) {
        for (const EmitterPtr& e : {g->emitter, g->emitter2})
            if (e && e->display) e->display->setVisible(false);
    }
    if (g->emitterGroup && g->emitterGroup->isActive)
        for (const EmitterPtr& e : g->emitterGroup->emitters) {
            if (!e) continue;
            e->start();
            if (e->display) e->display->setVisible(true);
        }
    if (t.building == "padlock" && g->buildingGraphic) g->buildingGraphic->setVisible(false);
}

}  // namespace

const CullingCounts& cullingCounts() {
    return culling().counts;
}

void moveTilePictures(MapTile& t, bool shown) {
    TileGraphics* g = t.graphicsIfAny();
    if (!g) return;
    const bool runway = g->buildingGraphic && isRunway(t);
    if (shown) {
        toLayer(g->landGraphic, display_landDisplayGroup);
        toLayer(g->landGraphicSide, display_landDisplayGroup);
        toLayer(g->waterGraphic, display_waterDisplayGroup);
        playWater(g->waterGraphic, true);
        toLayer(g->waterGraphicSide, display_waterDisplayGroup);
        toLayer(g->pathGraphic, display_pathDisplayGroup);
        toLayer(g->roadGraphic, display_roadDisplayGroup);
        toLayer(g->trackGraphic, display_trackDisplayGroup);
        toBuildingLayer(g->tunnelGraphic);
        toBuildingLayer(g->streetLightGraphic);
        toBuildingLayer(g->bridgeGraphic);
        toLayer(g->overpassGraphic, display_overpassDisplayGroup);
        if (runway)
            toLayer(g->buildingGraphic, display_roadDisplayGroup);
        else
            toBuildingLayer(g->buildingGraphic);
        return;
    }
    toLayer(g->landGraphic, landDisplayGroup);
    toLayer(g->landGraphicSide, landDisplayGroup);
    toLayer(g->waterGraphic, waterDisplayGroup);
    playWater(g->waterGraphic, false);
    toLayer(g->waterGraphicSide, waterDisplayGroup);
    toLayer(g->pathGraphic, pathDisplayGroup);
    toLayer(g->roadGraphic, roadDisplayGroup);
    toLayer(g->trackGraphic, trackDisplayGroup);
    toLayer(g->tunnelGraphic, buildingDisplayGroup);
    toLayer(g->streetLightGraphic, buildingDisplayGroup);
    toLayer(g->bridgeGraphic, buildingDisplayGroup);
    toLayer(g->overpassGraphic, overpassDisplayGroup);
    toLayer(g->buildingGraphic, runway ? roadDisplayGroup : buildingDisplayGroup);
}

void preRender(bool force) {
    if (!masterDisplayGroup) return;
    const engine::Group& camera = *masterDisplayGroup;
    const double s = camera.xScale();
    if (!gameStats.loaded) return;
    const double mx = camera.x(), my = camera.y();
    Culling& cull = culling();
    CullingCounts& counts = cull.counts;
    if (!force && !(std::abs(mx - cull.lastCameraX) > 30 || std::abs(my - cull.lastCameraY) > 15 ||
                    std::abs(s - cull.lastZoom) > 0.05))
        return;
    ++counts.passes;
    preparePools();
    counts.blocksVisited = counts.tilesShown = counts.tilesHidden = 0;

    // The screen in map units, then the culling box around it.
    const double sy = s * yScaleOffset;
    const double left = (originX - mx) / s, top = (originY - my) / sy;
    const double right = (originX + W - mx) / s, bottom = (originY + H - my) / sy;
    gameStats.miniMapxMinScreen = left;
    gameStats.miniMapyMinScreen = top;
    gameStats.miniMapxMaxScreen = right;
    gameStats.miniMapyMaxScreen = bottom;
    const CullingBox box{left - 180, top - 60, right + 180, bottom + 120};
    gameStats.xMinScreen = box.xMin;
    gameStats.yMinScreen = box.yMin;
    gameStats.xMaxScreen = box.xMax;
    gameStats.yMaxScreen = box.yMax;

    // Blocks of 5 x 5 tiles, tested on their centre tile.
    const double sideways = 480 / s, above = 240 / s, below = 480 / s;
    const int blocksX = std::min(kMaxBlocks, maxTilesX / kBlockTiles);
    const int blocksY = std::min(kMaxBlocks, maxTilesY / kBlockTiles);
    for (int bx = 0; bx < blocksX; ++bx) {
        const int cx = 3 + kBlockTiles * bx;
        for (int by = 0; by < blocksY; ++by) {
            const int cy = 3 + kBlockTiles * by;
            const MapPoint c = gridToScreenXY(cx, cy);
            const bool visit = c.x + sideways > box.xMin && c.x - sideways < box.xMax &&
                               c.y + above > box.yMin && c.y - below < box.yMax;
            const std::size_t bit = static_cast<std::size_t>(bx * kMaxBlocks + by);
            if (visit) {
                ++counts.blocksVisited;
                for (int x = cx - 2; x <= cx + 2; ++x)
                    for (int y = cy - 2; y <= cy + 2; ++y) cullTile(buildings[x][y], box, counts);
                cull.maybeShown.set(bit);
                continue;
            }
            // A block the view has left (or, on a forced pass, any block): what it still shows
            // outside the box is hidden, so a camera jump leaves nothing of the old place on screen.
            if (!force && !cull.maybeShown.test(bit)) continue;
            bool anyShown = false;
            for (int x = cx - 2; x <= cx + 2; ++x)
                for (int y = cy - 2; y <= cy + 2; ++y) {
                    MapTile& t = buildings[x][y];
                    if (t.isVisible) anyShown |= cullTile(t, box, counts);
                }
            cull.maybeShown.set(bit, anyShown);
        }
    }

    if (uiMode == "subway") {
        if (subwayDisplayGroup) sortByDepth(*subwayDisplayGroup);
    } else if (force && display_buildingDisplayGroup) {
        sortByDepth(*display_buildingDisplayGroup);
    }
    cull.lastCameraX = mx;
    cull.lastCameraY = my;
    cull.lastZoom = s;

    // Vehicles over the overpass pieces.
    if (display_overpassDisplayGroup) {
        engine::Group& o = *display_overpassDisplayGroup;
        for (std::size_t i = o.numChildren(); i-- > 0;) {
            const engine::DisplayPtr c = o.child(i);
            if (isVehiclePicture(*c)) c->toFront();
        }
    }
    // The building being placed or moved above every other building: its group, which carries its
    // position and mirror, goes to the front of the visible building layer.
    if ((uiMode == "move" || uiMode == "building") && uiMoveObject && uiMoveObject->parent() &&
        display_buildingDisplayGroup && uiMoveObject->parent() != display_buildingDisplayGroup.get())
        display_buildingDisplayGroup->insert(uiMoveObject->parent()->shared_from_this());
}

void fullRender(std::function<void()> onDone) {
    engine::console::print("fullRender begin");
    Culling& c = culling();
    if (c.fullRenderListener) engine::runtime().enterFrame.remove(c.fullRenderListener);
    struct Columns {
        int first = 1, last = 10;
    };
    auto cols = std::make_shared<Columns>();
    preparePools();
    c.fullRenderListener = engine::runtime().enterFrame.add([cols, onDone](const engine::FrameEvent&) {
        if (cols->first >= maxTilesX) {
            Culling& done = culling();
            engine::runtime().enterFrame.remove(done.fullRenderListener);
            done.fullRenderListener = 0;
            const std::size_t n =
                display_buildingDisplayGroup ? display_buildingDisplayGroup->numChildren() : 0;
            engine::console::print("fullRender completed.  buildings: " + std::to_string(n));
            if (onDone) onDone();
            return;
        }
        for (int x = cols->first; x <= std::min(cols->last, maxTilesX); ++x)
            for (int y = 1; y <= maxTilesY; ++y) showWhole(buildings[x][y]);
        cols->first += 10;
        cols->last = cols->first + 9;
    });
}

void fullRenderEnd() {
    Culling& c = culling();
    if (c.fullRenderListener) engine::runtime().enterFrame.remove(c.fullRenderListener);
    c.fullRenderListener = 0;
    // Last shown first: each picture is then the top child of its visible layer.
    for (int x = maxTilesX; x >= 1; --x)
        for (int y = maxTilesY; y >= 1; --y) {
            MapTile& t = buildings[x][y];
            t.isVisible = false;
            t.showHide(false);
            moveTilePictures(t, false);
        }
    c.maybeShown.reset();
    preRender(true);
}

}  // namespace gridmere
