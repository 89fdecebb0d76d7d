// The catalogue's detail panel on the GL renderer (offscreen, Mesa) at 960 x 540, over an empty
// strip: a power plant by day with its figures and BUILD, the heliport locked with its helicopters
// and the early-unlock dialog over it, and a gold-priced ship with both banners and a stored copy. The
// pictures are written to the build directory.
#include <gtest/gtest.h>

#include <string>

#include "engine/capture.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/warehouse.hpp"
#include "render/render_fixture.hpp"
#include "scenes/catalogue/details.hpp"
#include "state/levelconfig.hpp"
#include "support/game/detailshost.hpp"
#include "support/game/resetgame.hpp"
#include "text/translate.hpp"
#include "utils/multipackmanager.hpp"

using namespace gridmere;

namespace {

struct DetailsRender : ::testing::Test {
    rendertest::OffscreenGL gl;
    engine::GroupPtr root;
    testsupport::FakeCatalogue strip;

    void SetUp() override {
        testsupport::resetGame();
        gl = rendertest::openOffscreenGL(960, 540);
        if (!gl.platform || !gl.gl) GTEST_SKIP() << "no offscreen GL window";
        ASSERT_GT(assetsManager.init(), 3);
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        language.loadTable();
        language.setLanguage("en");
        gameStats.firstLoad = 0;
        gameStats.setMoney(std::int64_t{2'000'000});
        gameStats.setGold(std::int64_t{3});
        root = std::make_shared<engine::Group>();
        // The still of the city behind the catalogue.
        engine::display::newRect(root.get(), W / 2, H / 2, W, H)->setFillColor(0.25f, 0.35f, 0.3f, 1);
        strip.place(root.get(), H - 500);
        double x = 60;
        for (const char* code : {"r7", "u8", "c42", "m5"}) {
            strip.list.emplace_back(building_Dimensions.at(code).index, x);
            x += 220;
        }
        bindCatalogueDetails(&strip);
    }
    void TearDown() override {
        bindCatalogueDetails(nullptr);
        root.reset();
        gl = {};
        assetsManager.reset();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }
    engine::Pixmap shot(const std::string& name) {
        engine::runtime().advance(300);
        gl.renderer->render(*root);
        engine::Pixmap frame;
        EXPECT_TRUE(gl.gl->readPixels(frame));
        EXPECT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/" + name, frame));
        return frame;
    }
    static bool isBlack(const engine::Pixmap& f, int x, int y) {
        const std::uint8_t* p = f.at(x, y);
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    }
};

TEST_F(DetailsRender, APowerPlantByDayAndTheHeliportLockedWithItsUnlockDialog) {
    gameStats.level = 40;
    showBuildingDetails(strip.list[1].first, strip.list[1].second, 410);
    ASSERT_EQ(buildingDetailsView().mainButton, "BUILD");
    const engine::Pixmap day = shot("details_day.png");
    // The panel is black where nothing is drawn; the preview shows the building.
    EXPECT_TRUE(isBlack(day, 480, 265));
    int coloured = 0;
    for (int y = 100; y < 300; y += 4)
        for (int x = 100; x < 260; x += 4)
            if (!isBlack(day, x, y)) ++coloured;
    EXPECT_GT(coloured, 50);

    gameStats.level = 10;
    gameStats.isNight = true;
    showBuildingDetails(strip.list[2].first, strip.list[2].second, 410);
    ASSERT_EQ(buildingDetailsView().mainButton, "UNLOCK");
    shot("details_locked_night.png");
    showUnlockDialog();
    shot("details_unlock.png");

    // Both banners, the placement rule above the free upgrades, and a copy in the warehouse.
    gameStats.isNight = false;
    gameStats.level = 60;
    ASSERT_TRUE(warehouse.addBuildingToWarehouse("m85", 0));
    showBuildingDetails(building_Dimensions.at("m85").index, strip.list[3].second, 410);
    EXPECT_TRUE(buildingDetailsView().hasWarehouseLink);
    shot("details_banners.png");

    // The longest figures: an emergency service's area of effect.
    showBuildingDetails(building_Dimensions.at("g80").index, strip.list[3].second, 410);
    shot("details_service.png");
}

}  // namespace
