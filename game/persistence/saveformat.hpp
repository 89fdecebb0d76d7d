#pragma once
// The format of the saved documents. One version number covers the city's record ("config") and
// the map grid saved beside it ("data"): it is written in the record under "formatVersion", as the
// grid is a bare list of lists and the two are always saved as one pair. A record without the key
// is of format 0. On load an older record is brought to this build's format one step at a time; a
// record of a newer format is read as it stands, as one written by a newer build.
#include <nlohmann/json_fwd.hpp>

namespace gridmere::saveformat {

// The record's key of the format version.
inline constexpr const char* versionKey = "formatVersion";
// The format this build writes.
inline constexpr int current = 1;

// The format of a record: its "formatVersion" when that is a whole number from 0 to the current
// format; the number rounded up when it is above the current one; 0 otherwise (absent, or not a
// format at all).
int versionOf(const nlohmann::json& record);

enum class Migration {
    None,      // of the current format already, or no record (not a JSON object)
    Migrated,  // brought up from an older format
    Newer,     // of a format this build does not know: left as it is
};
// Brings a record of an older format to the current one: the steps from its format on, in order,
// each followed by the format it reaches.
Migration migrate(nlohmann::json& record);

}  // namespace gridmere::saveformat
