// The three statistics charts on the GL renderer (offscreen, Mesa) at 960 x 540: sixty days of
// population as bars, a happiness history coloured by value and an employment pie with labels on
// both sides. The picture is written to the build directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/piechart.hpp"
#include "engine/capture.hpp"
#include "engine/runtime.hpp"
#include "render/render_fixture.hpp"
#include "support/game/resetgame.hpp"
#include "utils/bargraph.hpp"
#include "utils/happinessgraph.hpp"
#include "utils/multipackmanager.hpp"

using namespace gridmere;
using piechart::PieSlice;

namespace {

struct ChartsRender : ::testing::Test {
    rendertest::OffscreenGL gl;
    engine::GroupPtr root;

    void SetUp() override {
        testsupport::resetGame();
        gl = rendertest::openOffscreenGL(960, 540);
        if (!gl.platform || !gl.gl) GTEST_SKIP() << "no offscreen GL window";
        ASSERT_GT(assetsManager.init(), 3);
        root = std::make_shared<engine::Group>();
        engine::display::newRect(root.get(), 480, 270, 960, 540)->setFillColor(0.12f, 0.14f, 0.18f, 1);
    }
    void TearDown() override {
        root.reset();
        gl = {};
        assetsManager.reset();
        testsupport::resetGame();
    }
};

TEST_F(ChartsRender, BarsHappinessAndPie) {
    std::vector<double> days, happiness;
    for (int i = 0; i < 119; ++i) {
        days.push_back(800 + 9 * i + 120 * std::sin(i / 9.0));
        happiness.push_back(0.8 + 0.45 * (0.5 + 0.5 * std::sin(i / 14.0)));
    }
    auto bars = bargraph::newBarChart(250, 140, 480, 260, days, 40, 1, {0.2f, 0.6f, 1.0f, 1});
    root->insert(bars);
    auto happy = happinessgraph::newBarChart(250, 405, 480, 250, happiness, 40, 1);
    root->insert(happy);
    std::vector<piechart::PieSlice> slices{PieSlice(620, "Employed"), PieSlice(-140, "Unemployed"),
                                           PieSlice(12, "Seeking"), PieSlice(9, "Training"),
                                           PieSlice(230, "Retired", engine::Color{0.6f, 0.5f, 0.9f, 1})};
    piechart::newPieChart(root.get(), 700, 270, 220, slices, {0.9f, 0.3f, 0.2f, 1}, {0.3f, 0.8f, 0.4f, 1},
                          true);

    engine::runtime().advance(600);  // the bars have grown
    gl.renderer->render(*root);
    engine::Pixmap frame;
    ASSERT_TRUE(gl.gl->readPixels(frame));
    EXPECT_TRUE(engine::writePng(std::string(GRIDMERE_BINARY_DIR) + "/charts.png", frame));

    const auto rgb = [&](int x, int y) {
        const std::uint8_t* p = frame.at(x, y);
        return rendertest::Rgba{p[0], p[1], p[2], p[3]};
    };
    // Inside the first slice (up and right of the centre) the pie is green.
    const rendertest::Rgba employed = rgb(700 + 40, 270 - 40);
    EXPECT_GT(employed.g, employed.r + 60) << employed;
    // The first slice runs a little past half the circle, so left of the centre it is red.
    const rendertest::Rgba unemployed = rgb(700 - 60, 270 + 30);
    EXPECT_GT(unemployed.r, unemployed.g + 60) << unemployed;
    // The late day bars have grown to near the top of their plot.
    // Bars are under 3 pixels wide with a pixel between them: look along a short stretch.
    const auto bluest = [&](int y) {
        int b = 0;
        for (int x = 430; x < 440; ++x) b = std::max(b, rgb(x, y).b);
        return b;
    };
    EXPECT_GT(bluest(140 - 60), 150);
}

}  // namespace
