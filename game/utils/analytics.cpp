/*
 * Reports the start and end of a game session as JSON events over HTTP. beginSession and
 * endSession both call load first, which gathers the device details and the session id once, then
 * build an event and pass it to post. The `begun_` flag pairs them: a second start or an end
 * without a start sends nothing.
 */
#include "utils/analytics.hpp"

#include "engine/crypto.hpp"
#include "engine/device.hpp"
#include "engine/http.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/config.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "utils/connection.hpp"
#include "utils/helper.hpp"

namespace gridmere {

void Analytics::load() {
    if (loaded_) return;
    loaded_ = true;
    locale_ = engine::device::preferredLocale().identifier;
    osVersion_ = engine::device::machine().platformVersion;
    // The simulator is tested first, so it wins over the platform flags; a platform not listed
    // gives an empty string.
    platform_ = isSim ? "PC_CLIENT" : isAndroid ? "ANDROID_MOBILE" : isIOS ? "IOS_MOBILE" : "";
    const std::int64_t seconds = engine::deviceUnixTime();
    // Made once per load, so a session begun again after endSession keeps the same id. A device id
    // "abc" at second 1000 gives "abc-1000".
    sessionID_ = _deviceID + "-" + std::to_string(seconds);
}

std::string Analytics::eventUUID() const {
    // The id is the MD5 of the current clock reading written as text, so it comes from the time
    // and not from the event's content.
    return engine::crypto::md5Hex(engine::json::numberText(engine::runtime().now()));
}

void Analytics::post(const std::string& body) {
    const std::string& base = onlineSettings.analyticsAddress;
    if (base.empty() || onlineSettings.analyticsProject.empty()) return;
    // The project becomes part of the URL path, so only hex digits and hyphens pass: "12ab-34" is
    // accepted, "a/b" is refused because of the slash.
    for (char c : onlineSettings.analyticsProject) {
        const bool ok =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
        if (!ok) {
            engine::console::print("analytics project refused (a UUID)");
            return;
        }
    }
    if (!isUsableAddress(base)) {
        engine::console::print("analytics address refused (https only)");
        return;
    }
    engine::http::Request r;
    r.method = engine::http::Method::Post;
    r.url = base + "/api/analytics/collect/v1/projects/" + onlineSettings.analyticsProject +
            "/environments/production";
    r.headers = {{"Content-Type", "application/json"}};
    r.body = body;
    // The response is ignored; a failed request is neither retried nor reported to the caller.
    engine::http::client().request(std::move(r), [](const engine::http::Response&) {});
}

void Analytics::beginSession() {
    load();
    if (begun_) return;
    nlohmann::json e = {{"eventVersion", 1},
                        {"eventName", "gameStarted"},
                        {"userID", _deviceID},
                        {"eventUUID", eventUUID()},
                        {"sessionID", sessionID_},
                        {"eventParams",
                         {{"platform", platform_},
                          {"clientVersion", _buildNumber},
                          {"userLocale", locale_},
                          {"osVersion", osVersion_},
                          {"sdkMethod", "beginSession"}}}};
    post(engine::json::encode(e));
    // Set whether or not post sent anything, since post returns no result.
    begun_ = true;
}

void Analytics::endSession() {
    load();
    if (!begun_) return;
    nlohmann::json e = {
        {"eventVersion", 1},
        {"eventName", "gameEnded"},
        {"userID", _deviceID},
        {"eventUUID", eventUUID()},
        {"sessionID", sessionID_},
        {"eventParams",
         {{"clientVersion", _buildNumber}, {"sdkMethod", "endSession"}, {"sessionEndState", "stopped"}}}};
    post(engine::json::encode(e));
    // Cleared so that a later beginSession reports a new start.
    begun_ = false;
}

}  // namespace gridmere
