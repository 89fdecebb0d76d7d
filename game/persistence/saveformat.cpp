// The saved documents' format version and the steps that bring older records up to it.
#include "persistence/saveformat.hpp"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

namespace gridmere::saveformat {

namespace {

using json = nlohmann::json;

// Format 0 to 1. Records of format 0 may come from before rewards could wait across a restart:
// without "achievementsWaiting" and "challengesWaiting" such a record owes no reward.
void noRewardsWaiting(json& record) {
    for (const char* key : {"achievementsWaiting", "challengesWaiting"})
        if (!record.contains(key)) record[key] = "";
}

// steps[n] brings a record of format n to format n + 1.
using Step = void (*)(json&);
constexpr std::array<Step, current> steps = {&noRewardsWaiting};

}  // namespace

int versionOf(const json& record) {
    if (!record.is_object()) return 0;
    const auto it = record.find(versionKey);
    if (it == record.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return 0;
    if (v > current) return v > 1e9 ? 1000000000 : static_cast<int>(std::ceil(v));
    return v >= 0 && std::floor(v) == v ? static_cast<int>(v) : 0;
}

Migration migrate(json& record) {
    if (!record.is_object()) return Migration::None;
    int version = versionOf(record);
    if (version > current) return Migration::Newer;
    if (version == current) return Migration::None;
    for (; version < current; ++version) {
        steps[static_cast<std::size_t>(version)](record);
        record[versionKey] = version + 1;
    }
    return Migration::Migrated;
}

}  // namespace gridmere::saveformat
