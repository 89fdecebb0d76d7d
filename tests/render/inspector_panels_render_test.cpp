// The inspector's upgrade panel and its breakdown and figures pop-ups on the GL renderer
// (offscreen, Mesa) at 960 x 540, over a plain backdrop with the UPGRADE button on the button row.
// The pictures are written to the build directory.
#include <gtest/gtest.h>

#include <string>

#include "engine/capture.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/tilestats.hpp"
#include "render/render_fixture.hpp"
#include "scenes/inspector/figurepopups.hpp"
#include "scenes/inspector/upgradepanels.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "support/game/inspectorhost.hpp"
#include "support/game/resetgame.hpp"
#include "text/translate.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/ui.hpp"

using namespace gridmere;

namespace {

constexpr const char* catalogueText = R"([
 {"name": "r1", "displayName": "house", "type": "residential", "width": 60, "height": 60,
  "price": 1000, "xp": 50, "residential": 100, "power": -2, "water": -1}
])";

struct PanelsRender : ::testing::Test {
    rendertest::OffscreenGL gl;
    engine::GroupPtr root;
    std::unique_ptr<testsupport::TestInspector> host;
    UiButtonPtr button;

    void SetUp() override {
        testsupport::resetGame();
        gl = rendertest::openOffscreenGL(960, 540);
        if (!gl.platform || !gl.gl) GTEST_SKIP() << "no offscreen GL window";
        ASSERT_GT(assetsManager.init(), 3);
        ASSERT_TRUE(loadBuildingCatalogueText(catalogueText).ok);
        language.loadTable();
        language.setLanguage("en");
        gameStats.setMoney(std::int64_t{12'345});
        for (int x = 0; x < gridSize; ++x)
            for (int y = 0; y < gridSize; ++y) buildings[x][y] = TileModule::init(x, y, "1");
        buildings[20][20] = TileModule::init(20, 20, "1,r1,,0,,,,0,0");
        buildings[20][20].upgrade = 2;
        reCalculateStatisticsForBuilding(20, 20);
        buildings[20][20].details().rt_residential = 150;
        root = std::make_shared<engine::Group>();
        engine::display::newRect(root.get(), W / 2, H / 2, W, H)->setFillColor(0.25f, 0.35f, 0.3f, 1);
        host = std::make_unique<testsupport::TestInspector>(root.get());
        host->x = host->y = 20;
        ButtonOptions o;
        o.group = host->layer.get();
        o.x = 485;
        o.y = 495;
        o.width = 170;
        o.height = 45;
        o.size = 14;
        o.text = "UPGRADE";
        button = newButton(o);
    }
    void TearDown() override {
        closeUpgradePanel();
        button.reset();
        host.reset();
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
};

TEST_F(PanelsRender, TheUpgradePanelStandsAboveItsButtonAndThePopUpsByTheirIcons) {
    showUpgradePanel(*host, *button);
    ASSERT_TRUE(upgradePanelView().open);
    const engine::Pixmap panel = shot("inspector_upgrade_panel.png");
    // The panel's dark grey just above the button; the screen lock dims the backdrop elsewhere.
    const std::uint8_t* above = panel.at(485, 420);
    const std::uint8_t* backdrop = panel.at(40, 40);
    EXPECT_LT(std::abs(above[0] - above[2]), 6);
    EXPECT_LT(above[0], 40);
    EXPECT_LT(backdrop[1], 0.35 * 255 * 0.6);
    closeUpgradePanel();

    // The icons sit at the right edge of the info pane's first row.
    auto info = engine::display::newRect(host->layer.get(), 900, 120, 42, 42);
    getTileStats(20, 20)->police = 0.5;
    showBreakdownPopup(*host, *info, "residents");
    shot("inspector_breakdown.png");
    // A second pop-up opens over the first.
    showFiguresPopup(*host, *info);
    shot("inspector_figures.png");
}

}  // namespace
