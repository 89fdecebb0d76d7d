// Building art on the shipped catalogue and the generated sheets: the animation sprites, the
// particle effects and the stand-alone pictures of the screens.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "drawing/levelfunctions_art.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "engine/particles.hpp"
#include "engine/texture.hpp"
#include "model/catalogue.hpp"
#include "model/levelfunctions.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"

using namespace gridmere;

namespace {

// The tests ask the drawing functions for animations, particle effects and finished pictures by
// building code, then read position, scale, frames and colours from the returned objects. SetUp
// resets the game, loads the shipped catalogue and fixes the look to day, so a test that wants
// night passes the look by name. Sprites and emitters are created inside the shared `group`, whose
// child order is the drawing order that several tests compare. TearDown releases the texture
// buffer, then the catalogue, then resets the game again, so nothing carries over to the next
// test.
struct BuildingArt : ::testing::Test {
    engine::GroupPtr group = std::make_shared<engine::Group>();
    void SetUp() override {
        testsupport::resetGame();
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        gameStats.dayOrNight = "day";
        gameStats.isNight = false;
    }
    void TearDown() override {
        textureBuffer.destroy();
        clearBuildingCatalogue();
        testsupport::resetGame();
    }
    // The 1-based sheet frames a sprite shows over its first `steps` steps.
    static std::vector<int> played(engine::Sprite& s, std::size_t steps) {
        std::vector<int> f;
        for (std::size_t i = 0; i < steps; ++i) {
            // The step is a 0-based position in the sprite's sequence, while frame() gives a
            // 0-based index into its sheet, hence the added 1 below. The walk moves the sprite
            // itself and leaves it on its last step.
            s.setFrame(static_cast<int>(i));
            f.push_back(s.frame() + 1);
        }
        return f;
    }
    static int indexIn(const engine::Group& g, const engine::DisplayObject* o) {
        // A higher index means drawn later and so on top. An object that is not in the group gives
        // -1, which sorts below every real position, so callers check their pointers before
        // comparing two results.
        for (std::size_t i = 0; i < g.children().size(); ++i)
            if (g.children()[i].get() == o) return static_cast<int>(i);
        return -1;
    }
    template <class T>
    static std::vector<T*> childrenOf(const engine::Group& g) {
        // The cast also accepts classes derived from T, and child order is kept. The pointers are
        // borrowed: they last only as long as the group's children, so the group must outlive the
        // result.
        std::vector<T*> out;
        for (const auto& c : g.children())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
};

TEST_F(BuildingArt, FrameListsHaveTheirLengthsAndShapes) {
    const auto swing = holdAndSwingFrames();
    // The checked points mark the turns of the swing. Index 9 still shows frame 1, indexes 10 to
    // 26 are just enough to climb from 2 to 18 one frame a step, 45 is still on 18, and 46 begins
    // the way down.
    ASSERT_EQ(swing.size(), 72u);
    EXPECT_EQ(swing[9], 1);
    EXPECT_EQ(swing[10], 2);
    EXPECT_EQ(swing[26], 18);
    EXPECT_EQ(swing[45], 18);
    EXPECT_EQ(swing[46], 17);
    EXPECT_EQ(swing.back(), 1);
    const auto flash = flashFrames();
    ASSERT_EQ(flash.size(), 93u);
    // The end iterator is exclusive, so this slice is steps 40 to 52: thirteen steps climbing by
    // twos to 12, holding it for three steps and falling the same way. The sheet of m161 has 12
    // frames, so the peak is its last one.
    EXPECT_EQ(std::vector<int>(flash.begin() + 40, flash.begin() + 53),
              (std::vector<int>{2, 4, 6, 8, 10, 12, 12, 12, 10, 8, 6, 4, 2}));
    const auto ramp = rampFrames(), back = rampFrames(true);
    ASSERT_EQ(ramp.size(), 22u);
    // The reversed list must be the exact mirror, because i88 runs one sprite on each and they
    // have to stay in step. Away from the ends the index equals the frame number, as indexes 1 and
    // 20 show.
    EXPECT_EQ(std::vector<int>(ramp.rbegin(), ramp.rend()), back);
    EXPECT_EQ(ramp[1], 1);
    EXPECT_EQ(ramp[20], 20);
}

// Every sheet the animations use is generated, in both looks, with the frames the table gives.
TEST_F(BuildingArt, EveryAnimatedCodeFindsItsSheetInBothLooks) {
    // Width and height are those of the sheet's first frame, and count is the number of frames in
    // the whole sheet. The `second` flag is there for b3, where the sheet of interest belongs to
    // the second sprite of the pair.
    struct Case {
        const char* code;
        bool second;  // look at the second sprite
        int w, h, count;
    } cases[] = {
        {"u1", false, 130, 170, 21},   {"m7", false, 68, 64, 20},     {"m5", false, 86, 76, 20},
        {"m35", false, 66, 52, 21},    {"m161", false, 75, 50, 12},   {"c43", false, 125, 124, 6},
        {"c221", false, 186, 205, 10}, {"c222", false, 145, 162, 10}, {"d210", false, 54, 174, 9},
        {"i87", false, 140, 158, 21},  {"b2", false, 61, 93, 64},     {"b4", false, 95, 105, 60},
        {"b3", true, 91, 85, 66},
    };
    for (const char* look : {"day", "night"})
        for (const Case& c : cases) {
            // The pair `a` keeps its sprites alive while the raw pointer below is used. Every
            // round adds more sprites to the group, which does no harm here because this test
            // never counts children.
            auto a = getBuildingAnimation(c.code, group.get(), look);
            engine::Sprite* s = c.second ? a.second.get() : a.first.get();
            ASSERT_NE(s, nullptr) << c.code << " " << look;
            ASSERT_TRUE(s->sheet() && s->sheet()->texture) << c.code << " " << look;
            EXPECT_EQ(s->sheet()->frames.size(), static_cast<std::size_t>(c.count)) << c.code;
            EXPECT_EQ(s->sheet()->frames[0].width, c.w) << c.code;
            EXPECT_EQ(s->sheet()->frames[0].height, c.h) << c.code;
        }
    // This wider list only asks for a first sprite and passes no look. It covers codes absent from
    // the size table, such as u4 and b5.
    const char* all[] = {"u1",   "u4",   "u21", "m7",  "m8",  "m10",  "m5",   "m6",  "m9",
                         "m18",  "m35",  "m37", "m36", "m38", "m161", "m162", "c43", "c221",
                         "c222", "d210", "i87", "i88", "b2",  "b3",   "b4",   "b5"};
    for (const char* code : all) EXPECT_TRUE(getBuildingAnimation(code, group.get()).first) << code;
}

TEST_F(BuildingArt, AnimationsAreMadeInTheGroupLoopingAndNotStarted) {
    // Asked for first, while the group is still empty, so a child count of 0 proves that a code
    // without animation leaves nothing behind as well as returning two empty pointers.
    auto none = getBuildingAnimation("r1", group.get());
    EXPECT_FALSE(none.first || none.second);
    EXPECT_EQ(group->numChildren(), 0u);

    // i88: two sprites of one sheet running the ramp in opposite directions, the second above.
    auto i88 = getBuildingAnimation("i88", group.get());
    ASSERT_TRUE(i88.first && i88.second);
    // Comparing the sheet pointers shows that both sprites use one sheet object, not two equal
    // ones.
    EXPECT_EQ(i88.first->sheet(), i88.second->sheet());
    EXPECT_LT(indexIn(*group, i88.first.get()), indexIn(*group, i88.second.get()));
    // The sprite comes back stopped and starting it is left to the caller. Its steps can still be
    // read, since played() sets each one by hand.
    EXPECT_FALSE(i88.first->isPlaying());
    EXPECT_EQ(i88.first->sequence(), "animation");
    EXPECT_EQ(played(*i88.first, 22), rampFrames());
    EXPECT_EQ(played(*i88.second, 22), rampFrames(true));
    EXPECT_DOUBLE_EQ(i88.first->x(), 13);
    EXPECT_DOUBLE_EQ(i88.second->x(), -13.5);
    EXPECT_DOUBLE_EQ(i88.second->y(), -46);

    // m162 is m161 turned round, both additive.
    auto m161 = getBuildingAnimation("m161", group.get()).first;
    auto m162 = getBuildingAnimation("m162", group.get()).first;
    EXPECT_DOUBLE_EQ(m161->xScale(), 0.5);
    // Only the x scale changes sign. The y scale and, further down, the position equal those of
    // m161, so the turn happens about the same point.
    EXPECT_DOUBLE_EQ(m162->xScale(), -0.5);
    EXPECT_DOUBLE_EQ(m162->yScale(), 0.5);
    EXPECT_EQ(m161->blendMode(), engine::BlendMode::Add);
    EXPECT_EQ(m162->blendMode(), engine::BlendMode::Add);
    EXPECT_EQ(played(*m162, 93), flashFrames());
    EXPECT_EQ(m161->x(), m162->x());
    EXPECT_EQ(m161->y(), m162->y());

    // The cranes: a second crane from "crane3".
    auto b5 = getBuildingAnimation("b5", group.get());
    ASSERT_TRUE(b5.second);
    EXPECT_EQ(b5.second->sheet()->frames.size(), 66u);
    // The second crane runs through its sheet in plain order from the first frame, unlike the
    // swing list, which holds frame 1 for its opening steps.
    EXPECT_EQ(played(*b5.second, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(b5.second->x(), 7.25);
}

TEST_F(BuildingArt, FountainOfSizeTwoDoublesItsSizesAndSlows) {
    // The expected values come from the effect file itself, so retuning the fountain there does
    // not break the comparisons. Only the speed of 30 and the offset of -45 are fixed numbers
    // here.
    const auto designed = *engine::particles::loadEffect("effects/fountain.json");
    auto one = getBuildingEmitter("d4", group.get(), 1).first;
    auto two = getBuildingEmitter("d24", group.get(), 2).first;
    ASSERT_TRUE(one && one->emitter && two && two->emitter);
    EXPECT_DOUBLE_EQ(one->emitter->params().startSize, designed.startSize);
    EXPECT_DOUBLE_EQ(one->emitter->params().speed, designed.speed);
    EXPECT_DOUBLE_EQ(two->emitter->params().startSize, designed.startSize * 2);
    EXPECT_DOUBLE_EQ(two->emitter->params().finishSize, designed.finishSize * 2);
    // Sizes scale with the building but speed does not: at size 2 it is set to a fixed 30,
    // whatever the file says.
    EXPECT_DOUBLE_EQ(two->emitter->params().speed, 30);
    // The doubled sizes must appear both in the emitter's live parameters and in the record around
    // it; a change to one alone would leave the two disagreeing.
    EXPECT_DOUBLE_EQ(two->startSize, designed.startSize * 2);
    EXPECT_DOUBLE_EQ(two->endSize, designed.finishSize * 2);
    // Placed at the record's offset, emitting into the group.
    EXPECT_DOUBLE_EQ(one->display->y(), -45);
    EXPECT_EQ(one->emitter->emitInto(), group.get());
}

TEST_F(BuildingArt, SmokeAndVapourTurnWithTheMirrorAndGreyAtNight) {
    const auto smokeDesigned = *engine::particles::loadEffect("effects/smoke.json");
    auto day = getBuildingEmitter("i24", group.get(), 1, 0, false, "day").first;
    EXPECT_DOUBLE_EQ(day->display->xScale(), 1);
    EXPECT_EQ(day->emitter->params().startColour, smokeDesigned.startColour);
    EXPECT_DOUBLE_EQ(day->display->x(), 25);
    EXPECT_DOUBLE_EQ(day->display->y(), -115);

    // Mirror and night are switched on together: the mirror shows in the sign of the x scale, the
    // night in the start colour, where red and blue both become 0.5.
    auto night = getBuildingEmitter("i24", group.get(), 1, 1, false, "night").first;
    EXPECT_DOUBLE_EQ(night->display->xScale(), -1);
    EXPECT_FLOAT_EQ(night->emitter->params().startColour.r, 0.5f);
    EXPECT_FLOAT_EQ(night->emitter->params().startColour.b, 0.5f);

    // The nuclear plant's second cooling tower: under the first, at its own place, also greyed.
    group = std::make_shared<engine::Group>();
    auto u8 = getBuildingEmitter("u8", group.get(), 3, 1, false, "night");
    ASSERT_TRUE(u8.first && u8.second);
    // The second emitter of the pair sits lower in the child order than the first, so the order of
    // the pair is not the order of drawing.
    EXPECT_LT(indexIn(*group, u8.second->display.get()), indexIn(*group, u8.first->display.get()));
    EXPECT_DOUBLE_EQ(u8.second->display->x(), -45);
    EXPECT_DOUBLE_EQ(u8.second->display->y(), -100);
    EXPECT_DOUBLE_EQ(u8.second->display->xScale(), -1);
    // The night grey differs between effects: 0.15 here against 0.5 for i24.
    EXPECT_FLOAT_EQ(u8.second->emitter->params().startColour.g, 0.15f);
    EXPECT_DOUBLE_EQ(u8.first->display->y(), -160);
}

TEST_F(BuildingArt, TablePlacesWinAndOtherNamesReadTheirOwnFile) {
    auto court = getBuildingEmitter("g75", group.get());
    ASSERT_TRUE(court.first && court.second);
    EXPECT_DOUBLE_EQ(court.first->display->x(), 13);
    EXPECT_DOUBLE_EQ(court.first->display->y(), -15);
    // The effective sizes are checked against the record's own base sizes, so the 0.75 factor is
    // tested without fixing any particle size.
    EXPECT_DOUBLE_EQ(court.second->startSize, court.second->startParticleSize * 0.75);
    EXPECT_DOUBLE_EQ(court.second->endSize, court.second->finishParticleSize * 0.75);

    auto gate = getBuildingEmitter("d40", group.get());
    ASSERT_TRUE(gate.first && gate.second);
    EXPECT_DOUBLE_EQ(gate.first->display->x(), -5);
    EXPECT_DOUBLE_EQ(gate.second->display->x(), 37);

    auto steam = getBuildingEmitter("i40", group.get()).first;
    ASSERT_TRUE(steam && steam->emitter);
    EXPECT_EQ(steam->emitter->params().maxParticles,
              engine::particles::loadEffect("effects/steam.json")->maxParticles);

    // The group already holds the emitters made above, so the count is taken now and compared at
    // the end. A listed building without an effect and an unknown code must both add nothing.
    const std::size_t before = group->numChildren();
    auto none = getBuildingEmitter("r1", group.get());
    EXPECT_FALSE(none.first || none.second);
    EXPECT_FALSE(getBuildingEmitter("zz9", group.get()).first);
    EXPECT_EQ(group->numChildren(), before);
}

TEST_F(BuildingArt, StaticPlanesTakeTheirFrameAndSide) {
    struct Case {
        const char* code;
        const char* frame;
        double x;
    } cases[] = {
        {"m125", "plane13", -2}, {"m130", "plane63", -2}, {"m131", "plane17", 2}, {"m136", "plane67", 2}};
    for (const Case& c : cases) {
        auto p = staticPlaneFrame(c.code);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->frame, c.frame) << c.code;
        EXPECT_DOUBLE_EQ(p->x, c.x) << c.code;
    }
    // On the picture: the plane frame sits above the picture at (x, -15).
    auto g = getBuildingImage("m125");
    // getBuildingImage may add several images, and the plane is the last of them, which is what
    // puts it above the picture.
    auto images = childrenOf<engine::Image>(*g);
    ASSERT_FALSE(images.empty());
    engine::Image* plane = images.back();
    ASSERT_TRUE(plane->sheet());
    EXPECT_EQ(plane->sheet()->frames[static_cast<std::size_t>(plane->frame())].name, "plane13");
    EXPECT_DOUBLE_EQ(plane->x(), -2);
    EXPECT_DOUBLE_EQ(plane->y(), -15);
    // The stand-alone picture uses 0.35, while the parked planes on the map are drawn at 0.4.
    EXPECT_DOUBLE_EQ(plane->xScale(), 0.35);
}

TEST_F(BuildingArt, StandAlonePictureHasGroundPictureMovingPartsAndEffects) {
    engine::Group parent;
    // The container pier: water ground at the back, the ship behind the picture, a crane on top.
    auto pier = getBuildingImage("m7", &parent);
    ASSERT_EQ(parent.numChildren(), 1u);
    EXPECT_DOUBLE_EQ(pier->yScale(), 0.9);
    // The children are read by fixed position below, so the test stops here if there are too few:
    // 0 is the ground, 1 the ship, 2 the picture, and the crane is found by type.
    ASSERT_GE(pier->numChildren(), 4u);
    auto* ground = dynamic_cast<GroundPatch*>(pier->children()[0].get());
    ASSERT_NE(ground, nullptr);
    EXPECT_DOUBLE_EQ(ground->y(), -30);
    EXPECT_DOUBLE_EQ(ground->xScale(), 1.1);
    auto* ship = dynamic_cast<engine::Image*>(pier->children()[1].get());
    ASSERT_TRUE(ship && ship->sheet());
    EXPECT_EQ(ship->sheet()->frames[static_cast<std::size_t>(ship->frame())].name, "ship15");
    auto* picture = dynamic_cast<engine::Image*>(pier->children()[2].get());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->texture(), textureBuffer.getTextureFromTextureBuffer("m7"));
    EXPECT_DOUBLE_EQ(picture->anchorY(), 1);
    auto sprites = childrenOf<engine::Sprite>(*pier);
    ASSERT_EQ(sprites.size(), 1u);
    // Unlike getBuildingAnimation, which returns stopped sprites, getBuildingImage starts the ones
    // it places.
    EXPECT_TRUE(sprites[0]->isPlaying());

    // The launch pad shows its full picture and has no moving part.
    auto pad = getBuildingImage("m96");
    EXPECT_TRUE(childrenOf<engine::Sprite>(*pad).empty());
    auto padImages = childrenOf<engine::Image>(*pad);
    ASSERT_FALSE(padImages.empty());
    EXPECT_EQ(padImages[0]->texture(), textureBuffer.getTextureFromTextureBuffer("m96full"));

    // Effects unless asked not to; the mask only when asked for.
    EXPECT_EQ(childrenOf<engine::Emitter>(*getBuildingImage("i24")).size(), 1u);
    // One call sets both flags, so the same picture shows the emitter gone and the mask present.
    // Its pointer is kept in `bare` because the image list below only borrows from it.
    auto bare = getBuildingImage("i24", nullptr, true, true);
    EXPECT_TRUE(childrenOf<engine::Emitter>(*bare).empty());
    auto masked = childrenOf<engine::Image>(*bare);
    ASSERT_FALSE(masked.empty());
    ASSERT_TRUE(masked[0]->mask());
    EXPECT_EQ(masked[0]->mask()->texture, textureBuffer.getMaskFromTextureBuffer("i24"));
    EXPECT_FALSE(childrenOf<engine::Image>(*getBuildingImage("i24"))[0]->mask());

    // An unknown code still yields a group, just an empty one, so the result can be read without a
    // null check.
    EXPECT_EQ(getBuildingImage("zz9")->numChildren(), 0u);
}

}  // namespace

// The test reads the pixels of the generated images directly and compares the green and blue
// channels with each other instead of with exact colours, so one rule holds for the bright day
// picture and the dark night one.
TEST_F(BuildingArt, TheDuckPondIsAPondInAGardenNotASquareOfWater) {
    // Day and night: the corners of the footprint are grass, the middle is water.
    for (const char* look : {"day", "night"}) {
        SCOPED_TRACE(look);
        const auto resolved = engine::textures().resolve(std::string("images/assets/") + look + "/d20.png");
        const std::optional<engine::Texture> pond = engine::decodeImageFile(resolved);
        ASSERT_TRUE(pond);
        const PngInfo png = getPngInfo("d20");
        ASSERT_EQ(png.size, 2);
        const auto colour = [&](int x, int y) {
            // Pixels are stored row by row with four bytes each, so in a picture 120 wide, column
            // 6 of row 10 begins at byte (10 * 120 + 6) * 4 = 4824. Nothing checks the range, so
            // callers must stay inside the picture.
            const std::uint8_t* p = &pond->pixels[(static_cast<std::size_t>(y) * pond->width + x) * 4];
            return std::array<int, 4>{p[0], p[1], p[2], p[3]};
        };
        // The footprint's diamond fills the picture's width at its foot: 120 x 60.
        const int middleY = pond->height - 30;
        // Both points lie six pixels in from their edge: at width 120 they are columns 6 and 113.
        // The diamond is widest on its middle row, 30 above the foot, so its side corners are
        // found there.
        for (const int x : {6, pond->width - 7}) {
            const auto c = colour(x, middleY);
            // Opacity is checked as well, because a nearly transparent pixel could still have more
            // green than blue and pass for grass.
            EXPECT_GT(c[3], 200) << x;
            EXPECT_GT(c[1], c[2]) << "grass, not water, at the side " << x;
        }
        const auto centre = colour(pond->width / 2, middleY);
        EXPECT_GT(centre[2], centre[1]) << "water in the middle";
    }
}
