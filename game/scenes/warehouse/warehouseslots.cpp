// The warehouse overlay's figures: slot layout, stored value, the header texts and buying a space.
// Nothing here draws.
#include <algorithm>

#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/warehouse.hpp"
#include "scenes/warehouse/warehousescreen.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"

namespace gridmere {

namespace {

// Distances in px. The cursor starts at 30, so a first slot 90 px wide has its centre at 30 + 10 +
// 45 = 85 and leaves the cursor at 140; the next slot of that width has its centre at 195.
constexpr double firstSlotX = 30, slotSide = 10, stripEndMargin = 20;
constexpr double tallestSlotPicture = 400;

// Places the slot after the cursor: `cursor` moves past it and its two sides.
void lay(WarehouseLayout& l, WarehouseSlot slot, double& cursor) {
    cursor += slotSide + slot.imageWidth / 2;
    slot.x = cursor;
    cursor += slot.imageWidth / 2 + slotSide;
    // Only slots with a building move storedEnd, so empty, unlock and back slots after the last
    // building do not extend it.
    if (!slot.building.empty()) l.storedEnd = slot.x + slot.imageWidth / 2;
    l.slots.push_back(std::move(slot));
}

// A slot without a building counts as a 60 x 27 picture of size 1: 90 px wide.
WarehouseSlot pieceSlot(const std::string& piece, int id) {
    WarehouseSlot s;
    s.piece = piece;
    s.isUnlock = piece == "unlock";
    s.isBack = piece == "back";
    s.id = id;
    s.imageWidth = std::max(80.0, s.width * warehouseSlotScale(1));
    return s;
}

WarehouseSlot buildingSlot(const std::string& code) {
    WarehouseSlot s;
    s.building = code;
    // The picture's size comes from the catalogue data of the code; count, upgrade, values and id
    // stay at their defaults for the caller to fill in.
    const PngInfo png = getPngInfo(code);
    s.size = static_cast<int>(png.size);
    s.width = png.width;
    s.height = png.height;
    double scale = warehouseSlotScale(s.size);
    // The reduction for codes starting with 'w' comes before the height limit, so the limit tests
    // the scale that is really used.
    if (!code.empty() && code.front() == 'w') scale *= 0.8;
    // A picture 500 px high at scale 1 is brought down to 400 / 500 = 0.8, and its width shrinks
    // with it.
    if (scale * s.height > tallestSlotPicture) scale = tallestSlotPicture / s.height;
    // Narrow pictures still get a slot of 80 px.
    s.imageWidth = std::max(80.0, s.width * scale);
    return s;
}

}  // namespace

double warehouseSlotScale(int size) {
    static constexpr double scales[] = {1.5, 1.2, 1, 0.8, 0.6, 0.5};
    // Sizes outside the table take its nearest end: 0 counts as 1 (scale 1.5) and 9 as 6 (scale
    // 0.5).
    return scales[std::clamp(size, 1, 6) - 1];
}

double storedBuildingValue(const std::string& code, int upgrade) {
    const BuildingSpec* s = getBuilding(code);
    if (!s) return 0;
    // A gold price takes precedence over the money price: 3 gold at upgrade 2 gives 3 x 100,000 x
    // 3 = 900,000.
    if (s->gold > 0) return s->gold * 100000 * (1 + upgrade);
    return s->price * (1 + upgrade);
}

bool matchesWarehouseFilter(const std::string& code, const std::string& filter) {
    // Answered before the catalogue is asked, so a stored code it does not hold still shows under
    // "all", but under no other filter.
    if (filter == "all") return true;
    const BuildingSpec* s = getBuilding(code);
    return s && s->type == filter;
}

WarehouseLayout mainWarehouseSlots(const std::string& filter) {
    WarehouseLayout l;
    double cursor = firstSlotX;
    const std::vector<WarehouseItem>& kinds = warehouse.getBuildings();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const WarehouseItem& kind = kinds[i];
        if (!matchesWarehouseFilter(kind.building, filter)) continue;
        WarehouseSlot s = buildingSlot(kind.building);
        // The position counts the kinds the filter skipped too, because storedVariantSlots() looks
        // the kind up in the unfiltered list. If only the third kind matches, it stands first in
        // the strip with id 3.
        s.id = static_cast<int>(i) + 1;
        s.count = kind.count;
        s.values = kind.values;
        // Only a single copy has one level to show; a stack keeps upgrade 0 and carries its levels
        // in values.
        if (kind.count == 1) s.upgrade = kind.values.empty() ? 0 : kind.values.front();
        lay(l, std::move(s), cursor);
    }
    // Counts the slots laid so far, not the stored kinds: with capacity 10 and one kind passing
    // the filter, nine empty slots follow. A strip already at or above the capacity gets none.
    while (static_cast<int>(l.slots.size()) < warehouse.capacity) {
        const int id = static_cast<int>(l.slots.size()) + 1;
        lay(l, pieceSlot("empty", id), cursor);
    }
    if (warehouse.capacity < maxWarehouseSpace)
        lay(l, pieceSlot("unlock", static_cast<int>(l.slots.size()) + 1), cursor);
    // The cursor already stands 10 px past the last slot's right end, so the strip ends 30 px
    // after that slot.
    l.width = cursor + stripEndMargin;
    return l;
}

WarehouseLayout storedVariantSlots(int kindPosition) {
    WarehouseLayout l;
    double cursor = firstSlotX;
    // The back slot takes index 0, so the copy with id n sits at slots[n].
    lay(l, pieceSlot("back", 1), cursor);
    const std::vector<WarehouseItem>& kinds = warehouse.getBuildings();
    // A position outside the list gives a strip with the back slot alone.
    if (kindPosition >= 1 && kindPosition <= static_cast<int>(kinds.size())) {
        const WarehouseItem& kind = kinds[static_cast<std::size_t>(kindPosition - 1)];
        for (std::size_t i = 0; i < kind.values.size(); ++i) {
            WarehouseSlot s = buildingSlot(kind.building);
            s.count = 1;
            s.upgrade = kind.values[i];
            s.id = static_cast<int>(i) + 1;
            lay(l, std::move(s), cursor);
        }
    }
    l.width = cursor + stripEndMargin;
    return l;
}

WarehouseHeader warehouseHeaderTexts(const std::string& filter) {
    WarehouseHeader h;
    h.capacity = language.translate("<> of <> spaces", warehouse.capacity, maxWarehouseSpace);
    double total = 0;
    int copies = 0;
    for (const WarehouseItem& kind : warehouse.getBuildings()) {
        if (!matchesWarehouseFilter(kind.building, filter)) continue;
        // The value adds up the copies one by one, since each has its own upgrade level.
        for (int v : kind.values) total += storedBuildingValue(kind.building, v);
        copies += kind.count;
    }
    const std::string none = language.translate("none");
    // A total of 0 shows "none", even when copies passed the filter.
    h.value = total > 0 ? "$" + comma_value(total) + " - " + comma_value(static_cast<double>(copies)) + " " +
                              language.translate("buildings")
                        : none;
    // The usage stands on its own: free buildings take spaces too, whatever their value.
    const int kinds = static_cast<int>(warehouse.getBuildings().size());
    // A space holds a kind, not a copy: three kinds with twenty copies use 3 spaces. The filter
    // has no influence here.
    h.usage = kinds > 0 ? language.translate("<> of <> spaces", kinds, warehouse.capacity) : none;
    return h;
}

bool buyWarehouseSpace() {
    const int capacity = std::min(warehouse.capacity + 1, maxWarehouseSpace);
    if (!gameStats.buyWarehouseSpace(warehouseSpacePrice, capacity)) return false;
    // Changed only after the payment went through; the strip and the header read the capacity from
    // here.
    warehouse.capacity = capacity;
    // The gold is paid now: the space is saved with it, not left for a later save that a closed
    // game would never make.
    gameStats.saveData();
    return true;
}

const std::vector<std::string>& warehouseFilters() {
    // Apart from "all", each row is compared letter for letter with the catalogue's type in
    // matchesWarehouseFilter(), so a changed spelling would leave that filter without buildings.
    static const std::vector<std::string> rows{"all",         "residential", "commercial", "industrial",
                                               "community",   "utilities",   "transport",  "farming",
                                               "decorations", "military",    "arcology"};
    return rows;
}

}  // namespace gridmere
