// The city map as the camera and the culling pass see it: the world group with its layers (pools
// hidden), a flat 200 x 200 map whose every tile has a land picture in the land pool, a building
// picture on some tiles, and the camera at zoom 1.1 over the map centre on a 540 x 960 screen.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/renderer.hpp"

namespace scenetest {

struct CityMapTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();

    void SetUp() override {
        using namespace gridmere;
        testsupport::resetGame();
        masterDisplayGroup = engine::display::newGroup(&rt.stage());
        for (const WorldLayer& l : worldLayers()) {
            *l.group = engine::display::newGroup(masterDisplayGroup.get());
            if (l.kind == LayerKind::pool) (*l.group)->setVisible(false);
        }
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                MapTile& t = buildings[x][y];
                t = TileModule::init(x, y, std::string("1"));
                auto land = engine::display::newRect(landDisplayGroup.get(), t.x, t.y, 60, 30);
                TileModule::setDrawOrder(*land, x, y);
                t.graphics().landGraphic = land;
                if ((x + y) % 7 == 0) {
                    auto b = engine::display::newGroup(buildingDisplayGroup.get());
                    TileModule::setDrawOrder(*b, x, y);
                    t.graphics().buildingGraphic = b;
                }
            }
        buildings.setBuilt(true);
        setCameraZoom(levelState.defaultZoom);
        masterDisplayGroup->setPosition(originX + W / 2, originY + H / 2);
        gameStats.loaded = true;
    }
    void TearDown() override { testsupport::resetGame(); }

    // Whether the tile's content bounds overlap the published culling box strictly.
    static bool inBox(const gridmere::MapTile& t) {
        const gridmere::ContentBounds b = t.contentBounds();
        const auto& g = gridmere::gameStats;
        return b.xMax > g.xMinScreen && b.xMin < g.xMaxScreen && b.yMax > g.yMinScreen &&
               b.yMin < g.yMaxScreen;
    }
    static bool ascending(const engine::Group& layer) {
        double last = -1e300;
        for (const auto& c : layer.children()) {
            const double z = gridmere::depthKeyOf(*c);
            if (z < last) return false;
            last = z;
        }
        return true;
    }
    static int visibleTiles() {
        int n = 0;
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) n += gridmere::buildings[x][y].isVisible;
        return n;
    }
};

}  // namespace scenetest
