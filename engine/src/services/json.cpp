/*
 * Turns JSON text into values and back, and reads numbers, text and flags out of loosely typed
 * objects. decode reports bad or too deeply nested text as an empty optional, not as an exception.
 * The readers build on each other: find looks a key up, toNumber, toInteger and toText convert
 * what it found, and the functions that take a fallback join both steps. A missing key and a value
 * that cannot be converted therefore give the same fallback.
 */
#include "engine/json.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::json {

namespace {
// Nesting deeper than this is refused: encoding such a value again would recurse that deep.
constexpr int kMaxDepth = 512;

// Counts open brackets in one pass, without recursion, before the parser runs. Brackets inside
// strings do not count, so ["[["] reaches depth 1.
bool nestedTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth 512 still passes; the 513th open bracket is refused.
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}
}  // namespace

std::optional<Value> decode(std::string_view text) {
    if (nestedTooDeep(text)) return std::nullopt;
    Value v = Value::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (v.is_discarded()) return std::nullopt;
    return v;
}

std::string encode(const Value& value) {
    // Indent -1 writes everything on one line. Invalid UTF-8 inside a string comes out as U+FFFD,
    // where the default handler would throw.
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string encodePretty(const Value& value, int indent) {
    return value.dump(indent, ' ', false, Value::error_handler_t::replace);
}

// The pointer leads into the object itself, so it is good only while the object lives and keeps
// that key.
const Value* find(const Value& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool has(const Value& object, std::string_view key) {
    return find(object, key) != nullptr;
}

bool isNothing(const Value& object, std::string_view key) {
    const Value* v = find(object, key);
    return !v || v->is_null();
}

std::optional<double> toNumber(const Value& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    size_t e = s.find_last_not_of(" \t\r\n");
    std::string t = s.substr(b, e - b + 1);
    // Only plain decimal notation: no hex, "inf" or "nan".
    for (char c : t) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    // strtod sets errno on a range error but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The whole text must be used up: in "1-2" strtod stops after the 1, so the result is empty.
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<long long> toInteger(const Value& value) {
    // Integers bypass the double, which would turn 9007199254740993 into 9007199254740992.
    if (value.is_number_integer()) return value.get<long long>();
    auto d = toNumber(value);
    // The bounds differ on purpose: 2^63 is one past the largest long long, while -2^63 still
    // fits.
    if (!d || *d >= 9.2233720368547758e18 || *d < -9.2233720368547758e18) return std::nullopt;
    return static_cast<long long>(std::trunc(*d));
}

std::string numberText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buf[64];
    // Whole numbers below 1e15 print without exponent or point, so 3.0 gives "3"; 1e15 itself
    // takes the other branch and gives "1e+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", value);
    } else {
        std::snprintf(buf, sizeof buf, "%.14g", value);
    }
    return buf;
}

std::optional<std::string> toText(const Value& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    if (value.is_number()) return numberText(value.get<double>());
    return std::nullopt;
}

double numberOr(const Value& object, std::string_view key, double fallback) {
    const Value* v = find(object, key);
    if (!v) return fallback;
    return toNumber(*v).value_or(fallback);
}

long long integerOr(const Value& object, std::string_view key, long long fallback) {
    const Value* v = find(object, key);
    if (!v) return fallback;
    return toInteger(*v).value_or(fallback);
}

std::string textOr(const Value& object, std::string_view key, std::string_view fallback) {
    const Value* v = find(object, key);
    if (!v) return std::string(fallback);
    auto t = toText(*v);
    return t ? *t : std::string(fallback);
}

// Stricter than the other readers: 1 or "true" is not converted and gives the fallback.
bool boolOr(const Value& object, std::string_view key, bool fallback) {
    const Value* v = find(object, key);
    if (!v || !v->is_boolean()) return fallback;
    return v->get<bool>();
}

}  // namespace engine::json
