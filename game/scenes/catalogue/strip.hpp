#pragma once
// The catalogue strip: the horizontal, scrollable row of building tiles along the bottom of the
// catalogue overlay. A list build selects the records, lays their slots out and makes tiles only
// for slots within 1000 px beyond either screen edge; a per-frame worker, on only while the strip
// moves or a detail panel is up, keeps it so. A tap on a tile opens its detail panel; an unlocked,
// affordable tile dragged more than 20 px up ends the overlay with "buildingDrag" and the same
// touch goes on as the drag of the building being placed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/signal.hpp"
#include "engine/widgets.hpp"
#include "model/catalogue.hpp"

namespace gridmere {

// One listed record and, while it has one, its tile.
struct CatalogueEntry {
    const BuildingSpec* spec = nullptr;
    int index = 0;                       // 1-based position in building_Specs
    double x = 0;                        // centre of its slot in strip content coordinates
    double imageWidth = 0;               // picture width at the slot scale
    int size = 1;                        // in tiles
    bool isVisible = false;              // its tile exists
    engine::GroupPtr object;             // the tile
    std::shared_ptr<engine::Text> text;  // the tile's price label
    engine::GroupPtr image;              // the picture group (data: id, name)
    bool canDrag = false;
    engine::DisplayPtr padlock;  // the padlock of a locked building
};

struct CatalogueStrip {
    engine::widgets::ScrollViewPtr view;  // null before the first list build
    std::vector<CatalogueEntry> list;
    double contentWidth = 0;
    bool isScrolling = false;  // an arrow scroll runs
    engine::ListenerId worker = 0;
    bool workerOn = false;
};

inline constexpr double stripHeight = 500;
inline constexpr double stripTileY = 410;      // tiles stand at this y of the content
inline constexpr double tileWindow = 1000;     // tiles exist this far beyond either screen edge
inline constexpr double dragOutDistance = 20;  // px up (drag out) or sideways (scroll)

// The layout of one slot: its picture scale, slot width (at least 80) and picture width.
struct SlotLayout {
    double scale = 1, slotWidth = 80, imageWidth = 0;
};
SlotLayout slotLayout(int size, double pictureWidth, double pictureHeight);
// The picture scale and width of a tile made for a slot.
struct TileLayout {
    double scale = 1, tileWidth = 100;
};
TileLayout tileLayout(double imageWidth, double pictureWidth, double pictureHeight);

// The resource icon of a building's tile, the first that applies: gold, food, power, water, trash;
// "" for none.
std::string resourceIcon(const BuildingSpec& spec);
// The touch of one tile's picture in a bottom strip: a rise of more than 20 px drags a draggable
// picture out (onDragOut with the moved event, the focus already released), a move of more than
// 20 px sideways hands the touch to the strip, and a touch ending on the picture is a tap.
struct StripTileTouch {
    double startX = 0, startY = 0;  // the picture's own place
    bool focus = false;
};
struct StripTileActions {
    bool canDrag = false;
    engine::widgets::ScrollView* strip = nullptr;
    std::function<void(const engine::TouchEvent&)> onDragOut;
    std::function<void()> onTap;
};
bool handleStripTileTouch(StripTileTouch& state, const engine::GroupPtr& picture,
                          const StripTileActions& actions, engine::TouchEvent& e);

// A horizontal scroll view over the bottom stripHeight px of the screen, without vertical
// scrolling, background or scroll bar; touches on its tiles become a scroll only when a tile hands
// them over (takeFocus).
engine::widgets::ScrollViewPtr newBottomStrip(std::function<void(engine::widgets::ScrollEvent&)> listener);

// Builds a new strip and list for the category name (none for a search list); refresh does the
// same behind the strip's change animation.
void buildCatalogueList(const std::optional<std::string>& category);
void refreshCatalogueList(const std::optional<std::string>& category);
// Makes and removes tiles for the current offset and shows or hides the scroll arrows.
void updateVisibleTiles();
// Installs (true) or removes (false) updateVisibleTiles as a per-frame worker.
void setStripWorker(bool on);
// After an early unlock: each tile shows its padlock, drag and price colour afresh.
void refreshCatalogueTiles();
// The overlay's two scroll arrows, in the tab layer; the left one starts hidden.
void addScrollArrows();
// Opens the detail panel of the building to open once, when its tile exists (a touch "began" and
// "ended" on its picture).
void openBuildingToOpen();
// The first entry of the list with that code; nullptr when none.
CatalogueEntry* findCatalogueEntry(const std::string& code);

}  // namespace gridmere
