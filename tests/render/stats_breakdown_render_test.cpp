// The statistics overlay's ANALYTICS, FINANCE, COVERAGE and ECOLOGY tabs of the dense full city
// after a statistics run, each drawn into a 960 x 540 frame on the GL renderer (offscreen, Mesa).
// The pictures are written to the build directory.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../bench/densecity.hpp"
#include "engine/capture.hpp"
#include "engine/files.hpp"
#include "engine/runtime.hpp"
#include "render/render_fixture.hpp"
#include "scenes/stats/statstabs.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/ui.hpp"

using namespace gridmere;

namespace {

struct StatsBreakdownRender : ::testing::Test {
    rendertest::OffscreenGL gl;
    engine::GroupPtr root;
    bool console = engine::console::enabled();

    void SetUp() override {
        testsupport::resetGame();
        gl = rendertest::openOffscreenGL(960, 540);
        if (!gl.platform || !gl.gl) GTEST_SKIP() << "no offscreen GL window";
        ASSERT_GT(assetsManager.init(), 3);
        // The dense city reads the catalogue from the source tree on its first use in a process:
        // the resource directory is put back afterwards, and the catalogue loaded here for later uses.
        const auto resources = engine::files::directory(engine::files::Directory::Resource);
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        // Power stations of several kinds in place of some of the blocks' larger buildings, and the
        // rest of the city's needs bought, so that homes fill and the power page has figures.
        densecity::buildStatsCity([] {
            const char* plants[] = {"u6", "u13", "u12", "u16", "u8"};
            int n = 0;
            for (int x = 3; x <= 200; x += 30)
                for (int y = 3; y <= 200; y += 24)
                    if (buildings[x][y].size == 2) densecity::put(x, y, plants[n++ % 5]);
            for (int x = 4; x <= 200; x += 20)
                for (int y = 1; y <= 200; y += 12)
                    if (buildings[x][y].size == 1 && !buildings[x][y].building.empty())
                        densecity::put(x, y, "u1");
        });
        engine::files::setResourceDirectory(resources);
        gameStats.powerBuying = 2000;
        gameStats.waterBuying = 200000;
        gameStats.foodBuying = 200000;
        gameStats.trashBuying = 200000;
        densecity::runStatistics();
        gameStats.maxCars = 900;
        gameStats.maxCarsAdjusted = 600;
        gameStats.powerSelling = 40;
    }
    void TearDown() override {
        root.reset();
        gl = {};
        assetsManager.reset();
        clearBuildingCatalogue();
        testsupport::resetGame();
        engine::console::setEnabled(console);
    }

    // Draws one tab as the overlay lays it out and returns the frame.
    engine::Pixmap shoot(const std::string& file, const std::function<void(engine::Group&)>& build) {
        root = std::make_shared<engine::Group>();
        engine::display::newRect(root.get(), 480, 270, 960, 540)->setFillColor(0.1f, 0.1f, 0.12f, 1);
        auto tab = engine::display::newGroup(root.get());
        tab->setPosition(20, 110);
        build(*tab);
        engine::runtime().advance(1200);  // bars and fades done
        gl.renderer->render(*root);
        engine::Pixmap frame;
        EXPECT_TRUE(gl.gl->readPixels(frame));
        EXPECT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/" + file, frame));
        return frame;
    }

    static int brightPixels(const engine::Pixmap& frame, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = frame.at(x, y);
                if (p[0] + p[1] + p[2] > 450) ++n;
            }
        return n;
    }
};

TEST_F(StatsBreakdownRender, FourTabsOfTheDenseCity) {
    StatsScreenContext screen;
    const StatsCoverageDeltas deltas = takeCoverageDeltas();
    screen.statsResidentsDelta = deltas.residents;
    screen.statsJobsDelta = deltas.jobs;
    const auto tabs = {std::pair<const char*, void (*)(engine::Group&, StatsScreenContext&)>{
                           "stats_analytics.png", buildAnalyticsTab},
                       {"stats_finance.png", buildFinanceTab},
                       {"stats_coverage.png", buildCoverageTab},
                       {"stats_ecology.png", buildEcologyTab}};
    for (const auto& [file, builder] : tabs) {
        const engine::Pixmap frame = shoot(file, [&](engine::Group& g) { builder(g, screen); });
        // Every tab writes its type or service names down the left side.
        EXPECT_GT(brightPixels(frame, 25, 140, 180, 420), 200) << file;
    }
    // FINANCE with the list of the residential buildings not fully upgraded.
    shoot("stats_finance_list.png", [&](engine::Group& g) {
        buildFinanceTab(g, screen);
        for (std::size_t i = 0; i < g.numChildren(); ++i)
            if (g.child(i)->name() == "info") {
                engine::TouchEvent tap;
                tap.numTaps = 1;
                g.child(i)->dispatchTap(tap);
                break;
            }
    });
    // The POWER page with its pie and green bar.
    shoot("stats_ecology_power.png", [&](engine::Group& g) {
        buildEcologyTab(g, screen);
        for (std::size_t i = 0; i < g.numChildren(); ++i)
            if (auto b = std::dynamic_pointer_cast<UiTabButton>(g.child(i)); b && b->id == "POWER") {
                ButtonEvent release;
                release.phase = "release";
                b->onEvent(release);
            }
    });
}

}  // namespace
