#include "online/serverreach.hpp"

#include <string>

#include "engine/log.hpp"
#include "model/gameparts.hpp"

namespace gridmere::serverreach {

namespace {
struct Reach {
    bool settled = false;  // a request was answered or failed
    std::optional<std::string> failure;
    bool reportWaits = false;
    bool answered = false;  // a request was answered with success since the last one that got no answer
};
Reach& reach() {
    return gamePart<Reach>();
}

void printPlaying() {
    const Reach& r = reach();
    engine::console::print(r.failure ? "playing offline (" + *r.failure + ")" : "playing online");
}

void settle() {
    Reach& r = reach();
    r.settled = true;
    if (r.reportWaits) {
        r.reportWaits = false;
        printPlaying();
    }
}
}  // namespace

void noteAnswer(int status) {
    Reach& r = reach();
    if (status >= 200 && status < 300) {
        r.failure.reset();
        r.answered = true;
    } else if (!r.answered) {
        // Only errors or redirects so far: the server is there, but there is nothing to play with.
        r.failure = status >= 300 && status < 400
                        ? "the data server answered with a redirect, which the game does not follow: HTTP " +
                              std::to_string(status)
                        : "the data server answered with an error: HTTP " + std::to_string(status);
    }
    settle();
}

void noteFailure(const std::string& why) {
    Reach& r = reach();
    r.failure = "the data server cannot be reached: " + why;
    r.answered = false;
    settle();
}

void reportPlaying(bool online) {
    if (!online) {
        engine::console::print("playing offline");
    } else if (reach().settled) {
        printPlaying();
    } else {
        reach().reportWaits = true;
    }
}

void reset() {
    reach() = Reach{};
}

}  // namespace gridmere::serverreach
