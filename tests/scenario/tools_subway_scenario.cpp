// The headless starter city driven through its HUD and the transport picker: a subway line laid in
// the underground view and committed with yes, then a street style put on a road with the style
// tool; the next start on the same documents finds both.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "city_scenario.hpp"
#include "drawing/subwayview.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "networks/tools.hpp"
#include "state/levelconfig.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

class SubwayAndStyleScenario : public scenariotest::CityScenario {
  protected:
    void SetUp() override { useDocuments("tools-subway"); }
    static void startAndPlay() { CityScenario::startAndPlay("subway-city", 11); }
    // The build menu's transport item, then a card of the picker (its offset from the panel's
    // centre).
    static void pickTransportTool(double cardX, double cardY) {
        tapScreen(originX + 112, originY + H - 35);                            // the build menu
        tapScreen(originX + 112, originY + H - 275, 600);                      // its transport item
        tapScreen(originX + centreX + cardX, originY + centreY + cardY, 600);  // the card
    }
    // The yes button: one icon and 5 px left of the no button at the action bar's right end.
    static void tapYes() {
        tapScreen(originX + W / 2 + 415 + (W - 960) / 2 - (iconSize + 5), originY + H - 31);
    }
    // Two open tiles side by side on screen with nothing under or over them.
    static std::pair<int, int> openPairOnScreen() {
        for (int x = 80; x <= 120; ++x)
            for (int y = 80; y <= 120; ++y) {
                bool ok = true;
                for (int dx = 0; dx <= 1 && ok; ++dx) {
                    const MapTile& t = buildings[x + dx][y];
                    ok = t.isVisible && !isTileLocked(x + dx, y) && !t.isSubway && !t.hasSubway &&
                         t.graphicsIfAny() && t.graphicsIfAny()->subwayTouchRect;
                }
                // No subway beside the pair, so that the two pieces join only each other.
                for (int dx = -1; dx <= 2 && ok; ++dx)
                    for (int dy = -1; dy <= 1 && ok; ++dy) ok = !buildings[x + dx][y + dy].isSubway;
                if (ok) return {x, y};
            }
        return {0, 0};
    }
    // A road tile on screen that takes a style.
    static std::pair<int, int> bareRoadOnScreen() {
        for (int x = 80; x <= 120; ++x)
            for (int y = 80; y <= 120; ++y) {
                const MapTile& t = buildings[x][y];
                if (t.isVisible && takesUpgradeAll(t, Network::road) && t.graphicsIfAny() &&
                    t.graphicsIfAny()->landGraphic)
                    return {x, y};
            }
        return {0, 0};
    }
};

}  // namespace

TEST_F(SubwayAndStyleScenario, ASubwayLineAndAStreetStyleLaidThroughTheHudAreThereOnTheNextStart) {
    startAndPlay();
    const double subwaysBefore = gameStats.totalSubwayPlaced;

    pickTransportTool(-450 + 147 / 2.0 + 10 + 147 * 5, 100);  // the subway card, last of the second row
    ASSERT_EQ(uiMode, "subway");
    ASSERT_TRUE(subwayViewShown());
    const auto [x, y] = openPairOnScreen();
    ASSERT_NE(x, 0) << "no open pair of tiles on screen";
    touch(buildings[x][y].graphics().subwayTouchRect);
    touch(buildings[x + 1][y].graphics().subwayTouchRect);
    ASSERT_TRUE(buildings[x][y].isSubway && buildings[x + 1][y].isSubway);
    tapYes();
    EXPECT_EQ(uiMode, "");
    EXPECT_FALSE(subwayViewShown());
    EXPECT_EQ(gameStats.totalSubwayPlaced, subwaysBefore + 2);
    runtime().advance(3000);

    pickTransportTool(0, -100);  // the road style card, third of the first row
    ASSERT_EQ(uiMode, "roadUpgrade27");
    const auto [rx, ry] = bareRoadOnScreen();
    ASSERT_NE(rx, 0) << "no bare road on screen";
    touch(buildings[rx][ry].graphics().landGraphic);
    EXPECT_EQ(buildings[rx][ry].roadLevel, 27);
    tapYes();
    EXPECT_EQ(uiMode, "");
    runtime().advance(4000);  // the forced save has stepped
    ASSERT_FALSE(gameStats.saving);

    testsupport::resetGame();
    startAndPlay();
    EXPECT_TRUE(buildings[x][y].isSubway);
    EXPECT_TRUE(buildings[x + 1][y].isSubway);
    EXPECT_EQ(buildings[x][y].indexSubway, 2);  // joins x + 1 only
    EXPECT_EQ(gameStats.totalSubwayPlaced, subwaysBefore + 2);
    EXPECT_EQ(buildings[rx][ry].roadLevel, 27);
}
