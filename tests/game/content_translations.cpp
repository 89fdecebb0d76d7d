// Checks of the shipped translation table (translations/translations.json) against the list of
// every key the game can translate (translations/keys.json, written by tools/i18n/listkeys.py):
// each listed key has a text in each of the ten languages, and each text keeps its key's "<>" and
// "<w>" placeholders, its line breaks and its case, in its language's script.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Compares two JSON files, the list of keys and the table of texts, in both directions. The first
// test goes from each key to its texts and reports gaps by language; the second goes through the
// table itself and checks the form of each text it finds. Both parse each file once and share the
// result. Texts are decoded from UTF-8 to code points, because script and case cannot be judged on
// single bytes.
const fs::path folder = fs::path(GRIDMERE_SOURCE_DIR) / "content/translations";
const char* const languages[] = {"de", "es", "fr", "id", "it", "ja", "ko", "nl", "pt", "ru"};

// A file that cannot be opened is reported and gives an empty object, so the tests can still run
// on. Broken JSON gives a discarded value, which the is_object checks of the tests refuse.
json readJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return json::object();
    }
    return json::parse(in, nullptr, false);
}

const json& keys() {
    static const json data = readJson(folder / "keys.json");
    return data;
}

const json& table() {
    static const json data = readJson(folder / "translations.json");
    return data;
}

// Languages still being written, one code a line in an optional pending.txt: their missing texts
// are counted, not failed.
std::set<std::string> pendingLanguages() {
    // Without the file the stream fails at once and the set stays empty, so no language is
    // excused. Lines are compared whole with the language codes, so a trailing space would keep a
    // code from matching.
    std::set<std::string> out;
    std::ifstream in(folder / "pending.txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out.insert(line);
    return out;
}

// Counts without overlap, since the search goes on behind each hit: "<> of <>" holds "<>" twice.
// The piece must not be empty, or the search would never move on.
std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

// Decodes UTF-8. The first byte gives the length and its low bits, and each following byte adds
// six more: for C3 A9, C3 & 1F is 3, shifted by six and joined with 29 hex it gives E9, the letter
// é. A sequence cut off by the end of the string is read as far as it goes.
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::uint32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Letters that the game's case rule (A-Z and a-z only) leaves as they are: Latin-1 and Cyrillic.
bool isUpperOutsideAscii(std::uint32_t c) {
    // D7 is the multiplication sign in the middle of the Latin-1 capitals, and F7 the division
    // sign among the small letters below, so neither counts as a letter.
    return (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x400 && c <= 0x42F);
}
bool isLowerOutsideAscii(std::uint32_t c) {
    return (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0x430 && c <= 0x45F);
}

// True when no a to z occurs, so a key made of digits, signs or nothing also counts as upper case.
bool isUpperCaseKey(const std::string& key) {
    for (char c : key)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

TEST(ContentTranslations, EveryListedKeyHasATextInEachLanguage) {
    ASSERT_TRUE(keys().is_object() && table().is_object());
    const std::set<std::string> pending = pendingLanguages();
    std::cout << keys().size() << " keys listed, " << table().size() << " in the table\n";
    for (const char* code : languages) {
        std::vector<std::string> missing;
        for (const auto& [key, places] : keys().items()) {
            const auto entry = table().find(key);
            // The order matters: the entry must exist before it is searched for the language, and
            // the language before its text is read. An empty text counts as missing.
            if (entry == table().end() || !entry->contains(code) || (*entry)[code].get<std::string>().empty())
                missing.push_back(key + "  (" + places.front().get<std::string>() + ")");
        }
        // A pending language is excused from missing texts alone. The texts it already has still
        // go through the checks of the next test.
        if (pending.count(code)) {
            std::cout << code << ": still being written, " << missing.size() << " keys without a text\n";
            continue;
        }
        std::ostringstream first;
        // Names at most 20 keys to keep the message readable; the count in front of them is the
        // full one.
        for (std::size_t i = 0; i < missing.size() && i < 20; ++i) first << "\n  " << missing[i];
        EXPECT_TRUE(missing.empty()) << code << ": " << missing.size() << " keys without a text"
                                     << first.str();
    }
}

TEST(ContentTranslations, TextsKeepPlaceholdersLineBreaksAndCase) {
    ASSERT_TRUE(table().is_object());
    // Goes through the table and not the key list, so entries that are no longer listed are
    // checked too.
    for (const auto& [key, entry] : table().items()) {
        ASSERT_TRUE(entry.is_object()) << key;
        const bool upperKey = isUpperCaseKey(key);
        for (const auto& [code, value] : entry.items()) {
            ASSERT_TRUE(value.is_string()) << key << " / " << code;
            const std::string text = value.get<std::string>();
            const std::string where = "\"" + key + "\" in " + code + ": \"" + text + "\"";
            // Compares the number of placeholders and not their position, since word order differs
            // between languages.
            EXPECT_EQ(occurrences(text, "<>"), occurrences(key, "<>")) << "placeholders of " << where;
            EXPECT_EQ(occurrences(text, "<w>"), occurrences(key, "<w>")) << "resource word of " << where;
            EXPECT_EQ(occurrences(text, "\n"), occurrences(key, "\n")) << "line breaks of " << where;
            const bool cyrillicScript = std::string(code) == "ru";
            for (std::uint32_t c : codePoints(text)) {
                // Russian is the one language here allowed Cyrillic letters. The break limits this
                // to one message for each text.
                if (!cyrillicScript && c >= 0x400 && c <= 0x4FF) {
                    ADD_FAILURE() << "Cyrillic letter in a text of another script: " << where;
                    break;
                }
                // ASCII letters are left out, because the game's case rule can change them. An é
                // under the key "BUY" fails here, and an É under "Buy" fails in the check below.
                if (upperKey && isLowerOutsideAscii(c)) {
                    ADD_FAILURE() << "lower-case letter in the text of an upper-case key: " << where;
                    break;
                }
                if (!upperKey && isUpperOutsideAscii(c)) {
                    ADD_FAILURE() << "capital letter that the lower-case rule cannot lower: " << where;
                    break;
                }
            }
        }
    }
}

}  // namespace
