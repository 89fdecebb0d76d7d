/*
 * Keeps the outcome of the latest request and words the console line about playing online or
 * offline from it. A report asked for too early is held in a flag, which settle() clears before
 * printing, so it appears once.
 */
#include "utils/serverreach.hpp"

#include "engine/log.hpp"

namespace gridmere::serverreach {

namespace {
bool gSettled = false;  // a request was answered or failed
std::optional<std::string> gFailure;
bool gReportWaits = false;

void printPlaying() {
    engine::console::print(gFailure ? "playing offline (the data server cannot be reached: " + *gFailure + ")"
                                    : "playing online");
}

void settle() {
    gSettled = true;
    if (gReportWaits) {
        gReportWaits = false;
        printPlaying();
    }
}
}  // namespace

void noteAnswer() {
    // Cleared before settle(), which may print at once and picks its wording from this reason.
    gFailure.reset();
    settle();
}

void noteFailure(const std::string& why) {
    gFailure = why;
    settle();
}

std::optional<std::string> lastFailure() {
    return gFailure;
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
}

}  // namespace gridmere::serverreach
