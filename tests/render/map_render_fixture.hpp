#pragma once
// The common ground of the map render tests: a 640 x 400 offscreen GL window (the test is skipped
// without one), the generated image sheets, the tile drawing module bound, and the depth order
// the culling pass keeps in the visible building layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "drawing/tiledrawing.hpp"
#include "engine/gl.hpp"
#include "engine/platform.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "model/tilestats.hpp"
#include "render/render_fixture.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"
#include "view/layers.hpp"

namespace rendertest {

struct MapRenderTest : ::testing::Test {
    static constexpr int W = 640, H = 400;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GLRenderer* gl = nullptr;
    engine::GroupPtr root;

    void SetUp() override {
        testsupport::resetGame();
        OffscreenGL o = openOffscreenGL(W, H);
        platform = std::move(o.platform);
        if (!platform) GTEST_SKIP() << "no offscreen GL window";
        renderer = std::move(o.renderer);
        gl = o.gl;
        if (!gl) GTEST_SKIP() << "no GL renderer";
        ASSERT_GT(gridmere::assetsManager.init(), 3);
    }
    void TearDown() override {
        gridmere::resetLayerStack();
        root.reset();
        renderer.reset();
        platform.reset();
        gridmere::assetsManager.reset();
        testsupport::resetGame();
    }

    // Unlocked land of height 1 and texture 2 on the map, in its ring of water.
    static void flatLand() {
        using namespace gridmere;
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) {
                const bool ring = x == 0 || y == 0 || x == gridSize - 1 || y == gridSize - 1;
                buildings[x][y] = ring ? TileModule::newTile(x, y, "") : TileModule::init(x, y, "1");
                buildings[x][y].groundType = 2;
                if (!ring) tileStats[x][y].isLocked = false;
            }
    }

    // A new root holding the map group at (x, y) and zoom (squashed by 0.9 down), with these layers
    // made afresh inside it, bottom to top.
    void makeMapGroup(double x, double y, double zoom, std::initializer_list<engine::GroupPtr*> layers) {
        root = std::make_shared<engine::Group>();
        gridmere::masterDisplayGroup = std::make_shared<engine::Group>();
        root->insert(gridmere::masterDisplayGroup);
        gridmere::masterDisplayGroup->setPosition(x, y);
        gridmere::masterDisplayGroup->setScale(zoom, zoom * 0.9);
        for (engine::GroupPtr* layer : layers) {
            *layer = std::make_shared<engine::Group>();
            gridmere::masterDisplayGroup->insert(*layer);
        }
    }

    // The layer's children in ascending depth key, as the culling pass keeps the visible twin.
    static void sortByDepth(engine::Group& layer) {
        std::vector<engine::DisplayPtr> keyed(layer.children().begin(), layer.children().end());
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return gridmere::depthKeyOf(*a) < gridmere::depthKeyOf(*b);
        });
        for (const auto& o : keyed) layer.insert(o);
    }
};

// The map fixture with the building catalogue loaded, and the building pictures' cache emptied after.
struct BuildingsMapRenderTest : MapRenderTest {
    void SetUp() override {
        MapRenderTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(gridmere::loadBuildingCatalogue().ok);
    }
    void TearDown() override {
        gridmere::textureBuffer.destroy();
        gridmere::clearBuildingCatalogue();
        MapRenderTest::TearDown();
    }
};

}  // namespace rendertest
