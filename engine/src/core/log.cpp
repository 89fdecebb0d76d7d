/*
 * Sends each line to an optional sink, then to standard output, flushed at once; disabling stops
 * only the output, and the sink keeps receiving.
 */
#include "engine/log.hpp"

#include <cstdio>
#include <utility>

namespace engine::console {
namespace {
bool gEnabled = true;
Sink gSink;
}  // namespace

void print(std::string_view line) {
    if (gSink) gSink(line);
    if (!gEnabled) return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setEnabled(bool on) {
    gEnabled = on;
}
bool enabled() {
    return gEnabled;
}

Sink setSink(Sink sink) {
    return std::exchange(gSink, std::move(sink));
}

}  // namespace engine::console
