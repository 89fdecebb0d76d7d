// The game clock: the device clock at once and, when online, the data server's time request.
// Other requests of the data-server client live in their own files (dataserverclient.cpp).
#include <chrono>
#include <string>

#include "engine/http.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/config.hpp"
#include "online/dataserverclient.hpp"
#include "online/serverreach.hpp"

namespace gridmere {

namespace {
std::string onlineText(bool online) {
    return online ? "true" : "false";
}
}  // namespace

void DataServerClient::getTime() {
    gameTime = engine::deviceUnixTime();
    engine::console::print("internet status = " + onlineText(_gameOnline));
    if (!_gameOnline || dataServerAddress.empty()) return;

    engine::http::Request request;
    request.method = engine::http::Method::Get;
    request.url = dataServerAddress + "/gridmere2/php/gettime.php";
    // The time request carries no city headers.
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.timeout = std::chrono::seconds(15);
    // A time is a few bytes; the address is fixed, so a redirect is an error.
    request.maxBytes = 256;
    request.followRedirects = false;
    networkID = engine::http::client().request(std::move(request), [this](const engine::http::Response& r) {
        networkID.reset();
        if (r.isError)
            serverreach::noteFailure(r.errorMessage);
        else
            serverreach::noteAnswer(r.status);
        if (r.isError || r.status >= 300) {
            engine::console::print("Cannot get server time");
            engine::console::print("Network error: " + r.errorMessage + r.body);
            return;
        }
        auto decoded = engine::json::decode(r.body);
        if (!decoded || !decoded->is_number()) return;  // not a number: keep the device clock
        auto seconds = engine::json::toInteger(*decoded);
        if (!seconds) return;
        gameTime = *seconds;
        engine::console::print("Server time = " + std::to_string(gameTime));
    });
}

}  // namespace gridmere
