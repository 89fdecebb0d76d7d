// The building list pop-up of the statistics tabs and the table pieces they share.
#include "scenes/stats/buildinglist.hpp"

#include <algorithm>

#include "drawing/levelfunctions_art.hpp"
#include "engine/widgets.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "text/translate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/motion.hpp"
#include "utils/popup.hpp"
#include "utils/touchmarks.hpp"
#include "utils/ui.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

// drawRow centres a row's contents on rowH and showBuildingList gives every table row that same
// height, so the two rely on this one value.
constexpr double panelW = 350, rowH = 55, titleH = 60;

// Starts the pop-up's fade and removes the pop-up when the fade ends. It does nothing if the
// pop-up is already gone or startClosing refuses, so several touches during the fade lead to one
// removal. Holding only a weak pointer, here and in the end callback, keeps a listener stored
// inside the pop-up from keeping its own owner alive.
void fadeOutAndRemove(const std::weak_ptr<engine::Group>& weak, double ms) {
    auto popup = weak.lock();
    if (!popup || !startClosing(*popup)) return;
    tweenTo(popup, {{"alpha", 0}}, ms, engine::easing::linear, 0, [weak] {
        if (auto p = weak.lock()) p->removeSelf();
    });
}

engine::Color accent() {
    return {static_cast<float>(textColour.r), static_cast<float>(textColour.g),
            static_cast<float>(textColour.b), 1};
}

bool endsTouch(const engine::TouchEvent& e) {
    return e.phase == engine::TouchEvent::Phase::Ended;
}

// Draws one entry into a table row: the picture in the left 70 units, the text to its right. A
// building without a picture still gets its text at the same place.
void drawRow(engine::Group& row, const StatsListEntry& entry) {
    if (auto picture = getBuildingImage(entry.building, &row, true)) {
        const PngInfo info = getPngInfo(entry.building);
        // Fits the picture into a 50 by 50 box, by width first and by height if that leaves it too
        // tall. A 100 by 80 picture gets 0.5 and becomes 50 by 40; a 40 by 100 one first gets
        // 1.25, would be 125 high, and ends at 0.5 as 20 by 50. The lower limit of 1 prevents a
        // division by zero.
        double scale = 50 / std::max(info.width, 1.0);
        if (info.height * scale > 50) scale = 50 / std::max(info.height, 1.0);
        picture->setScale(scale, scale);
        picture->setPosition(35, rowH / 2 + info.height * scale / 2);
    }
    const std::string name = language.translate(entry.name);
    // An upgraded building has two lines, the name above the row's centre and the level below it;
    // at level 0 the name stands alone on the centre line.
    if (entry.upgrade > 0) {
        addText(&row, 70, rowH / 2 - 9, name, statsValueSize, {1, 1, 1, 1}, 250, "left");
        addText(&row, 70, rowH / 2 + 11, language.translate("level <>", entry.upgrade), statsHeaderSize,
                {0.7f, 0.7f, 0.7f, 1}, 250, "left");
    } else {
        addText(&row, 70, rowH / 2, name, statsValueSize, {1, 1, 1, 1}, 250, "left");
    }
}

}  // namespace

void goToListedBuilding(const StatsListEntry& entry, const StatsScreenContext& screen) {
    // The entry is read before close() runs, because it may belong to the pop-up that closing the
    // screen takes down.
    centreOn(entry.x, entry.y, entry.size * tileH / 2);
    if (screen.close) screen.close();
}

engine::GroupPtr showBuildingList(engine::Group& tabGroup, const std::string& titleKey,
                                  std::shared_ptr<const StatsBuildingList> list, const std::string& category,
                                  const StatsScreenContext& screen) {
    auto popup = engine::display::newGroup(&tabGroup);
    popup->setName("buildingList");
    // Lay the pop-up out in screen coordinates, wherever the tab's group lies.
    const engine::Point origin = tabGroup.contentToLocal(0, 0);
    popup->setPosition(origin.x, origin.y);
    std::weak_ptr<engine::Group> weak = popup;
    // Reports every phase as handled but closes only when the touch ends. The same handler serves
    // the lock, the panel and the close icon.
    const auto closeOnEnd = [weak](engine::TouchEvent& e) {
        if (endsTouch(e)) fadeOutAndRemove(weak, 150);
        return true;
    };
    createScreenLock(popup.get(), 0.5, closeOnEnd);

    const double left = originX + W - panelW, top = originY;
    auto panel = addPanel(popup.get(), panelW, H, left + panelW / 2, top + H / 2);
    panel->setHitTestable(true);
    panel->addTouchListener(closeOnEnd);
    addText(popup.get(), left + 15, top + titleH / 2, language.translate(titleKey), 20, accent(), panelW - 80,
            "left");
    if (auto close = uiImage(popup.get(), "close", 40, 40)) {
        close->setName("close");
        close->setPosition(left + panelW - 30, top + titleH / 2);
        close->addTouchListener(closeOnEnd);
    }

    // The matching entries are copied into a list of their own, shared by the render and touch
    // handlers, so a row number means the same building in both. The source list must not be null;
    // a category without entries gives an empty table.
    auto rows = std::make_shared<StatsBuildingList>();
    for (const StatsListEntry& e : *list)
        if (e.category == category) rows->push_back(e);
    engine::widgets::TableViewOptions o;
    o.left = left + 5;
    o.top = top + titleH;
    o.width = panelW - 10;
    o.height = H - titleH - 10;
    o.hideBackground = true;
    o.onRowRender = [rows](engine::widgets::RowEvent& e) {
        if (!e.row || !e.row->group) return;
        // Row numbers start at 1. A number of 0 would become a huge unsigned value and fail the
        // bounds check below, just like one past the end.
        const auto i = static_cast<std::size_t>(e.row->index - 1);
        if (i < rows->size()) drawRow(*e.row->group, (*rows)[i]);
    };
    StatsScreenContext target;
    target.close = screen.close;
    o.onRowTouch = [rows, target](engine::widgets::RowEvent& e) {
        if (e.phase != engine::widgets::RowEvent::Phase::Release || !e.row) return;
        const auto i = static_cast<std::size_t>(e.row->index - 1);
        if (i < rows->size()) goToListedBuilding((*rows)[i], target);
    };
    auto table = engine::widgets::newTableView(popup.get(), o);
    table->setName("buildingTable");
    // Rows go in only after both handlers are part of the options; the table gets nothing but
    // height and colour here and asks onRowRender for the contents.
    for (std::size_t i = 0; i < rows->size(); ++i) {
        engine::widgets::TableView::RowOptions r;
        r.rowHeight = rowH;
        r.rowColor = i % 2 == 0 ? engine::Color{0, 0, 0, 1} : engine::Color{0.15f, 0.15f, 0.15f, 1};
        table->insertRow(r);
    }
    popup->setAlpha(0);
    tweenTo(popup, {{"alpha", 1}}, 150);
    return popup;
}

namespace statstable {

// The rectangle is placed by its centre, so width / 2 makes it start at the group's left edge. The
// tabs add it before the texts of its row.
void band(engine::Group& group, double y, double width, double height) {
    auto r = engine::display::newRect(&group, width / 2, y, width, height);
    r->setFillColor(0, 0, 0, 0.35f);
}

void leftText(engine::Group& group, double x, double y, const std::string& text, double width, double size,
              engine::Color colour) {
    addText(&group, x, y, text, size, colour, width, "left");
}

void heading(engine::Group& group, double x, double y, const std::string& key, double width) {
    addText(&group, x, y, language.translate(key), statsHeaderSize, {0.7f, 0.7f, 0.7f, 1}, width);
}

// Returns null when the image can't be made, so callers that use the result must check it. An
// empty onTap is allowed: the tap is then handled without effect.
engine::DisplayPtr infoIcon(engine::Group& group, double x, double y, std::function<void()> onTap) {
    auto icon = uiImage(&group, "info", 22, 22);
    if (!icon) return nullptr;
    icon->setName("info");
    icon->setPosition(x, y);
    icon->addTapListener([onTap](engine::TouchEvent&) {
        if (onTap) onTap();
        return true;
    });
    return icon;
}

engine::DisplayPtr listIcon(engine::Group& tabGroup, double x, double y, const std::string& titleKey,
                            std::shared_ptr<const StatsBuildingList> list, const std::string& category,
                            const StatsScreenContext& screen) {
    StatsScreenContext target;
    target.close = screen.close;
    // The tap handler keeps a plain pointer to the tab's group, which must therefore outlive the
    // icon; the icon is a child of that same group. The list is held by shared pointer, so it
    // lives as long as the icon does, after the builder has returned.
    engine::Group* tab = &tabGroup;
    return infoIcon(tabGroup, x, y, [tab, titleKey, list, category, target] {
        showBuildingList(*tab, titleKey, list, category, target);
    });
}

}  // namespace statstable

}  // namespace gridmere
