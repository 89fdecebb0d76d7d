#include "model/gameparts.hpp"

#include <atomic>

namespace gridmere {

std::size_t GameParts::nextIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void GameParts::clear() {
    // A record's destructor may still reach a part made before it, so the newest goes first and
    // each slot is emptied before the next is destroyed.
    while (!order_.empty()) {
        const std::size_t i = order_.back();
        order_.pop_back();
        const Slot gone = slots_[i];
        slots_[i] = Slot{};
        gone.destroy(gone.object);
    }
    slots_.clear();
}

}  // namespace gridmere
