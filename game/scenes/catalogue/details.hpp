#pragma once
// The catalogue's detail panel: a large day and night preview of one building with its props,
// animations and emitters, its figures, placement rule, resources, how many the player owns, and
// one main button (BUILD, GET MONEY, GET GOLD or UNLOCK). UNLOCK opens the early-unlock dialog,
// which sells the unlock for money or gold. The panel lives inside the catalogue strip's content,
// above the tile it was opened from; the catalogue overlay binds a DetailsHost while it is up.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"

namespace gridmere {

// What the panel needs of the catalogue overlay and its strip. The overlay implements it and binds
// it with bindCatalogueDetails while it is shown.
class DetailsHost {
  public:
    virtual ~DetailsHost() = default;
    // The strip's scrolling content: the panel is built inside it, above the tiles.
    virtual engine::Group* stripContent() = 0;
    // The catalogue list as listed now, positions counted from 1: the record's position in
    // building_Specs (its index, from 1) and the centre of its slot in the strip content.
    virtual std::size_t listLength() const = 0;
    virtual int listIndexAt(std::size_t position) const = 0;
    virtual double listXAt(std::size_t position) const = 0;
    // Moves the strip at once to a content offset (negative when scrolled right) and remembers it
    // as gameStats.buildingMenu.lastMenuX.
    virtual void jumpStripTo(double contentOffset) = 0;
    virtual void setStripWorker(bool on) = 0;
    // The tab bar and the strip's two scroll arrows: hidden (alpha 0) while a panel is up.
    virtual void setChromeVisible(bool visible) = 0;
    virtual void setInputLock(bool locked) = 0;
    virtual void clearBuildingToOpen() = 0;
    // After an early unlock: every record whose tile exists shows its padlock, drag and price
    // colour afresh, each record on its own so that one failure stops none of the others.
    virtual void refreshTileStates() = 0;
};

// Binds the overlay's host (nullptr unbinds it and drops any open panel's state). The overlay
// binds on createScene and unbinds when it is destroyed.
void bindCatalogueDetails(DetailsHost* host);

// Shows the panel of the building at position `index` (from 1) of building_Specs over its tile at
// (x, y) in the strip content; without x and y at the last place. Replaces an open panel.
void showBuildingDetails(int index, std::optional<double> x = std::nullopt,
                         std::optional<double> y = std::nullopt);
// The early-unlock dialog of the building shown; opened by UNLOCK.
void showUnlockDialog();

// Whether a panel is up, and which building it shows (catalogue index, 0 when none).
bool isBuildingDetailsOpen();
int buildingDetailsIndex();
// Removes the panel and its arrows without the closing steps (a list build does its own: the
// strip's input lock, chrome and worker are then the strip's business).
void removeBuildingDetails();
// The closing of a touch on the screen lock: the panel and its arrows go, the tab bar and arrows
// show again, the strip's worker stops and the input lock clears 500 ms later.
void closeBuildingDetails();

struct BuildingSpec;

// The figures column of a building's panel, in order: each row a translated label and its value.
std::vector<std::pair<std::string, std::string>> detailFigures(const BuildingSpec& spec);

// The main button of a building's panel for the player's money and gold: "UNLOCK" while locked,
// else "BUILD" when the price can be paid (an equal amount can), else "GET GOLD" / "GET MONEY".
std::string detailMainButton(const BuildingSpec& spec);

// What the panel shows, for its tests and the strip. Empty when no panel is up.
struct BuildingDetailsView {
    std::string code;
    bool locked = false;
    std::string mainButton;  // "BUILD", "GET MONEY", "GET GOLD" or "UNLOCK"
    bool hasPrevious = false, hasNext = false;
    bool hasWarehouseLink = false, hasWebLink = false;
    std::string ownership;  // "you have 3 of these", "unlock - level 20" or ""
    bool nightShown = false;
    engine::GroupPtr panel;
};
BuildingDetailsView buildingDetailsView();

}  // namespace gridmere
