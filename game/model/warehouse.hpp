#pragma once
// The warehouse: buildings the player took off the map, kept by kind (building code) with the
// upgrade level of each stored building, so that they can be placed again later. Its capacity
// counts kinds, not buildings.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace gridmere {

struct WarehouseItem {
    std::string building;     // building code
    std::vector<int> values;  // upgrade level of each stored building, in the order stored
    int count = 0;            // stored buildings of this kind
};

struct WarehouseUsage {
    int percent = 0;  // floor(kinds / capacity * 100)
    int free = 0;     // capacity - kinds (negative when an older record holds more kinds)
};

struct WarehouseAdmission {
    bool canAdd = false;   // the building may be stored
    bool newKind = false;  // it takes a new place (its code is not stored yet)
};

class Warehouse {
  public:
    Warehouse() = default;

    // Rebuilds the items from a saved `warehouse` list (current form: entries with building,
    // values and count; older form: one entry per building with building and upgrade) and sets the
    // capacity. Entries that are not readable are skipped with a console line.
    void init(const nlohmann::json& savedList, int capacity);

    const std::vector<WarehouseItem>& getBuildings() const { return items; }
    // The saved form of the items (the current form).
    nlohmann::json toJson() const;

    int getCountOfBuildings() const;
    int getCountOfBuilding(const std::string& code) const;
    WarehouseUsage getUsage() const;
    WarehouseAdmission canAddToWarehouse(const std::string& code) const;
    // Stores one building; does not look at the capacity (ask canAddToWarehouse first).
    bool addBuildingToWarehouse(const std::string& code, int upgrade);
    // Takes one building of the first kind with that code out; `index` is the 1-based position in
    // the kind's values (0: none given). A code that is not stored changes nothing (false).
    bool removeBuildingFromWarehouse(const std::string& code, int index = 0);
    bool reset();
    void debug() const;

    int capacity = 1;
    std::vector<WarehouseItem> items;
};

extern Warehouse& warehouse;

}  // namespace gridmere
