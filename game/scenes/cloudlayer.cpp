/*
 * Lays clouds over the tiles near the screen, or takes them away again. addCloudLayer walks the
 * map in blocks of 5 x 5 tiles, skips those far from the view and calls showCloud or hideCloud for
 * each tile of the rest. Both work on the tile's graphics, where the cloud hangs in the building's
 * group; a tile without one gets a marked group, and the mark tells hideCloud what it may remove.
 */
#include "scenes/cloudlayer.hpp"

#include "engine/random.hpp"
#include "engine/sheet.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "vehicles/clouds.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

// The mark of a building group made only to hold a cloud: it goes with the cloud.
struct CloudGroupMark : engine::Component {};

// Between lo and hi in steps of 0.01.
double randomHundredths(int lo, int hi) {
    // A draw of 37 from 20 to 50 gives 0.37; both ends can occur.
    return static_cast<double>(engine::randomInt(lo, hi)) / 100.0;
}

void showCloud(MapTile& t) {
    // An empty tile has no building height to look up, so that is tested first.
    if (!t.building.empty() && t.details().height >= 120) return;
    TileGraphics& g = t.graphics();
    // At most one cloud per tile, so showing the layer twice does not stack them.
    if (g.cloud) return;
    if (!g.buildingGraphic) {
        if (!display_buildingDisplayGroup) return;
        g.buildingGraphic = engine::display::newGroup(display_buildingDisplayGroup.get());
        g.buildingGraphic->setPosition(t.x, t.y + tileH / 2);
        // The row decides the depth and x adds only a small fraction to order tiles on the same
        // row: y 300 with x 6000 gives 300.5.
        setDepthKeyOf(*g.buildingGraphic, t.y + t.x / 12000.0);
        // Only the group made here goes with the cloud.
        g.buildingGraphic->component<CloudGroupMark>();
    }
    const engine::ImageSheetPtr sheet = cloudSheet();
    if (!sheet || sheet->frames.empty()) return;
    const int frame = static_cast<int>(engine::randomInt(1, static_cast<long long>(sheet->frames.size())));
    // The draw counts frames from 1, the image from 0.
    auto cloud = std::make_shared<engine::Image>(sheet, frame - 1);
    cloud->setSize(256, 128);
    constexpr double alphas[] = {0.4, 0.5, 0.6};
    cloud->setAlpha(alphas[engine::randomInt(0, 2)]);
    cloud->setPosition(0, -100 + static_cast<double>(engine::randomInt(-10, 10)));
    const double grey = gameStats.isNight ? randomHundredths(20, 50) : randomHundredths(90, 100);
    cloud->setFillColor(static_cast<float>(grey), static_cast<float>(grey), static_cast<float>(grey));
    // Random mirroring on both axes gives four looks for each frame.
    cloud->setScale(engine::randomInt(0, 1) ? -1 : 1, engine::randomInt(0, 1) ? -1 : 1);
    g.buildingGraphic->insert(cloud);
    g.cloud = cloud;
}

void hideCloud(MapTile& t) {
    TileGraphics* g = t.graphicsIfAny();
    if (!g) return;
    if (g->cloud) {
        g->cloud->removeSelf();
        g->cloud.reset();
    }
    // Tested apart from the cloud, so a marked group that never got one goes too. If a building
    // has been placed on the tile since, the group stays.
    if (t.building.empty() && g->buildingGraphic && g->buildingGraphic->findComponent<CloudGroupMark>()) {
        g->buildingGraphic->removeSelf();
        g->buildingGraphic.reset();
    }
}

}  // namespace

void addCloudLayer(bool show) {
    const double zoom = cityView().zoom();
    // The zoom is a divisor below.
    if (zoom <= 0) return;
    const double visibleW = W / zoom, visibleH = H / zoom;
    const GridPos topLeft = screenXYToGrid(originX, originY);
    const GridPos bottomRight = screenXYToGrid(originX + W, originY + H);
    const MapPoint lt = gridToScreenXY(topLeft.x - 5, topLeft.y);
    const MapPoint rb = gridToScreenXY(bottomRight.x + 5, bottomRight.y);
    // Blocks start at 1, 6, 11 and so on; on a side of 200 the last starts at 196 and ends exactly
    // at 200.
    for (int bx = 1; bx <= maxTilesX - 4; bx += 5)
        for (int by = 1; by <= maxTilesY - 4; by += 5) {
            // In the diamond view a block's leftmost tile is the one with the highest y, its
            // topmost the one with the lowest x and y.
            const double blockLeft = gridToScreenXY(bx, by + 4).x;
            const double blockTop = gridToScreenXY(bx, by).y;
            // A block counts as one visible screen in size, so the test lets in blocks well
            // outside the view. Hiding uses the same test on the current view, so it reaches the
            // same blocks only if the view has not moved since they were shown.
            if (!(lt.x < blockLeft + visibleW && blockLeft < rb.x && lt.y < blockTop + visibleH &&
                  blockTop < rb.y))
                continue;
            for (int x = bx; x < bx + 5; ++x)
                for (int y = by; y < by + 5; ++y)
                    show ? showCloud(buildings[x][y]) : hideCloud(buildings[x][y]);
        }
    callProtected("preRender", [] { cityView().preRender(); });
}

}  // namespace gridmere
