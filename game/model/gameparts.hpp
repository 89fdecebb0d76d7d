#pragma once
// The state a module keeps for one game, owned by the game (app/game.hpp) instead of living for the
// program: each module declares a record of its own (private to its source file when nothing else
// reads it) and reaches it with gamePart<Record>(). The record is made on first use, with its
// default constructor, and destroyed with the game, newest first; a fresh game has none.
#include <cstddef>
#include <memory>
#include <vector>

namespace gridmere {

class GameParts {
  public:
    GameParts() = default;
    GameParts(const GameParts&) = delete;
    GameParts& operator=(const GameParts&) = delete;
    ~GameParts() { clear(); }

    template <class T>
    T& get() {
        const std::size_t i = indexOf<T>();
        if (i < slots_.size() && slots_[i].object) return *static_cast<T*>(slots_[i].object);
        // Made before the slot is taken: a record's constructor may reach other parts.
        auto made = std::make_unique<T>();
        if (i >= slots_.size()) slots_.resize(i + 1);
        T& part = *made;
        slots_[i] = Slot{made.release(), [](void* p) { delete static_cast<T*>(p); }};
        order_.push_back(i);
        return part;
    }

    // Destroys every record, the newest first.
    void clear();

  private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    static std::size_t nextIndex();
    template <class T>
    static std::size_t indexOf() {
        static const std::size_t index = nextIndex();
        return index;
    }
    std::vector<Slot> slots_;
    std::vector<std::size_t> order_;
};

// The parts of the running game (app/game.cpp).
GameParts& gameParts();

template <class T>
T& gamePart() {
    return gameParts().get<T>();
}

}  // namespace gridmere
