#pragma once
// UTF-8 text by characters (code points) rather than bytes. Invalid byte sequences never crash:
// each bad byte counts as one character (and is kept as it is) unless a function says otherwise.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

bool isValid(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string repair(std::string_view text);

// Number of characters.
std::size_t length(std::string_view text);

// Characters i to j, 1-based and inclusive; negative positions count from the end (-1 is the last
// character), as the usual string "sub" of scripting runtimes does. Out-of-range positions are clamped.
std::string sub(std::string_view text, long i, long j = -1);

// Upper and lower case for Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic letters;
// everything else is left as it is.
std::string upper(std::string_view text);
std::string lower(std::string_view text);

// The text without characters above U+FFFF (emoji and other astral characters that the game's
// fonts cannot draw); invalid sequences are dropped as well.
std::string dropAboveBmp(std::string_view text);

// Code points of a text (invalid bytes give U+FFFD) and back.
std::vector<char32_t> decode(std::string_view text);
std::string encode(char32_t codepoint);
std::string encode(const std::vector<char32_t>& codepoints);

}  // namespace engine::utf8
