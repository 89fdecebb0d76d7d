// The heat map: the records behind it (spread masks, footprints, maxima and caps, the layers), and
// the view over the city scene (opening, tabs, the minimap and its viewport, closing).
#include "scenes/heatmap/heatmap.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "hud/hud.hpp"
#include "map_fixture.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/heatmap/heatgrid.hpp"
#include "scenes/level/cityinput.hpp"
#include "simulation/tick.hpp"
#include "ui_fixture.hpp"
#include "view/camera.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

using namespace gridmere;
using maptest::MapTest;

namespace {

// The cells of the grid that hold any of the figure.
int cellsWith(const HeatGrid& g, double HeatCell::*field) {
    // The comparison adds 0 or 1 per cell, so negative figures count just as positive ones do.
    int n = 0;
    for (const HeatCell& c : g.cells()) n += c.*field != 0;
    return n;
}

TEST(HeatGridSpread, AOneTileMaskIsNineByNineCentredOnTheBuildingAndStopsAtTheMapEdge) {
    // A row of the mask stands for one x and a column for one y, with the centre weight at [4][4].
    const Grid& mask = *radiationFor(1);
    ASSERT_EQ(mask.size(), 9u);
    struct Case {
        int x, y;
    };
    // The first case keeps the whole mask on the map, the others lose part of it. From (1, 1) only
    // 5 by 5 cells remain, from (200, 3) 5 by 7, and from (2, 199) 6 by 6.
    for (const Case c : {Case{100, 100}, Case{1, 1}, Case{200, 3}, Case{2, 199}}) {
        HeatGrid g;
        spreadHeat(g, c.x, c.y, 10, 1, HeatFigure::LandValue);
        double expectedSum = 0;
        for (int r = 0; r < 9; ++r)
            for (int k = 0; k < 9; ++k) {
                // Index 4 falls on the building itself. For the building at (1, 1), r = 0 gives x
                // = -3, which the next line skips, and r = 4 gives x = 1.
                const int x = c.x - 4 + r, y = c.y - 4 + k;
                if (x < 1 || x > 200 || y < 1 || y > 200) continue;
                EXPECT_DOUBLE_EQ(g.at(x, y).landValue, mask[r][k] * 10) << x << "," << y;
                expectedSum += mask[r][k] * 10;
            }
        // The loop above looks only at cells under the mask. Summing the whole grid also catches
        // heat that landed elsewhere, for instance wrapped round to the opposite edge.
        double sum = 0;
        for (const HeatCell& cell : g.cells()) sum += cell.landValue;
        EXPECT_DOUBLE_EQ(sum, expectedSum) << "nothing outside the mask, from " << c.x << "," << c.y;
        // The centre weight is 1, so the building's own tile gets the full amount. Later tests
        // rely on this when they read exact figures at a building's position.
        EXPECT_DOUBLE_EQ(g.at(c.x, c.y).landValue, 10);
    }
}

TEST(HeatGridSpread, SizesOutsideOneToSixSpreadNothingAndEachFigureHasItsField) {
    HeatGrid g;
    // 7 and 0 lie just outside the accepted sizes. Both calls use the same grid, so one count
    // afterwards covers the two of them.
    spreadHeat(g, 100, 100, 10, 7, HeatFigure::Happiness);
    spreadHeat(g, 100, 100, 10, 0, HeatFigure::Happiness);
    EXPECT_EQ(cellsWith(g, &HeatCell::happiness), 0);
    spreadHeat(g, 100, 100, 10, 6, HeatFigure::Happiness);
    // Some weights in the mask may be zero, so the expected number of cells is counted from the
    // mask and not taken from its dimensions.
    int weighted = 0;
    for (const auto& row : *radiationFor(6))
        for (double w : row) weighted += w != 0;
    EXPECT_EQ(cellsWith(g, &HeatCell::happiness), weighted);
    // The money figure adds to income, not to the cell's separate money field. Happiness is
    // missing here because it was covered above.
    const std::pair<HeatFigure, double HeatCell::*> fields[] = {
        {HeatFigure::LandValue, &HeatCell::landValue},
        {HeatFigure::Residents, &HeatCell::residential},
        {HeatFigure::Employment, &HeatCell::jobs},
        {HeatFigure::Money, &HeatCell::income}};
    for (const auto& [figure, field] : fields) {
        spreadHeat(g, 50, 50, 3, 1, figure);
        EXPECT_DOUBLE_EQ(g.at(50, 50).*field, 3);
    }
}

TEST(HeatGridSpread, AFootprintShowsItsMeanOrTheAnchorsOwnValue) {
    // The footprint of size 2 anchored at (10, 10) reaches towards lower coordinates, so it covers
    // 9 to 10 on both axes and the anchor is the last cell filled.
    HeatGrid g;
    const double happiness[] = {1, 2, 3, 6};
    int i = 0;
    for (int x = 9; x <= 10; ++x)
        for (int y = 9; y <= 10; ++y) {
            HeatCell& c = g.at(x, y);
            c.happiness = happiness[i];
            // The increment sits between the two other uses of i: happiness reads the old index,
            // while police and residential use the new one. The cells so get police 0.1 to 0.4 and
            // residents 10 to 40.
            c.police = 0.1 * ++i;
            c.residential = 10 * i;
        }
    averageFootprint(g, 10, 10, 2);
    for (int x = 9; x <= 10; ++x)
        for (int y = 9; y <= 10; ++y) {
            // (1 + 2 + 3 + 6) / 4 = 3, and for police (0.1 + 0.2 + 0.3 + 0.4) / 4 = 0.25.
            // Residents are not averaged: all four cells take the anchor's 40.
            EXPECT_DOUBLE_EQ(g.at(x, y).happiness, 3);
            EXPECT_DOUBLE_EQ(g.at(x, y).police, 0.25);
            EXPECT_DOUBLE_EQ(g.at(x, y).residential, 40) << "the anchor's own";
        }
}

// A grid with a few records set, its maxima taken, one layer computed.
HeatGrid layerOf(const char* layer, std::initializer_list<std::pair<int, HeatCell>> cells) {
    // The records go into column x = 1 at the given y, and the rest of the grid stays at its
    // defaults. The maxima have to be taken before the layer is computed, because the layer scales
    // its values by them.
    HeatGrid g;
    for (const auto& [y, c] : cells) g.at(1, y) = c;
    takeHeatMaxima(g);
    computeHeatLayer(g, layer);
    return g;
}
HeatCell with(double HeatCell::*field, double v) {
    HeatCell c;
    c.*field = v;
    return c;
}

TEST(HeatGridLayers, CapsAndThresholdsNeverGiveNaN) {
    // No positive happiness: 0 / 0 stays at intensity 0; above -1 no red; -50 is no red either
    // because the minimum is not -100 or less.
    HeatGrid h =
        layerOf("HAPPINESS", {{1, with(&HeatCell::happiness, -0.5)}, {2, with(&HeatCell::happiness, -50)}});
    // Cells without a record are checked too, since a division by a zero maximum would spoil them
    // just as well.
    for (const HeatCell& c : h.cells()) ASSERT_TRUE(std::isfinite(c.value));
    EXPECT_FALSE(h.at(1, 1).colour);
    EXPECT_FALSE(h.at(1, 2).colour);
    EXPECT_EQ(h.at(1, 3).value, 0);

    HeatGrid red =
        layerOf("HAPPINESS", {{1, with(&HeatCell::happiness, -200)}, {2, with(&HeatCell::happiness, -50)}});
    // The minimum of -200 is low enough to switch the red on, and -50 / -200 = 0.25. The red part
    // of the colour runs the other way, 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(red.at(1, 2).value, 0.25);
    EXPECT_DOUBLE_EQ(red.at(1, 2).colour->r, 0.75);

    HeatGrid quiet = layerOf("POLLUTION", {{1, with(&HeatCell::pollution, 99)}});
    EXPECT_FALSE(quiet.at(1, 1).colour) << "below 100 the pollution layer is empty";
    HeatGrid dirty =
        layerOf("POLLUTION", {{1, with(&HeatCell::pollution, 400)}, {2, with(&HeatCell::pollution, 100)}});
    // 100 / 400 = 0.25. The strongest tile decides whether the layer shows, and here it is well
    // past 100.
    EXPECT_DOUBLE_EQ(dirty.at(1, 2).value, 0.25);

    HeatGrid rich =
        layerOf("LAND VALUE", {{1, with(&HeatCell::landValue, 2e9)}, {2, with(&HeatCell::landValue, 5e8)}});
    // The maximum is held at 1e9 although a tile has 2e9, so the second tile reads 5e8 / 1e9 =
    // 0.5. Without the cap it would read 0.25.
    EXPECT_DOUBLE_EQ(rich.maxima.landValue, 1e9);
    EXPECT_GE(rich.at(1, 1).value, 1) << "above the cap: full intensity once clamped";
    EXPECT_DOUBLE_EQ(rich.at(1, 2).value, 0.5);

    HeatGrid green =
        layerOf("ECOLOGY", {{1, with(&HeatCell::pollution, -300)}, {2, with(&HeatCell::pollution, 600)}});
    // This layer colours negative pollution only, yet scales it by the largest size of either
    // sign: 300 / 600 = 0.5. The tile with +600 sets the scale but stays uncoloured.
    EXPECT_DOUBLE_EQ(green.at(1, 1).value, 0.5) << "over the largest absolute pollution";
    EXPECT_FALSE(green.at(1, 2).colour);

    const struct {
        const char* layer;
        double cap;
        double HeatCell::*field;
    } caps[] = {{"HAPPINESS", 20000, &HeatCell::happiness},
                {"RESIDENTS", 10000, &HeatCell::residential},
                {"EMPLOYMENT", 10000, &HeatCell::jobs},
                {"MONEY", 500000, &HeatCell::income}};
    for (const auto& c : caps) {
        // One tile holds three times the cap and the other half of it. With the maximum capped the
        // second reads 0.5; uncapped it would read 1/6.
        HeatGrid g = layerOf(c.layer, {{1, with(c.field, c.cap * 3)}, {2, with(c.field, c.cap / 2)}});
        EXPECT_DOUBLE_EQ(g.at(1, 2).value, 0.5) << c.layer;
    }
}

TEST(HeatGridLayers, ServiceLayersShowTheCoverageAsItIs) {
    HeatCell c;
    c.police = c.fire = c.health = c.education = 0.75;
    for (const char* layer : {"POLICE", "FIRE", "HEALTH", "EDUCATION"}) {
        HeatGrid g = layerOf(layer, {{1, c}});
        // Dividing by the maximum would turn 0.75 into 1, so this shows that coverage is not
        // scaled.
        EXPECT_DOUBLE_EQ(g.at(1, 1).value, 0.75) << layer;
        EXPECT_FALSE(g.at(1, 2).colour) << layer;
    }
}

TEST_F(MapTest, TheGridSpreadsBuildingsAndOpenWaterFromTheMap) {
    // The tile statistics are set up before the two tiles below are written through getTileStats.
    initTileStats();
    buildings.setBuilt(true);
    MapTile& water = buildings[50][50];
    water.isWater = true;
    MapTile& mine = place(100, 100, "i49");  // gold, with jobs
    mine.details().rt_jobs = 10;
    MapTile& house = place(150, 150, "r1");  // money without jobs counts 0
    house.details().rt_residential = 4;
    getTileStats(20, 20)->pollution = -9000;
    getTileStats(21, 20)->police = 1;

    // The grid is built from the buildings and the tile statistics as they stand, so everything is
    // placed before this call. The expected figures are read at the centre of each spread, where
    // the weight is 1.
    const HeatGrid g = buildHeatGrid();
    EXPECT_DOUBLE_EQ(g.at(50, 50).landValue, 20000);
    EXPECT_DOUBLE_EQ(g.at(50, 50).happiness, 40);
    EXPECT_DOUBLE_EQ(g.at(100, 100).money, 100000);
    EXPECT_DOUBLE_EQ(g.at(100, 100).income, 100000);
    EXPECT_DOUBLE_EQ(g.at(100, 100).jobs, 10);
    EXPECT_EQ(g.at(150, 150).money, 0);
    EXPECT_DOUBLE_EQ(g.at(150, 150).residential, 4);
    // Strong readings are limited: -9000 comes out as -7500 and full police coverage as 0.75.
    EXPECT_EQ(g.at(20, 20).pollution, -7500);
    EXPECT_EQ(g.at(21, 20).police, 0.75);
}

// ------------------------------------------------------------------ the view

struct HeatMapView : MapTest {
    engine::Runtime& rt = engine::runtime();
    engine::GroupPtr view;
    void SetUp() override {
        MapTest::SetUp();
        loadLevelState();
        view = engine::display::newGroup(&rt.stage());
        createLayerStack(*view);
        createHud();
        // The bars start fully visible, so that a test can tell when opening the heat map hides
        // them.
        for (const auto& bar : {uiBottomButtons, uiTopButtons}) bar->setAlpha(1);
        // The map layer is placed at the screen's middle and at zoom 1, with y flattened by
        // yScaleOffset. Conversions between screen and tile in the tests start from this state.
        masterDisplayGroup->setPosition(originX + W / 2, originY + H / 2);
        masterDisplayGroup->setScale(1, yScaleOffset);
        gameStats.loaded = gameStats.canOnFrame = true;
        gameStats.firstLoad = 0;
        buildings.setBuilt(true);
        initTileStats();
    }
    void open() {
        // The flag goes up before the screen is shown, and closeHeatmaps takes it down again.
        gameStats.gridView = true;
        cityScreens().showHeatmaps();
    }
    // The screen point of the middle of a tile's two minimap pixels.
    static std::pair<double, double> onMiniMap(int x, int y) {
        // The picture starts 10 units in from the top left and is drawn at 0.8 of its size. col +
        // 1 is the edge between the tile's two pixels and row + 0.5 the middle of its row. Tile
        // (50, 150) has col 99 and row 100, which gives 90 across and 90.4 down from the origin.
        const auto [col, row] = miniMapPixel(x, y);
        return {originX + 10 + 0.8 * (col + 1), originY + 10 + 0.8 * (row + 0.5)};
    }
};

TEST_F(HeatMapView, ClosingRestoresTheHudOrTheVisitBarTheCloudsAndTheWeather) {
    // Both passes run in one fixture, first in the player's own city and then on a visit, so the
    // first must leave the scene fit for the second.
    for (const bool visiting : {false, true}) {
        gameStats.myMap = !visiting;
        levelState.visitingBar = visiting ? engine::display::newGroup(uiDisplayGroup.get()) : nullptr;
        MapTile& t = place(30, 30, "r1");
        t.details().rt_happiness = 50;
        open();
        EXPECT_EQ(uiMode, "heatmap");
        EXPECT_EQ(uiBottomButtons->alpha(), 0);
        if (visiting) {
            EXPECT_EQ(levelState.visitingBar->alpha(), 0);
        }
        EXPECT_FALSE(cloudDisplayGroup->isVisible());
        EXPECT_FALSE(weatherDisplayGroup->isVisible());
        EXPECT_TRUE(mapOverlays().hasMiniMapViewport());
        EXPECT_EQ(shownHeatLayer(), "ECOLOGY");

        closeHeatmaps();
        EXPECT_EQ(uiMode, "");
        EXPECT_FALSE(gameStats.gridView);
        EXPECT_FALSE(heatMapShown());
        EXPECT_FALSE(mapOverlays().hasMiniMapViewport());
        EXPECT_TRUE(cloudDisplayGroup->isVisible());
        EXPECT_TRUE(weatherDisplayGroup->isVisible());
        // The HUD bars were put to 0 at the end of the first pass, so on the visit a value of 1
        // would mean that closing had wrongly brought them back.
        EXPECT_EQ(uiTopButtons->alpha(), visiting ? 0 : 1) << "visiting brings the bar back, not the HUD";
        if (visiting) {
            EXPECT_EQ(levelState.visitingBar->alpha(), 1);
        }
        EXPECT_FALSE(buildings[30][30].details().gridView_Colour);
        // A visit begins with the HUD hidden. Without this the second pass would start with the
        // bars that the first close restored.
        for (const auto& bar : {uiBottomButtons, uiTopButtons}) bar->setAlpha(0);
    }
}

TEST_F(HeatMapView, TheBackKeyAsksToQuitAsOnTheCityAndAgainClosesTheQuestion) {
    gameStats.myMap = true;
    open();
    ASSERT_TRUE(heatMapShown());
    auto quitQuestionShown = [&] {
        // Removed children are skipped, so a dialog that has been closed does not count as shown.
        for (const auto& c : rt.stage().children())
            if (!c->isRemoved() && uitest::findText(c, language.translate("Quit your game?"))) return true;
        return false;
    };
    // The press is taken on key release, and the 400 ms let the question finish appearing before
    // the stage is searched.
    EXPECT_TRUE(onKey({"escape", engine::KeyEvent::Phase::Up}));
    rt.advance(400);
    EXPECT_TRUE(heatMapShown());
    EXPECT_TRUE(quitQuestionShown());
    EXPECT_TRUE(onKey({"escape", engine::KeyEvent::Phase::Up}));
    rt.advance(400);
    EXPECT_FALSE(quitQuestionShown());
    EXPECT_TRUE(heatMapShown());
}

TEST_F(HeatMapView, TabsSwitchLayersAndUpgradesLeavesTheLandUncoloured) {
    MapTile& t = place(40, 40, "r1");
    // Upgrade 4 is expected to read as full intensity, 1, on the last tab.
    t.upgrade = 4;
    getTileStats(41, 41)->fire = 0.5;
    open();
    auto pressTab = [this](std::size_t i) {
        // The tabs stand in two rows of six, 46 units apart, and each is tapped at its middle. Tab
        // 11 is column 5 of row 1, so the tap lands at 5.5 / 6 of the width and 27 above the
        // bottom.
        rt.input().tap(originX + W / 6 * (static_cast<double>(i % 6) + 0.5),
                       originY + H - 73 + 46.0 * (i / 6));
        rt.advance(200);
    };
    // The loop ends on the last tab, and the two checks after it depend on that layer still being
    // shown.
    for (std::size_t i = 0; i < heatLayers.size(); ++i) {
        pressTab(i);
        EXPECT_EQ(shownHeatLayer(), heatLayers[i].id);
    }
    EXPECT_TRUE(gameStats.gridViewDoNotColourLand);
    EXPECT_DOUBLE_EQ(buildings[40][40].details().gridView_Value, 1);
    pressTab(3);  // FIRE
    EXPECT_FALSE(gameStats.gridViewDoNotColourLand);
    EXPECT_DOUBLE_EQ(buildings[41][41].details().gridView_Value, 0.5);
    // The upgraded tile has no fire coverage, so its colour from the previous layer has to be
    // gone.
    EXPECT_FALSE(buildings[40][40].details().gridView_Colour);
    pressTab(11);
    closeHeatmaps();
    EXPECT_TRUE(gameStats.gridViewDoNotColourLand) << "may stay set after closing";
    open();
    EXPECT_FALSE(gameStats.gridViewDoNotColourLand) << "the next opening colours the land again";
    EXPECT_EQ(shownHeatLayer(), "ECOLOGY");
    closeHeatmaps();
}

TEST_F(HeatMapView, TheMiniMapShowsStrongTilesAtHalfColourAndATapCentresThere) {
    getTileStats(60, 60)->police = 0.75;  // (0, 0, 0.75) -> blue 0.5
    getTileStats(70, 70)->police = 0.05;  // below 0.1: not on the minimap
    open();
    showHeatLayer("POLICE");
    const engine::Texture* pic = miniMapLayerPicture();
    ASSERT_TRUE(pic);
    auto pixel = [pic](int x, int y, int dx) {
        const auto [col, row] = miniMapPixel(x, y);
        // The picture is 400 pixels wide with four bytes per pixel, stored row by row. Tile (60,
        // 60) has col 199 and row 60, so its first pixel begins at (60 * 400 + 199) * 4 = 96796.
        const std::size_t i = (static_cast<std::size_t>(row) * 400 + static_cast<std::size_t>(col + dx)) * 4;
        return std::array<int, 4>{pic->pixels[i], pic->pixels[i + 1], pic->pixels[i + 2], pic->pixels[i + 3]};
    };
    // Half blue is 127.5 of 255 and rounds up to 128. Both pixels of the tile must carry it, fully
    // opaque.
    EXPECT_EQ(pixel(60, 60, 0), (std::array<int, 4>{0, 0, 128, 255}));
    EXPECT_EQ(pixel(60, 60, 1), (std::array<int, 4>{0, 0, 128, 255}));
    EXPECT_EQ(pixel(70, 70, 0)[3], 0);

    const auto [sx, sy] = onMiniMap(50, 150);
    rt.input().tap(sx, sy);
    // The camera is read back through the tile under the screen's middle. One tile of tolerance
    // allows for rounding.
    const GridPos centre = screenXYToGrid(originX + W / 2, originY + H / 2);
    EXPECT_NEAR(centre.x, 50, 1);
    EXPECT_NEAR(centre.y, 150, 1);
    closeHeatmaps();
}

TEST(HeatMiniMap, ATapIsTakenBackToItsTileAndClampedOutsideTheDiamond) {
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const auto [col, row] = miniMapPixel(x, y);
            // Each tile takes two pixels side by side, so col + 1 must still be inside the 400 by
            // 200 picture.
            ASSERT_TRUE(col >= 0 && col + 1 < 400 && row >= 0 && row < 200) << x << "," << y;
            // The middle of the tile's diamond on the picture: its two pixels' shared edge, half a
            // row below the row it is drawn on when x + y is even (a half row sits on the row above).
            const double px = x - y + 200, py = (x + y + 1) / 2.0;
            ASSERT_EQ(miniMapTileAt(originX + 10 + 0.8 * px, originY + 10 + 0.8 * py), std::make_pair(x, y));
            // The tile (200, 200) is left out: its middle lies at 200.5, below the last row, whose
            // middle is 199.5.
            if (x + y < 400) {
                ASSERT_LE(std::abs(py - (row + 0.5)), 0.5);
            }
        }
    // These points fall outside the picture. The first is at (0 - 10) / 0.8 = -12.5 on both axes,
    // and the result must still be a tile from 1 to 200.
    for (const auto& [sx, sy] :
         {std::pair{originX, originY}, std::pair{originX + 400, originY + 200},
          std::pair{originX + 330, originY + 5}, std::pair{originX + 5, originY + 165}}) {
        const auto [x, y] = miniMapTileAt(sx, sy);
        EXPECT_TRUE(x >= 1 && x <= 200 && y >= 1 && y <= 200) << x << "," << y;
    }
}

TEST_F(HeatMapView, TheViewportFollowsTheScreenAndPointsBackAtTheTileInTheMiddle) {
    open();
    // The camera moves first, then the pre-render and the tick run, and only after that is the
    // viewport read.
    centreOn(60, 120);
    preRender(true);
    onGameTick();
    const engine::DisplayPtr& v = levelState.miniMapViewport;
    ASSERT_TRUE(v);
    const GameStats& g = gameStats;
    // The picture's 400 units stand for 12000 units of the map, so a screen that covers 3000 of
    // them gives a viewport 100 wide.
    EXPECT_DOUBLE_EQ(v->width(), 400 * (g.miniMapxMaxScreen - g.miniMapxMinScreen) / 12000);
    // The viewport's middle, on screen, is the tile in the middle of the screen.
    ASSERT_TRUE(v->parent());
    const engine::Group& mini = *v->parent();
    // The viewport's position is in picture units inside its parent, so it is scaled by 0.8 and
    // moved by the parent's position to get a screen point.
    const auto [x, y] = miniMapTileAt(mini.x() + 0.8 * v->x(), mini.y() + 0.8 * v->y());
    EXPECT_NEAR(x, 60, 1);
    EXPECT_NEAR(y, 120, 1);
    closeHeatmaps();
}

}  // namespace
