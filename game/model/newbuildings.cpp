/*
 * Tells whether a catalogue building still counts as new by ruling out hidden, placed and stored
 * ones first, and looks placements up with find so that asking adds no entry.
 */
#include "model/newbuildings.hpp"

#include "model/catalogue.hpp"
#include "model/cityrecord.hpp"
#include "model/levelfunctions_stats.hpp"
#include "model/warehouse.hpp"

namespace gridmere {

bool isNewToPlayer(const BuildingSpec& s, bool appUpdated) {
    if (!s.display) return false;
    const auto placed = buildingsPlaced.find(s.name);
    if (placed != buildingsPlaced.end() && placed->second > 0) return false;
    if (warehouse.getCountOfBuilding(s.name) > 0) return false;
    return (s.isNew && appUpdated) || (s.unlock == cityRecord.level && cityRecord.level > 1);
}

}  // namespace gridmere
