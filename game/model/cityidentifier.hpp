#pragma once
// A city identifier as the game and its data server both take it: 1 to 128 letters, digits, "-", "_"
// or ".". Header-only, with no other dependency, so that the server program uses the same rule.
#include <string_view>

namespace gridmere {

inline bool isSafeCityIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace gridmere
