// The tile-string decoder: any text as a saved tile record, and its encoded form read back.
#include "model/tilestring.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gridmere::BuildingTypeLookup lookup = [](const std::string& code) -> std::optional<std::string> {
        if (code.empty()) return std::nullopt;
        return code[0] == 'r' ? "residential" : code[0] == 'c' ? "commercial" : "decorations";
    };
    const gridmere::TileRecord r = gridmere::decodeTileString(text, lookup, 1700000000);
    (void)gridmere::encodeTileString(r, true);
    (void)gridmere::encodeTileString(r, false);
    (void)gridmere::encodeLockedTileRecord(r);
    return 0;
}
