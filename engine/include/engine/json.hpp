#pragma once
// JSON text in and out (nlohmann-json), and the small helpers the game needs on values that come
// from files and from the data server: telling an absent key from a null one, and reading numbers
// that may arrive as text. Include this header only where JSON is handled: it is heavy to compile.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using Value = nlohmann::json;

// Decodes JSON text; nothing when the text is not JSON or nests deeper than 512 levels (never
// throws). "null" decodes to a null value.
std::optional<Value> decode(std::string_view text);

// Encodes a value as compact JSON text. Text that is not valid UTF-8 is written with U+FFFD in place
// of the bad bytes rather than failing.
std::string encode(const Value& value);
// The same, indented (for files meant to be read by people).
std::string encodePretty(const Value& value, int indent = 2);

// The member of an object, or nullptr when the value is not an object or the key is absent.
// A key that is present with null gives a pointer to the null value.
const Value* find(const Value& object, std::string_view key);
// True when the key is present (null included).
bool has(const Value& object, std::string_view key);
// True when the key is absent or null: "nothing there" in either form.
bool isNothing(const Value& object, std::string_view key);

// A number, also from text that reads entirely as a decimal number (white space around it allowed,
// "12", " 3.5 ", "-1e3"). Booleans, null, empty text, "nan", "inf" and partial numbers give nothing.
std::optional<double> toNumber(const Value& value);
// The same, truncated to a whole number; nothing when it does not fit in 64 bits.
std::optional<long long> toInteger(const Value& value);
// Text of a text value, or of a number written the short way (3 -> "3", 2.5 -> "2.5");
// nothing for other kinds.
std::optional<std::string> toText(const Value& value);

// Member conveniences with a fallback for absent, null or unreadable values.
double numberOr(const Value& object, std::string_view key, double fallback);
long long integerOr(const Value& object, std::string_view key, long long fallback);
std::string textOr(const Value& object, std::string_view key, std::string_view fallback);
bool boolOr(const Value& object, std::string_view key, bool fallback);

// A number written the way a plain number-to-text conversion of a scripting runtime writes it:
// whole values without a decimal point, others with up to 14 significant digits.
std::string numberText(double value);

}  // namespace engine::json
