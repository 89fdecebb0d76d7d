// Image-sheet descriptors and the desktop mouse and keys as touches and key events (no GL needed).
#include <gtest/gtest.h>

#include "engine/desktop_input.hpp"
#include "engine/sheet.hpp"

using namespace engine;

// Feeds sheet descriptors, grid sheets and pointer events straight to the engine and checks what
// comes out. Descriptors number frames from 1 while lookups count from 0, so "tmp": 2 is found as
// frames[1]. In the pointer tests DesktopInput turns window positions into content units and
// passes touches and keys to an Input, whose listeners in Recorder store them in order of arrival.
// The mapping has to be set before the first pointer event.
TEST(SheetDescriptor, ReadsFramesNamesAndOneBasedIndex) {
    const char* json = R"({"sheetContentWidth": 200, "sheetContentHeight": 100,
        "frames": [{"name": "close", "x": 0, "y": 0, "width": 40, "height": 40},
                   {"x": 40, "y": 0, "width": 20, "height": 30},
                   {"x": 60, "y": 0, "width": 10, "height": 10, "sourceX": 2, "sourceY": 3, "sourceWidth": 16, "sourceHeight": 16}],
        "frameIndex": {"close": 1, "tmp": 2}})";
    ImageSheet s;
    std::string err;
    ASSERT_TRUE(parseSheetDescriptor(json, s, err)) << err;
    ASSERT_EQ(s.frames.size(), 3u);
    EXPECT_EQ(s.frameIndex("close"), 0);
    EXPECT_EQ(s.frameIndex("tmp"), 1);  // named only through frameIndex
    EXPECT_EQ(s.frames[1].name, "tmp");
    EXPECT_EQ(s.frameIndex("nothing"), -1);
    EXPECT_EQ(s.frames[1].x, 40);
    EXPECT_EQ(s.frames[1].height, 30);
    EXPECT_EQ(s.frames[2].sourceWidth, 16);
    EXPECT_EQ(s.frames[2].sourceY, 3);
}

// The inputs fail at successive depths: no JSON at all, an array at the top, no frames list, and a
// frame without a height. Each has to return false and also leave a message in err.
TEST(SheetDescriptor, RefusesMalformedDescriptors) {
    const char* bad[] = {"not json", "[]", R"({"frameIndex": {}})",
                         R"({"frames": [{"x": 1, "y": 2, "width": 3}]})"};
    for (const char* j : bad) {
        ImageSheet s;
        std::string err;
        EXPECT_FALSE(parseSheetDescriptor(j, s, err)) << j;
        EXPECT_FALSE(err.empty()) << j;
    }
    // An index pointing past the list is ignored, not trusted.
    ImageSheet s;
    std::string err;
    // With one frame the only valid index is 1, so 5 is too high and 0 too low. Parsing still
    // succeeds, and both names look up as -1.
    ASSERT_TRUE(parseSheetDescriptor(
        R"({"frames": [{"x":0,"y":0,"width":1,"height":1}], "frameIndex": {"a": 5, "b": 0}})", s, err));
    EXPECT_EQ(s.frameIndex("a"), -1);
    EXPECT_EQ(s.frameIndex("b"), -1);
}

TEST(SheetGrid, CellsInReadingOrder) {
    // 960 / 120 gives 8 columns and 420 / 60 gives 7 rows, hence 56 cells. Index 9 is 8 + 1, which
    // is row 1, column 1 counted from 0.
    auto sheet = makeGridSheet(makeTexture(960, 420), 120, 60, 56);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->frames.size(), 56u);
    EXPECT_EQ(sheet->frames[9].x, 120);  // second row, second cell
    EXPECT_EQ(sheet->frames[9].y, 60);
    // Without a count, the number of frames comes from the texture's size.
    EXPECT_EQ(makeGridSheet(makeTexture(960, 420), 120, 60)->frames.size(), 56u);
}

TEST(SheetGrid, FrameTextureCopiesTheFramesPixels) {
    std::vector<std::uint8_t> px(4 * 2 * 4);
    // Each byte holds its own offset, so a copied value tells where in the sheet it came from.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i);
    auto sheet = makeGridSheet(makeTexture(4, 2, px), 2, 2);
    auto second = frameTexture(*sheet, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width, 2);
    EXPECT_EQ(second->height, 2);
    // Row 0 of frame 2 is bytes 8..15 of the sheet's row 0; its row 1 is bytes 24..31.
    EXPECT_EQ(second->pixels[0], 8);
    // A copied row is 2 pixels, or 8 bytes, so this is the start of its second row. Sheet rows are
    // 16 bytes, which puts the source at 16 + 8 = 24.
    EXPECT_EQ(second->pixels[8], 24);
    // Two 2 x 2 cells fill the sheet, so index 2 is one past the end and yields null.
    EXPECT_FALSE(frameTexture(*sheet, 2));
}

namespace {
// Its empty root offers no object to take a touch, so the fallbacks receive them. The listeners
// capture this and input holds a pointer to root, so a Recorder has to stay where it was built.
struct Recorder {
    Group root;
    Input input;
    std::vector<std::tuple<TouchEvent::Phase, int, double, double>> touches;
    std::vector<std::string> keys;
    std::vector<int> tapCounts;
    Recorder() {
        input.setRoot(&root);
        input.touchFallback.add([this](TouchEvent& e) {
            touches.emplace_back(e.phase, e.id, e.x, e.y);
            return true;
        });
        input.tapFallback.add([this](TouchEvent& e) {
            tapCounts.push_back(e.numTaps);
            return true;
        });
        input.keys.add([this](const KeyEvent& k) {
            if (k.phase == KeyEvent::Phase::Down) keys.push_back(k.keyName);
            return false;
        });
    }
};
using P = PointerEvent::Type;
using T = TouchEvent::Phase;
}  // namespace

TEST(DesktopInput, MouseIsOneFingerInContentCoordinates) {
    Recorder r;
    DesktopInput d;
    // A 400 x 400 window showing 540 x 960 content: scale 400/960, content starts 87.5 px in.
    d.setMapping(1, fitContent(540, 960, 400, 400));
    d.pointer({P::Down, 87.5, 0, 1, false, 0}, r.input);
    // (200 - 87.5) * 960 / 400 = 270 and 200 * 960 / 400 = 480, the middle of the content.
    d.pointer({P::Move, 200, 200, 1, false, 0}, r.input);
    d.pointer({P::Up, 312.5, 400, 1, false, 0}, r.input);
    d.pointer({P::Move, 10, 10, 1, false, 0}, r.input);  // no button: nothing
    ASSERT_EQ(r.touches.size(), 3u);
    EXPECT_EQ(r.touches[0], std::make_tuple(T::Began, 0, 0.0, 0.0));
    EXPECT_EQ(std::get<0>(r.touches[1]), T::Moved);
    EXPECT_NEAR(std::get<2>(r.touches[1]), 270, 1e-9);
    EXPECT_NEAR(std::get<3>(r.touches[1]), 480, 1e-9);
    EXPECT_EQ(r.touches[2], std::make_tuple(T::Ended, 0, 540.0, 960.0));
}

TEST(DesktopInput, ModifierDragAndWheelAreTwoFingerPinches) {
    Recorder r;
    DesktopInput d;
    d.setMapping(1, fitContent(540, 960, 540, 960));
    // Ctrl-drag: finger 1 mirrors finger 0 about the middle of the window.
    d.pointer({P::Down, 170, 480, 1, true, 0}, r.input);
    // The modifier is set only on the press, yet the drag goes on as a pinch. With the middle at
    // 270, x = 120 mirrors to 540 - 120 = 420.
    d.pointer({P::Move, 120, 480, 1, false, 0}, r.input);
    d.pointer({P::Up, 120, 480, 1, false, 0}, r.input);
    ASSERT_EQ(r.touches.size(), 6u);
    EXPECT_EQ(r.touches[1], std::make_tuple(T::Began, 1, 370.0, 480.0));
    EXPECT_EQ(r.touches[3], std::make_tuple(T::Moved, 1, 420.0, 480.0));
    EXPECT_EQ(r.touches[5], std::make_tuple(T::Ended, 1, 420.0, 480.0));
    // One wheel notch up: the two fingers spread by 1.1 about the cursor, and make no tap.
    r.touches.clear();
    // One event yields a whole gesture of three pairs: began, moved and ended. The moved fingers
    // stand at 270 - 165 = 105 and 270 + 165 = 435.
    d.pointer({P::Wheel, 270, 300, 1, false, 1}, r.input);
    ASSERT_EQ(r.touches.size(), 6u);
    auto dist = [&](std::size_t a, std::size_t b) {
        return std::get<2>(r.touches[b]) - std::get<2>(r.touches[a]);
    };
    EXPECT_NEAR(dist(0, 1), 300, 1e-9);
    EXPECT_NEAR(dist(2, 3), 330, 1e-9);
    EXPECT_NEAR((std::get<2>(r.touches[2]) + std::get<2>(r.touches[3])) / 2, 270, 1e-9);
    // tapCounts is not cleared between the gestures, so this covers the Ctrl-drag too.
    EXPECT_TRUE(r.tapCounts.empty());
}

TEST(DesktopInput, DoubleClickIsASecondTapAndAKey) {
    Recorder r;
    DesktopInput d;
    d.setMapping(1, fitContent(540, 960, 540, 960));
    d.pointer({P::Down, 100, 100, 1, false, 0}, r.input);
    d.pointer({P::Up, 100, 100, 1, false, 0}, r.input);
    d.pointer({P::Down, 101, 100, 2, false, 0}, r.input);
    d.pointer({P::Up, 101, 100, 2, false, 0}, r.input);
    EXPECT_EQ(r.tapCounts, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.keys, std::vector<std::string>{"doubleclick"});
}

TEST(DesktopInput, KeyNames) {
    // SDL key codes: printable keys are their characters; Escape is 27.
    const std::pair<int, bool> codes[] = {{'7', false}, {'a', false}, {27, false},
                                          {'-', false}, {'=', true},  {'=', false}};
    // Matched to codes by position, so a new key needs an entry at the same place in both. The
    // flag turns '=' into "+".
    const char* want[] = {"7", "a", "escape", "-", "+", "="};
    for (std::size_t i = 0; i < std::size(codes); ++i)
        EXPECT_EQ(desktopKeyName(codes[i].first, codes[i].second), want[i]);
}
