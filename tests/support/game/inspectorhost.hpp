#pragma once
// A building inspector for the tests of its upgrade panels and pop-ups: a pop-up layer inside a
// given parent, the inspected position, and a record of what the panels asked of it.
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"
#include "model/building.hpp"
#include "scenes/inspector/inspectorhost.hpp"

namespace testsupport {

// The inspector as the panels see it: a pop-up layer and a record of what they asked of it.
struct TestInspector : gridmere::InspectorHost {
    explicit TestInspector(engine::Group* parent) : layer(engine::display::newGroup(parent)) {}

    engine::GroupPtr layer;
    int x = 0, y = 0;
    bool own = true, upgraded = false, ready = true;
    std::vector<gridmere::InspectedPosition> tiles;
    int emitterStarts = 0, redraws = 0;
    std::vector<std::string> results;

    engine::Group* popupLayer() override { return layer.get(); }
    gridmere::MapTile* inspectedTile() override { return gridmere::buildings.at(x, y); }
    int inspectedX() const override { return x; }
    int inspectedY() const override { return y; }
    bool isOwnCity() const override { return own; }
    void markUpgraded() override { upgraded = true; }
    void setTileList(std::vector<gridmere::InspectedPosition> t) override { tiles = std::move(t); }
    bool isReady() const override { return ready; }
    void setReady(bool r) override { ready = r; }
    void startUpgradeEmitter() override { ++emitterStarts; }
    void redrawInfoPane() override {
        ++redraws;
        ready = true;  // the pane sets the mark at the end of its drawing
    }
    void endWithResult(const std::string& word) override { results.push_back(word); }
};

}  // namespace testsupport
