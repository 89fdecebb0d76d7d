#pragma once
// Touch and key input: hit-testing, focus, taps, and the injection of input for tests and scripts.
//
// A touch is offered to the objects under it from the top of the tree down (children before their
// parent group, later children before earlier ones); each object with a touch listener is called
// until one returns true. Invisible objects are skipped unless hit-testable; alpha 0 counts as
// invisible; containers clip; a mask limits hits to its image's rectangle. Touches no object takes go
// to the runtime's own touch listeners. `setFocus` sends the rest of a touch straight to one object.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/signal.hpp"

namespace engine {

struct KeyEvent {
    enum class Phase { Down, Up };
    std::string keyName;  // "a", "1", "escape" (the back key), "+", "-", "up", "enter" ...
    Phase phase = Phase::Down;
    bool shift = false, ctrl = false, alt = false;
};

class Input {
  public:
    Input();

    void setRoot(Group* root) { root_ = root; }
    void setClock(std::function<double()> now) { now_ = std::move(now); }

    // Feeds one touch phase at content coordinates (the window and scripts call this).
    void touch(TouchEvent::Phase phase, double x, double y, int id = 0);
    void key(const std::string& name, KeyEvent::Phase phase = KeyEvent::Phase::Down, bool shift = false,
             bool ctrl = false, bool alt = false);
    // Convenience for tests: began and ended at one place, or a straight drag in `steps` moves.
    void tap(double x, double y, int id = 0);
    void drag(double x0, double y0, double x1, double y1, int steps = 5, int id = 0);

    // Sends later phases of touch `id` (or of every touch when id < 0) to `obj`; nullptr releases.
    void setFocus(const DisplayPtr& obj, int id = -1);
    DisplayObject* focus(int id) const;

    // The objects under a content point with touch (or tap) listeners, top first.
    std::vector<DisplayObject*> hitTest(double x, double y, bool taps = false) const;
    // How many objects the last hit-test looked at (the benchmark reads it).
    std::size_t lastVisited() const { return visited_; }

    // Runtime-level listeners: touches and taps no object took, and every key.
    Signal<TouchEvent&> touchFallback;
    Signal<TouchEvent&> tapFallback;
    Signal<const KeyEvent&> keys;
    // Sees every touch phase before it is delivered (scroll views watch for drags that began on their
    // children here); a watcher may change the focus, which then receives this very phase.
    Signal<TouchEvent&> touchPreview;

    // Tap recognition: a touch that ends within this distance and time of where it began is a tap;
    // taps within `doubleTapMs` and `tapSlop` of the previous one count up.
    double tapSlop = 10;
    double tapMaxMs = 500;
    double doubleTapMs = 350;

  private:
    struct Active {
        double xStart, yStart, startTime;
        std::weak_ptr<DisplayObject> focus;
        std::vector<std::weak_ptr<DisplayObject>> beganOn;  // listeners that saw "began"
        bool moved = false;
    };
    bool collect(DisplayObject* obj, double cx, double cy, const Affine& parentToContent, bool taps,
                 bool needHit, std::vector<DisplayObject*>& out) const;
    bool deliver(TouchEvent& e, int id);
    void recogniseTap(const TouchEvent& e, const Active& a);

    Group* root_ = nullptr;
    std::function<double()> now_;
    std::map<int, Active> active_;
    std::weak_ptr<DisplayObject> globalFocus_;
    mutable std::size_t visited_ = 0;
    double lastTapTime_ = -1e18, lastTapX_ = 0, lastTapY_ = 0;
    int tapCount_ = 0;
};

}  // namespace engine
