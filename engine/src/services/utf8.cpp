/*
 * Decodes, repairs, slices and changes the case of UTF-8 text by code point. Nearly everything
 * runs on forEach, which steps through the text with decodeAt and passes on each code point with
 * its byte offset. An invalid byte counts as one character of its own, so length, sub and decode
 * agree on positions even in damaged text. The functions differ in what they do with such bytes:
 * repair and decode replace them, upper and lower copy them unchanged, and dropAboveBmp removes
 * them.
 */
#include "engine/utf8.hpp"

#include <algorithm>

namespace engine::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// size is the number of bytes to step over. It is at least 1, even for invalid input, so forEach
// comes to an end.
struct Decoded {
    char32_t cp;
    std::size_t size;
    bool valid;
};

// Strict decoding: no overlong forms, no surrogates, nothing above U+10FFFF.
Decoded decodeAt(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t n;
    char32_t cp, min;
    // The lead byte gives the length n, the first payload bits, and min, the smallest code point
    // that needs n bytes.
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte, or a byte from 0xF8 up.
        return {kReplacement, 1, false};
    }
    // A sequence cut off by the end of the text is stepped over byte by byte, so a lone E2 82
    // counts as two characters.
    if (i + n > s.size()) return {kReplacement, 1, false};
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return {kReplacement, 1, false};
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kReplacement, 1, false};
    return {cp, n, true};
}

template <class F>
void forEach(std::string_view s, F f) {
    for (std::size_t i = 0; i < s.size();) {
        Decoded d = decodeAt(s, i);
        f(d, i);
        i += d.size;
    }
}

// Maps one code point to one code point for Latin, Greek and Cyrillic ranges; others, such as
// U+00DF, come back unchanged.
char32_t toUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // 0xF7 is the division sign, not a letter.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // In this block capitals and small letters alternate, but which of them is even depends on
        // the range: 0x101 becomes 0x100, and 0x13A becomes 0x139.
        bool evenUpper = (c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && (c & 1)) return c - 1;
        if (oddUpper && !(c & 1)) return c - 1;
        return c;
    }
    // Final sigma shares its capital with the ordinary one; minus 0x20 would land on the
    // unassigned 0x3A2.
    if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 0x20;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    // Capitals are even here. The gap from 0x4C0 to 0x4CF is left alone because its pairs do not
    // follow that pattern.
    if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) && (c & 1))
        return c - 1;
    return c;
}

// Mirrors toUpper but does not undo it in full: final sigma goes up to 0x3A3 and comes back as
// 0x3C3.
char32_t toLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        bool evenUpper = (c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenUpper && !(c & 1)) return c + 1;
        if (oddUpper && (c & 1)) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF)) && !(c & 1))
        return c + 1;
    return c;
}

template <class Map>
std::string mapCase(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    forEach(s, [&](const Decoded& d, std::size_t i) {
        if (d.valid)
            out += encode(map(d.cp));
        else
            out.append(s.substr(i, d.size));
    });
    return out;
}

}  // namespace

bool isValid(std::string_view text) {
    bool ok = true;
    forEach(text, [&](const Decoded& d, std::size_t) { ok = ok && d.valid; });
    return ok;
}

std::string repair(std::string_view text) {
    std::string out;
    forEach(text, [&](const Decoded& d, std::size_t i) {
        if (d.valid)
            out.append(text.substr(i, d.size));
        else
            out += encode(kReplacement);
    });
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    forEach(text, [&](const Decoded&, std::size_t) { ++n; });
    return n;
}

// Takes characters i to j, counted from 1 with both ends included; negative positions count from
// the end. For "héllo", 2 to 3 gives "él" and -2 to -1 gives "lo".
std::string sub(std::string_view text, long i, long j) {
    std::vector<std::size_t> starts;
    forEach(text, [&](const Decoded&, std::size_t at) { starts.push_back(at); });
    long n = static_cast<long>(starts.size());
    if (i < 0)
        i = std::max(n + i + 1, 1L);
    else if (i == 0)
        i = 1;
    if (j < 0)
        j = n + j + 1;
    else if (j > n)
        j = n;
    // Also covers empty text and an i past the end, so the index into starts below stays in range.
    if (i > j) return {};
    std::size_t from = starts[static_cast<std::size_t>(i - 1)];
    // The cut ends where the next character starts. In "héllo" the starts are 0, 1, 3, 4, 5, so 2
    // to 3 takes bytes 1 up to 4.
    std::size_t to = j >= n ? text.size() : starts[static_cast<std::size_t>(j)];
    return std::string(text.substr(from, to - from));
}

std::string upper(std::string_view text) {
    return mapCase(text, toUpper);
}
std::string lower(std::string_view text) {
    return mapCase(text, toLower);
}

std::string dropAboveBmp(std::string_view text) {
    std::string out;
    forEach(text, [&](const Decoded& d, std::size_t i) {
        if (d.valid && d.cp <= 0xFFFF) out.append(text.substr(i, d.size));
    });
    return out;
}

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    forEach(text, [&](const Decoded& d, std::size_t) { out.push_back(d.cp); });
    return out;
}

std::string encode(char32_t c) {
    std::string out;
    // Surrogates and values above U+10FFFF have no valid encoding, so the output stays valid
    // UTF-8.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string encode(const std::vector<char32_t>& codepoints) {
    std::string out;
    for (char32_t c : codepoints) out += encode(c);
    return out;
}

}  // namespace engine::utf8
