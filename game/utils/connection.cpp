/*
 * Decides whether the game counts as online and prepares the online services for start-up.
 * Resuming repeats the test before it asks for the time.
 */
#include "utils/connection.hpp"

#include <cstdlib>

#include "engine/http.hpp"
#include "engine/log.hpp"
#include "online/signin.hpp"
#include "state/levelconfig.hpp"
#include "utils/admanager.hpp"
#include "utils/startuphooks.hpp"

namespace gridmere {

bool Connection::test() {
    bool online = engine::http::isOnline() && !dataServerAddress.empty();
    if (online && !isUsableAddress(dataServerAddress)) {
        engine::console::print("data server address refused (https only): " + dataServerAddress);
        online = false;
    }
    _gameOnline = online;
    return online;
}

void Connection::onResume() {
    if (test()) gameStats.getTime();
}

void installOnlineServices() {
    onlineSettings.readEnvironment();
    // Needs the environment to have been read first, as caFile comes from those settings.
    engine::http::setTrustedCaFile(onlineSettings.caFile);
    // Only stored here; when the hook runs, the sign-in wrappers are created before the ads
    // manager loads.
    startupHooks.loadAdManager = [] {
        createSignInWrappers();
        adManager.load();
    };
}

}  // namespace gridmere
