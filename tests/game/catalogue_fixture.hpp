/*
 * Feeds the tests a fixed record list and a running overlay to drive. SetUp loads the JSON text
 * into the global building specs, enters a bare scene named "level" and sets level, money and
 * gold; a test then calls show(), reads or changes the overlay through state(), listed() and
 * entry(), and may call hide() and show() again to test reopening. The helpers work on the game's
 * globals, so SetUp and TearDown both reset them. Time moves when a helper or test advances the
 * engine's runtime.
 */
#pragma once
// A small building catalogue that shows each rule of the catalogue overlay's lists, and a city
// scene stand-in that the overlay can be shown over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/scenemanager.hpp"

namespace cataloguetest {

// Positions (from 1) in catalogue order, as the selection reports them.
inline constexpr const char* catalogueText = R"json([
  {"name": "r1", "displayName": "small house", "type": "residential", "width": 60, "height": 30,
   "unlock": 1, "price": 100, "search": "residential"},
  {"name": "r2", "displayName": "tower block", "type": "residential", "width": 120, "height": 200,
   "unlock": 5, "price": 1000},
  {"name": "r3", "displayName": "winter town house", "type": "residential", "width": 60, "height": 50,
   "unlock": 3, "price": 150, "isSeasonal": true},
  {"name": "c1", "displayName": "downtown shop", "type": "commercial", "width": 120, "height": 100,
   "unlock": 1, "price": 400, "search": "commercial"},
  {"name": "i1", "displayName": "yuletide works", "type": "industrial", "width": 120, "height": 100,
   "unlock": 2, "price": 700, "isSeasonal": true},
  {"name": "u1", "displayName": "solar tower", "type": "utilities", "width": 180, "height": 300,
   "unlock": 8, "gold": 5, "power": 10, "isSpecial": true},
  {"name": "u2", "displayName": "water tower", "type": "utilities", "width": 60, "height": 120,
   "unlock": 1, "price": 200, "water": 5},
  {"name": "g1", "displayName": "police (hq)", "type": "community", "width": 120, "height": 100,
   "unlock": 2, "price": 500, "cityService": "police"},
  {"name": "m1", "displayName": "big port", "type": "transport", "width": 300, "height": 100,
   "unlock": 4, "price": 5000, "search": "water"},
  {"name": "f1", "displayName": "farm", "type": "farming", "width": 120, "height": 80,
   "unlock": 1, "price": 300, "food": 10},
  {"name": "d1", "displayName": "park", "type": "decorations", "width": 60, "height": 40,
   "unlock": 1, "price": 50, "search": "park", "new": true},
  {"name": "t2", "displayName": "oak tree", "type": "decorations", "width": 60, "height": 70,
   "unlock": 1, "price": 10, "new": true},
  {"name": "x9", "displayName": "hidden tower", "type": "residential", "width": 60, "height": 30,
   "unlock": 1, "price": 10, "display": false},
  {"name": "l1", "displayName": "rock", "type": "decorations", "width": 60, "height": 30, "unlock": 1},
  {"name": "d2", "displayName": "giant statue", "type": "decorations", "width": 240, "height": 460,
   "unlock": 1, "price": 10}
])json";

// Every code of the fixture by its position from 1.
inline std::string codeAt(int index) {
    // Positions count from 1 while the vector counts from 0, so position 1 is r1 and 15 is d2. The
    // index must lie between 1 and the number of loaded records; it is not checked here.
    return gridmere::building_Specs[static_cast<std::size_t>(index - 1)].name;
}
// Keeps the order of the positions, so a comparison with expected codes checks the sorting as well
// as the membership.
inline std::vector<std::string> codesOf(const std::vector<int>& indices) {
    std::vector<std::string> out;
    for (int i : indices) out.push_back(codeAt(i));
    return out;
}

// Stands for the city scene: it ends the overlay's active name as the city scene does.
struct CityStandIn : gridmere::Scene {
    // Without this reset the scene manager would still name the closed overlay as its active
    // scene.
    void overlayEnded(const gridmere::SceneEvent&) override { gridmere::sceneManager.activeScene.reset(); }
};

// The overlay shown over a plain scene standing for the city, with the fixture catalogue.
struct CatalogueTest : ::testing::Test {
    // A failed ASSERT here keeps the test body from running, so the tests can rely on the
    // catalogue being loaded and the scene entered.
    void SetUp() override {
        testsupport::resetGame();
        engine::runtime().reset();
        gridmere::sceneManager.reset();
        gridmere::initConstants();
        ASSERT_TRUE(gridmere::loadBuildingCatalogueText(catalogueText).ok);
        gridmere::registerGameScenes();
        // Registered after the game's own scenes and before gotoScene, which looks the module up
        // by this name.
        gridmere::sceneManager.registerModule("level", [] { return std::make_shared<CityStandIn>(); });
        ASSERT_TRUE(gridmere::sceneManager.gotoScene("level"));
        engine::runtime().advance(100);
        // Zero means no tutorial is running; the tutorial test sets 1 before it calls show().
        gridmere::gameStats.firstLoad = 0;
        // Level 3 leaves r2 (unlock 5) locked, r1 (unlock 1) open, and makes r3 a record of the
        // current level.
        gridmere::gameStats.level = 3;
        gridmere::gameStats.setMoney(1000);
        gridmere::gameStats.setGold(10);
        gridmere::gameStats.buildingMenu = gridmere::BuildingMenu{};
    }
    void TearDown() override {
        gridmere::sceneManager.reset();
        engine::runtime().reset();
        testsupport::resetGame();
    }
    // An ASSERT needs a void function and leaves just this helper when it fails, not the calling
    // test. The 200 ms let the opening's delayed work run before the state is read.
    static void show(gridmere::SceneOptions o = {}) {
        ASSERT_TRUE(gridmere::sceneManager.showOverlay("addbuilding", std::move(o)));
        engine::runtime().advance(200);
        ASSERT_NE(gridmere::catalogueState(), nullptr);
    }
    // The drag test finds the scene manager ready for another overlay 1100 ms after closing, so
    // 1200 ms lets a show() follow directly.
    static void hide() {
        gridmere::sceneManager.hideOverlay();
        engine::runtime().advance(1200);
    }
    // Valid only while the overlay's state exists: the pointer is dereferenced unchecked, and it
    // is null some time after closing.
    static gridmere::CatalogueState& state() { return *gridmere::catalogueState(); }
    // Reads the strip's entries, not its tiles, so records scrolled far off the screen are
    // included.
    static std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (const auto& e : state().strip.list) out.push_back(e.spec->name);
        return out;
    }
    // Throws for a code that is not in the list, which fails the test with that code in the
    // message instead of dereferencing null.
    static gridmere::CatalogueEntry& entry(const std::string& code) {
        gridmere::CatalogueEntry* e = gridmere::findCatalogueEntry(code);
        if (!e) throw std::runtime_error("not listed: " + code);
        return *e;
    }
};

}  // namespace cataloguetest
