// A flat open map in the city scene's layers for the tools that act on placed buildings (the info
// pop-up, delete and store): the edit cache records through the city view, and the message and
// yes/no boxes are kept for the test to read and answer.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.hpp"
#include "map_fixture.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "tools_fixture.hpp"
#include "utils/multipackmanager.hpp"
#include "view/editcache.hpp"
#include "view/levelstate.hpp"

namespace buildingtoolstest {

struct BuildingToolsTest : ::testing::Test {
    engine::Runtime& rt = engine::runtime();
    testsupport::FakeCityView view;
    testsupport::FakeDialogs dialogs;
    gridmere::PortBinding viewBinding, dialogsBinding;
    struct Box {
        std::string title, text;
    };
    std::vector<Box> boxes;
    std::function<void(const std::string&)> answer;  // of the last yes/no box

    void openCity(const char* catalogueJson) {
        using namespace gridmere;
        testsupport::resetGame();
        ASSERT_TRUE(loadBuildingCatalogueText(catalogueJson).ok);
        maptest::MapTest::flatGrid(1);
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) tileStats[x][y].isLocked = false;
        assetsManager.init();
        toolstest::ToolsTest::showCityScene();
        view.cache = [](int x, int y, bool added) { addMoveToCache(x, y, added); };
        viewBinding = compositionRoot().cityView.bind(view);
        dialogs.message = [this](const std::string& t, const std::string& x) { boxes.push_back({t, x}); };
        dialogs.question = [this](const std::string& t, const std::string& x,
                                  std::function<void(const std::string&)> a) {
            boxes.push_back({t, x});
            answer = std::move(a);
        };
        dialogsBinding = compositionRoot().dialogs.bind(dialogs);
        gameStats.language = "en";
    }
    void TearDown() override {
        viewBinding.release();
        dialogsBinding.release();
        gridmere::clearBuildingCatalogue();
        testsupport::resetGame();
    }

    // A building as a saved city brings it back, drawn, with every need met.
    static gridmere::MapTile& put(int x, int y, const std::string& code, int upgrade = 0, int mirror = 0) {
        using namespace gridmere;
        buildings[x][y] = TileModule::init(x, y, std::string("1,") + code);
        MapTile& t = buildings[x][y];
        t.upgrade = upgrade;
        t.mirrorBuilding = mirror;
        t.hasPower = t.hasWater = t.hasFood = t.hasTrash = t.hasRoad = t.hasRailway = true;
        t.isOnWater = t.isOnShore = t.isOnRoad = true;
        t.drawGraphic();
        rebuildBuildings();
        return t;
    }
    // A touch that ends on a button.
    static void tap(engine::DisplayObject* button) {
        ASSERT_TRUE(button);
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        button->dispatchTouch(e);
    }
};

}  // namespace buildingtoolstest
