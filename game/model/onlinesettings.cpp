// The online settings from the environment, and which base addresses requests may go to.
#include "model/onlinesettings.hpp"

#include <cstdlib>

namespace gridmere {

namespace {
// An unset or empty variable leaves `into` as it was, so a value set earlier survives.
void fromEnvironment(const char* name, std::string& into) {
    if (const char* v = std::getenv(name); v && *v) into = v;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
}  // namespace

// Only the exact text "1" turns plain HTTP on; any other value leaves the flag unchanged rather
// than clearing it.
void OnlineSettings::readEnvironment() {
    if (const char* v = std::getenv("GRIDMERE_ALLOW_HTTP"); v && std::string_view(v) == "1")
        allowPlainHttpOnLoopback = true;
    fromEnvironment("GRIDMERE_CA_FILE", caFile);
    fromEnvironment("GRIDMERE_ANALYTICS", analyticsAddress);
    fromEnvironment("GRIDMERE_ANALYTICS_PROJECT", analyticsProject);
    fromEnvironment("GRIDMERE_GOOGLE_CLIENT_ANDROID", googleClientAndroid);
    fromEnvironment("GRIDMERE_GOOGLE_CLIENT_IOS", googleClientIos);
    fromEnvironment("GRIDMERE_ADS_GAME_GOOGLE", adsGameIdGoogle);
    fromEnvironment("GRIDMERE_ADS_GAME_IOS", adsGameIdIos);
    fromEnvironment("GRIDMERE_ADS_APP_AMAZON", adsAppIdAmazon);
    fromEnvironment("GRIDMERE_ADS_PLACEMENT_AMAZON", adsPlacementAmazon);
}

bool isUsableAddress(std::string_view base) {
    if (startsWith(base, "https://")) return base.size() > 8;
    if (!startsWith(base, "http://") || !onlineSettings.allowPlainHttpOnLoopback) return false;
    std::string_view rest = base.substr(7);
    // The host ends at the port, the path or the end.
    std::string_view host;
    // A bracketed IPv6 host contains colons itself, so it is cut after its closing bracket;
    // cutting at the first colon would leave only "[".
    if (startsWith(rest, "[")) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) return false;
        host = rest.substr(0, close + 1);
        rest = rest.substr(close + 1);
    } else {
        const auto end = rest.find_first_of(":/?#");
        host = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    // Only a port or a path may follow the host: "[::1]x" and "localhost?x" are both refused here.
    if (!rest.empty() && rest.front() != ':' && rest.front() != '/') return false;
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace gridmere
