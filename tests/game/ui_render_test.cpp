// On the GL renderer (offscreen, Mesa): the custom filters' exact colours, and a screenshot of the UI
// kit (a tab bar, the three bars, a message box and a yes/no box) written to the build directory.
#include <cstdlib>

#include "engine/capture.hpp"
#include "engine/fonts.hpp"
#include "engine/gl.hpp"
#include "engine/platform.hpp"
#include "render/render_fixture.hpp"
#include "ui_fixture.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/shaders.hpp"

using namespace gridmere;
using namespace uitest;

namespace {
// Draws into a hidden 960 by 540 window, copies the pixels into frame and compares single points
// with expected colours. SetUp opens the platform and the renderer, and skips the test where the
// machine can provide neither. After that a test builds its objects, renders, calls readPixels and
// only then uses px, which reads whatever the last copy left in frame. One test checks filter
// colours on small plain textures; the other lays out the whole kit, saves it as a PNG and probes
// a few points.
struct RenderUi : UiTest {
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GLRenderer* gl = nullptr;
    engine::Pixmap frame;

    void SetUp() override {
        UiTest::SetUp();
        rendertest::OffscreenGL o = rendertest::openOffscreenGL(960, 540);
        platform = std::move(o.platform);
        // GTEST_SKIP returns from SetUp and the test body does not run, but TearDown still does,
        // so it has to cope with empty pointers.
        if (!platform) GTEST_SKIP() << "no offscreen GL window";
        renderer = std::move(o.renderer);
        gl = o.gl;
        if (!gl) GTEST_SKIP() << "no GL renderer";
        engine::fonts::install();
        shaders::load();
    }
    void TearDown() override {
        // The order matters: the runtime lets go of its display objects while the renderer still
        // exists, and the renderer goes before the platform that holds its GL window.
        rt.reset();
        renderer.reset();
        platform.reset();
        UiTest::TearDown();
    }
    std::array<int, 4> px(int x, int y) const {
        const auto* p = frame.at(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
};

engine::TexturePtr solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> px(20 * 20 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = a;
    auto t = engine::makeTexture(20, 20, std::move(px));
    // Without smoothing, the edge texels are not blended with their surroundings, so the colour
    // stays exact over the whole square.
    t->linearFilter = false;
    return t;
}

::testing::AssertionResult near(std::array<int, 4> got, std::array<int, 4> want) {
    // A difference of 1 per channel is allowed, since drivers may round differently.
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > 1)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << "," << got[1] << "," << got[2] << "," << got[3] << ")";
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST_F(RenderUi, CustomFiltersGiveTheirExactColours) {
    auto root = std::make_shared<engine::Group>();
    struct Case {
        const char* effect;
        engine::TexturePtr texture;
        std::vector<std::pair<const char*, double>> params;
        std::array<int, 4> want;
    };
    // An unset parameter leaves its channel at the base level: white under colourise gives 115
    // three times, and r at 0.6 lifts red alone to 255. The flat version does the same for green
    // over a base of 77.
    const std::vector<Case> cases = {
        {shaders::colourise, solid(255, 255, 255, 255), {{"r", 0.6}}, {255, 115, 115, 255}},
        {shaders::colourise, solid(255, 255, 255, 255), {}, {115, 115, 115, 255}},
        {shaders::colouriseflat, solid(255, 255, 255, 255), {{"g", 0.8}}, {77, 255, 77, 255}},
        {shaders::grayscale, solid(0, 255, 0, 255), {}, {130, 130, 130, 255}},
        {shaders::grayscale, solid(255, 255, 255, 255), {}, {238, 238, 238, 255}},
        {shaders::colourise,
         solid(255, 255, 255, 0),
         {{"r", 1}},
         {0, 0, 0, 255}},  // stays transparent on black
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Steps of 30 for squares of 20 leave gaps of 10 between them, so neighbours cannot mix at
        // the sampled points 20, 50, 80 and so on.
        auto img = engine::display::newImage(root.get(), cases[i].texture, 20 + 30.0 * i, 20);
        img->setFillEffect(cases[i].effect);
        for (auto [k, v] : cases[i].params) img->setEffectParam(k, v);
    }
    renderer->render(*root);
    // Stops here on failure, because the comparisons below would read a frame that was not filled.
    ASSERT_TRUE(gl->readPixels(frame));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_TRUE(near(px(static_cast<int>(20 + 30 * i), 20), cases[i].want))
            << cases[i].effect << " case " << i;

    // setting the effect to "" removes it
    auto plain = engine::display::newImage(root.get(), solid(255, 255, 255, 255), 300, 20);
    plain->setFillEffect(shaders::grayscale);
    // White under grayscale comes out as 238 in the cases above, so reading 255 below shows that
    // the filter is really gone.
    plain->setFillEffect("");
    // The new image was added after the first pass, so it needs a second render and a fresh copy
    // of the pixels.
    renderer->render(*root);
    ASSERT_TRUE(gl->readPixels(frame));
    EXPECT_TRUE(near(px(300, 20), {255, 255, 255, 255}));
}

TEST_F(RenderUi, ScreenshotOfTheKit) {
    assetsManager.init();  // the real sheets when the resource directory has them
    auto& stage = rt.stage();
    auto back = engine::display::newRect(&stage, 480, 270, 960, 540);
    back->setFillColor(0.3f, 0.45f, 0.3f, 1);
    // a tab bar of four, the second chosen
    std::vector<UiTabButtonPtr> tabs;
    for (int i = 0; i < 4; ++i) {
        TabButtonOptions t;
        t.group = &stage;
        // Puts the tabs at 120, 270, 420 and 570; with a width of 140 there are 10 units between
        // them.
        t.x = 120 + i * 150.0, t.y = 30, t.width = 140, t.height = 44, t.size = 18;
        t.text =
            std::vector<std::string>{"homes", "shops", "industry", "services"}[static_cast<std::size_t>(i)];
        tabs.push_back(newTabButton(t));
    }
    for (std::size_t i = 0; i < tabs.size(); ++i) i == 1 ? tabs[i]->setActive() : tabs[i]->setInactive();
    // the three bars at their kinds of edge
    BarOptions h;
    h.group = &stage, h.x = 40, h.y = 90, h.width = 260, h.height = 22, h.scale = 0.85, h.time = 0;
    h.text = "happiness 85%", h.size = 14;
    newHappinessBar(h);
    // Copies position, size and time from the first bar, so the changes that follow are the only
    // differences.
    BarOptions c = h;
    c.y = 125, c.scale = 0.6, c.color = engine::Color{0.2f, 0.4f, 1, 1}, c.text = "police 60%";
    newCoverageBar(c);
    BarOptions s = h;
    s.y = 160, s.scale = 0.35, s.color = engine::Color{1, 0.6f, 0.1f, 1}, s.text = "power 35%";
    newStatsBar(s);

    auto box = msgbox("city saved", "your city has been saved to the cloud.");
    auto yn = yesNoBox("bulldoze?", "do you really want to remove this building?", nullptr, false, true);
    box->setPosition(242, 370);
    yn->setPosition(718, 370);
    box->setScale(0.88, 0.88);
    yn->setScale(0.88, 0.88);
    advance(400);  // past the fade-in
    // The checks below use stage positions as pixel positions, which needs a scale of 1.
    rt.stage().setScale(1, 1);
    renderer->render(stage);
    ASSERT_TRUE(gl->readPixels(frame));
    const std::string path = std::string(GRIDMERE_BINARY_DIR) + "/ui_kit_screenshot.png";
    // Written before the colour checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(engine::writePng(path, frame));
    // the chosen tab is lighter than its neighbours; the boxes' panels are dark
    EXPECT_GT(px(270, 12)[0], px(120, 12)[0]);
    EXPECT_LT(px(242, 330)[0], 40);
    // Undoes init while the renderer still exists; TearDown destroys it next.
    assetsManager.reset();
}
