/*
 * Keeps one process-wide list of close callbacks, newest last. Registering appends to it; a back
 * key pops entries from the end, dropping those whose owner is gone or off the stage, until one
 * can be closed.
 */
#include "utils/backkey.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime.hpp"

namespace gridmere {

namespace {

struct Entry {
    std::weak_ptr<engine::DisplayObject> owner;
    std::function<void()> close;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

bool onStage(const engine::DisplayObject& o) {
    const engine::Group* stage = &engine::runtime().stage();
    if (o.isRemoved()) return false;
    for (const engine::Group* p = o.parent(); p; p = p->parent()) {
        if (p == stage) return true;
        if (p->isRemoved()) return false;
    }
    return false;
}

}  // namespace

void closeOnBackKey(const engine::DisplayPtr& owner, std::function<void()> close) {
    if (owner && close) entries().push_back({owner, std::move(close)});
}

bool closeFrontDialogOnBackKey() {
    auto& all = entries();
    while (!all.empty()) {
        // Taken off the list before it runs, because close may register another dialog and so
        // change the vector.
        Entry e = std::move(all.back());
        all.pop_back();
        const auto owner = e.owner.lock();
        if (!owner || !onStage(*owner)) continue;
        e.close();
        return true;
    }
    return false;
}

void resetBackKeyDialogs() {
    entries().clear();
}

}  // namespace gridmere
