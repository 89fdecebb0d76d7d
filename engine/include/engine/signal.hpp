#pragma once
// A list of listeners for one kind of event.
//
// Listeners may be added and removed while the signal is being dispatched: a removal takes effect
// at once (a removed listener that has not been called yet in this dispatch is not called), an
// addition takes effect from the next dispatch. Listeners return true to mark an event handled;
// `emitUntilHandled` stops at the first such listener, `emit` calls them all.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <typename... Args>
class Signal {
  public:
    using Handler = std::function<bool(Args...)>;

    template <typename F>
    ListenerId add(F&& f) {
        const ListenerId id = ++nextId_;
        if constexpr (std::is_same_v<std::invoke_result_t<F&, Args...>, void>) {
            slots_.push_back({id, [fn = std::forward<F>(f)](Args... a) mutable {
                                  fn(std::forward<Args>(a)...);
                                  return false;
                              }});
        } else {
            slots_.push_back({id, Handler(std::forward<F>(f))});
        }
        return id;
    }

    // Removes a listener; true when it was present.
    bool remove(ListenerId id) {
        for (auto& s : slots_) {
            if (s.id == id && s.fn) {
                s.fn = nullptr;
                if (depth_ == 0) compact();
                return true;
            }
        }
        return false;
    }

    // Whether a listener is registered (a listener dropped by clear() is not).
    bool contains(ListenerId id) const {
        for (const auto& s : slots_)
            if (s.id == id && s.fn) return true;
        return false;
    }

    void clear() {
        for (auto& s : slots_) s.fn = nullptr;
        if (depth_ == 0) slots_.clear();
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& s : slots_) n += s.fn ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    // Calls every listener; returns true when any of them reported the event handled.
    bool emit(Args... args) { return dispatch(false, args...); }
    // Calls listeners in order until one reports the event handled.
    bool emitUntilHandled(Args... args) { return dispatch(true, args...); }

  private:
    struct Slot {
        ListenerId id;
        Handler fn;
    };

    bool dispatch(bool stopWhenHandled, Args&... args) {
        const std::size_t n = slots_.size();  // additions during dispatch wait for the next one
        bool handled = false;
        ++depth_;
        struct Guard {
            Signal* s;
            ~Guard() {
                if (--s->depth_ == 0) s->compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < n; ++i) {
            if (!slots_[i].fn) continue;
            Handler fn = slots_[i].fn;  // a copy: the listener may remove itself
            if (fn(args...)) {
                handled = true;
                if (stopWhenHandled) break;
            }
        }
        return handled;
    }

    void compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }

    std::vector<Slot> slots_;
    ListenerId nextId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
