// Pixels drawn by the GL renderer on Mesa's software rasteriser, compared with a tolerance of 1.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/effects.hpp"
#include "engine/fonts.hpp"
#include "engine/runtime.hpp"
#include "engine/sheet.hpp"
#include "render/render_fixture.hpp"

using namespace engine;
using rendertest::RenderTest;
using rendertest::Rgba;
using rendertest::solid;

namespace {
const Rgba kBlack{0, 0, 0, 255};

std::shared_ptr<Image> image(Group& parent, const TexturePtr& t, double x, double y, double w, double h) {
    auto img = display::newImage(&parent, t, x, y);
    img->setSize(w, h);
    return img;
}
}  // namespace

TEST_F(RenderTest, TintAndOpacityMultiplyTheImage) {
    auto tex = solid(4, 4, {200, 100, 50, 255});
    auto a = image(*root, tex, 25, 50, 40, 40);
    a->setFillColor(0.5f, 1, 0.5f);
    auto faded = display::newGroup(root.get());
    faded->setAlpha(0.5);
    auto b = image(*faded, tex, 75, 50, 20, 20);
    draw();
    EXPECT_TRUE(near(px(25, 50), {100, 100, 25, 255}));
    EXPECT_TRUE(near(px(75, 50), {100, 50, 25, 255}));  // half of the texture over black
    EXPECT_TRUE(near(px(75, 30), kBlack));
    EXPECT_TRUE(near(px(2, 2), kBlack));
}

TEST_F(RenderTest, BentQuadMapsTheTextureProjectively) {
    // Quadrants: red top left, green top right, blue bottom left, white bottom right.
    std::vector<std::uint8_t> px4 = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto tex = makeTexture(2, 2, px4);
    tex->linearFilter = false;
    auto img = image(*root, tex, 50, 50, 40, 40);
    // A trapezoid: the top corners move 12 inwards. Its diagonals cross at (50, 41.43), which is
    // where the middle of the texture must land; a fold along one diagonal would put it at (56, 50).
    img->setCornerOffset(0, 12);
    img->setCornerOffset(6, -12);
    draw();
    EXPECT_TRUE(near(px(47, 39), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(52, 39), {0, 255, 0, 255}));
    EXPECT_TRUE(near(px(47, 44), {0, 0, 255, 255}));
    EXPECT_TRUE(near(px(52, 44), {255, 255, 255, 255}));
    EXPECT_TRUE(near(px(35, 32), kBlack));  // outside the slanted left edge
    EXPECT_TRUE(near(px(33, 68), {0, 0, 255, 255}));
}

TEST_F(RenderTest, ContainerClipsItsChildren) {
    auto box = display::newContainer(root.get(), 20, 20);
    box->setPosition(50, 50);
    auto r = display::newRect(box.get(), 0, 0, 60, 60);
    r->setFillColor(1, 0, 0);
    draw();
    for (auto [x, y] : {std::pair{45, 45}, {40, 40}, {59, 59}})
        EXPECT_TRUE(near(px(x, y), {255, 0, 0, 255})) << x << "," << y;
    for (auto [x, y] : {std::pair{39, 50}, {60, 50}, {50, 60}, {50, 39}})
        EXPECT_TRUE(near(px(x, y), kBlack)) << x << "," << y;
}

TEST_F(RenderTest, MaskShowsWhiteHidesBlackAndOutside) {
    // 20 x 20 mask: left half white, right half black; scaled 2x and moved 10 to the right.
    std::vector<std::uint8_t> m(20 * 20 * 4, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = &m[static_cast<std::size_t>(y * 20 + x) * 4];
            p[0] = p[1] = p[2] = x < 10 ? 255 : 0;
            p[3] = 255;
        }
    auto maskTex = makeTexture(20, 20, m);
    maskTex->linearFilter = false;
    const Mask mask{maskTex, 10, 0, 2, 2};
    // Once on an image, once on a group holding the image.
    auto white = solid(4, 4, {255, 255, 255, 255});
    auto onImage = image(*root, white, 50, 25, 40, 40);
    onImage->setMask(mask);
    auto group = display::newGroup(root.get());
    group->setPosition(50, 75);
    image(*group, white, 0, 0, 40, 40);
    group->setMask(mask);
    draw();
    for (int y : {25, 75}) {
        EXPECT_TRUE(near(px(35, y), kBlack)) << y;  // left of the mask's rectangle
        EXPECT_TRUE(near(px(45, y), {255, 255, 255, 255})) << y;
        EXPECT_TRUE(near(px(58, y), {255, 255, 255, 255})) << y;
        EXPECT_TRUE(near(px(65, y), kBlack)) << y;  // black part of the mask
    }
}

TEST_F(RenderTest, BlendModes) {
    struct Case {
        BlendMode mode;
        Rgba want;
    };
    // Background (128, 64, 0), source (64, 128, 128).
    const Case cases[] = {{BlendMode::Normal, {64, 128, 128, 255}},
                          {BlendMode::Add, {192, 192, 128, 255}},
                          {BlendMode::Screen, {160, 160, 128, 255}},
                          {BlendMode::Multiply, {32, 32, 0, 255}}};
    auto bg = display::newRect(root.get(), 50, 50, 100, 100);
    bg->setFillColor(128 / 255.f, 64 / 255.f, 0);
    int i = 0;
    for (const Case& c : cases) {
        auto r = display::newRect(root.get(), 12.5 + 25 * i++, 50, 20, 20);
        r->setFillColor(64 / 255.f, 128 / 255.f, 128 / 255.f);
        r->setBlendMode(c.mode);
    }
    draw();
    i = 0;
    for (const Case& c : cases)
        EXPECT_TRUE(near(px(12 + 25 * i++, 50), c.want)) << "mode " << static_cast<int>(c.mode);
}

TEST_F(RenderTest, RegisteredFillEffectWithParametersAndTime) {
    ASSERT_TRUE(
        registerFillEffect({"test.colourise",
                            {"r", "g", "b"},
                            "vec4 effect(vec4 c, vec2 uv) {\n"
                            "  float L = 0.15 * c.r + 0.25 * c.g + 0.05 * c.b;\n"
                            "  return vec4(L + param_r * c.a, L + param_g * c.a, L + param_b * c.a, c.a);\n"
                            "}\n",
                            false}));
    ASSERT_TRUE(registerFillEffect(
        {"test.clock", {}, "vec4 effect(vec4 c, vec2 uv) { return vec4(u_time, 0.0, 0.0, 1.0); }", true}));
    auto white = solid(4, 4, {255, 255, 255, 255});
    auto red = image(*root, white, 15, 50, 20, 20);
    red->setFillEffect("test.colourise");
    red->setEffectParam("r", 0.6);  // (1.05, 0.45, 0.45) shown as (1, 0.45, 0.45)
    auto grey = image(*root, white, 40, 50, 20, 20);
    grey->setFillEffect("test.colourise");
    auto removed = image(*root, white, 65, 50, 20, 20);
    removed->setFillEffect("test.colourise");
    removed->setEffectParam("g", 0.5);
    removed->setFillEffect("");
    auto clock = image(*root, white, 90, 50, 10, 10);
    clock->setFillEffect("test.clock");
    runtime().setClock(std::make_unique<VirtualClock>());  // whatever ran before in this process
    runtime().advance(250);                                // u_time = 0.25 s
    draw();
    EXPECT_TRUE(near(px(15, 50), {255, 115, 115, 255}));
    EXPECT_TRUE(near(px(40, 50), {115, 115, 115, 255}));
    EXPECT_TRUE(near(px(65, 50), {255, 255, 255, 255}));
    EXPECT_TRUE(near(px(90, 50), {64, 0, 0, 255}));
    // A source that does not compile is refused.
    EXPECT_FALSE(gl->registerEffect("test.broken", "vec4 effect(vec4 c, vec2 uv) { return nonsense; }"));
}

TEST_F(RenderTest, TextHasItsMeasuredSizeAndColour) {
    ASSERT_TRUE(fonts::install());
    auto t = display::newText(root.get(), "Hello", 50, 30, "", 20);
    t->setFillColor(1, 0, 0);
    // DejaVu Sans at 20: about 50 wide, one line of about 23.
    EXPECT_GT(t->width(), 40);
    EXPECT_LT(t->width(), 70);
    EXPECT_GE(t->height(), 20);
    EXPECT_LE(t->height(), 26);
    const double oneLine = t->height();
    auto wrapped =
        display::newText(root.get(), "Hello world", 50, 75, "", 20, t->width() + 4, TextAlign::Center);
    EXPECT_DOUBLE_EQ(wrapped->width(), std::ceil(t->width() + 4));
    EXPECT_DOUBLE_EQ(wrapped->height(), 2 * oneLine);
    draw();
    // The lit pixels of "Hello" stay inside its box and fill most of its width; they are red.
    int xMin = kSize, xMax = -1, yMin = kSize, yMax = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgba c = px(x, y);
            if (c.r > 128) {
                EXPECT_LT(c.g, 2);
                xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y),
                yMax = std::max(yMax, y);
            }
        }
    const Bounds box = t->contentBounds();
    EXPECT_GE(xMin, box.xMin - 1);
    EXPECT_LE(xMax, box.xMax + 1);
    EXPECT_GE(yMin, box.yMin - 1);
    EXPECT_LE(yMax, box.yMax + 1);
    EXPECT_GT(xMax - xMin, 0.8 * t->width());
    // The wrapped text shows two lines: lit rows in both halves of its box.
    const Bounds wb = wrapped->contentBounds();
    auto litRow = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kSize; ++x)
                if (px(x, y).r > 128) return true;
        return false;
    };
    EXPECT_TRUE(litRow(static_cast<int>(wb.yMin), static_cast<int>(wb.yMin + oneLine)));
    EXPECT_TRUE(litRow(static_cast<int>(wb.yMin + oneLine), static_cast<int>(wb.yMax)));
}

TEST_F(RenderTest, BatchingAndCullingStatistics) {
    auto a = solid(2, 2, {255, 0, 0, 255}), b = solid(2, 2, {0, 255, 0, 255});
    struct Case {
        const char* name;
        bool alternate;
        bool batching;
        std::uint64_t drawCalls;
    };
    const Case cases[] = {{"one texture", false, true, 1},
                          {"two textures in turn", true, true, 20},
                          {"one per object", false, false, 20}};
    for (const Case& c : cases) {
        root = std::make_shared<Group>();
        for (int i = 0; i < 20; ++i) image(*root, c.alternate && i % 2 ? b : a, 5 + 4 * i, 50, 4, 4);
        // Off screen: ten single images and one group of ten.
        for (int i = 0; i < 10; ++i) image(*root, a, 500 + 10 * i, 50, 4, 4);
        auto far = display::newGroup(root.get());
        far->setPosition(-1000, 0);
        for (int i = 0; i < 10; ++i) image(*far, a, 10 * i, 50, 4, 4);
        gl->setBatching(c.batching);
        draw();
        const DrawStats s = gl->stats();
        EXPECT_EQ(s.drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(s.triangles, 40u) << c.name;
        EXPECT_EQ(s.objects, 20u) << c.name;
        EXPECT_EQ(s.culled, 11u) << c.name;
        EXPECT_EQ(s.textureBinds, c.alternate ? 20u : 1u) << c.name;
        if (c.batching) {
            // The null renderer counts the same draw calls (it does not cull).
            NullRenderer null;
            null.render(*root);
            EXPECT_EQ(null.stats().drawCalls, s.drawCalls + (c.alternate ? 1 : 0)) << c.name;
        }
    }
}

TEST_F(RenderTest, CanvasTextureRerendersOnlyWhenInvalidated) {
    auto canvas = newCanvasTexture(20, 20);
    auto dot = display::newRect(canvas->canvas().get(), 0, 0, 10, 10);
    dot->setFillColor(1, 0, 0);
    image(*root, canvas->texture(), 50, 50, 20, 20);
    draw();
    EXPECT_TRUE(near(px(50, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(42, 42), kBlack));  // the canvas is transparent around the dot
    dot->setFillColor(0, 1, 0);
    draw();
    EXPECT_TRUE(near(px(50, 50), {255, 0, 0, 255}));  // still the recorded drawing
    canvas->invalidate();
    draw();
    EXPECT_TRUE(near(px(50, 50), {0, 255, 0, 255}));
}

TEST_F(RenderTest, CaptureOfScreenAndOfOneGroup) {
    auto bg = display::newRect(root.get(), 50, 50, 100, 100);
    bg->setFillColor(1, 1, 1);
    auto g = display::newGroup(root.get());
    auto r = display::newRect(g.get(), 20, 30, 10, 6);
    r->setFillColor(0, 0, 1);
    r->setAlpha(0.5);
    draw();
    const auto dir =
        std::filesystem::temp_directory_path() / ("gridmere-capture-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(renderer->capture((dir / "screen.png").string()));
    ASSERT_TRUE(renderer->capture((dir / "group.png").string(), g.get()));
    auto screen = decodeImageFile((dir / "screen.png").string());
    auto group = decodeImageFile((dir / "group.png").string());
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(screen && group);
    EXPECT_EQ(screen->width, 100);
    EXPECT_EQ(screen->height, 100);
    EXPECT_TRUE(near({screen->pixels[(30 * 100 + 20) * 4], screen->pixels[(30 * 100 + 20) * 4 + 1],
                      screen->pixels[(30 * 100 + 20) * 4 + 2], screen->pixels[(30 * 100 + 20) * 4 + 3]},
                     {128, 128, 255, 255}));
    // The group alone, cropped to its bounds, on transparency: straight blue at half opacity.
    EXPECT_EQ(group->width, 10);
    EXPECT_EQ(group->height, 6);
    EXPECT_TRUE(
        near({group->pixels[0], group->pixels[1], group->pixels[2], group->pixels[3]}, {0, 0, 255, 128}));
}

TEST_F(RenderTest, ReleasedAndDroppedTexturesLeaveTheGpu) {
    draw();  // the screen's own framebuffer and the white texture
    const std::size_t before = gl->gpuBytes();
    auto tex = solid(16, 16, {255, 255, 0, 255});
    textures().put("test/yellow", tex);
    auto img = image(*root, tex, 50, 50, 16, 16);
    auto other = solid(8, 8, {0, 255, 255, 255});
    auto img2 = image(*root, other, 20, 20, 8, 8);
    draw();
    EXPECT_EQ(gl->gpuBytes(), before + 16 * 16 * 4 + 8 * 8 * 4);
    EXPECT_TRUE(near(px(50, 50), {255, 255, 0, 255}));
    textures().release("test/yellow");
    img2->removeSelf();
    img2.reset();
    other.reset();
    draw();
    EXPECT_EQ(gl->gpuBytes(), before);
    EXPECT_TRUE(near(px(50, 50), kBlack));                      // a released texture draws nothing
    EXPECT_EQ(textureMemoryInUse(), textures().memoryInUse());  // the runtime has no GL renderer here
}

TEST_F(RenderTest, ShapesGradientsAndImageFills) {
    auto circle = display::newCircle(root.get(), 20, 20, 10);
    circle->setFillColor(1, 0, 0);
    auto rounded = display::newRoundedRect(root.get(), 60, 20, 30, 20, 8);
    rounded->setFillColor(0, 1, 0);
    auto tri = display::newPolygon(root.get(), 20, 60, {{0, 0}, {20, 0}, {0, 20}});
    tri->fillTexture = solid(2, 2, {0, 0, 255, 255});
    auto ell = display::newPolygon(root.get(), 60, 60, {{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 20}, {0, 20}});
    ell->setFillColor(1, 1, 0);
    auto grad = display::newRect(root.get(), 85, 60, 10, 40);
    grad->setGradient(Gradient{{1, 0, 0, 1}, {0, 0, 1, 1}, Gradient::Direction::Down});
    auto line = display::newLine(root.get(), {{5, 90}, {95, 90}});
    line->setStrokeWidth(2);
    line->setStrokeColor(1, 1, 1);
    draw();
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255},
        white{255, 255, 255, 255};
    struct Probe {
        int x, y;
        Rgba want;
        const char* what;
    };
    const Probe probes[] = {
        {20, 20, red, "circle centre"},
        {26, 20, red, "inside the circle"},
        {20, 8, kBlack, "above the circle"},
        {27, 12, kBlack, "outside the circle's curve"},
        {60, 20, green, "rounded centre"},
        {60, 11, green, "rounded top edge"},
        {46, 11, kBlack, "rounded corner"},
        {13, 53, blue, "image-filled triangle"},
        {27, 67, kBlack, "beyond the hypotenuse"},
        {54, 65, yellow, "L, lower arm"},
        {65, 54, yellow, "L, upper arm"},
        {65, 65, kBlack, "L, the notch"},
        {85, 41, {245, 0, 10, 255}, "gradient top"},
        {85, 60, {124, 0, 131, 255}, "gradient middle"},
        {50, 89, white, "line"},
        {50, 90, white, "line"},
        {50, 92, kBlack, "below the line"},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(px(p.x, p.y), p.want, 2)) << p.what;
}

TEST_F(RenderTest, TextIsRasterisedAgainOnlyWhenItChanges) {
    ASSERT_TRUE(fonts::install());
    auto t = display::newText(root.get(), "12", 50, 50, "", 16);
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, 1u);
    t->setPosition(40, 60);  // moved, not changed
    t->setAlpha(0.5);
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, 0u);
    t->setText("345");
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, 1u);
    // Texts share the atlas: two texts, one draw call.
    auto other = display::newText(root.get(), "6", 20, 20, "", 16);
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, 1u);
    EXPECT_EQ(gl->stats().drawCalls, 1u);
}

// A screen whose texts fill more atlas pages than the atlas keeps at most keeps them while it
// shows them: the second frame rasterises nothing. Once fewer are shown, the pages not drawn from
// go, least recently used first, and the texts still shown keep their pictures.
TEST_F(RenderTest, TextsNeedingManyAtlasPagesAreNotRasterisedEveryFrame) {
    ASSERT_TRUE(fonts::install());
    // Each text is some 400 x 36 pixels (small enough for the atlas): about 54 fit on a page.
    constexpr std::size_t kTexts = 400;
    std::vector<std::shared_ptr<Text>> texts;
    for (std::size_t i = 0; i < kTexts; ++i)
        texts.push_back(display::newText(root.get(), "WWWWWWWWWWWW " + std::to_string(i), 50, 50, "", 30));
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, kTexts);
    const std::size_t pages = gl->textAtlasPages();
    ASSERT_GT(pages, 4u) << "the fixture must need more pages than the cap";
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, 0u);
    EXPECT_EQ(gl->textAtlasPages(), pages);
    // Only the first texts stay on screen: the pages past the cap go, and what stays is not redrawn.
    for (std::size_t i = 20; i < texts.size(); ++i) texts[i]->setVisible(false);
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, 0u);
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, 0u);
    EXPECT_LE(gl->textAtlasPages(), 4u);
    // The hidden ones come back: they are rasterised again, once.
    for (auto& t : texts) t->setVisible(true);
    draw();
    draw();
    EXPECT_EQ(gl->stats().textsRasterised, 0u);
}

TEST_F(RenderTest, FrameOfAGeneratedSheetDrawsItsOwnPixels) {
    const std::string dir = GRIDMERE_RUNTIME_DIR;
    auto sheet = loadImageSheet(dir + "/images/ui.png", dir + "/images/ui.json");
    ASSERT_TRUE(sheet) << "the generated UI sheet is missing";
    const int frame = sheet->frameIndex("tmp");
    ASSERT_GE(frame, 0);
    sheet->texture->linearFilter = false;
    const SheetFrame f = sheet->frames[static_cast<std::size_t>(frame)];
    auto img = display::newSheetImage(root.get(), sheet, frame, 50, 50);
    img->setAnchor(0, 0);
    img->setPosition(50 - f.width / 2, 50 - f.height / 2);
    draw();
    ASSERT_TRUE(ensurePixels(*sheet->texture));  // GL holds the picture; its pixels decode again
    // Probe a few points of the frame against the picture itself (straight colour over black).
    for (auto [fx, fy] : {std::pair{0.5, 0.5}, {0.25, 0.25}, {0.75, 0.6}}) {
        const int lx = static_cast<int>(f.width * fx), ly = static_cast<int>(f.height * fy);
        const int sx = 50 - f.width / 2 + lx, sy = 50 - f.height / 2 + ly;
        if (sx < 0 || sy < 0 || sx >= kSize || sy >= kSize) continue;
        const std::uint8_t* p =
            &sheet->texture
                 ->pixels[(static_cast<std::size_t>(f.y + ly) * sheet->texture->width + f.x + lx) * 4];
        const Rgba want{p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255, 255};
        EXPECT_TRUE(near(px(sx, sy), want, 2)) << fx << "," << fy;
    }
}

TEST_F(RenderTest, NullRendererCountsWhatGlSubmits) {
    // Everything on screen: the null renderer must count what GL draws, call for call.
    ASSERT_TRUE(fonts::install());
    auto a = solid(2, 2, {255, 0, 0, 255}), b = solid(2, 2, {0, 255, 0, 255});
    auto maskTex = solid(4, 4, {255, 255, 255, 255});
    image(*root, a, 10, 10, 8, 8);
    image(*root, a, 20, 10, 8, 8);
    auto outlined = display::newRect(root.get(), 40, 10, 10, 10);
    outlined->setStrokeWidth(2);
    display::newRoundedRect(root.get(), 60, 10, 20, 10, 3);
    display::newCircle(root.get(), 80, 10, 6);
    display::newPolygon(root.get(), 10, 40, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}});
    display::newLine(root.get(), {{20, 40}, {30, 45}, {40, 40}});
    auto m1 = image(*root, b, 50, 40, 8, 8);
    auto m2 = image(*root, b, 60, 40, 8, 8);
    m1->setMask(Mask{maskTex, 0, 0, 3, 3});
    m2->setMask(Mask{maskTex, 0, 0, 3, 3});
    display::newText(root.get(), "ab", 20, 70, "", 12);
    display::newText(root.get(), "cd", 50, 70, "", 12);
    display::newText(root.get(), "", 70, 70, "", 12);
    auto box = display::newContainer(root.get(), 20, 20);
    box->setPosition(80, 80);
    image(*box, a, 0, 0, 8, 8);
    auto added = image(*root, a, 90, 40, 8, 8);
    added->setBlendMode(BlendMode::Add);
    // Shapes whose triangles depend on the tessellation, not on their kind alone: a line through a
    // repeated point, a line without width, a square-cornered rounded rectangle with an outline.
    display::newLine(root.get(), {{20, 55}, {30, 55}, {30, 55}, {40, 58}});
    display::newLine(root.get(), {{20, 60}, {30, 62}})->setStrokeWidth(0);
    display::newRoundedRect(root.get(), 30, 90, 10, 6, 0)->setStrokeWidth(1);
    draw();
    NullRenderer null;
    null.render(*root);
    const DrawStats& g = gl->stats();
    const DrawStats& n = null.stats();
    EXPECT_EQ(g.culled, 0u);
    EXPECT_EQ(n.drawCalls, g.drawCalls);
    EXPECT_EQ(n.triangles, g.triangles);
    EXPECT_EQ(n.textureBinds, g.textureBinds);
    EXPECT_EQ(n.objects, g.objects);
}

TEST_F(RenderTest, LargeGroupsAreCulledThroughAnIndexThatFollowsChanges) {
    // 60 x 60 images of 4 x 4 on a 10-unit grid: 600 x 600 units, of which the 100 x 100 screen shows
    // 10 x 10. The index is used from the second unchanged frame on; every frame must look the same.
    auto red = solid(2, 2, {255, 0, 0, 255});
    auto layer = display::newGroup(root.get());
    std::vector<std::shared_ptr<Image>> imgs;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j) imgs.push_back(image(*layer, red, 5 + 10 * j, 5 + 10 * i, 4, 4));
    auto far = imgs.back();  // at (595, 595)
    std::vector<DrawStats> stats;
    auto frameLooks = [&](const char* when) {
        draw();
        stats.push_back(gl->stats());
        EXPECT_TRUE(near(px(5, 5), {255, 0, 0, 255})) << when;
        EXPECT_TRUE(near(px(95, 95), {255, 0, 0, 255})) << when;
        EXPECT_TRUE(near(px(10, 10), kBlack)) << when;
    };
    frameLooks("first frame");
    frameLooks("indexed");
    EXPECT_EQ(stats[1].objects, 100u);
    EXPECT_EQ(stats[1].culled, 3500u);
    // A far image grows over the whole screen (it is the last child, drawn on top): the change
    // reaches the layer and the index follows, on the scanning frame and on the indexed one.
    far->setTexture(solid(2, 2, {255, 255, 255, 255}));
    far->setFillColor(0, 1, 0);
    far->setAnchor(1, 1);
    far->setSize(600, 600);
    for (const char* when : {"after the change", "indexed again"}) {
        draw();
        EXPECT_TRUE(near(px(10, 10), {0, 255, 0, 255})) << when;
        EXPECT_TRUE(near(px(95, 95), {0, 255, 0, 255})) << when;
        EXPECT_EQ(gl->stats().objects, 101u) << when;
    }
    far->setSize(4, 4);
    // Moving the layer is the camera: the index stays and the view moves over it.
    layer->setPosition(-300, -300);
    draw();
    draw();
    EXPECT_TRUE(near(px(5, 5), {255, 0, 0, 255}));
    EXPECT_EQ(gl->stats().objects, 100u);
}

// The window shares only a link with the renderers it makes: one that is gone leaves nothing to
// show, and the next one draws at the window's size.
TEST_F(RenderTest, WindowOutlivesTheRendererItGaveAway) {
    display::newRect(root.get(), 50, 50, 20, 20)->setFillColor(0, 0, 1);
    draw();
    renderer.reset();
    gl = nullptr;
    platform->present();  // no renderer: shows nothing, touches nothing
    renderer = platform->createRenderer();
    gl = asGL(renderer.get());
    ASSERT_TRUE(gl);
    draw();
    EXPECT_TRUE(near(px(50, 50), {0, 0, 255, 255}));
    platform->present();
}
