// The pop-up over a selected building: what the own and a visited city show, the upgrade button's
// rule, the copy button, the figure bars of advanced mode and the pollution footprint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildingtools_fixture.hpp"
#include "model/levelfunctions.hpp"
#include "model/movingbuilding.hpp"
#include "model/tileref.hpp"
#include "tools/buildingtouch.hpp"
#include "tools/infopopup.hpp"
#include "tools/toolstate.hpp"
#include "utils/helper.hpp"
#include "utils/sheeticon.hpp"
#include "view/screenoffset.hpp"

using namespace gridmere;

namespace {

// Each entry serves a rule tested below: r1 is a plain money building, i1 needs power and
// pollutes, g1 costs gold only, w1 belongs on water and m96 has the flight button.
constexpr const char* catalogue = R"([
 {"name": "r1", "displayName": "House", "type": "residential", "width": 60, "height": 70, "price": 1000},
 {"name": "i1", "displayName": "Mill", "type": "industrial", "width": 60, "height": 70, "price": 2000, "power": -4, "pollution": 100},
 {"name": "g1", "displayName": "Golden Statue Of The Founder", "type": "decorations", "width": 60, "height": 70, "gold": 3},
 {"name": "w1", "displayName": "Pier", "type": "residential", "width": 60, "height": 60, "price": 400, "onWater": true},
 {"name": "m96", "displayName": "Rocket", "type": "space", "width": 60, "height": 60, "gold": 5}
])";

using Phase = engine::TouchEvent::Phase;

struct InfoPopup : buildingtoolstest::BuildingToolsTest {
    void SetUp() override {
        openCity(catalogue);
        // Enough for every price in the catalogue; tests about a shortage lower it themselves.
        gameStats.setMoney(100000);
    }

    // A tap on the building's picture with no tool active.
    static void select(int x, int y) {
        // The event is built by hand with the first child of the building's picture as its target,
        // so the building must have been put on the map before.
        engine::TouchEvent e;
        e.phase = Phase::Ended;
        e.target = buildings[x][y].graphics().buildingGraphic->children()[0].get();
        buildingOnTouch(x, y, e);
    }
    // The pop-up's pieces that the camera keeps screen-sized, by their offset at zoom 1.
    static std::vector<engine::DisplayObject*> floating() {
        // Pieces without a screen offset, such as the outline and the arrows, are left out; with
        // no pop-up open the list is empty.
        std::vector<engine::DisplayObject*> out;
        if (uiOverlay)
            for (const engine::DisplayPtr& c : uiOverlay->children())
                if (screenOffsetIfAny(*c)) out.push_back(c.get());
        return out;
    }
    // Looks a piece up by its stored offset and not by its position, so the same numbers find it
    // at any zoom. Null means that the pop-up has no such button.
    static engine::DisplayObject* at(double px, double py) {
        for (engine::DisplayObject* o : floating())
            if (hasScreenOffset(*o, px, py)) return o;
        return nullptr;
    }
};

TEST_F(InfoPopup, OwnCityHasButtonsOutlineAndArrowsAVisitedCityTheTitleOnly) {
    put(40, 40, "r1");
    view.zoomValue = 2;
    select(40, 40);
    ASSERT_TRUE(uiOverlay);
    EXPECT_TRUE(uiOverlay->parent() == overlayUIDisplayGroup.get());
    // Title and four buttons, each at its offset halved at zoom 2.
    ASSERT_EQ(floating().size(), 5u);
    // Title, then the four buttons. At zoom 2 the offset -130 becomes x = -65, and the scale is
    // halved too, so that the pieces keep their size on screen.
    for (auto [px, py] : {std::pair{0.0, 10.0}, {-130.0, 10.0}, {-75.0, 60.0}, {75.0, 60.0}, {130.0, 10.0}}) {
        engine::DisplayObject* o = at(px, py);
        ASSERT_TRUE(o) << px << "," << py;
        EXPECT_DOUBLE_EQ(o->x(), px / 2);
        EXPECT_DOUBLE_EQ(o->yScale(), 0.5 / 0.9);
    }
    EXPECT_GT(uiOverlay->numChildren(), floating().size());  // the outline and the arrows
    EXPECT_TRUE(uiOverlaySelectedBuilding.lock());

    // The pop-up of the own city has to go first, so that the counts below belong to the visited
    // city alone.
    hideOverlays();
    gameStats.myMap = false;
    select(40, 40);
    ASSERT_TRUE(uiOverlay);
    ASSERT_EQ(floating().size(), 1u);
    EXPECT_TRUE(at(0, 10));
    // One child in all: not just the buttons but also the outline and the arrows are missing.
    EXPECT_EQ(uiOverlay->numChildren(), 1u);
}

TEST_F(InfoPopup, TitleSizeAndFigures) {
    EXPECT_EQ(infoTitleSize(12), 16);
    EXPECT_EQ(infoTitleSize(13), 15);
    EXPECT_EQ(infoTitleSize(18), 14);
    EXPECT_EQ(infoTitleSize(23), 13);
    MapTile& t = put(40, 40, "r1");
    // A freshly put building gives no text at all, not "residents 0" or "level 0"; a figure gets
    // its line only once it has something to say.
    EXPECT_EQ(infoFigures(t), "");
    t.details().rt_residential = 1200;
    t.upgrade = 3;
    EXPECT_EQ(infoFigures(t), "residents 1,200\nlevel 3");
}

TEST_F(InfoPopup, UpgradeIsBlockedByLevelTenAnUnmetNeedABuildingUnderwayOrTooLittleMoney) {
    gameStats.gameTime = 1000;
    struct Case {
        const char* what;
        const char* code;
        std::function<void(MapTile&)> change;
        // The two are not opposites: blocked covers reasons in the building itself, while
        // upgradable also asks for the money. Too little money therefore gives false for both.
        bool blocked, upgradable;
    };
    // With gameTime at 1000, a timeLastYield of 1001 lies in the future, which marks the building
    // as still under construction. The gold building stays upgradable at money 0 because its price
    // is not in money.
    const Case cases[] = {
        {"plain", "i1", [](MapTile&) {}, false, true},
        {"level 10", "i1", [](MapTile& t) { t.upgrade = 10; }, true, false},
        {"no power", "i1", [](MapTile& t) { t.hasPower = false; }, true, false},
        {"still being built", "i1", [](MapTile& t) { t.timeLastYield = 1001; }, true, false},
        {"off its water", "w1", [](MapTile& t) { t.isOnWater = false; }, true, false},
        {"too little money", "i1", [](MapTile&) { gameStats.setMoney(10); }, false, false},
        {"gold building, no money", "g1", [](MapTile&) { gameStats.setMoney(0); }, false, true},
    };
    for (const Case& c : cases) {
        // The money case leaves a low balance behind, so every case starts by filling it again and
        // putting a new building.
        gameStats.setMoney(100000);
        MapTile& t = put(40, 40, c.code);
        c.change(t);
        EXPECT_EQ(upgradeBlocked(t), c.blocked) << c.what;
        EXPECT_EQ(upgradable(t), c.upgradable) << c.what;
    }

    // On the pop-up a blocked upgrade is grey and does nothing.
    gameStats.setMoney(100000);
    put(40, 40, "i1").hasPower = false;
    select(40, 40);
    engine::DisplayObject* upgrade = at(-75, 60);
    ASSERT_TRUE(upgrade);
    auto* g = dynamic_cast<engine::Group*>(upgrade);
    ASSERT_TRUE(g && g->numChildren() > 0);
    EXPECT_EQ(g->children()[0]->fillEffect(), "filter.custom.grayscale");
    tap(upgrade);
    EXPECT_TRUE(uiOverlay);  // still up: the button did not act
}

TEST_F(InfoPopup, ARocketShowsItsFlightButtonUnlessItsFlightIsUnderway) {
    put(40, 40, "m96");
    select(40, 40);
    ASSERT_TRUE(at(-75, 60));
    // The flight button and the upgrade button share one place, so only the sheet frame tells them
    // apart: 30 while a flight can start, 13 while one is under way.
    EXPECT_EQ(sheetIconFrameOf(*at(-75, 60)), 30);
    // The pop-up is opened anew after the flag is set, so that the buttons are chosen from the
    // changed state.
    hideOverlays();
    buildings[40][40].isAnimating = true;
    select(40, 40);
    ASSERT_TRUE(at(-75, 60));
    EXPECT_EQ(sheetIconFrameOf(*at(-75, 60)), 13);
}

TEST_F(InfoPopup, CopyOfAMirroredUpgradedBuildingStartsAtLevelZeroMirroredAndCharged) {
    // Level 7 and mirrored, so that the copy can show which of the two it takes over.
    put(40, 40, "r1", 7, 1);
    rebuildBuildings();
    const BuildPrice price = getBuildPrice("r1");
    select(40, 40);
    tap(at(130, 10));
    ASSERT_EQ(uiMode, "building");
    ASSERT_TRUE(uiMoveObject);
    // The full price of a new r1 is charged, whatever the level of the building copied.
    EXPECT_EQ(gameStats.currentMoveCost, static_cast<double>(price.price));
    EXPECT_EQ(gameStats.currentMoveGold, 0);
    const int sx = movingBuilding(*uiMoveObject).startTile().x;
    const int sy = movingBuilding(*uiMoveObject).startTile().y;
    EXPECT_NE(std::pair(sx, sy), std::pair(40, 40));  // the nearest free tile
    EXPECT_EQ(buildings[sx][sy].upgrade, 0);
    EXPECT_EQ(movingBuilding(*uiMoveObject).startMirrorBuilding, 1);
    ASSERT_TRUE(uiMoveObject->parent());
    // The mirroring sits in the negative x scale of the parent, not in the moving object itself.
    EXPECT_LT(uiMoveObject->parent()->xScale(), 0);
}

TEST_F(InfoPopup, CopyThatCannotBePaidSaysWhatIsMissingAndPlacesNothing) {
    put(40, 40, "r1");
    put(50, 50, "g1");
    gameStats.setMoney(300);
    gameStats.setGold(1);
    const BuildPrice money = getBuildPrice("r1");
    // Called directly, without the pop-up. Both copies must fail before the mode or the charge is
    // set.
    copyBuilding(40, 40);
    EXPECT_EQ(uiMode, "");
    EXPECT_EQ(gameStats.currentMoveCost, 0);
    copyBuilding(50, 50);
    EXPECT_EQ(uiMode, "");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "low funds");
    // The message names what is missing, not the price: the money price less the 300 in hand, and
    // for g1 3 gold less 1, which is 2.
    EXPECT_EQ(boxes[0].text, "you do not have enough money to do this.  you need another $" +
                                 comma_value(static_cast<double>(money.price - 300)));
    EXPECT_EQ(boxes[1].text, "you do not have enough gold to do this.  you need another 2 gold");
}

TEST_F(InfoPopup, ServiceBarsGreyByTypeAndOnWater) {
    struct Case {
        const char* code;
        bool onWater;
        std::array<bool, 4> greyed;  // police, fire, health, education
    };
    // Industry has no use for education alone, decorations for none of the four, and a house on
    // water loses all of them although the same house on land greys none.
    const Case cases[] = {{"r1", false, {false, false, false, false}},
                          {"i1", false, {false, false, false, true}},
                          {"g1", false, {true, true, true, true}},
                          {"r1", true, {true, true, true, true}}};
    for (const Case& c : cases) {
        MapTile& t = put(40, 40, c.code);
        t.onWater = c.onWater;
        const std::array<InfoBar, 6> bars = infoBars(t);
        EXPECT_FALSE(bars[0].greyed || bars[1].greyed) << c.code;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(bars[i + 2].greyed, c.greyed[i]) << c.code << " bar " << i;
    }

    MapTile& t = put(40, 40, "r1");
    t.details().happinessFactor = -0.25;
    t.details().pollutionFactor = -0.1;
    tileStats[40][40].police = 1.4;
    tileStats[40][40].education = 0.333;
    const std::array<InfoBar, 6> bars = infoBars(t);
    // Happiness counts down from 100%, so -0.25 reads 75%. Pollution is stretched: -0.1 reads -25%
    // and fills a quarter of the bar. Services are capped, 1.4 giving 100%, and rounded, 0.333
    // giving 33%.
    EXPECT_EQ(bars[0].text, "75%");
    EXPECT_DOUBLE_EQ(bars[1].scale, 0.25);
    EXPECT_EQ(bars[1].text, "-25%");
    EXPECT_EQ(bars[2].text, "100%");
    EXPECT_EQ(bars[5].text, "33%");
}

TEST_F(InfoPopup, AdvancedModeDrawsTheBarsAndThePollutionFootprint) {
    gameStats.advancedMode = 1;
    put(3, 40, "i1");  // pollution 100: f = 50 / 80; the window runs off the map at x 0 and -1
    // The figure bars must also appear over a visited city, where the pop-up has no buttons.
    gameStats.myMap = false;
    select(3, 40);
    EXPECT_TRUE(at(0, -95));
    ASSERT_TRUE(advancedModeDisplayGroup);
    int onMapColumns = 0;
    // Stays at -1 if no piece lies on the building's own tile, which then fails the check for
    // 0.625.
    double centre = -1;
    for (const engine::DisplayPtr& d : advancedModeDisplayGroup->children()) {
        // A piece without a tile reference counts as x 0 and fails the next check, so every piece
        // in the layer has to name a tile on the map.
        const int x = tileRefIfAny(*d) ? tileRefIfAny(*d)->gridX : 0,
                  y = tileRefIfAny(*d) ? tileRefIfAny(*d)->gridY : 0;
        EXPECT_GE(x, 1);
        if (y == 40) ++onMapColumns;
        if (x == 3 && y == 40) centre = d->alpha();
    }
    // The window reaches four tiles to either side of x 3, nine columns in all; -1 and 0 are
    // dropped, which leaves seven.
    EXPECT_EQ(onMapColumns, 7);  // x 1 .. 7 of the window -1 .. 7
    EXPECT_DOUBLE_EQ(centre, 0.625);
    // Each piece has its final alpha from the start; it is the layer around them that begins
    // transparent and fades in.
    EXPECT_EQ(advancedModeDisplayGroup->alpha(), 0);
    rt.advance(600);
    EXPECT_EQ(advancedModeDisplayGroup->alpha(), 1);
}

}  // namespace
