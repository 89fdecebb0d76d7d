/*
 * Turns the text of a request's form into a map of keys and values and checks those values against
 * a list of rules. parseForm splits the raw text and passes each key and value to formDecode,
 * which looks hexadecimal digits up in a table. checkFields takes the finished map, finds each
 * rule's key in it and picks a check by the rule's kind. Bad input is reported through return
 * values: an empty optional, false, or a message that names the field. The functions share no
 * mutable state, only the constant table.
 */
#include "form.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "model/cityidentifier.hpp"
#include "model/mapgridshape.hpp"

namespace gmserver {

namespace {
constexpr int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each byte's value as a hexadecimal digit, -1 for the others.
struct HexTable {
    // Signed, so that -1 fits, with one entry for each value an unsigned char index can take.
    signed char value[256];
    constexpr HexTable() : value() {
        for (int c = 0; c < 256; ++c) value[c] = static_cast<signed char>(hexValue(static_cast<char>(c)));
    }
};
constexpr HexTable kHex;
}  // namespace

std::optional<std::string> formDecode(std::string_view text) {
    // Sized at once and written through a pointer: a map save's field is megabytes, most of it
    // escapes (a tile's quotes and commas), so the escapes are counted in one plain pass.
    const auto escapes = static_cast<std::size_t>(std::count(text.begin(), text.end(), '%'));
    std::string out(text.size() - std::min(text.size(), 2 * escapes), '\0');
    char* o = out.data();
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (c == '%') {
            if (end - p < 3 || o == out.data() + out.size()) return std::nullopt;
            // The cast keeps the index in 0 to 255: where char is signed, a byte above 0x7f would
            // otherwise index before the table.
            const int hi = kHex.value[static_cast<unsigned char>(p[1])];
            const int lo = kHex.value[static_cast<unsigned char>(p[2])];
            if (hi < 0 || lo < 0) return std::nullopt;
            *o++ = static_cast<char>(hi * 16 + lo);
            // Steps over the whole escape, so a decoded byte is not read again: "%2B" gives "+",
            // not a space.
            p += 3;
        } else {
            *o++ = c == '+' ? ' ' : c;
            ++p;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

namespace {
// The common case of a map grid, read in one pass without the JSON parser: every tile a text of
// printable ASCII without escapes, no blanks between the tokens. True only for grids the game's
// own check takes; any other text goes to that check.
bool isPlainSquareMapGrid(std::string_view t) {
    const std::size_t n = t.size();
    if (n < 2 || t[0] != '[') return false;
    std::size_t i = 1, side = 0, columns = 0;
    // After a list's item: 0 past a comma (another item follows), 1 past the list's end, -1 else.
    auto afterItem = [&] {
        // Moves past the separator only when it is a comma or a closing bracket. After a comma the
        // caller demands another item, so a trailing comma as in ["a",] is refused.
        if (i >= n || (t[i] != ',' && t[i] != ']')) return -1;
        return t[i++] == ',' ? 0 : 1;
    };
    for (;;) {
        if (i >= n || t[i] != '[') return false;
        ++i;
        std::size_t tiles = 0;
        for (;;) {
            if (i >= n || t[i] != '"') return false;
            // A tile's text is short: one pass to its closing quote, each byte checked on the way.
            for (++i;; ++i) {
                if (i >= n) return false;
                const auto c = static_cast<unsigned char>(t[i]);
                if (c == '"') break;
                if (c < 0x20 || c > 0x7e || c == '\\') return false;
            }
            ++i;
            ++tiles;
            const int after = afterItem();
            if (after < 0) return false;
            if (after == 1) break;
        }
        // The first inner list sets the side and the later ones must match it:
        // [["a","b"],["c","d"]] gives side 2 and columns 2.
        if (columns++ == 0) side = tiles;
        if (tiles != side || side > static_cast<std::size_t>(gridmere::maxMapGridSide)) return false;
        const int after = afterItem();
        if (after < 0) return false;
        if (after == 1) break;
    }
    // Bytes left after the outer bracket, even a line feed, make this false.
    return i == n && columns == side;
}
}  // namespace

std::optional<std::map<std::string, std::string>> parseForm(std::string_view text, std::size_t maxPairs) {
    std::map<std::string, std::string> form;
    std::size_t pairs = 0;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        // Moves on before the empty-pair test below, so that "a=1&&b=2" skips the gap and the loop
        // still advances.
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        if (++pairs > maxPairs) return std::nullopt;
        const std::size_t eq = pair.find('=');
        // Split first, decoded second: an escaped "&" or "=" stays part of its key or value. Only
        // the first "=" splits, so "a=b=c" gives "b=c" for a, and a lone "a" gets an empty value.
        auto key = formDecode(pair.substr(0, eq));
        auto value = formDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!key || !value) return std::nullopt;
        // Keys are compared as decoded, so "a=1&%61=2" counts as a duplicate.
        if (!form.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
    }
    return form;
}

bool isIdentifier(std::string_view id) {
    return gridmere::isSafeCityIdentifier(id);
}

bool isCleanText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
            ++i;
            continue;
        }
        std::size_t n = 0;
        std::uint32_t cp = 0;
        // The lead byte's high bits tell how many continuation bytes follow, and its low bits
        // start the code point. For C3 A9, n is 1 and cp goes from 3 to (3 << 6) | 0x29 = 0xE9.
        if ((c & 0xe0) == 0xc0) {
            n = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            n = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte would lie at i + n, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + n >= text.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n + 1;
    }
    return true;
}

std::optional<double> readNumber(std::string_view text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    // strtod also takes leading blanks, "inf", "nan" and hexadecimal forms; this filter keeps them
    // out.
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string s(text);
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // The end test refuses a partly read text such as "1-2", and the finite test one that
    // overflows, such as "1e999".
    if (end != s.c_str() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

bool isDigits(std::string_view text) {
    // The value stays text, as 40 digits do not fit a 64-bit integer.
    if (text.empty() || text.size() > 40) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string checkFields(const std::map<std::string, std::string>& form, const std::vector<FieldRule>& rules) {
    for (const FieldRule& r : rules) {
        auto it = form.find(r.key);
        // Only an absent key counts as missing. A key with an empty value goes on to its check,
        // where Text accepts it and Number and Digits do not.
        if (it == form.end()) {
            if (r.required) return std::string(r.key) + ": missing";
            continue;
        }
        const std::string& v = it->second;
        // Counts bytes, not characters, and comes before the checks so that an oversized value is
        // not parsed.
        if (v.size() > r.maxBytes) return std::string(r.key) + ": too long";
        // Starts as true, so a new FieldKind needs its own case below or its values pass
        // unchecked.
        bool ok = true;
        switch (r.kind) {
            case FieldKind::Identifier:
                ok = isIdentifier(v);
                break;
            case FieldKind::Text:
                ok = isCleanText(v);
                break;
            case FieldKind::Number:
                ok = readNumber(v).has_value();
                break;
            case FieldKind::Digits:
                ok = isDigits(v);
                break;
            case FieldKind::JsonObject:
                // With exceptions off, malformed JSON gives a discarded value, which is not an
                // object and so fails like an array or a number.
                ok = nlohmann::json::parse(v, nullptr, false).is_object();
                break;
            case FieldKind::MapGrid:
                // The slower check runs only when the quick one says no, as for tiles with escapes
                // or non-ASCII text.
                ok = isPlainSquareMapGrid(v) || gridmere::isSquareTextMapGridText(v);
                break;
        }
        if (!ok) return std::string(r.key) + ": not valid";
    }
    return {};
}

}  // namespace gmserver
