/*
 * Checks the engine's JSON helpers from parsing through to reading single fields. Decoding gives
 * an empty result on bad input, encoding copes with text that is not UTF-8, and the readers
 * convert a field or return the caller's fallback. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/json.hpp"

namespace json = engine::json;

TEST(Json, DecodeNeverThrowsAndTellsNullFromBroken) {
    EXPECT_FALSE(json::decode(""));
    EXPECT_FALSE(json::decode("{\"a\":"));
    EXPECT_FALSE(json::decode("<html>error</html>"));
    auto n = json::decode("null");
    // The text "null" parses, so the result is present and holds a null value; this assertion
    // stops the test before an empty result is dereferenced.
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->is_null());
    auto v = json::decode(R"({"a":[1,2.5,"x",true,null],"b":{}})");
    ASSERT_TRUE(v);
    // Compares values rather than text, so spacing may differ after the round trip.
    EXPECT_EQ(*json::decode(json::encode(*v)), *v);
    // A hostile answer nested a million deep is refused instead of crashing a later encode;
    // brackets inside texts do not count.
    EXPECT_FALSE(json::decode(std::string(1000000, '[') + std::string(1000000, ']')));
    EXPECT_TRUE(json::decode("[\"" + std::string(5000, '[') + "\"]"));
}

TEST(Json, EncodeSurvivesInvalidUtf8) {
    json::Value v = {{"name", std::string("caf\xe9")}};  // Latin-1 byte, not UTF-8
    std::string text = json::encode(v);
    EXPECT_EQ(text, "{\"name\":\"caf\xef\xbf\xbd\"}");
}

TEST(Json, AbsentNullAndNumbersAsText) {
    auto v = *json::decode(R"({"level":"10","xp":250,"gone":null,"name":"Ann","frac":" 2.5 ","bad":"10abc",
                              "flag":true,"hex":"0x10","empty":""})");
    EXPECT_TRUE(json::has(v, "gone"));
    EXPECT_FALSE(json::has(v, "missing"));
    EXPECT_TRUE(json::isNothing(v, "gone"));
    EXPECT_TRUE(json::isNothing(v, "missing"));
    EXPECT_FALSE(json::isNothing(v, "xp"));
    EXPECT_EQ(json::find(json::Value::array(), "x"), nullptr);

    struct Case {
        const char* key;
        std::optional<double> number;
    };
    for (const Case& c :
         {Case{"level", 10.0}, Case{"xp", 250.0}, Case{"frac", 2.5}, Case{"bad", std::nullopt},
          Case{"flag", std::nullopt}, Case{"hex", std::nullopt}, Case{"empty", std::nullopt},
          Case{"gone", std::nullopt}, Case{"name", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(json::toNumber(v.contains(c.key) ? v[c.key] : json::Value()), c.number);
    }
    EXPECT_EQ(json::integerOr(v, "level", -1), 10);
    // " 2.5 " reads as 2.5 despite its spaces, then loses its fraction.
    EXPECT_EQ(json::integerOr(v, "frac", -1), 2);
    EXPECT_EQ(json::integerOr(v, "missing", -1), -1);
    // Trailing letters reject the whole text, so "10abc" gives the fallback, not 10.
    EXPECT_EQ(json::numberOr(v, "bad", 7), 7);
    EXPECT_EQ(json::textOr(v, "xp", ""), "250");
    // A key holding null gets the fallback, just as a missing key does.
    EXPECT_EQ(json::textOr(v, "gone", "0"), "0");
    EXPECT_TRUE(json::boolOr(v, "flag", false));
    EXPECT_EQ(json::numberText(3.0), "3");
    // The sum is slightly above 0.3 in binary, so the text must be rounded.
    EXPECT_EQ(json::numberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(json::numberText(-12.5), "-12.5");
}
