// The headless game on a scratch documents folder, played through the HUD's build menu, the
// transport picker and land taps: a road laid across a river gets its bridge, a railway is driven
// through a hill, an overpass is built, and the bridge is bulldozed again. The next start on the
// same documents reads back the same pieces.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/gamedirs.hpp"
#include "tools/landexpansion.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;
namespace fs = std::filesystem;

namespace {

// The land bought east of the starter city: tiles 111 .. 120 by 91 .. 110.
constexpr int X0 = 111, X1 = 120, Y0 = 91, Y1 = 110;
// A river across the road's row, a ridge across the railway's, flat land for the overpass.
constexpr int RoadRow = 93, RailRow = 100, OverpassRow = 106;

struct Pieces {
    int height;
    bool road, railway, tunnel, overpass;
    int indexRoad, indexRailway, indexTunnel, indexOverpass, indexBridge;
    bool operator==(const Pieces&) const = default;
};

std::vector<Pieces> piecesOfTheNewLand() {
    std::vector<Pieces> out;
    for (int x = X0; x <= X1; ++x)
        for (int y = Y0; y <= Y1; ++y) {
            const MapTile& t = buildings[x][y];
            out.push_back({t.landHeight, t.isRoad, t.isRailway, t.isTunnel, t.isOverpass, t.indexRoad,
                           t.indexRailway, t.indexTunnel, t.indexOverpass, t.indexBridge});
        }
    return out;
}

class SpansScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        docs = testsupport::useFreshDocuments("tools-spans");
        testsupport::resetGame();
    }
    void TearDown() override {
        testsupport::resetGame();
        engine::files::resetDirectories();
        fs::remove_all(docs);
    }
    static void startAndPlay() {
        testsupport::launchOfflineDebugGame("spans-city", 11);
        for (int i = 0; i < 400 && !(gameStats.loaded && gameStats.canOnFrame && levelState.hudReady); ++i)
            runtime().advance(50);
        ASSERT_TRUE(gameStats.loaded && gameStats.canOnFrame);
        runtime().advance(3000);
    }
    static void tapScreen(double x, double y) {
        runtime().input().tap(x, y);
        runtime().advance(300);
    }
    static void tapLand(int x, int y) {
        auto land = buildings[x][y].graphics().landGraphic;
        ASSERT_TRUE(land) << x << "," << y;
        for (auto phase : {engine::TouchEvent::Phase::Began, engine::TouchEvent::Phase::Ended}) {
            engine::TouchEvent e;
            e.phase = phase;
            land->dispatchTouch(e);
        }
        runtime().advance(100);
    }
    // A tool button: the button itself, or the group around its icon, takes the touch.
    static void press(const engine::DisplayPtr& button) {
        ASSERT_TRUE(button);
        engine::TouchEvent e;
        e.phase = engine::TouchEvent::Phase::Ended;
        if (!button->dispatchTouch(e) && button->parent()) button->parent()->dispatchTouch(e);
        runtime().advance(300);
    }
    static void pressClose() {
        auto* bar = dynamic_cast<engine::Group*>(levelState.actionBar.get());
        ASSERT_TRUE(bar);
        press(bar->child(bar->numChildren() - 1));
    }
    // The build menu over the HUD's build button, and one of its items (0 the transport picker,
    // 3 the bulldozer).
    static void buildMenuItem(int item) {
        tapScreen(originX + 112, originY + H - 35);
        tapScreen(originX + 112, originY + H - 275 + 60 * item);
    }
    // A card of the transport picker, by its place in the picker.
    static void transportCard(int i) {
        buildMenuItem(0);
        runtime().advance(500);
        const double x = i < 5 ? -360 + 180.0 * i : -450 + 147 / 2.0 + 10 + 147.0 * (i - 5);
        tapScreen(originX + centreX + x, originY + centreY + (i < 5 ? -100 : 100));
        runtime().advance(500);
    }
    // Opens the land east of the city and shapes it: flat land of height 1 with a pond of three by
    // three tiles on the road's row and a ridge of height 2 across the railway's.
    static void prepareLand() {
        gameStats.addMoney(std::int64_t{5'000'000});
        for (int ax = 23; ax <= 24; ++ax)
            for (int ay = 19; ay <= 22; ++ay) ASSERT_TRUE(buyLandBlock(ax, ay)) << ax << "," << ay;
        for (int x = X0; x <= X1; ++x)
            for (int y = Y0; y <= Y1; ++y) {
                MapTile& t = buildings[x][y];
                if (!t.building.empty()) t.removeBuilding();
                t.landHeight = 1;
                if (x >= 114 && x <= 116 && y >= RoadRow - 1 && y <= RoadRow + 1) t.landHeight = 0;
                if (x >= 114 && x <= 115 && y >= RailRow - 2 && y <= RailRow + 2) t.landHeight = 2;
                t.isWater = t.landHeight == 0;
            }
        setAllTileDimensions(200);
        for (int x = X0 - 1; x <= X1 + 1; ++x)
            for (int y = Y0 - 1; y <= Y1 + 1; ++y) buildings[x][y].drawBackground();
        rebuildBuildings();
        rebuildWater();
        rebuildTransportation();
        runtime().advance(3000);
    }
    fs::path docs;
};

}  // namespace

TEST_F(SpansScenario, ABridgeATunnelAndAnOverpassBuiltAndABridgeBulldozedAreThereOnTheNextStart) {
    startAndPlay();
    prepareLand();

    // The road across the river: a tap on its near bank, then one on the far bank fills the run.
    transportCard(1);
    ASSERT_EQ(uiMode, "road");
    tapLand(112, RoadRow);
    tapLand(118, RoadRow);
    press(yesButton);
    ASSERT_EQ(uiMode, "");
    for (int x = 114; x <= 116; ++x) EXPECT_NE(buildings[x][RoadRow].indexBridge, 0) << x;

    // The railway tunnel through the ridge, from the slope on its near side.
    transportCard(9);
    ASSERT_EQ(uiMode, "railwayTunnel");
    tapLand(113, RailRow);
    press(yesButton);
    EXPECT_EQ(buildings[113][RailRow].indexTunnel, 1);
    EXPECT_EQ(buildings[116][RailRow].indexTunnel, 3);
    EXPECT_TRUE(buildings[112][RailRow].isRailway && buildings[117][RailRow].isRailway);
    pressClose();
    ASSERT_EQ(uiMode, "");

    // The overpass: its start, then its end.
    transportCard(4);
    ASSERT_EQ(uiMode, "overpass");
    tapLand(113, OverpassRow);
    tapLand(117, OverpassRow);
    press(yesButton);
    for (int x = 113; x <= 117; ++x) EXPECT_TRUE(buildings[x][OverpassRow].isOverpass) << x;
    pressClose();
    ASSERT_EQ(uiMode, "");

    // The bulldozer on one tile of the bridge takes the whole bridge; the roads on the banks stay.
    buildMenuItem(3);
    ASSERT_EQ(uiMode, "bulldoze");
    tapLand(115, RoadRow);
    press(yesButton);
    for (int x = 114; x <= 116; ++x) {
        EXPECT_FALSE(buildings[x][RoadRow].isRoad) << x;
        EXPECT_EQ(buildings[x][RoadRow].indexBridge, 0) << x;
    }
    EXPECT_TRUE(buildings[112][RoadRow].isRoad && buildings[118][RoadRow].isRoad);
    pressClose();
    ASSERT_EQ(uiMode, "");
    runtime().advance(4000);
    ASSERT_FALSE(gameStats.saving);
    const std::vector<Pieces> built = piecesOfTheNewLand();

    testsupport::resetGame();
    startAndPlay();
    EXPECT_EQ(piecesOfTheNewLand(), built);
    EXPECT_EQ(buildings[113][RailRow].indexTunnel, 1);
    EXPECT_TRUE(buildings[115][OverpassRow].isOverpass);
    EXPECT_FALSE(buildings[115][RoadRow].isRoad);
}
