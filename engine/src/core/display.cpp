/*
 * Keeps a tree of drawable objects with their transforms, bounds, listeners and sprite playback,
 * plus the factories that build them. Groups own their children through shared pointers, while
 * each child points back with a raw parent pointer that insert and detach keep in step. Setters
 * store a value and report it upward, which marks cached bounds dirty; the bounds are worked out
 * again when next asked for. Listener counts are kept per subtree in the same upward way.
 * Factories position an object, then insert it into the given or default parent. Playing sprites
 * and new canvases are listed weakly in the current context, which is the newest attached one or a
 * process-wide fallback.
 */
#include "engine/display.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.hpp"

namespace engine {

// ---------------------------------------------------------------- small types

void Bounds::add(double x, double y) {
    // The first point replaces the stored limits instead of being merged with them, so an empty
    // box never pulls the result towards its initial values.
    if (empty()) {
        xMin = xMax = x;
        yMin = yMax = y;
        return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void Bounds::add(const Bounds& b) {
    // An empty box has no meaningful corners; adding them would stretch this one.
    if (b.empty()) return;
    add(b.xMin, b.yMin);
    add(b.xMax, b.yMax);
}

Affine Affine::inverse() const {
    const double det = a * d - b * c;
    // A zero scale on either axis has no inverse. The all-zero matrix avoids dividing by zero and
    // sends every point to (0, 0).
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const double id = 1.0 / det;
    // Points map as x' = a*x + c*y + tx and y' = b*x + d*y + ty; the last two terms undo the
    // translation after the 2x2 part is inverted.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

Bounds transformBounds(const Affine& m, const Bounds& b) {
    Bounds out;
    if (b.empty()) return out;
    // All four corners are needed because rotation can make any of them the extreme: a 2x2 box
    // turned by 45 degrees needs a box about 2.83 wide.
    for (auto [x, y] : {std::pair{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMin, b.yMax}, {b.xMax, b.yMax}}) {
        const Point p = m.apply(x, y);
        out.add(p.x, p.y);
    }
    return out;
}

namespace {

// The anchor is a fraction of the size and lands on the local origin: width 100 with ax 0.5 spans
// -50 to 50, with ax 0 it spans 0 to 100.
Bounds anchoredRect(double w, double h, double ax, double ay) {
    return {-ax * w, -ay * h, (1 - ax) * w, (1 - ay) * h};
}
}  // namespace

// A bool reads as 1 or 0. A missing name and a value that is neither number nor bool both give the
// fallback.
double PropertyBag::number(std::string_view name, double fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    if (auto* d = std::get_if<double>(&it->second)) return *d;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    return fallback;
}

// Unlike number() and flag(), this converts nothing: a stored number or bool gives the fallback.
std::string PropertyBag::text(std::string_view name, std::string fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

bool PropertyBag::flag(std::string_view name, bool fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    if (auto* d = std::get_if<double>(&it->second)) return *d != 0;
    return fallback;
}

void PropertyBag::put(std::string_view name, Value v) {
    // Looking up first means a key string is built only for a name that is new to the bag.
    if (auto it = values_.find(name); it != values_.end())
        it->second = std::move(v);
    else
        values_.emplace(std::string(name), std::move(v));
}

void PropertyBag::erase(std::string_view name) {
    if (auto it = values_.find(name); it != values_.end()) values_.erase(it);
}

// ---------------------------------------------------------------- DisplayObject

namespace {
std::uint64_t nextObjectId = 0;
// The getters below return references, so an object that never allocated its optional data needs
// these shared defaults to refer to.
const std::optional<Gradient> kNoGradient;
const std::optional<Mask> kNoMask;
const std::string kNoString;
const std::vector<std::pair<std::string, double>> kNoParams;
const std::array<double, 8> kNoCorners{};
}  // namespace

// The counter is raised before use, so ids start at 1 and 0 is never given out.
DisplayObject::DisplayObject(Kind kind) : kind_(kind), id_(++nextObjectId) {}
DisplayObject::~DisplayObject() = default;

// Optional data is allocated in two steps, Extras and then Rare inside it, on the first write.
// Getters must not come through here, or merely reading would allocate.
DisplayObject::Extras& DisplayObject::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}
DisplayObject::Rare& DisplayObject::rare() {
    Extras& e = extras();
    if (!e.rare) e.rare = std::make_unique<Rare>();
    return *e.rare;
}
const std::optional<Gradient>& DisplayObject::gradient() const {
    return rareIfAny() ? rareIfAny()->gradient : kNoGradient;
}
void DisplayObject::setGradient(std::optional<Gradient> g) {
    // Clearing something that was never set must not allocate; the other setters of optional data
    // make the same check.
    if (!g && !rareIfAny()) return;
    rare().gradient = std::move(g);
    touched();
}
const std::string& DisplayObject::fillEffect() const {
    return rareIfAny() ? rareIfAny()->effect : kNoString;
}
const std::vector<std::pair<std::string, double>>& DisplayObject::effectParams() const {
    return rareIfAny() ? rareIfAny()->effectParams : kNoParams;
}
const std::array<double, 8>& DisplayObject::cornerOffsets() const {
    return extras_ ? extras_->corners : kNoCorners;
}
const std::optional<Mask>& DisplayObject::mask() const {
    return rareIfAny() ? rareIfAny()->mask : kNoMask;
}
const std::string& DisplayObject::name() const {
    return rareIfAny() ? rareIfAny()->name : kNoString;
}

// For changes to this object's own box. Everything above is marked as touched, and cached bounds
// are dirtied from here up.
void DisplayObject::geometryChanged() {
    touched();
    for (DisplayObject* n = parent_; n; n = n->parent_)
        n->touched();  // the groups above draw differently too
    // The walk may stop at the first dirty node: whatever dirtied it went on to the nodes above,
    // and a group cleans its own cache only after reading the children that count. Clearing a flag
    // anywhere without recomputing would break this.
    for (const DisplayObject* n = this; n && !n->boundsDirty_; n = n->parent_) n->boundsDirty_ = true;
}

// Bounds are cached in local coordinates, so moving, turning or scaling leaves this object's own
// cache valid; only the parent's box depends on the transform.
void DisplayObject::transformChanged() {
    touched();
    if (parent_) parent_->geometryChanged();
}

void DisplayObject::setX(double v) {
    if (v == x_) return;
    x_ = v;
    transformChanged();
}
void DisplayObject::setY(double v) {
    if (v == y_) return;
    y_ = v;
    transformChanged();
}
void DisplayObject::setPosition(double x, double y) {
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    transformChanged();
}
void DisplayObject::setRotation(double deg) {
    if (deg == rotation_) return;
    rotation_ = deg;
    transformChanged();
}
void DisplayObject::setScale(double sx, double sy) {
    if (sx == xScale_ && sy == yScale_) return;
    xScale_ = sx;
    yScale_ = sy;
    transformChanged();
}
void DisplayObject::setAnchor(double ax, double ay) {
    if (ax == anchorX_ && ay == anchorY_) return;
    anchorX_ = ax;
    anchorY_ = ay;
    // Unlike position, the anchor shifts the local rectangle itself, so this object's own cached
    // bounds go stale too.
    geometryChanged();
}
void DisplayObject::setWidth(double w) {
    if (w == width_) return;
    width_ = w;
    geometryChanged();
}
void DisplayObject::setHeight(double h) {
    if (h == height_) return;
    height_ = h;
    geometryChanged();
}
void DisplayObject::setAlpha(double a) {
    // Clamping comes before the comparison, so setting 1.5 on an opaque object counts as no
    // change.
    a = std::clamp(a, 0.0, 1.0);
    if (a == alpha_) return;
    alpha_ = a;
    touched();
}
void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    transformChanged();  // invisible children do not count in their group's bounds
}
void DisplayObject::setFillColor(float r, float g, float b, float a) {
    fill_ = {r, g, b, a};
    touched();
}
void DisplayObject::setFillEffect(std::string name) {
    if (name.empty() && !rareIfAny()) return;
    Rare& e = rare();
    e.effect = std::move(name);
    // Parameters belong to the effect they were set for. Set the effect first and its parameters
    // afterwards, or they are lost here.
    e.effectParams.clear();
    touched();
}
double DisplayObject::effectParam(std::string_view name, double fallback) const {
    for (const auto& [n, v] : effectParams())
        if (n == name) return v;
    return fallback;
}
void DisplayObject::setEffectParam(std::string_view name, double value) {
    touched();
    // A linear search keeps names unique: an existing parameter is overwritten in place and a new
    // one goes to the end.
    auto& params = rare().effectParams;
    for (auto& [n, v] : params)
        if (n == name) {
            v = value;
            return;
        }
    params.emplace_back(std::string(name), value);
}
void DisplayObject::setCornerOffsets(const std::array<double, 8>& c) {
    const bool bent = std::any_of(c.begin(), c.end(), [](double v) { return v != 0; });
    // All-zero offsets can be skipped only while nothing was allocated; otherwise they must be
    // written to straighten a shape that was bent before.
    if (!bent && !extras_) return;
    Extras& e = extras();
    e.corners = c;
    e.bent = bent;
    geometryChanged();
}
void DisplayObject::setCornerOffset(int index, double value) {
    if (index < 0 || index >= 8) return;
    if (value == 0 && !extras_) return;
    Extras& e = extras();
    e.corners[static_cast<std::size_t>(index)] = value;
    // The flag is derived from all eight values, since zeroing one offset leaves the shape bent if
    // another is still set.
    e.bent = std::any_of(e.corners.begin(), e.corners.end(), [](double v) { return v != 0; });
    geometryChanged();
}
void DisplayObject::setMask(std::optional<Mask> m) {
    if (!m && !rareIfAny()) return;
    rare().mask = std::move(m);
    // A mask narrows ownBounds(), so this is a change of geometry and not just of looks.
    geometryChanged();
}

// The flag is set before detaching and is what tells a real removal from a move between groups,
// which calls detach directly. If the parent held the last reference, the object is gone once
// detach returns, so nothing may touch it after that.
void DisplayObject::removeSelf() {
    removed_ = true;
    if (parent_) parent_->detach(this);
}

void DisplayObject::toFront() {
    if (!parent_) return;
    // Inserting again detaches first and clears parent_, so the parent is read beforehand. The
    // shared pointer keeps the object alive meanwhile and requires that it is owned by one.
    Group* p = parent_;
    auto self = shared_from_this();
    p->insert(self);
}

void DisplayObject::toBack() {
    if (!parent_) return;
    Group* p = parent_;
    auto self = shared_from_this();
    // In an unordered group the index is ignored and the object is appended instead.
    p->insert(0, self);
}

// An object counts as its own descendant here.
bool DisplayObject::isDescendantOf(const DisplayObject* root) const {
    for (const DisplayObject* n = this; n; n = n->parent_)
        if (n == root) return true;
    return false;
}

// Removing a group also ends animations on everything inside it, hence the walk up. An object that
// was never inserted, or was inserted again after removal, does not count as gone.
bool DisplayObject::animationTargetGone() const {
    for (const DisplayObject* n = this; n; n = n->parent_)
        if (n->removed_) return true;
    return false;
}

// Scale applies first, then rotation, then translation. With rotation 90 and scale (2, 1), the
// local point (1, 0) lands at (x_, y_ + 2).
Affine DisplayObject::localTransform() const {
    const double r = rotation_ * std::numbers::pi / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs * xScale_, sn * xScale_, -sn * yScale_, cs * yScale_, x_, y_};
}

Affine DisplayObject::contentTransform() const {
    Affine m = localTransform();
    // Each parent is multiplied on the left, so the innermost transform applies first. The loop
    // stops short of the root, which is added once below.
    for (const DisplayObject* p = parent_; p && p->parent_; p = p->parent_) m = p->localTransform() * m;
    // The root group's own transform counts too (a moved stage moves everything).
    const DisplayObject* root = this;
    while (root->parent_) root = root->parent_;
    if (root != this) m = root->localTransform() * m;
    return m;
}

Point DisplayObject::localToContent(double x, double y) const {
    return contentTransform().apply(x, y);
}
Point DisplayObject::contentToLocal(double x, double y) const {
    return contentTransform().inverse().apply(x, y);
}

// This is a box around a transformed box, so for rotated content it can be larger than the content
// itself.
Bounds DisplayObject::contentBounds() const {
    return transformBounds(contentTransform(), subtreeBounds());
}

Bounds DisplayObject::ownBounds() const {
    Bounds b = anchoredRect(width_, height_, anchorX_, anchorY_);
    if (!extras_) return b;
    if (extras_->bent) {
        const auto& c = extras_->corners;
        const Bounds r = b;
        Bounds out;
        // Offsets are x, y pairs in the order (xMin, yMin), (xMin, yMax), (xMax, yMax), (xMax,
        // yMin). The result is the upright box around the moved corners.
        out.add(r.xMin + c[0], r.yMin + c[1]);
        out.add(r.xMin + c[2], r.yMax + c[3]);
        out.add(r.xMax + c[4], r.yMax + c[5]);
        out.add(r.xMax + c[6], r.yMin + c[7]);
        b = out;
    }
    if (const auto& mk = mask(); mk && mk->texture) {
        // Hits and drawing stop at the mask's rectangle.
        const double mw = mk->texture->width * mk->xScale, mh = mk->texture->height * mk->yScale;
        // The mask is centred on its position: a texture 100 wide at xScale 0.5 and x 10 covers
        // -15 to 35.
        Bounds m{mk->x - mw / 2, mk->y - mh / 2, mk->x + mw / 2, mk->y + mh / 2};
        b = {std::max(b.xMin, m.xMin), std::max(b.yMin, m.yMin), std::min(b.xMax, m.xMax),
             std::min(b.yMax, m.yMax)};
    }
    return b;
}

Bounds DisplayObject::subtreeBounds() const {
    if (boundsDirty_) {
        cachedBounds_ = ownBounds();
        boundsDirty_ = false;
    }
    return cachedBounds_;
}

bool DisplayObject::hitsOwnGeometry(double lx, double ly) const {
    return ownBounds().contains(lx, ly);
}

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
    if (!listeners_) listeners_ = std::make_unique<Listeners>();
    // Touch and tap listeners draw ids from one counter per object, so an id names one listener on
    // this object, but means nothing on another.
    const ListenerId id = ++listeners_->next;
    listeners_->touch.emplace_back(id, std::move(fn));
    addListenerCount(1);
    return id;
}

ListenerId DisplayObject::addTapListener(TouchListener fn) {
    if (!listeners_) listeners_ = std::make_unique<Listeners>();
    const ListenerId id = ++listeners_->next;
    listeners_->tap.emplace_back(id, std::move(fn));
    addListenerCount(1);
    return id;
}

bool DisplayObject::removeTouchListener(ListenerId id) {
    if (!listeners_) return false;
    auto& l = listeners_->touch;
    auto it = std::find_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; });
    if (it == l.end()) return false;
    l.erase(it);
    addListenerCount(-1);
    return true;
}

bool DisplayObject::removeTapListener(ListenerId id) {
    if (!listeners_) return false;
    auto& l = listeners_->tap;
    auto it = std::find_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; });
    if (it == l.end()) return false;
    l.erase(it);
    addListenerCount(-1);
    return true;
}

// Keeps subtreeListeners_ equal to the object's own listeners plus those of all its descendants.
// Every change to the lists has to pass through here, and insert and detach move whole subtree
// totals.
void DisplayObject::addListenerCount(int delta) {
    for (DisplayObject* n = this; n; n = n->parent_) n->subtreeListeners_ += delta;
}

// Runs listeners in the order they were added until one returns true, which consumes the event.
// Since the walk uses the copy, a listener added by another one first runs on the next event.
bool DisplayObject::dispatchList(std::vector<std::pair<ListenerId, TouchListener>>& list, TouchEvent& e) {
    auto copy = list;  // listeners may remove themselves
    // A listener may also remove this object from its group; the extra reference keeps it alive
    // until the walk ends.
    auto keep = shared_from_this();
    for (auto& [id, fn] : copy) {
        // Set again for each listener, because an earlier one had the event by reference and could
        // have changed it.
        e.target = this;
        if (fn && fn(e)) return true;
    }
    return false;
}

bool DisplayObject::dispatchTouch(TouchEvent& e) {
    return listeners_ && dispatchList(listeners_->touch, e);
}
bool DisplayObject::dispatchTap(TouchEvent& e) {
    return listeners_ && dispatchList(listeners_->tap, e);
}

// ---------------------------------------------------------------- Group

Group::~Group() {
    // Children held elsewhere outlive the group, so their raw parent pointers must not be left
    // dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Group::setWidth(double) {
    console::print(
        "Group: a group is as wide as its content and its width cannot be set; scale it, or use a "
        "container, instead");
}
void Group::setHeight(double) {
    console::print(
        "Group: a group is as tall as its content and its height cannot be set; scale it, or use a "
        "container, instead");
}

void Group::insert(const DisplayPtr& child) {
    insert(children_.size(), child);
}

void Group::insert(std::size_t index, const DisplayPtr& child) {
    if (!child || child.get() == this) return;
    // Walking up from the group finds whether the child is one of its ancestors; a cycle would
    // make every upward loop in this code endless.
    for (const DisplayObject* n = this; n; n = n->parent_)
        if (n == child.get()) return;  // a group cannot go inside itself
    // `child` may be a reference into the old parent's list of children, which the detach below
    // changes: from here on only the copy is used.
    const DisplayPtr keep = child;
    DisplayObject& c = *keep;
    if (c.parent_) c.parent_->detach(&c);
    c.removed_ = false;
    // Clamped only after the detach, which may have shortened this same list: moving a child of a
    // three-item group to index 3 leaves two items, so the index becomes 2.
    index = unordered_ ? children_.size() : std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    c.parent_ = this;
    // Only an unordered group relies on slots. In an ordered one, inserting in the middle leaves
    // the slots of later siblings outdated.
    c.slot_ = static_cast<std::uint32_t>(index);
    // The child may bring a whole subtree, so its total is added to this group and everything
    // above.
    if (c.subtreeListeners_)
        for (DisplayObject* n = this; n; n = n->parent_) n->subtreeListeners_ += c.subtreeListeners_;
    geometryChanged();
}

void Group::detach(DisplayObject* child) {
    DisplayPtr keep;  // alive until the bookkeeping is done
    // The slot is a hint that is checked against the pointer before use; a mismatch falls through
    // to the search.
    if (unordered_ && child->slot_ < children_.size() && children_[child->slot_].get() == child) {
        keep = std::move(children_[child->slot_]);
        // The last child fills the gap, so removal takes constant time but changes the order:
        // taking B from A, B, C, D leaves A, D, C with D in slot 1. When the child is itself last,
        // there is nothing to move.
        if (child->slot_ + 1 != children_.size()) {
            children_[child->slot_] = std::move(children_.back());
            children_[child->slot_]->slot_ = child->slot_;
        }
        children_.pop_back();
    } else {
        // From the top: what was put on top last is taken out first in O(1).
        auto it = std::find_if(children_.rbegin(), children_.rend(),
                               [child](const DisplayPtr& p) { return p.get() == child; });
        if (it == children_.rend()) return;
        keep = *it;
        // A reverse iterator's base points one element past it, so stepping once before base()
        // gives the element that was found.
        children_.erase(std::next(it).base());
    }
    child->parent_ = nullptr;
    // parent_ is already cleared, but the walk starts at this group, so the totals above still
    // come down.
    if (child->subtreeListeners_)
        for (DisplayObject* n = this; n; n = n->parent_) n->subtreeListeners_ -= child->subtreeListeners_;
    geometryChanged();
}

bool Group::remove(const DisplayObject* child) {
    // Only a direct child is accepted; a deeper descendant returns false and stays where it is.
    if (!child || child->parent_ != this) return false;
    const_cast<DisplayObject*>(child)->removeSelf();
    return true;
}

DisplayPtr Group::removeAt(std::size_t index) {
    if (index >= children_.size()) return nullptr;
    // This copy keeps the child alive after the group lets go of it, so it can be returned.
    DisplayPtr c = children_[index];
    c->removeSelf();
    return c;
}

void Group::removeAll() {
    while (!children_.empty()) children_.back()->removeSelf();
}

void Group::setUnordered(bool unordered) {
    unordered_ = unordered;
    // Slots may be outdated from the ordered time, so they are numbered afresh before detach
    // starts to rely on them.
    if (unordered_) childrenReordered();
}

// Has to follow any direct reordering of the children, as it brings every slot back in line with
// its index.
void Group::childrenReordered() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->slot_ = static_cast<std::uint32_t>(i);
    geometryChanged();
}

long Group::indexOf(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<long>(i);
    return -1;
}

Bounds Group::subtreeBounds() const {
    if (!boundsDirty_) return cachedBounds_;
    Bounds b;
    for (const auto& c : children_) {
        // A hidden child still counts if it can be hit, since its area has to stay inside the
        // group's bounds.
        if (!c->isVisible() && !c->isHitTestable()) continue;
        // Child bounds are in the child's own coordinates, so its transform is applied before
        // merging. The call recurses and refreshes dirty caches below.
        b.add(transformBounds(c->localTransform(), c->subtreeBounds()));
    }
    cachedBounds_ = b;
    boundsDirty_ = false;
    return b;
}

Container::Container(double w, double h) : Group(Kind::Container) {
    clips_ = true;
    width_ = w;
    height_ = h;
}
void Container::setWidth(double w) {
    // Goes straight to the base setter because the Group version only prints a message; a
    // container's size is its clip rectangle.
    DisplayObject::setWidth(w);
}
void Container::setHeight(double h) {
    DisplayObject::setHeight(h);
}
Bounds Container::clipBounds() const {
    return anchoredRect(width_, height_, anchorX(), anchorY());
}
Bounds Container::subtreeBounds() const {
    // The cache holds the unclipped content box, and the clip is applied on every call. A
    // container without content reports empty bounds, not its clip rectangle.
    Bounds inner = Group::subtreeBounds();
    const Bounds c = clipBounds();
    if (inner.empty()) return {};
    return {std::max(inner.xMin, c.xMin), std::max(inner.yMin, c.yMin), std::min(inner.xMax, c.xMax),
            std::min(inner.yMax, c.yMax)};
}

// ---------------------------------------------------------------- Image and Sprite

Image::Image(TexturePtr tex) : DisplayObject(Kind::Image), texture_(std::move(tex)) {
    if (texture_) {
        width_ = texture_->width;
        height_ = texture_->height;
    }
}

Image::Image(ImageSheetPtr sheet, int frame) : Image(Kind::Image, std::move(sheet), frame) {}

Image::Image(Kind k, ImageSheetPtr sheet, int frame) : DisplayObject(k), sheet_(std::move(sheet)) {
    if (sheet_) texture_ = sheet_->texture;
    setSheetFrame(frame);
}

void Image::setSheetFrame(int frame) {
    // A bad index or a missing sheet leaves the current frame and size as they were.
    if (!sheet_ || frame < 0 || frame >= static_cast<int>(sheet_->frames.size())) return;
    // Only the first frame sets the size, so later frames never undo a size given by the caller.
    // The source size is preferred, with the frame's own size as the fallback.
    const bool first = frame_ < 0;
    frame_ = frame;
    const SheetFrame& f = sheet_->frames[static_cast<std::size_t>(frame)];
    if (first) {
        width_ = f.sourceWidth > 0 ? f.sourceWidth : f.width;
        height_ = f.sourceHeight > 0 ? f.sourceHeight : f.height;
    }
    geometryChanged();
}

void Image::setTexture(TexturePtr t) {
    texture_ = std::move(t);
    // Leaving the sheet makes uv() cover the whole new texture. Width and height are kept, so the
    // image does not change size with its texture.
    sheet_.reset();
    frame_ = -1;
    touched();
}

std::array<float, 4> Image::uv() const {
    if (sheet_ && frame_ >= 0 && texture_ && texture_->width > 0 && texture_->height > 0) {
        const SheetFrame& f = sheet_->frames[static_cast<std::size_t>(frame_)];
        const float tw = static_cast<float>(texture_->width), th = static_cast<float>(texture_->height);
        // Pixel coordinates become fractions of the texture: a 64x32 frame at (64, 32) in a
        // 256x128 texture gives 0.25, 0.25, 0.5, 0.5.
        return {f.x / tw, f.y / th, (f.x + f.width) / tw, (f.y + f.height) / th};
    }
    return {0, 0, 1, 1};
}

Bounds Image::ownBounds() const {
    return DisplayObject::ownBounds();
}

bool Image::hitsOwnGeometry(double lx, double ly) const {
    return ownBounds().contains(lx, ly);
}

std::vector<std::weak_ptr<Sprite>>& playingSprites() {
    return display::currentContext().playingSprites;
}

Sprite::Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences)
    : Image(Kind::Sprite, sheet, 0), sequences_(std::move(sequences)) {
    // Without sequences, one named "default" runs through every frame of the sheet in order.
    if (sequences_.empty() && sheet) {
        SpriteSequence all;
        all.name = "default";
        for (int i = 0; i < static_cast<int>(sheet->frames.size()); ++i) all.frames.push_back(i);
        sequences_.push_back(all);
    }
    // The base constructor has already shown sheet frame 0 and taken the size from it, so the
    // sprite keeps that size even if its first sequence starts on another frame.
    setFrame(0);
}

// Rewinds and stops playback, so play() must follow to run the new sequence. An unknown name
// changes nothing.
void Sprite::setSequence(const std::string& name) {
    for (std::size_t i = 0; i < sequences_.size(); ++i)
        if (sequences_[i].name == name) {
            seq_ = static_cast<int>(i);
            loops_ = 0;
            dir_ = 1;
            playing_ = false;
            setFrame(0);
            return;
        }
}

const std::string& Sprite::sequence() const {
    static const std::string none;
    return sequences_.empty() ? none : sequences_[static_cast<std::size_t>(seq_)].name;
}

void Sprite::setFrame(int n) {
    if (sequences_.empty()) return;
    const auto& s = sequences_[static_cast<std::size_t>(seq_)];
    if (s.frames.empty()) return;
    // n is a position within the sequence, not a sheet frame: with frames 4, 5, 6, asking for 9
    // clamps to position 2 and shows sheet frame 6.
    pos_ = std::clamp(n, 0, static_cast<int>(s.frames.size()) - 1);
    setSheetFrame(s.frames[static_cast<std::size_t>(pos_)]);
}

void Sprite::play() {
    if (playing_ || sequences_.empty()) return;
    playing_ = true;
    // A negative time tells the first update to take its own time as the start, so time spent
    // before it is not counted.
    lastAdvance_ = -1;
    // Needs a sprite owned by a shared pointer. The list holds it weakly, so playing alone does
    // not keep it alive.
    playingSprites().push_back(std::static_pointer_cast<Sprite>(shared_from_this()));
    if (onSpriteEvent) onSpriteEvent(*this, "began");
}

void Sprite::pause() {
    playing_ = false;
}

void Sprite::update(double nowMs) {
    if (!playing_ || sequences_.empty()) return;
    const auto& s = sequences_[static_cast<std::size_t>(seq_)];
    const int n = static_cast<int>(s.frames.size());
    if (n <= 1) return;
    // The sequence's time covers one pass over all its frames, in the same milliseconds as nowMs.
    const double perFrame = s.time / n;
    if (lastAdvance_ < 0) {
        lastAdvance_ = nowMs;
        return;
    }
    // Late updates catch up one frame at a time: at 100 ms per frame, 250 ms advance two frames
    // and carry 50 ms over. playing_ is checked each round because an event handler may pause the
    // sprite.
    while (playing_ && nowMs - lastAdvance_ >= perFrame) {
        lastAdvance_ += perFrame;
        int next = pos_ + dir_;
        if (next >= n || next < 0) {
            // Reaching either end counts as a loop, so a bouncing sequence with loopCount 2 runs
            // forward once and back once. A count of 0 or less never ends.
            ++loops_;
            if (s.loopCount > 0 && loops_ >= s.loopCount) {
                playing_ = false;
                if (onSpriteEvent) onSpriteEvent(*this, "ended");
                return;
            }
            if (s.bounce) {
                dir_ = -dir_;
                // Stepping from the end in the new direction avoids showing the end frame twice:
                // with three frames, position 2 goes on to 1.
                next = pos_ + dir_;
                if (onSpriteEvent) onSpriteEvent(*this, "bounce");
            } else {
                next = 0;
                if (onSpriteEvent) onSpriteEvent(*this, "loop");
            }
        }
        setFrame(next);
        if (onSpriteEvent) onSpriteEvent(*this, "next");
    }
}

// ---------------------------------------------------------------- Text

namespace {
TextMeasurer& measurer() {
    static TextMeasurer m;
    return m;
}
}  // namespace

// Texts laid out earlier keep their measured size until their next relayout, so the measurer
// should be installed before texts are made.
void setTextMeasurer(TextMeasurer m) {
    measurer() = std::move(m);
}

TextLayout measureText(const std::string& text, const std::string& font, double size, double wrapWidth,
                       TextAlign align) {
    if (measurer()) return measurer()(text, font, size, wrapWidth, align);
    // Estimate: count UTF-8 characters per line.
    double maxLine = 0, line = 0;
    int lines = 1;
    const double cw = size * 0.55;
    for (unsigned char ch : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts a multi-byte
        // character once.
        if ((ch & 0xC0) == 0x80) continue;
        if (ch == '\n') {
            maxLine = std::max(maxLine, line);
            line = 0;
            ++lines;
            continue;
        }
        line += cw;
        // The character that overflows starts the next line, even inside a word. At size 20 and
        // wrap 50, four characters take 44 and the fifth would reach 55, so five characters give
        // two lines and a height of 48.
        if (wrapWidth > 0 && line > wrapWidth) {
            maxLine = std::max(maxLine, line - cw);
            line = cw;
            ++lines;
        }
    }
    maxLine = std::max(maxLine, line);
    // Wrapped text reports the full wrap width, even when its lines are shorter.
    return {wrapWidth > 0 ? wrapWidth : maxLine, lines * size * 1.2};
}

Text::Text(std::string text, std::string font, double size, double wrapWidth, TextAlign align)
    : DisplayObject(Kind::Text),
      text_(std::move(text)),
      font_(std::move(font)),
      size_(size),
      wrap_(wrapWidth),
      align_(align) {
    relayout();
}

// Text size is derived, never set directly: each change to the text, font, size or wrap has to end
// here so that the stored box and the bounds follow.
void Text::relayout() {
    const TextLayout l = measureText(text_, font_, size_, wrap_, align_);
    width_ = l.width;
    height_ = l.height;
    geometryChanged();
}

void Text::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    relayout();
}
void Text::setFont(std::string f) {
    font_ = std::move(f);
    relayout();
}
void Text::setFontSize(double s) {
    size_ = s;
    relayout();
}
void Text::setWrapWidth(double w) {
    // Zero means no wrapping, and negative widths are treated the same.
    w = std::max(0.0, w);
    if (w == wrap_) return;
    wrap_ = w;
    relayout();
}
void Text::setHeight(double) {
    console::print(
        "Text: the height of a text follows from its lines and cannot be set; set its font size "
        "or its width (the wrap width) instead");
}

Bounds Text::ownBounds() const {
    return DisplayObject::ownBounds();
}

// ---------------------------------------------------------------- shapes

Bounds RectShape::ownBounds() const {
    return DisplayObject::ownBounds();
}
Bounds RoundedRect::ownBounds() const {
    return DisplayObject::ownBounds();
}

void Circle::setRadius(double r) {
    radius_ = r;
    width_ = height_ = 2 * r;
    geometryChanged();
}
Bounds Circle::ownBounds() const {
    return anchoredRect(2 * radius_, 2 * radius_, anchorX(), anchorY());
}
bool Circle::hitsOwnGeometry(double lx, double ly) const {
    const Bounds b = ownBounds();
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    // Squared distances avoid a square root. With radius 10 around the origin, (6, 8) gives 100
    // and hits, while (8, 8) gives 128 and misses although it is inside the box.
    return (lx - cx) * (lx - cx) + (ly - cy) * (ly - cy) <= radius_ * radius_;
}

void Line::append(double x, double y) {
    points_.push_back({x, y});
    geometryChanged();
}
Bounds Line::ownBounds() const {
    Bounds b;
    // Half the stroke is added on each side of every point, so a stroke of 4 makes a single point
    // a 4x4 box.
    const double h = strokeWidth() / 2;
    for (const auto& p : points_) {
        b.add(p.x - h, p.y - h);
        b.add(p.x + h, p.y + h);
    }
    return b;
}

Polygon::Polygon(std::vector<Point> vertices) : Shape(Kind::Polygon) {
    Bounds b;
    for (const auto& p : vertices) b.add(p.x, p.y);
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    // Vertices are stored relative to the centre of their box: (0, 0), (40, 0), (0, 20) become
    // (-20, -10), (20, -10), (-20, 10).
    for (auto& p : vertices) p = {p.x - cx, p.y - cy};
    vertices_ = std::move(vertices);
    width_ = b.width();
    height_ = b.height();
}
Bounds Polygon::ownBounds() const {
    Bounds b;
    // Anchor moves the polygon like a rectangle of its bounds.
    const double ox = (0.5 - anchorX()) * width_, oy = (0.5 - anchorY()) * height_;
    for (const auto& p : vertices_) b.add(p.x + ox, p.y + oy);
    return b;
}
bool Polygon::hitsOwnGeometry(double lx, double ly) const {
    // The same shift as in ownBounds() has to be used here, or hits would drift away from the
    // reported box.
    const double ox = (0.5 - anchorX()) * width_, oy = (0.5 - anchorY()) * height_;
    bool inside = false;
    const std::size_t n = vertices_.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = vertices_[i].x + ox, yi = vertices_[i].y + oy;
        const double xj = vertices_[j].x + ox, yj = vertices_[j].y + oy;
        // Even-odd test: each edge crossed by a ray towards larger x flips the result. The first
        // condition also rules out horizontal edges, so the division never has a zero divisor.
        if ((yi > ly) != (yj > ly) && lx < (xj - xi) * (ly - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Has to be called after the vertices are edited directly, because the cached bounds do not notice
// such a change.
void Mesh::changed() {
    geometryChanged();
}
Bounds Mesh::ownBounds() const {
    Bounds b;
    for (const auto& v : vertices) b.add(v.x, v.y);
    return b;
}

// ---------------------------------------------------------------- canvas textures

CanvasTexture::CanvasTexture(int width, int height)
    : width_(width),
      height_(height),
      group_(std::make_shared<Group>()),
      texture_(makeTexture(width, height)) {
    texture_->key = "canvas";
}

// Empties the group first, then gives up the texture and marks it as released for others who still
// hold it. No further render is requested.
void CanvasTexture::release() {
    group_->removeAll();
    textures().release(texture_);
    texture_->released = true;
    needsRender_ = false;
}

std::vector<std::weak_ptr<CanvasTexture>>& pendingCanvases() {
    return display::currentContext().pendingCanvases;
}

CanvasPtr newCanvasTexture(int width, int height) {
    auto c = std::make_shared<CanvasTexture>(width, height);
    // The list holds canvases weakly, so the caller's pointer is what keeps a new one alive.
    pendingCanvases().push_back(c);
    return c;
}

// ---------------------------------------------------------------- factories

namespace display {
namespace {
// The attached contexts, oldest first.
std::vector<Context*>& attached() {
    static std::vector<Context*> list;
    return list;
}
template <typename T>
std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> obj, double x, double y) {
    // Positioned before insertion, so the parent is notified once, with the final place. Without
    // any parent the object is returned unattached and lives only as long as the caller holds it.
    obj->setPosition(x, y);
    if (!parent) parent = defaultParent();
    if (parent) parent->insert(obj);
    return obj;
}

Context& processContext() {
    static Context context;
    return context;
}
// Sprites and canvases made while no runtime was attached go to the first one attached (the
// process's runtime is made on first use), and come back when the last one goes.
void handOver(Context& from, Context& to) {
    // Appends to what the receiver already has. The default parent is not handed over; each
    // context keeps its own.
    to.playingSprites.insert(to.playingSprites.end(), from.playingSprites.begin(), from.playingSprites.end());
    to.pendingCanvases.insert(to.pendingCanvases.end(), from.pendingCanvases.begin(),
                              from.pendingCanvases.end());
    from.playingSprites.clear();
    from.pendingCanvases.clear();
}
}  // namespace

void attach(Context& context) {
    // Detaching first prevents a duplicate entry and makes an already attached context the newest
    // again. The list holds raw pointers, so a context must be detached before it is destroyed.
    detach(context);
    if (attached().empty()) handOver(processContext(), context);
    attached().push_back(&context);
}
void detach(Context& context) {
    // std::erase returns how many entries it removed, so detaching a context that was not attached
    // hands nothing over.
    if (std::erase(attached(), &context) && attached().empty()) handOver(context, processContext());
}
Context& currentContext() {
    return attached().empty() ? processContext() : *attached().back();
}

void setDefaultParent(Group* stage) {
    currentContext().defaultParent = stage;
}
Group* defaultParent() {
    return currentContext().defaultParent;
}

GroupPtr newGroup(Group* parent) {
    return place(parent, std::make_shared<Group>(), 0, 0);
}
std::shared_ptr<Container> newContainer(Group* parent, double w, double h) {
    return place(parent, std::make_shared<Container>(w, h), 0, 0);
}
std::shared_ptr<Image> newImage(Group* parent, TexturePtr tex, double x, double y) {
    return place(parent, std::make_shared<Image>(std::move(tex)), x, y);
}
std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double x, double y) {
    auto tex = textures().load(path);
    // A failed load gives a null pointer and leaves the parent unchanged; newImageRect passes that
    // null on.
    if (!tex) return nullptr;
    return newImage(parent, tex, x, y);
}
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, double w, double h) {
    auto img = newImage(parent, path, 0, 0);
    if (img) img->setSize(w, h);
    return img;
}
std::shared_ptr<Image> newSheetImage(Group* parent, ImageSheetPtr sheet, int frame, double x, double y) {
    return place(parent, std::make_shared<Image>(std::move(sheet), frame), x, y);
}
std::shared_ptr<Sprite> newSprite(Group* parent, ImageSheetPtr sheet, std::vector<SpriteSequence> sequences) {
    return place(parent, std::make_shared<Sprite>(std::move(sheet), std::move(sequences)), 0, 0);
}
std::shared_ptr<Text> newText(Group* parent, std::string text, double x, double y, std::string font,
                              double size, double wrapWidth, TextAlign align) {
    return place(parent, std::make_shared<Text>(std::move(text), std::move(font), size, wrapWidth, align), x,
                 y);
}
std::shared_ptr<RectShape> newRect(Group* parent, double x, double y, double w, double h) {
    return place(parent, std::make_shared<RectShape>(w, h), x, y);
}
std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, double x, double y, double w, double h, double r) {
    return place(parent, std::make_shared<RoundedRect>(w, h, r), x, y);
}
std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double r) {
    return place(parent, std::make_shared<Circle>(r), x, y);
}
std::shared_ptr<Line> newLine(Group* parent, std::vector<Point> points) {
    // Copied by value, since the loop below overwrites the first point with (0, 0) and the others
    // still need the original.
    Point first = points.empty() ? Point{} : points.front();
    for (auto& p : points) p = {p.x - first.x, p.y - first.y};
    // The first point becomes the line's position: (10, 20), (30, 25) turns into (0, 0), (20, 5)
    // placed at (10, 20).
    return place(parent, std::make_shared<Line>(std::move(points)), first.x, first.y);
}
std::shared_ptr<Polygon> newPolygon(Group* parent, double x, double y, std::vector<Point> vertices) {
    return place(parent, std::make_shared<Polygon>(std::move(vertices)), x, y);
}
std::shared_ptr<Mesh> newMesh(Group* parent) {
    return place(parent, std::make_shared<Mesh>(), 0, 0);
}
}  // namespace display

}  // namespace engine
