// The building being placed on the GL renderer (offscreen, Mesa): a police station beside a house,
// with its green outline, the footprint grid, the area of effect and the yes, no and mirror
// buttons; then dropped onto the house, red. The pictures are written to the build directory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/capture.hpp"
#include "engine/sheet.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "render/map_render_fixture.hpp"
#include "state/levelconfig.hpp"
#include "tools/placing.hpp"
#include "utils/texturebuffer.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;

namespace {

// Starts placing a police building on free land, renders it, moves it onto a house and renders
// again. The verdict is read from isValid on the object in uiMoveObject, which stays the same
// placement across the move; the pictures are written but not compared. The fixture's layers, land
// and catalogue have to be in place before the placement starts.
constexpr double zoom = 1.25;

struct PlacementRender : rendertest::MapRenderTest {
    void SetUp() override {
        MapRenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked again before
        // anything uses the renderer.
        if (IsSkipped()) return;
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        levelState.iconSheet = engine::loadGridSheet("images/icons.png", 120, 120, 42);
        makeMapGroup(0, 0, zoom,
                     {&landDisplayGroup, &roadDisplayGroup, &overlayDisplayGroup, &buildingDisplayGroup,
                      &overlayUIDisplayGroup, &runwayHighlightDisplayGroup});
        // Hangs directly on root beside the map group, so the map's position and zoom do not
        // affect it; makeMapGroup replaces root and has to run first.
        uiDisplayGroup = std::make_shared<engine::Group>();
        root->insert(uiDisplayGroup);
        flatLand();
        rebuildBuildings();
        gameStats.firstLoad = 0;
        gameStats.setMoney(100000);
    }
    void TearDown() override {
        uiMoveObject.reset();
        uiOverlay.reset();
        textureBuffer.destroy();
        clearBuildingCatalogue();
        MapRenderTest::TearDown();
    }
    engine::Pixmap shot() {
        engine::Pixmap frame;
        renderer->render(*root);
        EXPECT_TRUE(gl->readPixels(frame));
        return frame;
    }
};

TEST_F(PlacementRender, GreenOnFreeLandRedOnTheHouse) {
    buildings[102][100] = TileModule::init(102, 100, std::string("1,r1,,0,,,,0,0"));
    for (int x = 90; x <= 110; ++x)
        for (int y = 90; y <= 110; ++y) buildings[x][y].drawBackground();
    buildings[102][100].drawGraphic();
    rebuildBuildings();
    const MapPoint centre = gridToScreenXY(100, 100);
    // Brings tile (100, 100) to (320, 240) on screen by taking off its scaled position, with y
    // squashed by the same 0.9 as the group.
    masterDisplayGroup->setPosition(W / 2.0 - centre.x * zoom, H / 2.0 + 40 - centre.y * zoom * 0.9);
    std::string police;
    // Takes the first priced police building 60 wide, whatever its name; no match leaves police
    // empty and stops the test below.
    for (const BuildingSpec& s : building_Specs)
        if (s.cityService == "police" && s.width == 60 && s.price > 0) {
            police = s.name;
            break;
        }
    ASSERT_FALSE(police.empty());
    PlacementStart start;
    start.code = police;
    start.gridX = 100;
    start.gridY = 100;
    startPlacingBuilding(start);
    ASSERT_TRUE(uiMoveObject);
    ASSERT_TRUE(movingBuilding(*uiMoveObject).isValid);
    const engine::Pixmap green = shot();
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/placement_green.png", green));

    moveObjectToTile(102, 100);
    EXPECT_FALSE(movingBuilding(*uiMoveObject).isValid);
    const engine::Pixmap red = shot();
    ASSERT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/placement_red.png", red));
}

}  // namespace
