// The drawing helpers (land shading, ground patch, star rating) and the two texture caches.
#include <cmath>

#include "draw_fixture.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "engine/runtime.hpp"
#include "engine/texture.hpp"
#include "utils/propsbuffer.hpp"
#include "utils/texturebuffer.hpp"

using namespace gridmere;
using drawtest::DrawTest;

namespace {

TEST_F(DrawTest, ShadeTileGreysByHeightSlopeLockAndTexture) {
    struct Case {
        double height;
        bool flat, locked, night, myMap;
        const char* texture;
        double grey;
    } cases[] = {
        {0, true, false, false, true, "texture0", 0.7},               // flat, height 0, by day
        {5, false, false, false, true, "texture0", 1.0},              // 5.5 clamped to 5
        {5, true, false, true, true, "texture0", 0.65},               // night
        {2, true, true, false, true, "texture1", 0.7 + 0.12 - 0.15},  // locked, own map, day
        {2, true, true, true, true, "texture1", 0.35 + 0.12 - 0.1},   // locked, own map, night
        {2, true, true, false, false, "texture1", 0.82},              // a visited city is not darkened
        {0, true, false, false, true, "texture3", 0.95},              // 3, 12, 13 lighter
        {5, true, false, false, true, "texture12", 1.0},              // ... clamped at 1
        {0, true, true, true, true, "texture13", 0.5},
    };
    for (const Case& c : cases) {
        gameStats.isNight = c.night;
        gameStats.myMap = c.myMap;
        engine::RectShape quad(60, 30);
        quad.setFillColor(0.2f, 0.3f, 0.4f);
        shadeTile(quad, c.height, c.flat, c.locked, c.texture);
        EXPECT_NEAR(quad.fillColor().r, c.grey, 1e-6) << c.texture << " h" << c.height;
        EXPECT_EQ(quad.fillColor().r, quad.fillColor().b);
    }
    // A name that is no texture leaves the colour as it was; an absent height counts as 0.
    engine::RectShape quad(60, 30);
    quad.setFillColor(0.2f, 0.3f, 0.4f);
    EXPECT_EQ(&shadeTile(quad, 3, true, false, "water"), &quad);
    EXPECT_FLOAT_EQ(quad.fillColor().g, 0.3f);
    gameStats.isNight = false;
    shadeTile(quad, std::nullopt, true, false, "texture0");
    EXPECT_FLOAT_EQ(quad.fillColor().g, 0.7f);
}

TEST_F(DrawTest, GroundPatchIsCentredOnItsOrigin) {
    auto one = drawGroundPolygon(pool.get(), "texture5");
    ASSERT_EQ(one->numChildren(), 1u);
    EXPECT_EQ(one->parent(), pool.get());
    EXPECT_DOUBLE_EQ(one->child(0)->x(), 0);
    EXPECT_DOUBLE_EQ(one->child(0)->y(), 0);
    EXPECT_FLOAT_EQ(one->dayRGB.r, 0.7f);
    EXPECT_FLOAT_EQ(one->nightRGB.r, 0.4f);
    EXPECT_FLOAT_EQ(one->child(0)->fillColor().r, 0.76f);  // shaded as flat land of height 1

    auto nine = drawGroundPolygon(nullptr, "texture5", 3);
    ASSERT_EQ(nine->numChildren(), 9u);
    EXPECT_EQ(nine->parent(), nullptr);
    const auto& middle = nine->child(4);  // i = 2, j = 2
    EXPECT_DOUBLE_EQ(middle->x(), 0);
    EXPECT_DOUBLE_EQ(middle->y(), 0);
    const auto& front = nine->child(8);  // i = 3, j = 3
    EXPECT_DOUBLE_EQ(front->x(), 0);
    EXPECT_DOUBLE_EQ(front->y(), 30);

    auto water = drawGroundPolygon(nullptr, "water", 2);
    ASSERT_EQ(water->numChildren(), 4u);
    auto* sprite = dynamic_cast<engine::Sprite*>(water->child(0).get());
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_FLOAT_EQ(water->nightRGB.r, 0.5f);
}

TEST_F(DrawTest, StarRatingMaskFollowsTheRating) {
    EXPECT_FALSE(starMaskOffset(5));
    EXPECT_FALSE(starMaskOffset(7));
    EXPECT_DOUBLE_EQ(*starMaskOffset(0), -150);
    EXPECT_DOUBLE_EQ(*starMaskOffset(-2), -150);
    EXPECT_DOUBLE_EQ(*starMaskOffset(3), 30);
    auto img = get5StarRatingImage("3", 150, 30);
    EXPECT_DOUBLE_EQ(img->width(), 150);
    EXPECT_DOUBLE_EQ(img->height(), 30);
    ASSERT_EQ(img->canvas()->canvas()->numChildren(), 2u);
    const auto& full = img->canvas()->canvas()->child(1);
    ASSERT_TRUE(full->hasMask());
    EXPECT_DOUBLE_EQ(full->mask()->x, 30);
    auto five = get5StarRatingImage(5.0);
    EXPECT_DOUBLE_EQ(five->width(), 120);
    EXPECT_FALSE(five->canvas()->canvas()->child(1)->hasMask());
}

TEST_F(DrawTest, StopwatchPrintsLabelAndMilliseconds) {
    startTimer();
    const std::string line = stopTimer();
    EXPECT_TRUE(line.starts_with("Time = ")) << line;
    EXPECT_TRUE(line.ends_with(" ms")) << line;
    EXPECT_NE(line.find('.'), std::string::npos);
}

// ------------------------------------------------------------------ the prop canvas cache

TEST_F(DrawTest, PropsKeysOfTheCombinations) {
    struct Case {
        PropsRequest r;
        const char* key;
    } cases[] = {
        {{13, 4, false, "", 0, 15, "", false}, "13~~4|15"},
        {{14, 5, true, "", 3, 3, "stopup", false}, "14~~5|3~3~road~stopup"},
        {{13, 0, true, "p1", 12, 0, "", true}, "13~p1~~12~road~dr"},
        {{13, 0, true, "", 15, 0, "stopleft", true}, "13~~~15~road~stopleft~dr"},
        {{14, 0, true, "", 3, 3, "", false}, "14~~~3~road"},
    };
    for (const Case& c : cases) EXPECT_EQ(propsKey(c.r), c.key);
}

TEST_F(DrawTest, PropsCanvasesArePaintedOncePerCombination) {
    initTextureCaches();
    const PropsRequest path{13, 4, false, "", 0, 15, "", false};
    auto a = propsBuffer.getTextureFromTextureBuffer(path);
    auto b = propsBuffer.getTextureFromTextureBuffer(path);
    EXPECT_EQ(a, b);
    ASSERT_EQ(propsBuffer.entries().size(), 1u);
    EXPECT_EQ(a->width(), 120);
    EXPECT_EQ(a->height(), 80);
    EXPECT_EQ(a->canvas()->numChildren(), 4u);  // four trees along the path
    EXPECT_GT(propsBuffer.memoryUsed(), 0u);

    // A dirt road paints no lamps and no stop marks whatever it is given; trees only with a style.
    auto dirt = propsBuffer.getTextureFromTextureBuffer({13, 0, true, "", 15, 15, "stopup", true});
    EXPECT_EQ(dirt->canvas()->numChildren(), 0u);
    // The crossroads has no lamps and no trees; the path crossing has four corner trees.
    auto cross = propsBuffer.getTextureFromTextureBuffer({15, 4, true, "", 15, 15, "", false});
    EXPECT_EQ(cross->canvas()->numChildren(), 0u);
    auto pathCross = propsBuffer.getTextureFromTextureBuffer({15, 4, false, "", 0, 0, "", false});
    EXPECT_EQ(pathCross->canvas()->numChildren(), 4u);
    // A straight road at night: per lamp side a light pool and a lamp, then the trees of the open
    // sides, the stop mark "stopup" last of all.
    gameStats.isNight = true;
    auto night =
        propsBuffer.getTextureFromTextureBuffer({13, 4, true, "", sideLeft, sideRight, "stopup", false});
    ASSERT_EQ(night->canvas()->numChildren(), 5u);
    EXPECT_DOUBLE_EQ(night->canvas()->child(0)->alpha(), 0.3);        // the pool
    EXPECT_DOUBLE_EQ(night->canvas()->child(1)->x(), -22);            // the left lamp
    EXPECT_DOUBLE_EQ(night->canvas()->child(2)->y(), 18);             // right tree (42, 15 + 3)
    EXPECT_FLOAT_EQ(night->canvas()->child(2)->fillColor().r, 0.7f);  // trees tinted at night
    EXPECT_DOUBLE_EQ(night->canvas()->child(4)->x(), -46);            // the stop mark
    EXPECT_EQ(propsBuffer.entries().size(), 5u);

    const auto texture = a->texture();
    propsBuffer.destroy();
    EXPECT_TRUE(propsBuffer.entries().empty());
    EXPECT_EQ(propsBuffer.memoryUsed(), 0u);
    EXPECT_TRUE(texture->released);
}

TEST_F(DrawTest, PropsCanvasesAreRenderedAgainThreeTimesWhenTheAppComesBack) {
    initTextureCaches();
    auto canvas = propsBuffer.getTextureFromTextureBuffer({13, 4, false, "", 0, 15, "", false});
    const int before = propsBuffer.rerenders();
    canvas->markRendered();
    engine::runtime().system.emit(engine::SystemEvent{engine::SystemEvent::Type::ApplicationResume});
    EXPECT_EQ(propsBuffer.rerenders(), before + 1);
    EXPECT_TRUE(canvas->needsRender());
    engine::runtime().advance(140);
    EXPECT_EQ(propsBuffer.rerenders(), before + 1);
    engine::runtime().advance(60);  // timers fire on the frames
    EXPECT_EQ(propsBuffer.rerenders(), before + 2);
    engine::runtime().advance(900);
    EXPECT_EQ(propsBuffer.rerenders(), before + 3);
    // Suspending re-renders nothing.
    engine::runtime().system.emit(engine::SystemEvent{engine::SystemEvent::Type::ApplicationSuspend});
    engine::runtime().advance(2000);
    EXPECT_EQ(propsBuffer.rerenders(), before + 3);
}

// ------------------------------------------------------------------ the building picture cache

TEST_F(DrawTest, BuildingTexturesAreSharedAndReleasedByOwner) {
    textureBuffer.init();
    auto r7 = textureBuffer.getTextureFromTextureBuffer("r7");
    ASSERT_TRUE(r7);
    EXPECT_EQ(textureBuffer.getTextureFromTextureBuffer("r7"), r7);
    EXPECT_EQ(textureBuffer.entries().size(), 1u);
    EXPECT_GT(textureBuffer.memoryUsed(), 0u);

    // A base building's files, marked shared; a borrowed mask and outline.
    auto r8 = textureBuffer.getTextureFromTextureBuffer("r8");
    EXPECT_EQ(r8, r7);
    EXPECT_TRUE(textureBuffer.entries().back().shared);
    ASSERT_TRUE(textureBuffer.getMaskFromTextureBuffer("r13"));
    EXPECT_EQ(textureBuffer.entries().back().borderBuilding, "r12");
    EXPECT_TRUE(textureBuffer.entries().back().texture);  // its own picture

    // Tree codes (also through a base building) get a mask and no picture.
    EXPECT_FALSE(textureBuffer.getTextureFromTextureBuffer("t1"));
    EXPECT_TRUE(textureBuffer.getMaskFromTextureBuffer("t1"));
    EXPECT_FALSE(textureBuffer.getTextureFromTextureBuffer("t2"));

    // The outline of a name not cached yet comes with its entry.
    auto border = textureBuffer.getBorderFromTextureBuffer("r1");
    ASSERT_TRUE(border);
    EXPECT_EQ(border->key.find("borders/r1.png") != std::string::npos, true);

    // Shared files are released by their owners' entries only.
    auto r13 = textureBuffer.getTextureFromTextureBuffer("r13");
    auto r13own = r13;
    textureBuffer.destroy();
    EXPECT_TRUE(textureBuffer.entries().empty());
    EXPECT_EQ(textureBuffer.memoryUsed(), 0u);
    EXPECT_TRUE(r7->released);
    EXPECT_TRUE(border->released);
    // r13 borrows only its mask and outline: its own picture is its own to release.
    EXPECT_TRUE(r13own->released);

    // Emptied on a change to night, the next request loads the night picture.
    gameStats.dayOrNight = "night";
    auto night = textureBuffer.getTextureFromTextureBuffer("r7");
    ASSERT_TRUE(night);
    EXPECT_NE(night->key.find("night/r7.png"), std::string::npos) << night->key;
    textureBuffer.destroy();
}

}  // namespace
