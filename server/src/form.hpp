#pragma once
// The fields of a request: form pairs read from the query and the body, and the checks each
// field of a path passes before anything is stored or looked up.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gmserver {

// Form decoding: "+" is a space, "%XX" a byte. Nothing when a "%" is not followed by two
// hexadecimal digits.
std::optional<std::string> formDecode(std::string_view text);

// The pairs of a query or a body ("a=1&b=2"; empty pairs are skipped). Nothing when a pair does not
// decode, a key comes twice or there are more than `maxPairs` pairs.
std::optional<std::map<std::string, std::string>> parseForm(std::string_view text, std::size_t maxPairs = 64);

// A city or account identifier: the game's own rule for a city identifier.
bool isIdentifier(std::string_view id);
// Valid UTF-8 without control characters other than tab, line feed and carriage return.
bool isCleanText(std::string_view text);
// A finite decimal number of at most 32 characters, written as the game writes numbers.
std::optional<double> readNumber(std::string_view text);
// Digits only, 1 to 40 of them (money and gold).
bool isDigits(std::string_view text);

// MapGrid: a city's map as the game writes it, a square grid of tile texts within the game's bounds.
enum class FieldKind { Identifier, Text, Number, Digits, JsonObject, MapGrid };

struct FieldRule {
    const char* key;
    FieldKind kind;
    std::size_t maxBytes;
    bool required;
};

// Checks the fields named by the rules (the others are ignored). "" when they pass, else the
// first fault ("name: too long").
std::string checkFields(const std::map<std::string, std::string>& form, const std::vector<FieldRule>& rules);

}  // namespace gmserver
