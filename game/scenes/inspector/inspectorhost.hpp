#pragma once
// What the building inspector's upgrade panels and its small pop-ups share with the inspector
// scene for one opening of it. The inspector implements it; the panels and pop-ups are handed it
// when their button or icon is touched.
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace gridmere {

struct MapTile;

struct InspectedPosition {
    int x = 0;
    int y = 0;
};

class InspectorHost {
  public:
    virtual ~InspectorHost() = default;
    // The inspector's pop-up group: panels and pop-ups are added to it and go when it hides.
    virtual engine::Group* popupLayer() = 0;
    // The tile at the inspected position (nullptr when there is none).
    virtual MapTile* inspectedTile() = 0;
    virtual int inspectedX() const = 0;
    virtual int inspectedY() const = 0;
    // False while another player's city is shown: the inspector is read-only then.
    virtual bool isOwnCity() const = 0;
    // The upgrade mark: set when an upgrade was applied during this opening.
    virtual void markUpgraded() = 0;
    // The buildings the panel opened last would upgrade (the data of the result "upgrade").
    virtual void setTileList(std::vector<InspectedPosition> tiles) = 0;
    // The ready mark: a panel's upgrade control acts only while it is set and clears it when it acts.
    virtual bool isReady() const = 0;
    virtual void setReady(bool ready) = 0;
    // Starts the inspector's upgrade emitter (after an upgrade that leaves the inspector open).
    virtual void startUpgradeEmitter() = 0;
    // Draws the info pane afresh (after the inspected building changed).
    virtual void redrawInfoPane() = 0;
    // Writes the result word (with the tile list as data for "upgrade") and hides the inspector.
    virtual void endWithResult(const std::string& word) = 0;
};

}  // namespace gridmere
