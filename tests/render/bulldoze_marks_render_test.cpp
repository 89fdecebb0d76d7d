// A bulldoze selection as the map draws it: the selected road turns red, the road beside it keeps
// its colour, and the red goes with the selection.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/capture.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "tools/bulldoze.hpp"
#include "utils/shaders.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

constexpr double zoom = 1.25;

struct BulldozeMarksRender : rendertest::MapRenderTest {
    engine::Pixmap frame;

    static MapTile& t(int x, int y) { return buildings[x][y]; }
    // Repeats by hand the transform given to makeMapGroup: origin (W / 2, H / 2 + 10), the same
    // zoom, and 0.9 of it vertically. Change one without the other and the sample lands off the
    // tile. Raised land moves the point up the screen by landHeight * tileZ. It reads whatever
    // frame holds, so readPixels must have run first.
    std::array<int, 3> tileCentre(int x, int y) const {
        const MapPoint p = gridToScreenXY(x, y);
        const int sx = static_cast<int>(W / 2.0 + p.x * zoom),
                  sy = static_cast<int>(H / 2.0 + 10 + (p.y - 15 - t(x, y).landHeight * tileZ) * zoom * 0.9);
        const auto* px = frame.at(sx, sy);
        return {px[0], px[1], px[2]};
    }
};

TEST_F(BulldozeMarksRender, TheSelectedRoadTurnsRed) {
    ASSERT_TRUE(shaders::load());
    gameStats.dayOrNight = "day";
    gameStats.isNight = false;
    makeMapGroup(W / 2.0, H / 2.0 + 10, zoom,
                 {&landDisplayGroup, &landHighlightDisplayGroup, &roadDisplayGroup, &buildingDisplayGroup});
    flatLand();
    buildings.setBuilt(true);
    setAllTileDimensions(200);
    for (int x = 90; x <= 110; ++x)
        for (int y = 90; y <= 110; ++y) t(x, y).drawBackground();
    startEditCache();
    setUiMode("road");
    // The road spans x 96 to 104, so the two sampled tiles, 99 and 103, both have road on either
    // side along the row and can be compared directly.
    for (int x = 96; x <= 104; ++x) t(x, 100).addRoad(true, "x");
    startEditCache();
    // The map has been drawn before the selection is made.
    renderer->render(*root);
    setUiMode("bulldoze");
    for (int x = 90; x <= 110; ++x)
        for (int y = 90; y <= 110; ++y) tileStats[x][y].isLocked = false;
    // Covers x 98 to 100 on row 100: tile 99 lies inside the selection, tile 103 outside it.
    highlightGroundBlock(98, 100, 100, 100, true);

    renderer->render(*root);
    ASSERT_TRUE(gl->readPixels(frame));
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/bulldoze_marks.png", frame));
    const auto selected = tileCentre(99, 100), beside = tileCentre(103, 100);
    // Red must lead green by more than 60; a grey such as (120, 120, 120) has a lead of 0 and
    // fails.
    EXPECT_GT(selected[0], selected[1] + 60) << "the selected road is red";
    EXPECT_LT(std::abs(beside[0] - beside[1]), 30) << "the road beside it is grey";

    // Dropping the selection gives the road its own colour back.
    highlightGroundBlock(98, 100, 100, 100, false);
    renderer->render(*root);
    ASSERT_TRUE(gl->readPixels(frame));
    // An exact match, with no tolerance: one level of leftover tint in any channel fails.
    EXPECT_EQ(tileCentre(99, 100), tileCentre(103, 100));
}

}  // namespace
