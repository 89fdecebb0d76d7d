// The scene graph: child order, geometry and coordinate conversion, bounds, the game's fields.
#include <gtest/gtest.h>

#include <utility>

#include "engine/display.hpp"
#include "engine/log.hpp"

using namespace engine;

namespace {
// A sort key an object carries.
struct SortKey : Component {
    int k = 0;
};

std::vector<std::string> names(const Group& g) {
    std::vector<std::string> out;
    for (const auto& c : g.children()) out.push_back(c->name());
    return out;
}
}  // namespace

TEST(Scene, ChildOrderInsertAtIndexFrontBackAndReparent) {
    Group root;
    auto a = display::newRect(&root, 0, 0, 1, 1);
    auto b = display::newRect(&root, 0, 0, 1, 1);
    auto c = std::make_shared<RectShape>(1, 1);
    a->setName("a");
    b->setName("b");
    c->setName("c");
    root.insert(1, c);
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "c", "b"}));
    a->toFront();
    EXPECT_EQ(names(root), (std::vector<std::string>{"c", "b", "a"}));
    a->toBack();
    EXPECT_EQ(names(root), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(root.child(2).get(), b.get());
    EXPECT_EQ(root.indexOf(c.get()), 1);

    Group other;
    other.insert(c);  // moved, not copied
    EXPECT_EQ(root.numChildren(), 2u);
    EXPECT_EQ(c->parent(), &other);
    b->removeSelf();
    EXPECT_EQ(names(root), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(b->isRemoved());
    EXPECT_EQ(b->parent(), nullptr);
}

TEST(Scene, ChildrenMoveOneByOneStraightFromTheOldParentsList) {
    // insert() given a reference into the old parent's own list of children, which the move changes.
    Group from, to;
    for (const char* n : {"a", "b", "c"}) display::newRect(&from, 0, 0, 1, 1)->setName(n);
    while (from.numChildren() > 0) to.insert(from.child(0));
    EXPECT_EQ(names(to), (std::vector<std::string>{"a", "b", "c"}));
    for (const auto& c : to.children()) EXPECT_EQ(c->parent(), &to);
}

TEST(Scene, AnUnorderedGroupFillsGapsFromTheTopAndASortIsStable) {
    Group store, shown;
    std::vector<DisplayPtr> objs;
    for (const char* n : {"a", "b", "c", "d"}) {
        objs.push_back(display::newRect(&store, 0, 0, 1, 1));
        objs.back()->setName(n);
    }
    store.setUnordered(true);
    shown.insert(objs[1]);  // out of the middle: the top child takes its place
    EXPECT_EQ(names(store), (std::vector<std::string>{"a", "d", "c"}));
    store.insert(0, objs[1]);  // always on top
    EXPECT_EQ(names(store), (std::vector<std::string>{"a", "d", "c", "b"}));
    for (const auto& o : {objs[0], objs[2], objs[3], objs[1]}) shown.insert(o);  // each found in place
    EXPECT_EQ(store.numChildren(), 0u);
    EXPECT_EQ(names(shown), (std::vector<std::string>{"a", "c", "d", "b"}));

    for (std::size_t i = 0; i < objs.size(); ++i) objs[i]->component<SortKey>().k = i == 2 ? 0 : 1;
    shown.sortChildren([](const DisplayObject& x, const DisplayObject& y) {
        return x.findComponent<SortKey>()->k < y.findComponent<SortKey>()->k;
    });
    EXPECT_EQ(names(shown), (std::vector<std::string>{"c", "a", "d", "b"}));
}

TEST(Scene, LocalToContentAndBackThroughScaledRotatedGroups) {
    Group root;
    auto g = display::newGroup(&root);
    g->setPosition(100, 50);
    g->setScale(2, 2);
    auto inner = display::newGroup(g.get());
    inner->setRotation(90);
    auto img = display::newRect(inner.get(), 10, 0, 20, 10);
    const Point p = img->localToContent(0, 0);
    EXPECT_NEAR(p.x, 100, 1e-9);  // (10,0) rotated 90 deg is (0,10), scaled 2 -> (0,20)
    EXPECT_NEAR(p.y, 70, 1e-9);
    const Point back = img->contentToLocal(p.x, p.y);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // Content bounds of the rotated 20x10 rectangle: 10 wide and 20 tall before the scale.
    const Bounds b = img->contentBounds();
    EXPECT_NEAR(b.width(), 20, 1e-9);
    EXPECT_NEAR(b.height(), 40, 1e-9);
}

TEST(Scene, AnchorsCornerOffsetsAndGroupBoundsFollowChanges) {
    Group root;
    auto r = display::newRect(&root, 0, 0, 60, 30);
    r->setAnchor(0, 1);
    EXPECT_EQ(r->ownBounds().xMin, 0);
    EXPECT_EQ(r->ownBounds().yMin, -30);
    EXPECT_EQ(root.width(), 60);
    r->setCornerOffset(1, -10);  // y1: the top-left corner raised
    EXPECT_EQ(root.subtreeBounds().yMin, -40);
    r->setX(15);
    EXPECT_EQ(root.subtreeBounds().xMin, 15);
    r->setVisible(false);
    EXPECT_TRUE(root.subtreeBounds().empty());
}

TEST(Scene, NamedFieldsReadBackByKind) {
    PropertyBag bag;
    bag.set("z", 12.5);
    bag.set("building", "r1");
    bag.set("selected", true);
    EXPECT_EQ(bag.number("z"), 12.5);
    EXPECT_EQ(bag.text("building"), "r1");
    EXPECT_TRUE(bag.flag("selected"));
    EXPECT_EQ(bag.number("missing", -1), -1);
    EXPECT_EQ(bag.text("z", "none"), "none");  // the wrong kind gives the fallback
}

// A field set again takes the new value and kind; copies own their texts; erasing one field
// leaves the others.
TEST(Scene, GameFieldsChangeKindCopyAndErase) {
    PropertyBag bag;
    bag.set("a", "first");
    bag.set("b", 2);
    bag.set("c", false);
    bag.set("a", 7.5);  // a text becomes a number
    bag.set("b", std::string(40, 'x'));
    EXPECT_EQ(bag.number("a"), 7.5);
    EXPECT_EQ(bag.text("a", "none"), "none");
    EXPECT_EQ(bag.text("b"), std::string(40, 'x'));
    EXPECT_FALSE(bag.flag("c", true));
    EXPECT_EQ(bag.number("c", 3), 0);  // a flag reads as 0 or 1

    PropertyBag copy = bag;
    bag.set("b", "changed");
    bag.erase("a");
    EXPECT_FALSE(bag.has("a"));
    EXPECT_EQ(bag.text("b"), "changed");
    EXPECT_TRUE(bag.has("c"));
    EXPECT_EQ(copy.number("a"), 7.5);
    EXPECT_EQ(copy.text("b"), std::string(40, 'x'));

    PropertyBag moved = std::move(copy);
    EXPECT_EQ(moved.text("b"), std::string(40, 'x'));
    copy = moved;
    moved = PropertyBag{};
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(copy.text("b"), std::string(40, 'x'));
    EXPECT_FALSE(copy.has("never set anywhere"));
}

// Setting the size of a kind whose size follows from its content either does what the kind allows

namespace {
struct Tally : Component {
    int n = 0;
    int* destroyed = nullptr;
    ~Tally() override {
        if (destroyed) ++*destroyed;
    }
};
struct Label : Component {
    std::string text;
};
}  // namespace

// A typed record per type on an object: absent until first use, the same one afterwards, one type
// beside another, gone with its object.
TEST(Scene, TypedRecordsOnObjects) {
    int destroyed = 0;
    {
        auto r = std::make_shared<RectShape>(1, 1);
        const RectShape& shown = *r;
        EXPECT_EQ(shown.findComponent<Tally>(), nullptr);
        Tally& t = r->component<Tally>();
        t.destroyed = &destroyed;
        t.n = 3;
        r->component<Label>().text = "r1";
        EXPECT_EQ(&r->component<Tally>(), &t);
        ASSERT_NE(shown.findComponent<Tally>(), nullptr);
        EXPECT_EQ(shown.findComponent<Tally>()->n, 3);
        EXPECT_EQ(shown.findComponent<Label>()->text, "r1");
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}
// (a text wraps at the new width) or says why not; it never does nothing silently.
TEST(Scene, SizeOfGroupsAndTextsIsSetOrRefusedAloud) {
    std::vector<std::string> lines;
    auto old = console::setSink([&](std::string_view l) { lines.emplace_back(l); });
    Group root;
    auto g = display::newGroup(&root);
    display::newRect(g.get(), 0, 0, 40, 20);
    g->setWidth(100);
    EXPECT_EQ(g->width(), 40);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("width"), std::string::npos) << lines[0];
    g->setHeight(100);
    EXPECT_EQ(lines.size(), 2u);

    auto t = display::newText(&root, "one two three four five six", 0, 0, "", 10);
    const double oneLine = t->height();
    t->setWidth(50);
    EXPECT_EQ(t->wrapWidth(), 50);
    EXPECT_LE(t->width(), 50);
    EXPECT_GT(t->height(), oneLine);  // wrapped onto several lines
    t->setHeight(5);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_GT(t->height(), oneLine);
    console::setSink(old);
}

// Resolving a tween property changes nothing on the object: an effect parameter that is not set
// reads 0 and exists once a tween writes it.
TEST(Scene, ResolvingAnEffectParameterLeavesTheObjectAlone) {
    auto r = std::make_shared<RectShape>(1, 1);
    r->setFillEffect("wave");
    const DisplayObject& c = *r;
    const int key = c.propertyKey("effect.amount");
    ASSERT_GE(key, 0);
    EXPECT_TRUE(c.effectParams().empty());
    EXPECT_EQ(c.getProperty(key), 0);
    EXPECT_EQ(c.propertyKey("effect.amount"), key);
    r->setProperty(key, 0.25);
    EXPECT_EQ(r->effectParam("amount"), 0.25);
    EXPECT_EQ(r->getProperty(key), 0.25);
    // The same name resolves to the same key on any object; a second parameter to another.
    auto other = std::make_shared<RectShape>(1, 1);
    EXPECT_EQ(other->propertyKey("effect.amount"), key);
    EXPECT_NE(other->propertyKey("effect.speed"), key);
    // Rarely used fields read as absent until written.
    EXPECT_EQ(other->name(), "");
    EXPECT_FALSE(other->mask());
    EXPECT_FALSE(other->gradient());
    EXPECT_FALSE(other->hasCornerOffsets());
    EXPECT_EQ(std::as_const(*other).findComponent<Label>(), nullptr);
    other->setName("tile");
    other->setCornerOffset(3, 2);
    EXPECT_EQ(other->name(), "tile");
    EXPECT_EQ(other->cornerOffsets()[3], 2);
    EXPECT_TRUE(other->hasCornerOffsets());
    other->setCornerOffset(3, 0);
    EXPECT_FALSE(other->hasCornerOffsets());
}

TEST(Scene, GroupCannotBeInsertedIntoItsOwnSubtree) {
    auto outer = std::make_shared<Group>();
    auto inner = display::newGroup(outer.get());
    inner->insert(outer);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(inner->numChildren(), 0u);
}
