// The server-answer readers: any JSON as the answer of every list request, a map grid and a row.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/json.hpp"
#include "model/tilestring.hpp"
#include "online/serverrecords.hpp"

// One decoded value goes to all the readers, so an answer shaped for one also tests how the others
// take the wrong shape. Results are dropped: only a crash or an escaping exception counts as a
// failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = engine::json::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    using gridmere::CityRowSource;
    for (auto source : {CityRowSource::Leaderboard, CityRowSource::Friends, CityRowSource::Visitors})
        if (auto rows = gridmere::readCityRows(*value, source))
            for (const auto& row : *rows) (void)row.level.number(), (void)row.name.text();
    (void)gridmere::readRatings(&*value);
    (void)gridmere::readNotifications(*value);
    (void)gridmere::readGames(*value);
    (void)gridmere::readExistingCity(*value);
    if (value->is_object())
        for (const char* key : {"xp", "views", "likes", "deviceID", "time"})
            (void)gridmere::readServerValue(*value, key).number();
    // The side comes from the input, so the loops stop at 3 to keep a run short: a side of 50
    // reads nine cells, 2 reads four, 0 none.
    const int side = gridmere::mapGridSide(*value);
    for (int x = 1; x <= side && x <= 3; ++x)
        for (int y = 1; y <= side && y <= 3; ++y)
            (void)gridmere::decodeTileValue(gridmere::mapGridRecord(*value, x, y));
    return 0;
}
