#pragma once
// The widget library: scroll views, table views and the widget factory's slider, built from the scene
// graph (a scroll view is a clipping container holding a background, the scrolled content and a bar).
//
// Touch: a scroll view follows a drag on itself or on any of its children. A child that takes its
// touches (a button) still loses a drag to the view once the finger has moved more than `threshold`
// units along a scrolling direction: the child then gets a "cancelled" phase and the view takes the
// focus of that touch. A child may also hand a touch over at once with `takeFocus(event)`.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/signal.hpp"
#include "engine/tween.hpp"

namespace engine::widgets {

struct ScrollEvent {
    enum class Phase { Began, Moved, Ended, Stopped, LimitReached };
    Phase phase = Phase::Began;
    std::string direction;  // LimitReached: "left", "right", "up" or "down"; moves: the drag's way
    class ScrollView* target = nullptr;
    double x = 0, y = 0;  // content offset after the change
};

struct ScrollViewOptions {
    std::optional<double> x, y;  // centre; used instead of left / top when given
    double left = 0, top = 0;
    double width = 300, height = 300;
    double scrollWidth = 0, scrollHeight = 0;  // 0: the view's size
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool hideBackground = false;
    Color backgroundColor{1, 1, 1, 1};
    bool hideScrollBar = false;
    bool momentum = true;     // a flick goes on scrolling and slows down
    double friction = 0.972;  // speed kept per 1/60 s of momentum
    double threshold = 10;    // units a child's touch may move before the view takes it over
    std::function<void(ScrollEvent&)> listener;
};

class ScrollView : public Container {
  public:
    explicit ScrollView(const ScrollViewOptions& options);
    ~ScrollView() override;
    void init();  // called by the factory once the object is owned by a shared pointer

    // Content goes into the scrolled group; its (0, 0) is the view's top left corner at offset 0.
    void insert(const DisplayPtr& obj);
    const GroupPtr& view() const { return content_; }

    // Offset of the content: 0 at the start, negative once scrolled (x left, y up).
    Point contentPosition() const { return {content_->x(), content_->y()}; }
    double scrollWidth() const;
    double scrollHeight() const;
    void setScrollWidth(double w);
    void setScrollHeight(double h);
    double viewWidth() const { return width(); }
    double viewHeight() const { return height(); }

    // Jumps at once (clamped to the scrollable range); no event.
    void setContentPosition(double x, double y);
    // Scrolls to the offset over `timeMs` (0: at once) and calls `onComplete` once at the end.
    void scrollToPosition(double x, double y, double timeMs = 400, std::function<void()> onComplete = {},
                          easing::Function ease = easing::outQuad);
    // "left", "right", "top" or "bottom".
    void scrollTo(const std::string& where, double timeMs = 400, std::function<void()> onComplete = {},
                  easing::Function ease = easing::outQuad);
    bool isScrolling() const { return tween_ != 0 || moving_; }

    // Hands the touch of `e` (began on a child) to the view at once; the child gets "cancelled".
    void takeFocus(TouchEvent& e);

    void setBackgroundVisible(bool v);
    void setScrollBarVisible(bool v);
    const std::shared_ptr<RectShape>& background() const { return background_; }
    const std::shared_ptr<RectShape>& scrollBar() const { return bar_; }

    void setListener(std::function<void(ScrollEvent&)> l) { options_.listener = std::move(l); }
    double threshold() const { return options_.threshold; }
    void setThreshold(double t) { options_.threshold = t; }

    // Called after every change of the offset (table views build rows here).
    std::function<void()> onOffsetChanged;

  protected:
    void applyOffset(double x, double y, bool report, const std::string& direction = {});
    void notify(ScrollEvent::Phase phase, const std::string& direction = {});

  private:
    bool onTouch(TouchEvent& e);
    void preview(TouchEvent& e);
    void frame(double now);
    void cancelChild(TouchEvent& e);
    void stopMotion();
    void updateBar();
    Point clamp(double x, double y) const;
    bool canX() const { return !options_.horizontalScrollDisabled && scrollWidth() > width(); }
    bool canY() const { return !options_.verticalScrollDisabled && scrollHeight() > height(); }

    ScrollViewOptions options_;
    GroupPtr content_;
    std::shared_ptr<RectShape> background_, bar_;
    TweenId tween_ = 0;
    ListenerId previewId_ = 0, frameId_ = 0;
    int touchId_ = -1;  // the touch being followed
    bool dragging_ = false, moving_ = false;
    double startX_ = 0, startY_ = 0, touchX0_ = 0, touchY0_ = 0;
    double vx_ = 0, vy_ = 0, lastMoveTime_ = 0, lastMoveX_ = 0, lastMoveY_ = 0, lastFrame_ = -1;
    double seenX_ = 0, seenY_ = 0;  // offset at the last frame
    bool atLimit_ = false;
    struct Watch {
        int id;
        double x0, y0;
    };
    std::vector<Watch> watching_;  // touches that began inside the view on a child
};
using ScrollViewPtr = std::shared_ptr<ScrollView>;

ScrollViewPtr newScrollView(Group* parent, const ScrollViewOptions& options);

// ---------------------------------------------------------------- table view

struct TableRow {
    int index = 0;  // 1-based
    double height = 40;
    double y = 0;  // top of the row in the content
    Color rowColor{1, 1, 1, 1};
    bool isCategory = false;
    PropertyBag params;
    GroupPtr group;  // while rendered
};

struct RowEvent {
    enum class Phase { Render, Press, Release, Tap, Cancelled, Swipe };
    Phase phase = Phase::Render;
    TableRow* row = nullptr;
    class TableView* target = nullptr;
    std::string direction;  // Swipe: "left" or "right"
};

struct TableViewOptions : ScrollViewOptions {
    std::function<void(RowEvent&)> onRowRender;
    std::function<void(RowEvent&)> onRowTouch;
    double renderMargin = 0;  // rows within this distance beyond the view are kept rendered too
    TableViewOptions() { horizontalScrollDisabled = true; }
};

class TableView : public ScrollView {
  public:
    explicit TableView(const TableViewOptions& options);
    struct RowOptions {
        double rowHeight = 40;
        Color rowColor{1, 1, 1, 1};
        bool isCategory = false;
        PropertyBag params;
    };
    void insertRow(const RowOptions& row);
    void deleteRow(int index);
    void deleteAllRows();
    // Renders the shown rows again.
    void reloadData();
    // Scrolls so that row `index` is at the top (as far as the content allows).
    void scrollToIndex(int index, double timeMs = 400, std::function<void()> onComplete = {});
    int numRows() const { return static_cast<int>(rows_.size()); }
    TableRow* row(int index);
    int renderedRows() const;

  private:
    void layout();
    void refresh();
    void render(TableRow& r);
    void unrender(TableRow& r);
    TableViewOptions options_;
    std::vector<std::unique_ptr<TableRow>> rows_;
};
using TableViewPtr = std::shared_ptr<TableView>;

TableViewPtr newTableView(Group* parent, const TableViewOptions& options);

// ---------------------------------------------------------------- slider

struct SliderEvent {
    TouchEvent::Phase phase = TouchEvent::Phase::Began;
    double value = 0;  // 0 .. 100, not rounded
    class Slider* target = nullptr;
};

struct SliderOptions {
    std::optional<double> x, y;  // centre
    double left = 0, top = 0;
    double width = 200;
    double value = 50;
    std::function<void(SliderEvent&)> listener;
};

// A horizontal slider: a track, a fill up to the value and a round handle; 0 at the left end.
class Slider : public Group {
  public:
    explicit Slider(const SliderOptions& options);
    void init();
    double value() const { return value_; }
    void setValue(double v);  // clamped to 0..100; the listener is not called
    double trackWidth() const { return width_; }
    const std::shared_ptr<RectShape>& fill() const { return fill_; }
    const std::shared_ptr<Circle>& handle() const { return handle_; }

  private:
    bool onTouch(TouchEvent& e);
    void redraw();
    SliderOptions options_;
    double value_ = 50;
    double width_ = 200;
    std::shared_ptr<RectShape> hit_, track_, fill_;
    std::shared_ptr<Circle> handle_;
};
using SliderPtr = std::shared_ptr<Slider>;

SliderPtr newSlider(Group* parent, const SliderOptions& options);

}  // namespace engine::widgets
