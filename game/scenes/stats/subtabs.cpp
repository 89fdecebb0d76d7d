/*
 * Keeps one page and one button per sub-tab in a group inserted into a statistics tab, and
 * remembers which is current. A button's release goes to select(), which builds the page if it has
 * a builder that has not run, then fades it in while the others fade out. add() makes no sub-tab
 * current, so the tab must follow it with select() or showFirst(); the latter runs no builder.
 */
#include "scenes/stats/subtabs.hpp"

#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "text/translate.hpp"
#include "utils/motion.hpp"

namespace gridmere {

std::shared_ptr<StatsSubTabs> StatsSubTabs::add(engine::Group& tab, std::vector<StatsSubTab> subTabs,
                                                double right, double y) {
    auto self = std::make_shared<StatsSubTabs>();
    tab.insert(self);
    self->setName("subTabs");
    const auto n = static_cast<double>(subTabs.size());
    // The centre of the leftmost button: with right = 900 and three sub-tabs, 900 - 480 + 80 =
    // 500, so the centres are 500, 660 and 820 and the row ends at 900.
    double x = right - buttonWidth * n + buttonWidth / 2;
    for (StatsSubTab& s : subTabs) {
        Entry e;
        e.page = engine::display::newGroup(self.get());
        e.page->setName("page" + s.id);
        if (!self->entries_.empty()) e.page->setAlpha(0);
        e.tab = std::move(s);
        self->entries_.push_back(std::move(e));
    }
    // The buttons above the pages.
    std::weak_ptr<StatsSubTabs> weak = self;
    for (Entry& e : self->entries_) {
        TabButtonOptions o;
        o.group = self.get();
        o.x = x;
        o.y = y;
        o.width = buttonWidth;
        o.height = buttonHeight;
        o.size = 13;
        o.font = textFont;
        o.text = language.translate(e.tab.key);
        // The group owns its buttons, so a shared pointer in this handler would make the group
        // keep itself alive.
        o.onEvent = [weak, id = e.tab.id](const ButtonEvent& ev) {
            if (ev.phase != "release") return;
            if (auto s = weak.lock()) s->select(id);
        };
        e.button = newTabButton(o);
        e.button->id = e.tab.id;
        e.button->setInactive();
        x += buttonWidth;
    }
    return self;
}

const StatsSubTabs::Entry* StatsSubTabs::find(const std::string& id) const {
    for (const Entry& e : entries_)
        if (e.tab.id == id) return &e;
    return nullptr;
}

engine::Group* StatsSubTabs::page(const std::string& id) const {
    const Entry* e = find(id);
    return e ? e->page.get() : nullptr;
}

bool StatsSubTabs::isBuilt(const std::string& id) const {
    const Entry* e = find(id);
    return e && e->built;
}

UiTabButton* StatsSubTabs::button(const std::string& id) const {
    const Entry* e = find(id);
    return e ? e->button.get() : nullptr;
}

void StatsSubTabs::select(const std::string& id) {
    // A release on the current button or an unknown id changes nothing, so `chosen` below is
    // always found.
    if (id == current_ || !find(id)) return;
    for (Entry& e : entries_) e.button->setInactive();
    current_ = id;
    Entry* chosen = nullptr;
    for (Entry& e : entries_)
        if (e.tab.id == id) chosen = &e;
    // A page without a builder never sets `built`, so isBuilt() stays false for pages the tab
    // draws itself.
    if (chosen->tab.build && !chosen->built) {
        chosen->tab.build(*chosen->page);
        chosen->built = true;
    }
    chosen->button->setActive();
    // A quick switch back must not leave an earlier, delayed fade-in running.
    for (Entry& e : entries_) engine::runtime().transitions().cancelTarget(e.page.get());
    // The fades overlap: the old page is gone at 150 ms, the new one runs from 75 to 225 ms.
    for (Entry& e : entries_) {
        if (&e == chosen)
            tweenTo(e.page, {{"alpha", 1}}, 150, engine::easing::linear, 75);
        else
            tweenTo(e.page, {{"alpha", 0}}, 150);
    }
}

void StatsSubTabs::showFirst() {
    // front() below needs at least one entry.
    if (entries_.empty()) return;
    current_ = entries_.front().tab.id;
    for (Entry& e : entries_) {
        const bool first = &e == &entries_.front();
        e.button->setInactive();
        e.page->setAlpha(first ? 1 : 0);
    }
    entries_.front().button->setActive();
}

}  // namespace gridmere
