// The ground drawing tests' common ground: a small catalogue, flat land of height 1, the real image
// sheets of the resource directory, the tile drawing module bound and one group standing in for
// the city scene's layers.
#pragma once
#include <gtest/gtest.h>

#include "drawing/tiledrawing.hpp"
#include "engine/display.hpp"
#include "map_fixture.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"

namespace drawtest {

inline constexpr const char* catalogueJson = R"([
 {"name": "r1", "displayName": "House", "type": "residential", "width": 60, "height": 70, "price": 10, "xp": 1},
 {"name": "r7", "displayName": "Villa", "type": "residential", "width": 60, "height": 70, "price": 10, "xp": 1},
 {"name": "r8", "displayName": "Villa Two", "type": "residential", "width": 60, "height": 70, "price": 10, "xp": 1, "baseBuilding": "r7"},
 {"name": "r12", "displayName": "Flats", "type": "residential", "width": 60, "height": 90, "price": 10, "xp": 1},
 {"name": "r13", "displayName": "Flats Two", "type": "residential", "width": 60, "height": 90, "price": 10, "xp": 1, "useMask": "r12"},
 {"name": "t1", "displayName": "Oak", "type": "decorations", "width": 60, "height": 60, "price": 5, "xp": 1},
 {"name": "t2", "displayName": "Pine", "type": "decorations", "width": 60, "height": 60, "price": 5, "xp": 1, "baseBuilding": "t1"}
])";

struct DrawTest : ::testing::Test {
    engine::GroupPtr pool = std::make_shared<engine::Group>();

    void SetUp() override {
        testsupport::resetGame();
        ASSERT_TRUE(gridmere::loadBuildingCatalogueText(catalogueJson).ok);
        maptest::MapTest::flatGrid(1);
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) gridmere::tileStats[x][y].isLocked = false;
        ASSERT_GT(gridmere::assetsManager.init(), 3);
        gridmere::setGroundDrawingFallback(pool.get());
    }
    void TearDown() override {
        gridmere::clearBuildingCatalogue();
        testsupport::resetGame();
    }
    static gridmere::MapTile& tile(int x, int y) { return gridmere::buildings[x][y]; }
    static gridmere::TileGraphics& g(int x, int y) { return tile(x, y).graphics(); }
    // The 1-based sheet frame an image shows (0: not a sheet image).
    static int frameOf(const engine::DisplayPtr& o) {
        auto* img = dynamic_cast<engine::Image*>(o.get());
        return img && img->sheet() ? img->frame() + 1 : 0;
    }
    static const engine::ImageSheet* sheetOf(const engine::DisplayPtr& o) {
        auto* img = dynamic_cast<engine::Image*>(o.get());
        return img ? img->sheet().get() : nullptr;
    }
};

}  // namespace drawtest
