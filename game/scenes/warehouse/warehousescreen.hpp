#pragma once
// The warehouse overlay "citywarehouse": the stored buildings in a horizontal strip along the
// bottom of the screen, one slot per kind, with a category filter, the view of the stacked copies
// of one kind, a header with capacity, value and usage, and a slot that buys one more space for
// 10 gold. It ends with a result word for the city scene:
//   "addFromWarehouse" ({building, upgrade[, index][, x, y]}: a building dragged up out of the
//   strip, or BUILD in its detail pop-up; hidden with the delay), "closeWarehouse" (the close
//   mark, the pending charge zeroed) and "getGold" (the unlock slot without 10 gold).
// Everything here lives for one opening; only the main strip's scroll position is kept, in
// gameStats.lastWarehouseX.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/signal.hpp"
#include "engine/widgets.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

inline constexpr int warehouseSpacePrice = 10;  // gold

// One place in the strip: a copy of what it shows, so writing to it never changes the warehouse.
struct WarehouseSlot {
    std::string building;  // "" for the empty, unlock and back slots
    int count = 0;
    int upgrade = 0;          // a slot holding a single building
    std::vector<int> values;  // a stack of the main strip
    // Main strip: the kind's 1-based position in the warehouse's list (an empty slot: its position
    // in the strip); variants view: the copy's 1-based position in the kind's values; unlock and
    // back slots: their position in the strip.
    int id = 0;
    std::string piece;  // "empty", "unlock" or "back" for the slots that hold no building
    bool isUnlock = false, isBack = false;
    double x = 0;  // the slot's centre in the strip
    int size = 1;
    double width = 60, height = 27;  // the picture's own size
    double imageWidth = 90;          // the slot's width
    engine::GroupPtr object, image;  // the tile and its touchable picture, while it exists
    bool isVisible = false;
};

// The slot scale of a building size: 1.5, 1.2, 1, 0.8, 0.6, 0.5 for sizes 1 to 6.
double warehouseSlotScale(int size);
// The value of one stored building at upgrade level u: gold x 100,000 x (1 + u) for a building
// with a gold price, else price x (1 + u); 0 for a code the catalogue does not hold.
double storedBuildingValue(const std::string& code, int upgrade);
// Whether a stored kind shows under the filter ("all", or its catalogue type).
bool matchesWarehouseFilter(const std::string& code, const std::string& filter);

// The slots of the main strip (stored kinds under the filter, empty slots up to the capacity, the
// unlock slot below 150 spaces) and of the variants view of the kind at a 1-based position of the
// warehouse's list (the back slot, then one slot per stored copy), laid out from x = 30.
struct WarehouseLayout {
    std::vector<WarehouseSlot> slots;
    double width = 0;      // the strip's scrollable width: 20 px after the last slot
    double storedEnd = 0;  // the right end of the last slot holding a building; 0 when none
};
WarehouseLayout mainWarehouseSlots(const std::string& filter);
WarehouseLayout storedVariantSlots(int kindPosition);

// The header's three values for the filter.
struct WarehouseHeader {
    std::string capacity, value, usage;
};
WarehouseHeader warehouseHeaderTexts(const std::string& filter);

// A touch ending on the unlock slot: false (nothing changed) with less than 10 gold; otherwise the
// gold is paid, the capacity grows by one up to 150 and the record is saved at once, so a bought
// space is never lost.
bool buyWarehouseSpace();

// The rows of the filter list, in order.
const std::vector<std::string>& warehouseFilters();

// The state of one opening, shared by the overlay's files.
struct WarehouseState {
    std::string filter = "all";
    bool variants = false;
    int kindPosition = 0;              // the variants view's kind (1-based position)
    std::optional<double> savedMainX;  // the main strip's offset on entering the variants view
    WarehouseLayout layout;
    engine::widgets::ScrollViewPtr view;
    bool isScrolling = false;  // an arrow scroll runs
    engine::ListenerId worker = 0;
    bool workerOn = false;

    engine::GroupPtr root, stripLayer, headerLayer, popupLayer;
    std::shared_ptr<engine::Text> capacityText, valueText, usageText, filterText;
    engine::DisplayPtr closeIcon, filterBox, leftArrow, rightArrow;
    engine::GroupPtr details, filterList;
    // The pop-up's buttons (tests press them).
    engine::DisplayPtr buildButton, deleteButton;
};

// The state of the overlay being shown; nullptr when none is.
WarehouseState* warehouseScreenState();
// The overlay's workers act only while the scene manager names it the active scene.
bool warehouseScreenActive();

void showStoredBuildings();
void showStoredVariants(int kindPosition);
// Runs `build` at once, or behind the strip's fade-and-drop transition.
void switchWarehouseStrip(const std::function<void()>& build, bool transition);
void refreshWarehouseHeader();
// Makes and removes tiles for the current offset and shows or hides the arrows.
void updateWarehouseTiles();
// The detail pop-up of a code at upgrade level u; `index`: the copy's position from the variants
// view.
void showStoredBuildingDetails(const std::string& code, int upgrade, std::optional<int> index);
void closeStoredBuildingDetails();
// DELETE in the detail pop-up, past its question.
void deleteStoredBuilding(const std::string& code, std::optional<int> index);
// A touch on a row of the filter list.
void chooseWarehouseFilter(const std::string& filter);
void openWarehouseFilterList();
// A touch ending on the unlock slot.
void onUnlockSlot();
// A touch ending on an arrow.
void onWarehouseArrow(bool right);
// Ends the overlay with "addFromWarehouse" and the delayed hide.
void takeFromWarehouse(const std::string& code, int upgrade, std::optional<int> index,
                       std::optional<engine::Point> finger);

class CityWarehouse final : public Scene {
  public:
    ~CityWarehouse() override;
    void createScene(const SceneEvent&) override;
    void exitScene(const SceneEvent&) override;

  private:
    std::shared_ptr<WarehouseState> state_;
};

}  // namespace gridmere
