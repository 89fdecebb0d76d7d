/*
 * Pins down the text and utility helpers: number, rank and duration formats, clamping, string
 * operations, gradients, display object checks, the debug line and the value dump. Most tests are
 * tables of input and exact expected text, including odd spaces, so a change in spacing fails too.
 * The formatted texts depend on the global language, which the fixture sets to English and resets
 * afterwards; other tests replace the machine description, clock or console sink.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"

using namespace gridmere;

namespace {
class FrameHelper : public ::testing::Test {
  protected:
    void SetUp() override {
        language.reset();
        language.setLanguage("en");
    }
    void TearDown() override { language.reset(); }
};
}  // namespace

TEST_F(FrameHelper, CommaValue) {
    struct Case {
        std::optional<double> v;
        bool isSigned;
        const char* want;
    };
    // Below 100000 the value is floored and gets commas, so 99999.9 stays 99,999 and -12.2 becomes
    // - 13. From 100000 on it gets a unit and at most one decimal. The unit is chosen before
    // rounding, hence 999999 is 1,000k and not 1m, and t is the largest unit, hence 2,000t. In
    // signed form zero gives no text, while 0.5 keeps its plus sign although its whole part is
    // zero and is left out.
    const Case cases[] = {
        {0, false, "0"},
        {12.7, false, "12"},
        {-12.2, false, "- 13"},
        {12345, false, "12,345"},
        {99999, false, "99,999"},
        {99999.9, false, "99,999"},
        {100000, false, "100k"},
        {123456, false, "123.5k"},
        {999999, false, "1,000k"},
        {1234567, false, "1.2m"},
        {2500000, false, "2.5m"},
        {1000000000, false, "1b"},
        {3.25e12, false, "3.3t"},
        {2e15, false, "2,000t"},
        {-5, false, "- 5"},
        {-1500, false, "- 1,500"},
        {-250000, false, "- 250k"},
        {std::nullopt, false, "0"},
        {5, true, "+ 5"},
        {1500, true, "+ 1,500"},
        {-5, true, "- 5"},
        {0, true, ""},
        {0.5, true, "+ "},
        {250000, true, "+ 250k"},
    };
    // A missing value is printed as -0 in the failure text, which tells it apart from the real 0
    // in the table.
    for (const auto& c : cases)
        EXPECT_EQ(comma_value(c.v, c.isSigned), c.want) << (c.v ? *c.v : -0.0) << " signed " << c.isSigned;
    // Text input is read as a number first: an empty text counts as 0 and surrounding blanks do
    // not matter.
    EXPECT_EQ(comma_value("1500"), "1,500");
    EXPECT_EQ(comma_value(""), "0");
    EXPECT_EQ(comma_value(" 250000 "), "250k");
}

TEST_F(FrameHelper, RankValue) {
    // The teens 11 to 13 take th despite their last digit, whereas 21 to 23 follow it. From 100 on
    // there is no suffix, only the comma format.
    const std::pair<long long, const char*> cases[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},      {11, "11th"},    {12, "12th"},
        {13, "13th"}, {20, "20th"}, {21, "21st"}, {22, "22nd"},    {23, "23rd"},    {24, "24th"},
        {99, "99th"}, {100, "100"}, {101, "101"}, {1001, "1,001"}, {1250, "1,250"},
    };
    for (const auto& [n, want] : cases) EXPECT_EQ(rank_value(n), want) << n;
}

TEST_F(FrameHelper, DurationTexts) {
    // Seconds go in, and only the larger units come out: from one day on the hours are dropped, so
    // 90000 (a day and an hour) is still 1 day. A full hour or day keeps its trailing space.
    const std::pair<std::optional<double>, const char*> minutes[] = {
        {std::nullopt, "immediate"},
        {0, "immediate"},
        {-5, "immediate"},
        {59, "under 1 min"},
        {60, "1 min"},
        {120, "2 mins"},
        {3600, "1 hr "},
        {5400, "1 hr 30 mins"},
        {7260, "2 hrs 1 min"},
        {86400, "1 day "},
        {90000, "1 day "},
        {172800, "2 days "},
        {200000, "2 days "},
    };
    for (const auto& [s, want] : minutes) EXPECT_EQ(convert_minutes(s), want) << (s ? *s : -1);

    // Unlike convert_minutes, this keeps the units below a day: 200000 is 2 days (172800), 7 hrs
    // (25200) and 33 mins from the remaining 2000 seconds. The minutes part appears whenever
    // seconds are left after the hours, so 3630 ends in 0 mins but 7200 has none.
    const std::pair<double, const char*> played[] = {
        {0, ""},
        {59, "0 mins"},
        {60, "1 min"},
        {90, "1 min"},
        {119, "1 min"},
        {3630, "1 hr,  0 mins"},
        {7200, "2 hrs,  "},
        {86400, "1 day,  "},
        {200000, "2 days,  7 hrs,  33 mins"},
    };
    for (const auto& [s, want] : played) EXPECT_EQ(getTimePlayed(s), want) << s;
}

TEST_F(FrameHelper, DurationTextsAreTranslated) {
    // The plural is looked up with <> in place of the number, the singular as a whole phrase. The
    // translated result is lower-cased, so Std comes out as std.
    language.loadTableText(R"({"<> hrs": {"de": "<> Std"}, "1 min": {"de": "1 Min"}})");
    language.setLanguage("de");
    EXPECT_EQ(convert_minutes(7260), "2 std 1 min");
}

TEST(FrameHelperPlain, Clamp) {
    // The arguments are value, lower bound, upper bound; an absent bound leaves that side open.
    EXPECT_EQ(mclamp(5, std::nullopt, 3), 3);
    EXPECT_EQ(mclamp(5, 6, 3), 6);  // the lower bound wins when the bounds cross
    EXPECT_EQ(mclamp(2, 1, 3), 2);
    EXPECT_EQ(mclamp(-1, 0, std::nullopt), 0);
    EXPECT_EQ(mclamp(7, std::nullopt, std::nullopt), 7);
}

TEST(FrameHelperPlain, StringOperations) {
    using V = std::vector<std::string>;
    // The number of parts is the number of separators plus one, so an empty text gives one empty
    // part and empty parts are kept.
    EXPECT_EQ(split("", ','), V{""});
    EXPECT_EQ(split("a", ','), V{"a"});
    EXPECT_EQ(split(",a", ','), (V{"", "a"}));
    EXPECT_EQ(split("a,", ','), (V{"a", ""}));
    EXPECT_EQ(split("a,b,,c", ','), (V{"a", "b", "", "c"}));
    EXPECT_TRUE(starts("data/x", "data/"));
    EXPECT_FALSE(starts("d", "data/"));
    EXPECT_TRUE(starts("r1", ""));
    EXPECT_EQ(left("abcdef", 3), "abc");
    EXPECT_EQ(left("ab", 5), "ab");
    EXPECT_EQ(trim(" \t\r\n\v\fa b \n"), "a b");
    EXPECT_EQ(trim("  "), "");

    // Form-style encoding: a space becomes a plus, a newline becomes CR LF, and even - and _ are
    // escaped. Other characters are escaped byte by byte, so é gives its two UTF-8 bytes. An
    // absent text stays absent.
    EXPECT_EQ(urlEncode("a b&c"), "a+b%26c");
    EXPECT_EQ(urlEncode("x-y"), "x%2Dy");
    EXPECT_EQ(urlEncode("\n"), "%0D%0A");
    EXPECT_EQ(urlEncode("50%_é"), "50%25%5F%C3%A9");
    EXPECT_EQ(urlEncode(std::optional<std::string>{}), std::nullopt);
}

TEST(FrameHelperPlain, GradientAndDisplayTests) {
    auto g = getGradientFill({0.1f, 0.5f, 0.9f, 1});
    // The start colour is 0.3 darker per channel and held at 0: 0.1 gives 0 and 0.5 gives 0.2. The
    // end colour is lighter and held at 1.
    EXPECT_FLOAT_EQ(g.from.r, 0);
    EXPECT_FLOAT_EQ(g.from.g, 0.2f);
    EXPECT_FLOAT_EQ(g.to.b, 1);
    EXPECT_EQ(g.direction, engine::Gradient::Direction::Right);
    EXPECT_EQ(getGradientFill({0.5f, 0.5f, 0.5f, 1}, "left").direction, engine::Gradient::Direction::Left);

    auto group = std::make_shared<engine::Group>();
    auto rect = engine::display::newRect(group.get(), 0, 0, 10, 10);
    EXPECT_TRUE(isDisplayObject(rect));
    EXPECT_TRUE(canSetFillColour(rect));
    EXPECT_TRUE(isDisplayObject(group));
    EXPECT_FALSE(canSetFillColour(group));
    EXPECT_FALSE(isDisplayObject(nullptr));
    // The shared pointer is still set after removal, so the checks have to look at the object's
    // state and not just for null.
    rect->removeSelf();
    EXPECT_FALSE(isDisplayObject(rect));
    EXPECT_FALSE(canSetFillColour(rect));
}

TEST(FrameHelperPlain, DeviceModelAndDebugInfo) {
    engine::device::describeMachineAs(
        engine::device::Machine{"Linux", "6.1", "x86_64", "ThinkPad", "abc123"});
    EXPECT_EQ(getDeviceModel(), "Linux 6.1  ThinkPad");
    gameStats.resetForTests();
    gameStats.cityName = "Springfield";
    gameStats.detail = 2;
    gameStats.resumeCount = 0;
    // With a frozen clock the time stamp in the debug line is the same on each run.
    testsupport::freezeDeviceClock(std::int64_t{1700000000});
    const std::string info = getDebugInfo();
    EXPECT_EQ(info.rfind("game id =", 0), 0u);
    EXPECT_NE(info.find(", device id = abc123, game = Gridmere 2, city = Springfield, build = "),
              std::string::npos);
    EXPECT_NE(info.find(", model = Linux 6.1  ThinkPad, mem = "), std::string::npos);
    EXPECT_NE(info.find("MB GPU= "), std::string::npos);
    EXPECT_NE(info.find(", dD = 2023-11-14T22:13:20Z"), std::string::npos);
    EXPECT_NE(info.find(", d = medium"), std::string::npos);
    EXPECT_NE(info.find(", lan = en"), std::string::npos);
    // The resume count is written only once it is above zero, so it is absent here and appears
    // after it is set to 2.
    EXPECT_EQ(info.find(", sR = "), std::string::npos);
    gameStats.resumeCount = 2;
    EXPECT_NE(getDebugInfo().find(", sR = 2"), std::string::npos);
    gameStats.resetForTests();
    engine::device::describeMachineAs(std::nullopt);
}

TEST(FrameHelperPlain, PrintRDumpsNestedValues) {
    std::vector<std::string> lines;
    auto prev = engine::console::setSink([&](std::string_view l) { lines.emplace_back(l); });
    print_r(nlohmann::json{{"a", 1}, {"b", {"x", 2}}});
    // The sink holds a reference to the local lines, so it is put back before the first ASSERT,
    // which could leave the test early.
    engine::console::setSink(prev);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "{");
    EXPECT_EQ(lines.back(), "");
    bool sawText = false;
    for (const auto& l : lines) sawText = sawText || l.find("\"x\"") != std::string::npos;
    EXPECT_TRUE(sawText);
}
