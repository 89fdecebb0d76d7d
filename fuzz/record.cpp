// The record reader: any JSON as the saved city record, read into the game state and written again.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/clock.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "state/levelconfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::console::setEnabled(false);
    // Dates in the record are read against one fixed day, so that a run repeats.
    static const engine::VirtualClock stopped;
    engine::runtime().deviceClock().anchor(stopped, 1700000000.0);
    auto value = engine::json::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    gridmere::GameStats s;
    s.applySavedStats(*value);
    const nlohmann::json record = s.buildRecord();
    gridmere::GameStats again;
    again.applySavedStats(record);
    (void)again.buildRecord();
    return 0;
}
