// The warehouse overlay on the GL renderer (offscreen, Mesa) at 960 x 540, over a plain scene
// standing for the city: the main strip with a stack, single buildings, empty slots and the unlock
// slot; the variants view of the stack; the detail pop-up of a gold building; the filter list. The pictures
// are written to the build directory.
#include <gtest/gtest.h>

#include <string>

#include "app/startup.hpp"
#include "engine/capture.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/warehouse.hpp"
#include "render/render_fixture.hpp"
#include "scenes/warehouse/warehousescreen.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "text/translate.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/scenemanager.hpp"

using namespace gridmere;

namespace {

struct CityStandIn : Scene {
    void createScene(const SceneEvent&) override {
        engine::display::newRect(view.get(), W / 2, H / 2, W, H)->setFillColor(0.25f, 0.35f, 0.3f, 1);
    }
    void overlayEnded(const SceneEvent&) override { sceneManager.activeScene.reset(); }
};

struct WarehouseRender : ::testing::Test {
    rendertest::OffscreenGL gl;

    void SetUp() override {
        testsupport::resetGame();
        gl = rendertest::openOffscreenGL(960, 540);
        if (!gl.platform || !gl.gl) GTEST_SKIP() << "no offscreen GL window";
        ASSERT_GT(assetsManager.init(), 3);
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        language.loadTable();
        language.setLanguage("en");
        gameStats.firstLoad = 0;
        gameStats.level = 20;
        gameStats.setGold(std::int64_t{4});
        registerGameScenes();
        sceneManager.registerModule("level", [] { return std::make_shared<CityStandIn>(); });
        ASSERT_TRUE(sceneManager.gotoScene("level"));
        engine::runtime().advance(100);
    }
    void TearDown() override {
        sceneManager.reset();
        gl = {};
        assetsManager.reset();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }
    engine::Pixmap shot(const std::string& name) {
        engine::runtime().advance(300);
        gl.renderer->render(sceneManager.stage());
        engine::Pixmap frame;
        EXPECT_TRUE(gl.gl->readPixels(frame));
        EXPECT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/" + name, frame));
        return frame;
    }
    // Pixels in the box that differ from the colour at its top left corner, sampled every 3 px.
    static int drawnIn(const engine::Pixmap& f, int x0, int y0, int x1, int y1) {
        const std::uint8_t* ref = f.at(x0, y0);
        int n = 0;
        for (int y = y0; y < y1; y += 3)
            for (int x = x0; x < x1; x += 3) {
                const std::uint8_t* p = f.at(x, y);
                if (std::abs(p[0] - ref[0]) + std::abs(p[1] - ref[1]) + std::abs(p[2] - ref[2]) > 30) ++n;
            }
        return n;
    }
};

TEST_F(WarehouseRender, MainStripVariantsAndDetails) {
    warehouse.capacity = gameStats.warehouseCapacity = 7;
    for (int level : {0, 4, 10}) warehouse.addBuildingToWarehouse("r7", level);
    warehouse.addBuildingToWarehouse("c42", 2);
    warehouse.addBuildingToWarehouse("u8", 0);
    warehouse.addBuildingToWarehouse("m85", 1);
    ASSERT_TRUE(sceneManager.showOverlay("citywarehouse"));
    const engine::Pixmap main = shot("warehouse_main.png");
    WarehouseState& st = *warehouseScreenState();
    // The first slot's picture stands above its name on the tile row.
    const WarehouseSlot& first = st.layout.slots.front();
    const int left = static_cast<int>(first.x - first.imageWidth / 2),
              right = static_cast<int>(first.x + first.imageWidth / 2);
    EXPECT_GT(drawnIn(main, std::max(left, 0), 540 - 500 + 250, right, 540 - 500 + 420), 20);

    // The stack's variants, then a tap on the gold building's slot in the main strip.
    showStoredVariants(1);
    shot("warehouse_variants.png");
    showStoredBuildings();
    updateWarehouseTiles();
    showStoredBuildingDetails("m85", 1, std::nullopt);
    const engine::Pixmap details = shot("warehouse_details.png");
    // The pop-up is drawn over the middle of the screen.
    EXPECT_GT(drawnIn(details, 220, 140, 740, 400), 100);

    // The filter list under the filter box.
    closeStoredBuildingDetails();
    openWarehouseFilterList();
    shot("warehouse_filters.png");
}

}  // namespace
