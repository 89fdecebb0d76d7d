#pragma once
// The scene graph: a tree of display objects drawn by the renderer in child order (later children on
// top). Every object has a position, anchor, rotation, scale, alpha, visibility, hit-testability,
// fill colour, blend mode, an optional fill effect with numeric parameters, an optional mask, and a
// bag of the game's own fields. Groups hold children; containers also clip them.
//
// Coordinates: an object's position is in its parent's space; "content" space is the space of the
// root group (the stage). Leaf objects are drawn around their anchor: an image of width w with
// anchorX 0.5 spans -w/2 .. w/2 of its own space.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/animatable.hpp"
#include "engine/signal.hpp"
#include "engine/texture.hpp"

namespace engine {

struct Point {
    double x = 0, y = 0;
};

struct Bounds {
    double xMin = 0, yMin = 0, xMax = -1, yMax = -1;  // empty when xMax < xMin
    bool empty() const { return xMax < xMin || yMax < yMin; }
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    bool intersects(const Bounds& o) const {
        return !empty() && !o.empty() && xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
    }
    void add(double x, double y);
    void add(const Bounds& b);
    double width() const { return empty() ? 0 : xMax - xMin; }
    double height() const { return empty() ? 0 : yMax - yMin; }
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // This after o. Inline: the renderer composes one per object per frame.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const;
};

// The axis-aligned bounds of a rectangle after a transform (its four corners transformed).
Bounds transformBounds(const Affine& m, const Bounds& b);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

struct Gradient {
    enum class Direction { Down, Up, Left, Right };
    Color from, to;
    Direction direction = Direction::Down;
};

enum class BlendMode { Normal, Add, Screen, Multiply };

// A mask image: white shows, black hides; placed in the object's own space with its own offset and scale.
struct Mask {
    TexturePtr texture;
    double x = 0, y = 0, xScale = 1, yScale = 1;
};

// A typed record a module attaches to a display object (see DisplayObject::component). The engine
// knows only this base; each record type is the module's own.
class Component {
  public:
    virtual ~Component() = default;
};
// One address per record type: the key under which an object keeps its record of that type.
template <class T>
inline constexpr char componentTag = 0;

// Named numbers, texts and flags: the parameters a scene or a table row is given.
class PropertyBag {
  public:
    using Value = std::variant<double, std::string, bool>;
    void set(std::string_view name, double v) { put(name, v); }
    void set(std::string_view name, int v) { put(name, static_cast<double>(v)); }
    void set(std::string_view name, std::string v) { put(name, std::move(v)); }
    void set(std::string_view name, const char* v) { put(name, std::string(v)); }
    void set(std::string_view name, bool v) { put(name, v); }
    bool has(std::string_view name) const { return values_.find(name) != values_.end(); }
    void erase(std::string_view name);
    double number(std::string_view name, double fallback = 0) const;
    std::string text(std::string_view name, std::string fallback = {}) const;
    bool flag(std::string_view name, bool fallback = false) const;
    bool empty() const { return values_.empty(); }

  private:
    void put(std::string_view name, Value v);
    std::map<std::string, Value, std::less<>> values_;
};

class DisplayObject;
class Group;
using DisplayPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

struct TouchEvent {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase = Phase::Began;
    double x = 0, y = 0;              // content coordinates
    double xStart = 0, yStart = 0;    // where the touch began
    int id = 0;                       // stays the same for all phases of one finger
    double time = 0;                  // ms of engine time
    int numTaps = 0;                  // for taps: 1 single, 2 double ...
    DisplayObject* target = nullptr;  // the object whose listener is called
};

using TouchListener = std::function<bool(TouchEvent&)>;

class DisplayObject : public Animatable, public std::enable_shared_from_this<DisplayObject> {
  public:
    enum class Kind { Group, Container, Image, Sprite, Text, Rect, RoundedRect, Circle, Line, Polygon, Mesh };

    explicit DisplayObject(Kind kind);
    ~DisplayObject() override;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }
    // A number no other display object of this process has (renderers key their caches by it).
    std::uint64_t id() const { return id_; }
    bool isGroup() const { return kind_ == Kind::Group || kind_ == Kind::Container; }

    // --- transform
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void translate(double dx, double dy) { setPosition(x_ + dx, y_ + dy); }
    double rotation() const { return rotation_; }  // degrees, clockwise on screen
    void setRotation(double deg);
    void rotate(double deg) { setRotation(rotation_ + deg); }
    double xScale() const { return xScale_; }
    double yScale() const { return yScale_; }
    void setScale(double sx, double sy);
    void setXScale(double s) { setScale(s, yScale_); }
    void setYScale(double s) { setScale(xScale_, s); }
    void scale(double fx, double fy) { setScale(xScale_ * fx, yScale_ * fy); }
    double anchorX() const { return anchorX_; }
    double anchorY() const { return anchorY_; }
    void setAnchor(double ax, double ay);
    void setAnchorX(double ax) { setAnchor(ax, anchorY_); }
    void setAnchorY(double ay) { setAnchor(anchorX_, ay); }

    // Size of the object as drawn in its own space, before scale. Groups report their content size.
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void setWidth(double w);
    virtual void setHeight(double h);
    void setSize(double w, double h) {
        setWidth(w);
        setHeight(h);
    }

    // --- appearance
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool isVisible() const { return visible_; }
    void setVisible(bool v);
    // Hit-testable objects get touches even when invisible or at alpha 0.
    bool isHitTestable() const { return hitTestable_; }
    void setHitTestable(bool v) { hitTestable_ = v; }
    const Color& fillColor() const { return fill_; }
    void setFillColor(float r, float g, float b, float a = 1);
    void setFillColor(const Color& c) { setFillColor(c.r, c.g, c.b, c.a); }
    const std::optional<Gradient>& gradient() const;
    void setGradient(std::optional<Gradient> g);
    const Color& strokeColor() const { return stroke_; }
    void setStrokeColor(float r, float g, float b, float a = 1) { stroke_ = {r, g, b, a}; }
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double w) { strokeWidth_ = w; }
    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode m) { blend_ = m; }

    // Fill effect: a per-pixel effect registered with the renderer under a name; "" removes it.
    const std::string& fillEffect() const;
    bool hasFillEffect() const { return rareIfAny() && !rareIfAny()->effect.empty(); }
    void setFillEffect(std::string name);
    double effectParam(std::string_view name, double fallback = 0) const;
    void setEffectParam(std::string_view name, double value);
    const std::vector<std::pair<std::string, double>>& effectParams() const;

    // Corner offsets of a four-cornered object (x1,y1 top left, x2,y2 bottom left, x3,y3 bottom right,
    // x4,y4 top right), added to the corners of its rectangle: a bent diamond or quad.
    const std::array<double, 8>& cornerOffsets() const;
    void setCornerOffsets(const std::array<double, 8>& c);
    void setCornerOffset(int index, double value);  // index 0..7 = x1,y1,x2,y2,x3,y3,x4,y4
    bool hasCornerOffsets() const { return extras_ && extras_->bent; }

    const std::optional<Mask>& mask() const;
    bool hasMask() const { return rareIfAny() && rareIfAny()->mask; }
    void setMask(std::optional<Mask> m);

    // --- identity and the game's own records
    const std::string& name() const;
    void setName(std::string n) { rare().name = std::move(n); }
    // The object's record of type T: made (value-initialised) on first use and destroyed with the
    // object. At most one record of each type per object.
    template <class T>
    T& component() {
        static_assert(std::is_base_of_v<Component, T>,
                      "a record attached to a display object is a Component");
        if (T* c = findComponent<T>()) return *c;
        auto made = std::make_unique<T>();
        T& r = *made;
        extras().components.push_back({&componentTag<T>, std::move(made)});
        return r;
    }
    // The object's record of type T, or null when it has none.
    template <class T>
    T* findComponent() const {
        if (!extras_) return nullptr;
        for (const auto& [tag, c] : extras_->components)
            if (tag == &componentTag<T>) return static_cast<T*>(c.get());
        return nullptr;
    }

    // --- tree
    Group* parent() const { return parent_; }
    // Removes the object from its parent; it is gone for good (tweens on it are dropped).
    void removeSelf();
    bool isRemoved() const { return removed_; }
    void toFront();
    void toBack();
    // True when this object lies under `root` (or is it).
    bool isDescendantOf(const DisplayObject* root) const;

    // --- geometry
    // The transform from this object's space to its parent's space.
    Affine localTransform() const;
    // The transform from this object's space to content (root) space.
    Affine contentTransform() const;
    Point localToContent(double x, double y) const;
    Point contentToLocal(double x, double y) const;
    // Bounds of the object and everything under it, in content space.
    Bounds contentBounds() const;
    // Bounds of the object and everything under it, in its own space (cached for groups).
    virtual Bounds subtreeBounds() const;
    // The object's own geometry in its own space (empty for groups).
    virtual Bounds ownBounds() const;
    // Does the point (own space) hit the object's own geometry? Circles test the disc.
    virtual bool hitsOwnGeometry(double lx, double ly) const;

    // --- touch
    ListenerId addTouchListener(TouchListener fn);
    ListenerId addTapListener(TouchListener fn);
    bool removeTouchListener(ListenerId id);
    bool removeTapListener(ListenerId id);
    bool hasTouchListeners() const { return listeners_ && !listeners_->touch.empty(); }
    bool hasTapListeners() const { return listeners_ && !listeners_->tap.empty(); }
    // Number of touch and tap listeners in this object and under it (hit-testing skips subtrees without any).
    int subtreeListenerCount() const { return subtreeListeners_; }
    bool dispatchTouch(TouchEvent& e);
    bool dispatchTap(TouchEvent& e);

    // Tween properties: x, y, rotation, xScale, yScale, alpha, width, height, anchorX, anchorY,
    // path.x1 .. path.y4, fill.r/g/b/a, and effect.<parameter>.
    int propertyKey(std::string_view name) const override;
    double getProperty(int key) const override;
    void setProperty(int key, double value) override;
    bool animationTargetGone() const override;

    // Change counter (bumped by every change that alters what is drawn); renderers may use it. A
    // change of geometry, placement, visibility or children also bumps every group above.
    std::uint64_t revision() const { return revision_; }

  protected:
    void geometryChanged();   // own geometry changed: own and ancestors' bounds are stale
    void transformChanged();  // placement in the parent changed
    void touched() { ++revision_; }

    // What every frame reads (placement, size, bounds, appearance) comes first and together, so
    // that walking a large layer touches few cache lines per object.
    double x_ = 0, y_ = 0, rotation_ = 0, xScale_ = 1, yScale_ = 1, anchorX_ = 0.5, anchorY_ = 0.5;
    double width_ = 0, height_ = 0;
    double alpha_ = 1;
    mutable Bounds cachedBounds_;
    mutable bool boundsDirty_ = true;

  private:
    friend class Group;
    struct Listeners {
        std::vector<std::pair<ListenerId, TouchListener>> touch, tap;
        ListenerId next = 0;
    };
    // What fewer objects still use (gradients, effects, masks, names), in a block of its own.
    struct Rare {
        std::optional<Gradient> gradient;
        std::string effect;
        std::vector<std::pair<std::string, double>> effectParams;
        std::optional<Mask> mask;
        std::string name;
    };
    // What few objects use, in a block made on first write: the ground's tiles (tens of
    // thousands) set their corners and nothing else, so the rest lies further out.
    struct Extras {
        std::array<double, 8> corners{};
        bool bent = false;  // any corner offset is not 0
        std::vector<std::pair<const void*, std::unique_ptr<Component>>> components;  // by componentTag
        std::unique_ptr<Rare> rare;
    };
    Extras& extras();
    Rare& rare();
    const Rare* rareIfAny() const { return extras_ ? extras_->rare.get() : nullptr; }
    void addListenerCount(int delta);
    bool dispatchList(std::vector<std::pair<ListenerId, TouchListener>>& list, TouchEvent& e);

    bool visible_ = true, hitTestable_ = false, removed_ = false;
    std::uint32_t slot_ = 0;  // place among the parent's children when the parent is unordered
    Kind kind_;
    BlendMode blend_ = BlendMode::Normal;
    int subtreeListeners_ = 0;
    Group* parent_ = nullptr;
    std::uint64_t revision_ = 0;
    std::uint64_t id_;
    Color fill_, stroke_{0, 0, 0, 1};
    double strokeWidth_ = 0;
    std::unique_ptr<Extras> extras_;
    std::unique_ptr<Listeners> listeners_;

  public:
    // Any object of the game's own, kept alive by the display object.
    std::shared_ptr<void> userObject;
};

class Group : public DisplayObject {
  public:
    Group() : DisplayObject(Kind::Group) {}
    ~Group() override;

    // Appends at the top, or inserts at `index` (0 = bottom). An object with another parent is moved.
    void insert(const DisplayPtr& child);
    void insert(std::size_t index, const DisplayPtr& child);
    bool remove(const DisplayObject* child);
    DisplayPtr removeAt(std::size_t index);
    void removeAll();
    std::size_t numChildren() const { return children_.size(); }
    const DisplayPtr& child(std::size_t index) const { return children_.at(index); }
    const std::vector<DisplayPtr>& children() const { return children_; }
    // Position of a child, or -1.
    long indexOf(const DisplayObject* child) const;
    // Orders the children by `less` (a stable sort: equal children keep their order).
    template <typename Less>
    void sortChildren(Less less) {
        std::stable_sort(children_.begin(), children_.end(),
                         [&less](const DisplayPtr& a, const DisplayPtr& b) { return less(*a, *b); });
        childrenReordered();
    }

    // A group whose children's order does not matter (a hidden store of many objects): a child
    // always goes on top whatever the index asked for, and taking one out puts the top child in
    // its place, so both cost the same however many children the group holds.
    void setUnordered(bool unordered);
    bool unordered() const { return unordered_; }

    double width() const override { return subtreeBounds().width(); }
    double height() const override { return subtreeBounds().height(); }
    // A group is as large as its content: setting its size is refused with a console line (scale
    // it, or size a container, instead).
    void setWidth(double w) override;
    void setHeight(double h) override;
    Bounds subtreeBounds() const override;
    Bounds ownBounds() const override { return {}; }
    bool hitsOwnGeometry(double, double) const override { return false; }

    // A container clips its children to its own rectangle (width x height around its anchor).
    bool clips() const { return clips_; }

  protected:
    explicit Group(Kind k) : DisplayObject(k) {}
    bool clips_ = false;

  private:
    friend class DisplayObject;
    void detach(DisplayObject* child);
    void childrenReordered();
    std::vector<DisplayPtr> children_;
    bool unordered_ = false;
};

class Container : public Group {
  public:
    Container(double w, double h);
    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override;
    void setHeight(double h) override;
    Bounds clipBounds() const;
    Bounds subtreeBounds() const override;
    bool hitsOwnGeometry(double lx, double ly) const override { return clipBounds().contains(lx, ly); }
};

// An image: a whole texture or one frame of an image sheet, drawn at width x height.
class Image : public DisplayObject {
  public:
    explicit Image(TexturePtr tex);
    Image(ImageSheetPtr sheet, int frame);
    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr t);
    const ImageSheetPtr& sheet() const { return sheet_; }
    int frame() const { return frame_; }
    // Texture coordinates of the drawn rectangle (u0, v0) - (u1, v1).
    std::array<float, 4> uv() const;
    Bounds ownBounds() const override;
    bool hitsOwnGeometry(double lx, double ly) const override;

  protected:
    Image(Kind k, ImageSheetPtr sheet, int frame);
    void setSheetFrame(int frame);
    TexturePtr texture_;
    ImageSheetPtr sheet_;
    int frame_ = -1;
};

struct SpriteSequence {
    std::string name;
    std::vector<int> frames;  // frame indices of the sheet, in play order
    double time = 1000;       // ms for one pass over the frames
    int loopCount = 0;        // 0: without end
    bool bounce = false;      // back and forth instead of wrapping
};

// An animated image: plays named sequences of sheet frames.
class Sprite : public Image {
  public:
    Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);
    void setSequence(const std::string& name);
    const std::string& sequence() const;
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    // Shows the n-th frame (0-based) of the current sequence.
    void setFrame(int n);
    int frameInSequence() const { return pos_; }
    // Called by the runtime each frame.
    void update(double nowMs);
    // "began", "next", "loop", "bounce", "ended"
    std::function<void(Sprite&, std::string_view phase)> onSpriteEvent;

  private:
    std::vector<SpriteSequence> sequences_;
    int seq_ = 0;
    int pos_ = 0;
    int loops_ = 0;
    int dir_ = 1;
    bool playing_ = false;
    double lastAdvance_ = -1;
};

enum class TextAlign { Left, Center, Right };

// Measures and rasterises text; the renderer's font module installs it. The default measurer
// estimates (0.55 em a character, 1.2 em a line) so headless layout still works without fonts.
struct TextLayout {
    double width = 0, height = 0;
};
using TextMeasurer = std::function<TextLayout(const std::string& text, const std::string& font, double size,
                                              double wrapWidth, TextAlign align)>;
void setTextMeasurer(TextMeasurer m);
TextLayout measureText(const std::string& text, const std::string& font, double size, double wrapWidth,
                       TextAlign align);

class Text : public DisplayObject {
  public:
    Text(std::string text, std::string font, double size, double wrapWidth = 0,
         TextAlign align = TextAlign::Left);
    const std::string& text() const { return text_; }
    void setText(std::string t);
    const std::string& font() const { return font_; }
    void setFont(std::string f);
    double fontSize() const { return size_; }
    void setFontSize(double s);
    double wrapWidth() const { return wrap_; }
    void setWrapWidth(double w);
    TextAlign align() const { return align_; }
    // The width of a text is the width it wraps at (0: one line per line break); its height follows
    // from its lines, so setting it is refused with a console line.
    void setWidth(double w) override { setWrapWidth(w); }
    void setHeight(double h) override;
    Bounds ownBounds() const override;

  private:
    void relayout();
    std::string text_, font_;
    double size_, wrap_;
    TextAlign align_;
};

class Shape : public DisplayObject {
  public:
    using DisplayObject::DisplayObject;
    // Optional image fill (polygons and rectangles): the texture is stretched over the bounds.
    TexturePtr fillTexture;
};

class RectShape : public Shape {
  public:
    RectShape(double w, double h) : Shape(Kind::Rect) { width_ = w, height_ = h; }
    Bounds ownBounds() const override;
};

class RoundedRect : public Shape {
  public:
    RoundedRect(double w, double h, double radius) : Shape(Kind::RoundedRect), radius_(radius) {
        width_ = w, height_ = h;
    }
    double radius() const { return radius_; }
    Bounds ownBounds() const override;

  private:
    double radius_;
};

class Circle : public Shape {
  public:
    explicit Circle(double r) : Shape(Kind::Circle), radius_(r) { width_ = height_ = 2 * r; }
    double radius() const { return radius_; }
    void setRadius(double r);
    Bounds ownBounds() const override;
    bool hitsOwnGeometry(double lx, double ly) const override;

  private:
    double radius_;
};

// A polyline; points are in the line's own space (the first point at its origin).
class Line : public Shape {
  public:
    explicit Line(std::vector<Point> pts) : Shape(Kind::Line), points_(std::move(pts)) { setStrokeWidth(1); }
    const std::vector<Point>& points() const { return points_; }
    void append(double x, double y);
    Bounds ownBounds() const override;
    bool hitsOwnGeometry(double, double) const override { return false; }

  private:
    std::vector<Point> points_;
};

// A closed polygon, centred on the centre of its vertices' bounds as a mature engine does.
class Polygon : public Shape {
  public:
    explicit Polygon(std::vector<Point> vertices);
    const std::vector<Point>& vertices() const { return vertices_; }  // already centred
    Bounds ownBounds() const override;
    bool hitsOwnGeometry(double lx, double ly) const override;

  private:
    std::vector<Point> vertices_;
};

// Triangles with texture coordinates and colours: particles and other code-made geometry.
struct MeshVertex {
    float x, y, u, v;
    Color color;
};
class Mesh : public DisplayObject {
  public:
    Mesh() : DisplayObject(Kind::Mesh) {}
    TexturePtr texture;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    void changed();                      // call after editing the arrays
    Bounds ownBounds() const override;
    bool hitsOwnGeometry(double, double) const override { return false; }
};

// A texture rendered from a group of display objects, again whenever it is invalidated.
class CanvasTexture {
  public:
    CanvasTexture(int width, int height);
    // The recorded drawing, in the canvas's own space (0,0 at its centre, as an image would be).
    const GroupPtr& canvas() const { return group_; }
    const TexturePtr& texture() const { return texture_; }
    Color background{0, 0, 0, 0};
    // Asks the renderer to render the canvas before the next frame is drawn.
    void invalidate() { needsRender_ = true; }
    bool needsRender() const { return needsRender_; }
    void markRendered() { needsRender_ = false; }
    void release();
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_, height_;
    GroupPtr group_;
    TexturePtr texture_;
    bool needsRender_ = true;
};
using CanvasPtr = std::shared_ptr<CanvasTexture>;

// Canvases waiting for the renderer (of the current runtime).
std::vector<std::weak_ptr<CanvasTexture>>& pendingCanvases();
CanvasPtr newCanvasTexture(int width, int height);

namespace display {
// What belongs to one runtime: the default parent of the factories, the sprites it advances and the
// canvases its renderer draws. A runtime attaches its context on construction and detaches it on
// destruction; the newest attached context is the current one, and detaching one makes the newest
// of those still attached current again (none: a context of the process, with no default parent).
struct Context {
    Group* defaultParent = nullptr;
    std::vector<std::weak_ptr<Sprite>> playingSprites;
    std::vector<std::weak_ptr<CanvasTexture>> pendingCanvases;
};
void attach(Context& context);
void detach(Context& context);
Context& currentContext();

// Factories: create an object and insert it into `parent` (nullptr: the stage of the current
// runtime, or no parent when no runtime exists). Positions are the object's x, y.
// The default parent of the current context.
void setDefaultParent(Group* stage);
Group* defaultParent();
GroupPtr newGroup(Group* parent = nullptr);
std::shared_ptr<Container> newContainer(Group* parent, double w, double h);
std::shared_ptr<Image> newImage(Group* parent, TexturePtr tex, double x = 0, double y = 0);
// Loads a file through the texture store; returns nullptr when it cannot be read.
std::shared_ptr<Image> newImage(Group* parent, const std::string& path, double x = 0, double y = 0);
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& path, double w, double h);
std::shared_ptr<Image> newSheetImage(Group* parent, ImageSheetPtr sheet, int frame, double x = 0,
                                     double y = 0);
std::shared_ptr<Sprite> newSprite(Group* parent, ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);
std::shared_ptr<Text> newText(Group* parent, std::string text, double x, double y, std::string font,
                              double size, double wrapWidth = 0, TextAlign align = TextAlign::Left);
std::shared_ptr<RectShape> newRect(Group* parent, double x, double y, double w, double h);
std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, double x, double y, double w, double h, double r);
std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double r);
std::shared_ptr<Line> newLine(Group* parent, std::vector<Point> points);
std::shared_ptr<Polygon> newPolygon(Group* parent, double x, double y, std::vector<Point> vertices);
std::shared_ptr<Mesh> newMesh(Group* parent);
}  // namespace display

// Sprites that are playing register here so the runtime (the current one) can advance them.
std::vector<std::weak_ptr<Sprite>>& playingSprites();

}  // namespace engine
