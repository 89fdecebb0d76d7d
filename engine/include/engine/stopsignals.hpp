#pragma once
// SIGTERM and SIGINT as a request to stop: the handler only notes the signal, and the loop asks the
// program to end as its own quit does, between frames, so that nothing is left half-written.
namespace engine::stopsignals {

// Installs the handlers (before the window system, which then leaves them alone).
void install();
// The stop signal received since the last call, or 0.
int take();

}  // namespace engine::stopsignals
