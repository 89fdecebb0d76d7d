/*
 * Shows a long list of rows in a scroll view while keeping display groups only for rows in or near
 * the visible part. layout() stacks the rows and sets the scroll height; refresh() then renders
 * rows that come into range and drops those that leave it, and runs again on offset changes
 * through onOffsetChanged. A row whose group is null is not rendered. Row numbers start at 1.
 */
#include <algorithm>
#include <cmath>

#include "engine/runtime.hpp"
#include "engine/widgets.hpp"

namespace engine::widgets {

// The base class keeps its own options_, and setScrollHeight() changes that copy, not this one.
TableView::TableView(const TableViewOptions& options) : ScrollView(options), options_(options) {}

void TableView::insertRow(const RowOptions& o) {
    auto r = std::make_unique<TableRow>();
    r->height = o.rowHeight;
    r->rowColor = o.rowColor;
    r->isCategory = o.isCategory;
    r->params = o.params;
    rows_.push_back(std::move(r));
    layout();
    refresh();
}

void TableView::deleteRow(int index) {
    if (index < 1 || index > numRows()) return;
    // The group must leave the display before erase() destroys the row that refers to it.
    unrender(*rows_[static_cast<std::size_t>(index - 1)]);
    rows_.erase(rows_.begin() + (index - 1));
    layout();
    refresh();
}

void TableView::deleteAllRows() {
    for (auto& r : rows_) unrender(*r);
    rows_.clear();
    layout();
    setContentPosition(0, 0);
}

TableRow* TableView::row(int index) {
    if (index < 1 || index > numRows()) return nullptr;
    return rows_[static_cast<std::size_t>(index - 1)].get();
}

int TableView::renderedRows() const {
    return static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return r->group != nullptr; }));
}

void TableView::layout() {
    double y = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        TableRow& r = *rows_[i];
        r.index = static_cast<int>(i) + 1;
        r.y = y;
        if (r.group) r.group->setPosition(0, y);
        y += r.height;
    }
    // Comes after the loop because it can call refresh() through onOffsetChanged, which needs the
    // new y of the rows. On the first layout that hook is not set yet.
    setScrollHeight(y);
    if (!onOffsetChanged) onOffsetChanged = [this] { refresh(); };
}

void TableView::refresh() {
    const double top = -contentPosition().y - options_.renderMargin;
    const double bottom = -contentPosition().y + height() + options_.renderMargin;
    for (auto& rp : rows_) {
        TableRow& r = *rp;
        // At height 400, offset -1000 and margin 100, the range is 900 to 1500: a row at 880 with
        // height 40 ends at 920 and is shown. A row that only touches the range's edge is not.
        const bool shown = r.y + r.height > top && r.y < bottom;
        if (shown && !r.group)
            render(r);
        else if (!shown && r.group)
            unrender(r);
    }
}

void TableView::reloadData() {
    for (auto& r : rows_)
        if (r->group) unrender(*r);
    refresh();
}

void TableView::scrollToIndex(int index, double timeMs, std::function<void()> onComplete) {
    TableRow* r = row(index);
    if (!r) return;
    // scrollToPosition() clamps this, so a row near the end may not reach the top: with 1200 of
    // content in a height of 400, a row at 1000 stops at -800.
    scrollToPosition(0, -r->y, timeMs, std::move(onComplete), easing::outQuad);
}

void TableView::render(TableRow& r) {
    // Set before onRowRender is called, so the callback can reach the group and a nested refresh()
    // does not render the row twice.
    r.group = display::newGroup(view().get());
    r.group->setPosition(0, r.y);
    auto bg = display::newRect(r.group.get(), 0, 0, width(), r.height);
    bg->setAnchor(0, 0);
    bg->setFillColor(r.rowColor);
    bg->setHitTestable(true);
    std::weak_ptr<TableView> weak = std::static_pointer_cast<TableView>(shared_from_this());
    TableRow* rowPtr = &r;
    // Shared by the listener's calls for this rendering, so that a release or cancel is reported
    // only after a press.
    auto pressed = std::make_shared<bool>(false);
    bg->addTouchListener([weak, rowPtr, pressed](TouchEvent& e) {
        auto self = weak.lock();
        if (!self || !self->options_.onRowTouch) return false;
        // The row may have been deleted since: find it again.
        auto it = std::find_if(self->rows_.begin(), self->rows_.end(),
                               [&](const auto& p) { return p.get() == rowPtr; });
        if (it == self->rows_.end()) return true;
        RowEvent re;
        re.row = rowPtr;
        re.target = self.get();
        using P = TouchEvent::Phase;
        if (e.phase == P::Began) {
            *pressed = true;
            re.phase = RowEvent::Phase::Press;
            self->options_.onRowTouch(re);
        } else if (e.phase == P::Cancelled) {
            if (!*pressed) return true;
            *pressed = false;
            re.phase = RowEvent::Phase::Cancelled;
            self->options_.onRowTouch(re);
        } else if (e.phase == P::Ended && *pressed) {
            *pressed = false;
            const double dx = e.x - e.xStart, dy = e.y - e.yStart;
            // A swipe must go more than 50 sideways and more than twice as far as it goes up or
            // down: -80 by 30 is a left swipe, while -80 by 45 is a plain release. A swipe sends
            // neither Release nor Tap.
            if (std::abs(dx) > 50 && std::abs(dx) > 2 * std::abs(dy)) {
                re.phase = RowEvent::Phase::Swipe;
                re.direction = dx < 0 ? "left" : "right";
                self->options_.onRowTouch(re);
                return true;
            }
            re.phase = RowEvent::Phase::Release;
            self->options_.onRowTouch(re);
            if (std::hypot(dx, dy) <= runtime().input().tapSlop) {
                re.phase = RowEvent::Phase::Tap;
                self->options_.onRowTouch(re);
            }
        }
        return true;
    });
    if (options_.onRowRender) {
        RowEvent re;
        re.phase = RowEvent::Phase::Render;
        re.row = &r;
        re.target = this;
        auto keep = shared_from_this();
        runtime().guarded([&] { options_.onRowRender(re); });
    }
}

void TableView::unrender(TableRow& r) {
    if (!r.group) return;
    r.group->removeSelf();
    r.group.reset();
}

TableViewPtr newTableView(Group* parent, const TableViewOptions& options) {
    auto v = std::make_shared<TableView>(options);
    if (!parent) parent = display::defaultParent();
    if (parent) parent->insert(v);
    v->init();
    return v;
}

}  // namespace engine::widgets
