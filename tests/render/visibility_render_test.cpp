// Fire and the eye tool's marks on the GL renderer (offscreen, Mesa): a small patch of flat land
// with plain stand-in buildings, one of them burning, then the same buildings under the eye tool.
// The pictures are written to the build directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "drawing/tiledrawing.hpp"
#include "engine/capture.hpp"
#include "engine/gl.hpp"
#include "engine/platform.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "view/layers.hpp"

using namespace gridmere;

namespace {

constexpr double zoom = 1.5;

struct VisibilityRender : rendertest::MapRenderTest {
    engine::Pixmap frame;

    void SetUp() override {
        MapRenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        root = std::make_shared<engine::Group>();
        masterDisplayGroup = std::make_shared<engine::Group>();
        root->insert(masterDisplayGroup);
        const MapPoint centre = gridToScreenXY(99, 99);
        masterDisplayGroup->setScale(zoom, zoom * 0.9);
        masterDisplayGroup->setPosition(W / 2.0 - centre.x * zoom, H / 2.0 - centre.y * zoom * 0.9);
        for (engine::GroupPtr* layer : {&landDisplayGroup, &eyeToolDisplayGroup, &eyeToolLevelDisplayGroup,
                                        &buildingDisplayGroup, &display_buildingDisplayGroup}) {
            *layer = std::make_shared<engine::Group>();
            masterDisplayGroup->insert(*layer);
        }
        flatLand();
        for (int s = 186; s <= 212; ++s)
            for (int x = 88; x <= 110; ++x)
                if (const int y = s - x; y >= 88 && y <= 110) buildings[x][y].drawBackground();
    }
    // A plain block standing for a building's picture, with its group as the drawing makes it.
    static MapTile& building(int x, int y, int size, const char* code, const char* type,
                             std::array<float, 3> colour) {
        MapTile& t = buildings[x][y];
        t.building = code;
        t.type = type;
        t.size = size;
        t.notDrawn = 0;
        auto group = std::make_shared<engine::Group>();
        group->setPosition(t.x, t.y - t.landHeight * 6.666664);
        auto picture = std::make_shared<engine::RectShape>(40.0 * size, 30.0 * size);
        picture->setAnchor(0.5, 1);
        picture->setFillColor(colour[0], colour[1], colour[2]);
        group->insert(picture);
        buildingDisplayGroup->insert(group);
        t.graphics().buildingGraphic = group;
        return t;
    }

    void draw(const std::string& file) {
        renderer->render(*root);
        ASSERT_TRUE(gl->readPixels(frame));
        ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/" + file, frame));
    }
    // The pixel at a point of the map.
    std::array<int, 3> px(double mx, double my) const {
        const int sx = static_cast<int>(masterDisplayGroup->x() + mx * zoom),
                  sy = static_cast<int>(masterDisplayGroup->y() + my * zoom * 0.9);
        const auto* p = frame.at(sx, sy);
        return {p[0], p[1], p[2]};
    }
    // The brightest red of the pixels over an area of the map.
    int brightestRed(double x0, double y0, double x1, double y1) const {
        int best = 0;
        for (double y = y0; y <= y1; y += 1)
            for (double x = x0; x <= x1; x += 1) best = std::max(best, px(x, y)[0]);
        return best;
    }
};

TEST_F(VisibilityRender, ABurningBuildingFlamesOverItsFootprint) {
    MapTile& hall = building(100, 100, 2, "c1", "commercial", {0.8f, 0.8f, 0.85f});
    building(96, 100, 1, "r1", "residential", {0.8f, 0.8f, 0.85f});
    draw("visibility_before_fire.png");
    const int before = brightestRed(hall.x - 60, hall.y - 90, hall.x + 60, hall.y);

    hall.startFire();
    engine::runtime().advance(1500);
    draw("visibility_fire.png");
    EXPECT_GT(brightestRed(hall.x - 60, hall.y - 90, hall.x + 60, hall.y), before + 20) << "flames show";
}

TEST_F(VisibilityRender, TheEyeToolColoursFootprintsByType) {
    gameStats.buildingsHidden = true;
    MapTile& shop = building(100, 100, 2, "c1", "commercial", {0.8f, 0.8f, 0.85f});
    MapTile& works = building(96, 100, 1, "i1", "industrial", {0.8f, 0.8f, 0.85f});
    MapTile& house = building(100, 96, 1, "r1", "residential", {0.8f, 0.8f, 0.85f});
    house.upgrade = 3;
    for (MapTile* t : {&shop, &works, &house}) t->showEyeTool(true, "all");
    draw("visibility_eye.png");
    // The middle of each footprint, on land of height 1, against a bare tile.
    const double lift = 6.666664;
    const MapPoint bare = gridToScreenXY(104, 96);
    const auto land = px(bare.x, bare.y - lift - 15);
    const auto blue = px(shop.x, shop.y - lift - 30), yellow = px(works.x, works.y - lift - 15);
    EXPECT_GT(blue[2], land[2] + 20) << "the shop's footprint is blue";
    EXPECT_GT(yellow[0], land[0] + 10) << "the works' footprint is yellow";
    EXPECT_LT(yellow[2], yellow[1]);
}

}  // namespace
