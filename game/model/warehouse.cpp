// The warehouse of stored buildings.
#include "model/warehouse.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/json.hpp"
#include "engine/log.hpp"

namespace gridmere {

namespace {

// Rounds toward minus infinity, so 2.7 gives 2 and -0.5 gives -1. The range test comes before the
// cast because converting a double that does not fit an int is undefined behaviour.
std::optional<int> wholeNumber(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
    return static_cast<int>(std::floor(d));
}

// The pointer goes into the vector itself, so it is valid only until an item is added or erased.
// Callers use it at once and push only when it is null.
WarehouseItem* findKind(std::vector<WarehouseItem>& items, const std::string& code) {
    for (auto& item : items)
        if (item.building == code) return &item;
    return nullptr;
}

}  // namespace

// Items and capacity are replaced before the list is checked, so a null or malformed list still
// leaves an empty warehouse with the new capacity.
void Warehouse::init(const nlohmann::json& savedList, int newCapacity) {
    items.clear();
    capacity = newCapacity;
    if (savedList.is_null()) return;
    if (!savedList.is_array()) {
        engine::console::print("warehouse: saved list is not a list, starting empty");
        return;
    }
    for (const auto& entry : savedList) {
        const auto* code = entry.is_object() ? engine::json::find(entry, "building") : nullptr;
        if (!code || !code->is_string()) {
            engine::console::print("warehouse: skipped an entry without a building code");
            continue;
        }
        const std::string building = code->get<std::string>();
        // The presence of an upgrade key alone selects the older form. Three such entries of one
        // code with upgrades 0, 2 and 1 fold into one item with values {0, 2, 1} and count 3.
        if (const auto* upgrade = engine::json::find(entry, "upgrade")) {
            // Older form: one entry per stored building.
            int level = wholeNumber(*upgrade).value_or(0);
            if (auto* kind = findKind(items, building)) {
                kind->values.push_back(level);
                kind->count += 1;
            } else {
                items.push_back(WarehouseItem{building, {level}, 1});
            }
            continue;
        }
        // Entries of the current form are not merged: a code listed twice stays two items and
        // takes two places.
        WarehouseItem item;
        item.building = building;
        if (const auto* values = engine::json::find(entry, "values"); values && values->is_array())
            for (const auto& v : *values) item.values.push_back(wholeNumber(v).value_or(0));
        const auto* count = engine::json::find(entry, "count");
        // A readable saved count wins over the number of values, so the two can differ after
        // loading.
        item.count = count ? wholeNumber(*count).value_or(static_cast<int>(item.values.size()))
                           : static_cast<int>(item.values.size());
        items.push_back(std::move(item));
    }
}

nlohmann::json Warehouse::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& item : items)
        list.push_back({{"building", item.building}, {"values", item.values}, {"count", item.count}});
    return list;
}

int Warehouse::getCountOfBuildings() const {
    int n = 0;
    for (const auto& item : items) n += item.count;
    return n;
}

// Sums over all items rather than stopping at the first, since a loaded list may hold a code more
// than once.
int Warehouse::getCountOfBuilding(const std::string& code) const {
    int n = 0;
    for (const auto& item : items)
        if (item.building == code) n += item.count;
    return n;
}

// With 3 kinds and capacity 8, percent is floor(37.5) = 37 and free is 5. Percent is not capped: 5
// kinds in 4 places give 125 and -1.
WarehouseUsage Warehouse::getUsage() const {
    const int kinds = static_cast<int>(items.size());
    WarehouseUsage usage;
    // A capacity of 0 or below (a broken record) counts every place as taken.
    usage.percent =
        capacity > 0 ? static_cast<int>(std::floor(static_cast<double>(kinds) / capacity * 100)) : 100;
    usage.free = capacity - kinds;
    return usage;
}

// A code already stored is admitted even when the warehouse is full, because it needs no new
// place.
WarehouseAdmission Warehouse::canAddToWarehouse(const std::string& code) const {
    for (const auto& item : items)
        if (item.building == code) return {true, false};
    if (capacity > static_cast<int>(items.size())) return {true, true};
    return {false, false};
}

bool Warehouse::addBuildingToWarehouse(const std::string& code, int upgrade) {
    if (auto* kind = findKind(items, code)) {
        kind->values.push_back(upgrade);
        kind->count += 1;
    } else {
        items.push_back(WarehouseItem{code, {upgrade}, 1});
    }
    return true;
}

bool Warehouse::removeBuildingFromWarehouse(const std::string& code, int index) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->building != code) continue;
        if (index >= 1 && index <= static_cast<int>(it->values.size()))
            it->values.erase(it->values.begin() + (index - 1));
        it->count -= 1;
        // Dropping the emptied kind frees its place. The erase invalidates the iterator, so the
        // loop must end here.
        if (it->count <= 0) items.erase(it);
        return true;
    }
    return false;  // not stored: nothing changed
}

bool Warehouse::reset() {
    items.clear();
    capacity = 1;
    return true;
}

void Warehouse::debug() const {
    engine::console::print("warehouse: capacity " + std::to_string(capacity));
    for (const auto& item : items) {
        std::string levels;
        for (auto v : item.values) levels += (levels.empty() ? "" : ",") + std::to_string(v);
        engine::console::print("  " + item.building + " x" + std::to_string(item.count) + " [" + levels +
                               "]");
    }
}

}  // namespace gridmere
