/*
 * Drives the frame-rate meter and the profiler panel with made-up frame times and samples, and
 * compares their texts, figures and sizes. The meter writes its average to the global gameStats
 * and takes map counts from a city view when one is bound. The profiler collects samples into
 * batches, keeps a history of batch averages, and derives its scale from that history. Panel
 * animations move only when the test advances the runtime.
 */
#include <gtest/gtest.h>

#include "engine/runtime.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "utils/fps.hpp"
#include "utils/profiler.hpp"

using namespace gridmere;
using engine::runtime;

namespace {
class FrameDevOverlays : public ::testing::Test {
  protected:
    void SetUp() override { runtime().reset(); }
    void TearDown() override { runtime().reset(); }
};

// Feeding the same sample repeatedly makes the batch average equal to the sample, so expected
// values can be worked out by hand.
ProfilerSample steady(double frame, double render, double display, double binds = 40, double calls = 50,
                      double triangles = 500) {
    ProfilerSample s;
    s.fps = 30;
    s.frameMs = frame;
    s.renderMs = render;
    s.displayMs = display;
    s.textureBinds = binds;
    s.drawCalls = calls;
    s.triangles = triangles;
    return s;
}
}  // namespace

TEST_F(FrameDevOverlays, MeterAveragesEvery31Frames) {
    auto meter = FpsMeter::create(20, 400);
    gameStats.avgFPS = 0;
    // Thirty frames must leave the average alone; the 31st publishes it, 1000 / 20 ms = 50.
    for (int i = 1; i <= 30; ++i) meter->onFrame(20.0 * i);
    EXPECT_EQ(gameStats.avgFPS, 0);
    meter->onFrame(20.0 * 31);
    EXPECT_EQ(gameStats.avgFPS, 50);
    EXPECT_EQ(meter->fpsText->text(), "FPS: 50");
    EXPECT_EQ(meter->infoText->text().rfind("tex: ", 0), 0u);
    EXPECT_EQ(meter->infoText->text().find("zoom"), std::string::npos);

    // With the city's map: zoom and the layer counts.
    testsupport::FakeCityView view;
    view.counts = MapLayerCounts{1.256, 12, 1500, 340, 7};
    auto bound = testsupport::bindPort(view);
    gameStats.avgFPS = 0;
    // Times continue from the last frame at 20 * 31 = 620, so the first new interval is also 25 ms
    // and the average comes to 1000 / 25 = 40.
    for (int i = 1; i <= 31; ++i) meter->onFrame(620 + 25.0 * i);
    EXPECT_EQ(gameStats.avgFPS, 40);
    const std::string info = meter->infoText->text();
    // The zoom is cut, not rounded, to two decimals: 1.256 shows as x1.25.
    EXPECT_NE(info.find("    zoom: x1.25\nwater: 12   land: 1,500\nbuildings: 340   anim: 7"),
              std::string::npos)
        << info;
}

TEST(FrameProfilerScale, RoundsToFiveAndAddsFive) {
    // The value is cut to a whole number before it is rounded to a multiple of five: 27.6 becomes
    // 27, then 25, then 30, while 28 becomes 30, then 35.
    const std::pair<double, double> cases[] = {{23.4, 30}, {27.6, 30}, {28, 35}, {0, 5}, {2.4, 5}, {3, 10}};
    for (const auto& [largest, want] : cases) EXPECT_EQ(profilerScale(largest), want) << largest;
    // The difference is cut to a whole number first: 22.5 - 21 = 1.5 becomes 1, which shows as 0,
    // and 3.9 becomes 3.
    EXPECT_EQ(profilerCount(22.5, 21), 0);  // 1 or less shows as 0
    EXPECT_EQ(profilerCount(24.9, 21), 3);
}

TEST_F(FrameDevOverlays, ProfilerAveragesScalesAndSubtractsItsOwnDrawing) {
    ProfilerOptions o;
    o.frames = 30;
    o.hideGraph = true;
    auto p = Profiler::create(o, 10, 270);
    for (int i = 0; i < 29; ++i) p->addSample(steady(10, 8, 5.4));
    EXPECT_TRUE(p->history().empty());
    p->addSample(steady(10, 8, 5.4));
    ASSERT_EQ(p->history().size(), 1u);
    // The scale follows the summed times of a batch: 10 + 8 + 5.4 = 23.4, which gives 25 + 5 = 30.
    EXPECT_EQ(p->scale(), 30);  // floor(23.4) = 23
    EXPECT_EQ(p->getFPS(), 30);
    EXPECT_EQ(p->shownTextures(), 40 - 19);  // graph hidden
    EXPECT_EQ(p->shownDrawCalls(), 50 - 19);
    EXPECT_EQ(p->shownTriangles(), 500 - (172 + 6 * 3));  // three bar parts drawn
    EXPECT_EQ(p->figures[2]->text(), "10.0 ms");
    // The history keeps the last 60 averages.
    for (int i = 0; i < 61 * 30; ++i) p->addSample(steady(1, 1, 1));
    EXPECT_EQ(p->history().size(), 60u);
    EXPECT_EQ(p->scale(), 10);  // the 23.4 ms average has left the history
}

TEST_F(FrameDevOverlays, ProfilerGraphToggleIgnoresTapsWhileAnimating) {
    ProfilerOptions o;
    o.hideGraph = true;
    auto p = Profiler::create(o, 10, 270);
    EXPECT_EQ(p->panel->width(), 140);
    p->onTap();
    EXPECT_TRUE(p->animating());
    runtime().advance(100);
    p->onTap();  // during the widening: ignored
    EXPECT_TRUE(p->animating());
    runtime().advance(150);
    EXPECT_FALSE(p->animating());
    EXPECT_TRUE(p->graphShown());
    EXPECT_EQ(p->panel->width(), 400);
    EXPECT_TRUE(p->scaleLabel->isVisible());
    runtime().enterFrame.clear();  // only the samples below from here on (after the batch under way)
    // Sixty samples finish a batch already begun and still fill one whole batch of 30 with steady
    // values only.
    for (int i = 0; i < 60; ++i) p->addSample(steady(10, 8, 5.4));
    EXPECT_EQ(p->shownTextures(), 40 - 21);  // graph shown
    ASSERT_NE(p->graph, nullptr);
    EXPECT_TRUE(p->graph->isVisible());
    p->onTap();  // hiding: graph gone at once, panel narrows
    EXPECT_FALSE(p->graph->isVisible());
    runtime().advance(250);
    EXPECT_EQ(p->panel->width(), 140);
}
