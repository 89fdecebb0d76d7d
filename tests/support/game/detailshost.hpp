#pragma once
// The catalogue overlay as the detail panel sees it, for the panel's tests: a strip content inside
// a view, a list of records at their slot centres, and a record of what the panel asked of it.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/display.hpp"
#include "scenes/catalogue/details.hpp"

namespace testsupport {

struct FakeCatalogue : gridmere::DetailsHost {
    engine::GroupPtr view, content;
    std::vector<std::pair<int, double>> list;  // catalogue index, slot centre
    bool chromeVisible = true, inputLock = false, worker = true, buildingToOpen = true;
    double offset = 0;
    // How far the strip scrolls: a real strip stops at the ends of its content.
    double minOffset = -1e9, maxOffset = 1e9;
    int refreshes = 0;

    // The view inside parent, its content `top` below the view's top.
    void place(engine::Group* parent, double top) {
        view = engine::display::newGroup(parent);
        content = engine::display::newGroup(view.get());
        content->setY(top);
    }

    engine::Group* stripContent() override { return content.get(); }
    std::size_t listLength() const override { return list.size(); }
    int listIndexAt(std::size_t p) const override { return list.at(p - 1).first; }
    double listXAt(std::size_t p) const override { return list.at(p - 1).second; }
    void jumpStripTo(double o) override {
        offset = std::clamp(o, minOffset, maxOffset);
        content->setX(offset);
    }
    void setStripWorker(bool on) override { worker = on; }
    void setChromeVisible(bool v) override { chromeVisible = v; }
    void setInputLock(bool l) override { inputLock = l; }
    void clearBuildingToOpen() override { buildingToOpen = false; }
    void refreshTileStates() override { ++refreshes; }
};

}  // namespace testsupport
