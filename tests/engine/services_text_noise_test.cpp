#include <gtest/gtest.h>

#include <cmath>

#include "engine/noise.hpp"
#include "engine/utf8.hpp"

namespace utf8 = engine::utf8;

TEST(Utf8, LengthAndSubstringCountCharacters) {
    const std::string city = "Zürich Ελλάδα 東京";  // 2-, 2- and 3-byte characters
    EXPECT_EQ(utf8::length(city), 16u);
    EXPECT_EQ(utf8::length(""), 0u);
    struct Case {
        long i, j;
        const char* expect;
    };
    for (const Case& c :
         {Case{1, 6, "Zürich"}, Case{8, 13, "Ελλάδα"}, Case{-2, -1, "東京"}, Case{15, 100, "東京"},
          Case{0, 1, "Z"}, Case{5, 2, ""}, Case{-100, 2, "Zü"}, Case{2, 2, "ü"}}) {
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
        EXPECT_EQ(utf8::sub(city, c.i, c.j), c.expect);
    }
    // A bad byte counts as one character and is never split from or merged with its neighbours.
    const std::string broken =
        "a\xff"
        "b";
    EXPECT_EQ(utf8::length(broken), 3u);
    EXPECT_EQ(utf8::sub(broken, 3), "b");
}

TEST(Utf8, CaseValidityAndAstralCharacters) {
    EXPECT_EQ(utf8::upper("straße élan ÿ ğ αβγς жёлтый"), "STRAßE ÉLAN Ÿ Ğ ΑΒΓΣ ЖЁЛТЫЙ");
    EXPECT_EQ(utf8::lower("ÉCOLE ΑΘΉΝΑ ЖЁЛТЫЙ Ł"), "école αθήνα жёлтый ł");
    EXPECT_EQ(utf8::upper("12 ×÷ 東京"), "12 ×÷ 東京");

    EXPECT_TRUE(utf8::isValid("Zoë 東京 \xF0\x9F\x8F\xA0"));
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE6\x9D", "\xF4\x90\x80\x80", "\x80"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(utf8::isValid(bad));  // overlong, surrogate, cut short, too large, stray
    }
    EXPECT_EQ(utf8::repair("ok\xE6\x9D!"), "ok\xEF\xBF\xBD\xEF\xBF\xBD!");
    EXPECT_TRUE(utf8::isValid(utf8::repair("\xff\xfe")));

    // "My city 🏠!" loses the house (U+1F3E0) and keeps everything in the basic plane.
    EXPECT_EQ(utf8::dropAboveBmp("My city \xF0\x9F\x8F\xA0!"), "My city !");
    EXPECT_EQ(utf8::dropAboveBmp("東京\xff"), "東京");
    EXPECT_EQ(utf8::encode(utf8::decode("Zoë 東京")), "Zoë 東京");
}

TEST(Noise, DeterministicSmoothAndInRange) {
    engine::noise::Perlin2D a(1234), b(1234), c(99);
    double diff = 0, lo = 1, hi = -1;
    for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 60; ++y) {
            double px = x * 0.173, py = y * 0.211;
            double v = a.noise(px, py);
            EXPECT_EQ(v, b.noise(px, py));
            diff += std::fabs(v - c.noise(px, py));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // Small steps give small changes (the field is continuous).
            EXPECT_LT(std::fabs(a.noise(px + 0.01, py) - v), 0.05);
        }
    }
    EXPECT_GE(lo, -1.0);
    EXPECT_LE(hi, 1.0);
    EXPECT_GT(hi - lo, 0.8);  // it actually varies
    EXPECT_GT(diff, 100.0);   // another seed is another field
    EXPECT_EQ(a.noise(3, 7), 0.0);

    // Reseeding the shared source repeats the same values; `at` stays within [0, 1].
    engine::noise::reseed(42);
    double first = engine::noise::at(17, 93);
    engine::noise::reseed(7);
    EXPECT_NE(engine::noise::at(17, 93), first);
    engine::noise::reseed(42);
    EXPECT_EQ(engine::noise::at(17, 93), first);
    for (int x = 1; x <= 200; x += 7)
        for (int y = 1; y <= 200; y += 7) {
            double v = engine::noise::at(x, y);
            ASSERT_TRUE(v >= 0 && v <= 1) << v;
        }
}
