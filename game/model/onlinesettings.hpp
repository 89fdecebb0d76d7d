#pragma once
// The settings of the online services: whether plain HTTP may go to a server on this machine, the
// trusted certificate, and the identifiers of the outside services. No address or identifier is
// built in; each comes from the environment (or start-up's flags).
#include <string>
#include <string_view>

namespace gridmere {

struct OnlineSettings {
    // Plain HTTP is refused: every address must be https, except a server on this machine
    // (127.0.0.1, localhost, [::1]) while this is set (GRIDMERE_ALLOW_HTTP=1; test servers).
    bool allowPlainHttpOnLoopback = false;
    // A certificate file trusted for the HTTPS requests in place of the system's authorities: a
    // local data server's own certificate (GRIDMERE_CA_FILE, --ca-file). Verification stays on.
    std::string caFile;
    // The analytics collection service: base address and project (GRIDMERE_ANALYTICS,
    // GRIDMERE_ANALYTICS_PROJECT).
    std::string analyticsAddress;
    std::string analyticsProject;
    // Google sign-in client identifiers (GRIDMERE_GOOGLE_CLIENT_ANDROID, GRIDMERE_GOOGLE_CLIENT_IOS).
    std::string googleClientAndroid;
    std::string googleClientIos;
    // Ad networks: network A's game identifiers per store, network B's application and placement
    // (GRIDMERE_ADS_GAME_GOOGLE, GRIDMERE_ADS_GAME_IOS, GRIDMERE_ADS_APP_AMAZON,
    // GRIDMERE_ADS_PLACEMENT_AMAZON).
    std::string adsGameIdGoogle;
    std::string adsGameIdIos;
    std::string adsAppIdAmazon;
    std::string adsPlacementAmazon;

    // Fills every setting whose environment variable is set.
    void readEnvironment();
};
extern OnlineSettings& onlineSettings;

// True for a base address requests may go to: "https://<host>...", or "http://" on loopback while
// allowPlainHttpOnLoopback is set.
bool isUsableAddress(std::string_view base);

}  // namespace gridmere
