/*
 * Remembers the latest SIGTERM or SIGINT for polling: the handler only stores the number, and
 * take() returns and clears it, giving 0 if none came.
 */
#include "engine/stopsignals.hpp"

#include <csignal>

namespace engine::stopsignals {

namespace {
volatile std::sig_atomic_t gReceived = 0;

extern "C" void onStopSignal(int signal) {
    gReceived = signal;
}
}  // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int take() {
    const int signal = gReceived;
    gReceived = 0;
    return signal;
}

}  // namespace engine::stopsignals
