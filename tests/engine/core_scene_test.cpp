// The scene graph: child order, geometry and coordinate conversion, bounds, the game's fields.
#include <gtest/gtest.h>

#include "engine/display.hpp"

using namespace engine;

namespace {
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

TEST(Scene, GameFieldsOnObjects) {
    auto r = std::make_shared<RectShape>(1, 1);
    r->data().set("z", 12.5);
    r->data().set("building", "r1");
    r->data().set("selected", true);
    EXPECT_EQ(r->data().number("z"), 12.5);
    EXPECT_EQ(r->data().text("building"), "r1");
    EXPECT_TRUE(r->data().flag("selected"));
    EXPECT_EQ(r->data().number("missing", -1), -1);
    EXPECT_EQ(r->data().text("z", "none"), "none");  // the wrong kind gives the fallback
}

TEST(Scene, GroupCannotBeInsertedIntoItsOwnSubtree) {
    auto outer = std::make_shared<Group>();
    auto inner = display::newGroup(outer.get());
    inner->insert(outer);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(inner->numChildren(), 0u);
}
