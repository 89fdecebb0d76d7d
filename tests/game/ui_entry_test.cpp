// Text entry cleaning and cancelling, keypad typing, clamping and its display, slider ends and rounding.
#include "ui_fixture.hpp"
#include "utils/keypad.hpp"
#include "utils/textentry.hpp"
#include "widget/slider.hpp"

using namespace gridmere;
using namespace uitest;

namespace {
// Types and drags its way through the text entry box, the number keypad and the slider, then
// checks both what they show and what they hand to their callbacks. Callbacks append to local
// lists, so a test can tell a missing answer from a repeated one. Input goes through the runtime
// as taps, touches and key events, apart from field text and the keyboard's submit, which are set
// or called directly. Time is advanced where a closing keypad has to finish its fade.
struct EntryTest : UiTest {};
}  // namespace

TEST_F(EntryTest, CleaningRules) {
    struct Case {
        std::string in, out;
    };
    // 40 characters with an ampersand in eleventh place. The result has 29, not 30: the text is
    // cut to 30 characters first and the ampersand is dropped afterwards.
    const std::string forty = "abcdefghij&bcdefghijabcdefghijABCDEFGHIJ";
    // Removed characters leave their surroundings alone, so the ampersand between two spaces
    // leaves both spaces. The last case shows that the limit counts characters, not bytes: the
    // two-byte letter, four more letters and a space make 6, which leaves room for 24 of the 30
    // x's. That letter is lower-cased too.
    for (const Case& c :
         {Case{"Big & Bold", "big  bold"}, Case{forty, "abcdefghijbcdefghijabcdefghij"},
          Case{"Town\xF0\x9F\x98\x80 One", "town one"}, Case{"two\nlines", "twolines"},
          Case{"\xC3\x84pfel " + std::string(30, 'x'), "\xC3\xA4pfel " + std::string(24, 'x')}}) {
        EXPECT_EQ(textentry::clean(c.in), c.out) << c.in;
    }
}

TEST_F(EntryTest, ConfirmCancelAndPlaceholder) {
    std::vector<std::string> results;
    auto d = textentry::create("city name", "RENAME", "Old Town",
                               [&](const std::string& t) { results.push_back(t); });
    EXPECT_EQ(d.field->text(), "Old Town");
    EXPECT_EQ(d.field->placeholder(), "enter the city name");
    // Set without cleaning. The ampersand and capitals disappear when the answer is delivered, so
    // the callback gets the cleaned form.
    d.field->setText("New & Shiny");
    tapAt(originX + centreX - 150, originY + centreY - 140);  // on the field: nothing
    EXPECT_TRUE(results.empty());
    tapOn(*d.confirm);
    EXPECT_EQ(results, (std::vector<std::string>{"new  shiny"}));
    EXPECT_TRUE(d.group->isRemoved());

    // The brackets make an empty answer visible as [] in the list shared with the other dialogs.
    auto s = textentry::create("search", "SEARCH", "",
                               [&](const std::string& t) { results.push_back("[" + t + "]"); });
    EXPECT_EQ(s.field->placeholder(), "");
    auto title = findText(s.group, "search");
    ASSERT_TRUE(title);
    s.field->setText("abc");
    tapOn(*title);  // the title takes no touch: the lock under it cancels
    EXPECT_EQ(results.back(), "[]");
    auto k =
        textentry::create("city name", "RENAME", "x", [&](const std::string& t) { results.push_back(t); });
    k.field->setText("Via Keyboard");
    // Calls the field's submit handler directly; it has to clean and deliver the text just as the
    // confirm button does.
    k.field->onSubmit();
    EXPECT_EQ(results.back(), "via keyboard");
    // Three dialogs, one answer each, including the cancelled one.
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(EntryTest, KeypadTypingAndDisplay) {
    struct Case {
        double max;
        std::string prefix;
        std::vector<int> digits;
        std::vector<std::string> shown;  // before typing, then after each digit
    };
    // Each digit gives value times 10 plus digit, limited to max: 7, then 72, then 729, which
    // becomes 500. A leading 0 therefore leaves no trace. With the $ prefix a non-zero amount gets
    // an m; 15,000 is still written out, while 150,000 is shortened to 150k.
    for (const Case& c : {Case{500, "$", {7, 2, 9}, {"$0", "$7m", "$72m", "$500m"}},
                          Case{500, "", {0, 7, 2, 9}, {"0", "0", "7", "72", "500"}},
                          Case{150000,
                               "$",
                               {1, 5, 0, 0, 0, 0},
                               {"$0", "$1m", "$15m", "$150m", "$1,500m", "$15,000m", "$150km"}}}) {
        rt.reset();
        // No callback is needed, because these cases never tap the done key.
        auto pad = calculator::create(c.max, c.prefix, nullptr);
        std::vector<std::string> shown{pad->display->text()};
        for (int d : c.digits) {
            tapOn(*pad->keys[d]);
            shown.push_back(pad->display->text());
        }
        EXPECT_EQ(shown, c.shown) << c.max << c.prefix;
    }
}

TEST_F(EntryTest, KeypadHardwareKeysDoneAndDismiss) {
    std::vector<double> got;
    auto pad = calculator::create(1000, "", [&](double v) { got.push_back(v); });
    rt.input().key("4", engine::KeyEvent::Phase::Up);
    rt.input().key("keypad 2", engine::KeyEvent::Phase::Up);
    // A key that is no digit leaves the value alone, so 4 and keypad 2 still make 42.
    rt.input().key("a", engine::KeyEvent::Phase::Up);
    rt.input().key("7", engine::KeyEvent::Phase::Down);  // only releases count
    EXPECT_DOUBLE_EQ(pad->value(), 42);
    tapOn(*pad->doneKey);
    EXPECT_EQ(got, std::vector<double>{42});  // at once, before the fade
    // The pad is still fading at this point, but a closed keypad must ignore keys; otherwise the
    // value would become 425.
    rt.input().key("5", engine::KeyEvent::Phase::Up);
    EXPECT_DOUBLE_EQ(pad->value(), 42);
    advance(300);
    EXPECT_TRUE(pad->isRemoved());

    auto other = calculator::create(1000, "", [&](double v) { got.push_back(v); });
    rt.input().key("3", engine::KeyEvent::Phase::Up);
    tapAt(5, 5);  // on the lock: dismissed without an answer
    // Typed after the dismissal. Had the pad still listened, the value would be 33 instead of 3.
    rt.input().key("3", engine::KeyEvent::Phase::Up);
    EXPECT_DOUBLE_EQ(other->value(), 3);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(EntryTest, SliderValuesAndEnds) {
    std::vector<std::pair<Phase, double>> seen;
    SliderOptions o;
    o.x = 300, o.y = 200, o.width = 232, o.value = 10, o.enabled = true;  // span 200
    o.listener = [&](const SliderEvent& e) { seen.push_back({e.phase, e.value}); };
    auto s = newSlider(&rt.stage(), o);
    const double left = 300 - 116 + Slider::E;  // content x of the left inner edge

    s->setValue(150);
    EXPECT_DOUBLE_EQ(s->value, 100);
    s->setValue(-5);
    EXPECT_DOUBLE_EQ(s->value, 0);
    EXPECT_DOUBLE_EQ(s->handleX(), Slider::E);
    EXPECT_DOUBLE_EQ(s->fillLength(), 1);
    EXPECT_TRUE(seen.empty());  // setValue does not call the listener

    // Touch values are the distance from the inner edge over the span of 200, times 100, rounded
    // to a whole number: 99 gives 49.5 and so 50, while 98.8 gives 49.4 and so 49.
    touch(Phase::Began, left + 99, 200);
    EXPECT_DOUBLE_EQ(s->getValue(), 50);  // 49.5 rounds up
    touch(Phase::Moved, left + 98.8, 200);
    EXPECT_DOUBLE_EQ(s->getValue(), 49);   // 49.4
    touch(Phase::Moved, left + 500, 260);  // past the right end, off the slider
    EXPECT_DOUBLE_EQ(s->value, 100);
    touch(Phase::Ended, left - 300, 200);
    EXPECT_DOUBLE_EQ(s->value, 0);
    // Dragging to 0 leaves no fill, whereas setValue(0) above left a length of 1.
    EXPECT_DOUBLE_EQ(s->fillLength(), 0);
    // One listener call for each of the four touches, with both moves included.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, Phase::Began);
    EXPECT_EQ(seen[3].first, Phase::Ended);
    EXPECT_DOUBLE_EQ(seen[2].second, 100);
}

TEST_F(EntryTest, DisabledSliderIgnoresTouches) {
    SliderOptions o;
    // enabled is left unset, which gives a disabled slider under a veil. It is placed by left and
    // top here instead of x and y.
    o.left = 0, o.top = 100, o.width = 200, o.value = 50;
    auto s = newSlider(&rt.stage(), o);
    ASSERT_TRUE(s->veil());
    touch(Phase::Began, 10, 116);
    touch(Phase::Ended, 10, 116);
    EXPECT_DOUBLE_EQ(s->value, 50);
    // Disabling blocks touches, not code: setValue still moves the handle, to 0.8 of the 168 span.
    s->setValue(80);
    EXPECT_DOUBLE_EQ(s->handleX(), Slider::E + 168 * 0.8);
}
