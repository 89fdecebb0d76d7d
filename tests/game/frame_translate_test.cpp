/*
 * Checks how language.translate turns an English key into the text shown: it looks the key up for
 * the current language, fills the <> slots and then sets the case by the key. It also checks how
 * setLanguage picks a language code and, with it, the text font. The fixture loads a small table
 * into the shared language object and collects console lines, since some results show in the log
 * alone. Two tests go beyond that table, to the font files and the shipped translations.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/files.hpp"
#include "engine/fonts.hpp"
#include "engine/log.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"

using namespace gridmere;

namespace {
class FrameTranslate : public ::testing::Test {
  protected:
    void SetUp() override {
        language.reset();
        previous = engine::console::setSink([this](std::string_view l) { lines.emplace_back(l); });
        ASSERT_TRUE(language.loadTableText(R"({
            "upgrade from level <> to level <>": {"de": "Ausbau von Stufe <> auf Stufe <>"},
            "RENAME": {"de": "umbenennen", "ru": "переименовать"},
            "Warning: low memory": {"fr": "Attention : mémoire faible"},
            "gold": {"fr": "or"}
        })"));
    }
    void TearDown() override {
        engine::console::setSink(previous);
        language.reset();
        // DeviceLanguageAndFont sets this global, and later tests would otherwise read the wrong
        // preference group.
        isAndroid = false;
    }
    bool printed(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    engine::console::Sink previous;
};
}  // namespace

TEST_F(FrameTranslate, PlaceholdersAndCase) {
    language.setLanguage("en");
    // Drops what was printed so far, so the check below covers translate alone.
    lines.clear();
    EXPECT_EQ(language.translate("build <> residential buildings", 20), "build 20 residential buildings");
    EXPECT_TRUE(lines.empty());  // English is never looked up
    EXPECT_EQ(language.translate("upgrade from level <> to level <>", 12, 13),
              "upgrade from level 12 to level 13");
    // An empty string is still an argument: it fills its slot and leaves the space before it.
    EXPECT_EQ(language.translate("upgrade from level <> to level <>", 12, ""),
              "upgrade from level 12 to level ");
    // Case is set after the slots are filled, so "Two HOURS" is lowered along with the key.
    EXPECT_EQ(language.translate("ready in <>", "Two HOURS"), "ready in two hours");
    EXPECT_EQ(language.translate("ratio <>", 0.5), "ratio 0.5");
    // A slot without an argument stays as it is, and in the next check surplus arguments are
    // dropped.
    EXPECT_EQ(language.translate("<> and <>", "a"), "a and <>");
    EXPECT_EQ(language.translate("no slot", "a", "b"), "no slot");
    EXPECT_EQ(language.translate("<>", false), "<>");     // false counts as no argument
    EXPECT_EQ(language.translate("<>%1", "%0"), "%0%1");  // replacement is literal
    EXPECT_EQ(language.translate("RENAME"), "RENAME");
    // A key in capitals raises the whole result, argument included.
    EXPECT_EQ(language.translate("LEVEL <>", "up"), "LEVEL UP");
    EXPECT_EQ(language.translate("Warning: low memory"), "warning: low memory");
    EXPECT_EQ(language.translate(""), "");
    EXPECT_EQ(language.translate(std::nullopt), "");
}

TEST_F(FrameTranslate, LooksUpOtherLanguages) {
    language.setLanguage("de");
    // The table has "Ausbau" and "Stufe" with capitals; they are lowered because the key is not in
    // capitals.
    EXPECT_EQ(language.translate("upgrade from level <> to level <>", 12, 13),
              "ausbau von stufe 12 auf stufe 13");
    EXPECT_EQ(language.translate("RENAME"), "UMBENENNEN");
    lines.clear();
    // A language entry the key lacks: the English key, no console line.
    EXPECT_EQ(language.translate("gold"), "gold");
    EXPECT_TRUE(lines.empty());
    // A key the table lacks: the English key and "missing".
    EXPECT_EQ(language.translate("Not In The Table"), "not in the table");
    EXPECT_TRUE(printed("missing"));
    // Only A-Z are cased: Cyrillic stays as it is.
    language.setLanguage("ru");
    EXPECT_EQ(language.translate("RENAME"), "переименовать");
    language.setLanguage("fr");
    EXPECT_EQ(language.translate("Warning: low memory"), "attention : mémoire faible");
    // An unknown code gives English throughout.
    language.setLanguage("XX");
    // An explicit code is kept in lower case even when it is unknown, whereas an unknown device
    // preference becomes "en" in the next test.
    EXPECT_EQ(language.getLanguage(), "xx");
    EXPECT_EQ(language.translate("RENAME"), "RENAME");
}

TEST_F(FrameTranslate, DeviceLanguageAndFont) {
    struct Case {
        const char* preference;
        const char* code;
        const char* font;
    };
    // Region and script suffixes are cut after "_" or "-" and case is ignored, so "in_ID" gives
    // "id" and "JA" gives "ja".
    const Case cases[] = {
        {"in_ID", "id", defaultTextFont}, {"id", "id", defaultTextFont}, {"zh-Hans", "en", defaultTextFont},
        {"ru-RU", "ru", systemBoldFont},  {"JA", "ja", systemBoldFont},  {"ko", "ko", systemBoldFont},
        {"pt_BR", "pt", defaultTextFont}, {"de", "de", defaultTextFont}, {"", "en", defaultTextFont},
    };
    for (const auto& c : cases) {
        // Groups other than "ui" answer "fr", so the code returned shows which group decided.
        language.devicePreference = [&](std::string_view group) {
            return std::string(group == "ui" ? c.preference : "fr");
        };
        EXPECT_EQ(language.setLanguage(), c.code) << c.preference;
        EXPECT_EQ(language.getLanguage(), c.code);
        EXPECT_EQ(textFont, c.font) << c.preference;
        // The platform's faces, which the kit's buttons, tabs and text field use, follow it.
        for (const char* face : {"native.systemFont", "native.systemFontBold"})
            EXPECT_EQ(engine::fonts::resolve(face), engine::fonts::resolve(c.font))
                << c.preference << " " << face;
        EXPECT_EQ(gameStats.language, c.code);
    }
    EXPECT_TRUE(printed("ui language"));
    // The locale group is read and logged here too, although the ui group decides.
    EXPECT_TRUE(printed("locale language fr"));
    EXPECT_TRUE(printed("language set to de"));
    // Android reads the locale group.
    isAndroid = true;
    EXPECT_EQ(language.setLanguage(), "fr");
    // An explicit code switches the font too.
    EXPECT_EQ(language.setLanguage("KO"), "ko");
    EXPECT_EQ(textFont, systemBoldFont);
    language.setLanguage("en");
    EXPECT_EQ(textFont, defaultTextFont);
}

TEST_F(FrameTranslate, NumberLabelsAndTheMiniGameCountersShareTheKitsFace) {
    // Compares file contents rather than paths, so two names may resolve to different files as
    // long as the bytes agree.
    const auto face = [](const std::string& font) {
        std::ifstream in(engine::fonts::resolve(font), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    language.setLanguage("en");
    const std::string kit = face(textFont);
    // A file that cannot be opened reads as an empty string, and two empty strings would pass as
    // the same face.
    ASSERT_FALSE(kit.empty());
    // EXPECT_TRUE on the comparison keeps a failure from printing whole font files.
    for (const std::string font :
         {std::string("fonts/vanilla.ttf"), std::string(numberFont), std::string("native.systemFontBold")})
        EXPECT_TRUE(face(font) == kit) << font;
}

TEST(FrameTranslateTable, ShippedTableLoads) {
    engine::files::setResourceDirectory(GRIDMERE_SOURCE_DIR "/content");
    // A separate object, so the shipped table does not replace the one in the shared language.
    Language l;
    EXPECT_TRUE(l.loadTable());
    EXPECT_GT(l.tableSize(), 10u);
    l.setLanguage("de");
    EXPECT_EQ(l.translate("downloading data, please wait..."), "daten werden geladen, bitte warten...");
    engine::files::resetDirectories();
    // A failed load also drops the entries loaded before, which leaves the table empty.
    EXPECT_FALSE(l.loadTable("translations/none.json"));
    EXPECT_EQ(l.tableSize(), 0u);
}
