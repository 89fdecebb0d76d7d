#include "online/serverreach.hpp"

#include <string>

#include "engine/log.hpp"

namespace gridmere::serverreach {

namespace {
bool gSettled = false;  // a request was answered or failed
std::optional<std::string> gFailure;
bool gReportWaits = false;
bool gAnswered = false;  // a request was answered with success since the last one that got no answer

void printPlaying() {
    engine::console::print(gFailure ? "playing offline (" + *gFailure + ")" : "playing online");
}

void settle() {
    gSettled = true;
    if (gReportWaits) {
        gReportWaits = false;
        printPlaying();
    }
}
}  // namespace

void noteAnswer(int status) {
    if (status >= 200 && status < 300) {
        gFailure.reset();
        gAnswered = true;
    } else if (!gAnswered) {
        // Only errors or redirects so far: the server is there, but there is nothing to play with.
        gFailure = status >= 300 && status < 400
                       ? "the data server answered with a redirect, which the game does not follow: HTTP " +
                             std::to_string(status)
                       : "the data server answered with an error: HTTP " + std::to_string(status);
    }
    settle();
}

void noteFailure(const std::string& why) {
    gFailure = "the data server cannot be reached: " + why;
    gAnswered = false;
    settle();
}

void reportPlaying(bool online) {
    if (!online) {
        engine::console::print("playing offline");
    } else if (gSettled) {
        printPlaying();
    } else {
        gReportWaits = true;
    }
}

void reset() {
    gSettled = false;
    gFailure.reset();
    gReportWaits = false;
    gAnswered = false;
}

}  // namespace gridmere::serverreach
