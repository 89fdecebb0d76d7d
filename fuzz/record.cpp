// The record reader: any JSON as the saved city record, read into the game state and written again.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/json.hpp"
#include "engine/log.hpp"
#include "levelconfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::console::setEnabled(false);
    auto value = engine::json::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    gridmere::GameStats s;
    s.deviceClock = [] { return std::int64_t{1700000000}; };
    s.applySavedStats(*value);
    const nlohmann::json record = s.buildRecord();
    gridmere::GameStats again;
    again.deviceClock = s.deviceClock;
    again.applySavedStats(record);
    (void)again.buildRecord();
    return 0;
}
