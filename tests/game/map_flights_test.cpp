// The rocket launch of "m96" / "m97" and the balloon flight of "c173".
#include "drawing/buildingpicture.hpp"
#include "engine/random.hpp"
#include "map_fixture.hpp"
#include "ports/compositionroot.hpp"
#include "view/layers.hpp"

using namespace gridmere;
using maptest::MapTest;

namespace {
// Runs rocket and balloon flights on hand-built pictures, with the runtime's clock moved by
// advance instead of real time. runEmitter on a tile starts a flight and raises isAnimating; the
// flight then moves the groups stored in the tile's graphics until it lands or the building is
// removed, and either one lowers the flag. SetUp puts masterDisplayGroup on the stage after the
// base set-up, because the helpers hang their pictures in it and the tests set the zoom through
// its scale.
struct Flights : MapTest {
    void SetUp() override {
        MapTest::SetUp();
        masterDisplayGroup = std::make_shared<engine::Group>();
        engine::runtime().stage().insert(masterDisplayGroup);
    }
    // Builds the parts a launch works on: the rocket group inside the building picture, a trail
    // emitter made for the rocket group, and a separate emitter for the pad.
    MapTile& rocketPad(int x, int y) {
        MapTile& t = place(x, y, "m96");
        t.graphics().buildingGraphic = std::make_shared<engine::Group>();
        masterDisplayGroup->insert(t.graphics().buildingGraphic);
        t.graphics().aeroplaneGraphic = std::make_shared<engine::Group>();
        t.graphics().buildingGraphic->insert(t.graphics().aeroplaneGraphic);
        t.graphics().rocketTrail =
            particleEffects().newEmitter("effects/rockettrail.json", t.graphics().aeroplaneGraphic.get());
        // The fraction shows how sizes become whole particles: the launch test expects 10 from
        // 10.6, where rounding would give 11.
        t.graphics().rocketTrail->startSize = 10.6;
        t.graphics().rocketTrail->endSize = 4.4;
        t.graphics().rocketTrail->display->setVisible(false);
        t.graphics().emitter =
            particleEffects().newEmitter("effects/pad.json", t.graphics().buildingGraphic.get());
        return t;
    }
    MapTile& balloonField(int x, int y) {
        MapTile& t = place(x, y, "c173");
        t.graphics().buildingGraphic = std::make_shared<engine::Group>();
        masterDisplayGroup->insert(t.graphics().buildingGraphic);
        const double starts[2][2] = {{0, -75}, {-31.5, -58.75}};
        for (int i = 0; i < 2; ++i) {
            auto g = std::make_shared<engine::Group>();
            // The start is kept beside the position because the position changes in flight; the
            // landing checks compare the two.
            g->component<FlightStart>().x = starts[i][0];
            g->component<FlightStart>().y = starts[i][1];
            g->setPosition(starts[i][0], starts[i][1]);
            // The order of the children counts: the tests read the shadow as child 0 and the
            // balloon image as child 1.
            g->insert(std::make_shared<engine::RectShape>(10, 5));  // shadow
            auto image = std::make_shared<engine::RectShape>(20, 30);
            image->setName("image");
            g->insert(image);
            t.graphics().buildingGraphic->insert(g);
            (i == 0 ? t.graphics().balloonGraphic : t.graphics().balloonGraphic2) = g;
        }
        return t;
    }
    static void advance(double ms) { engine::runtime().advance(ms); }
};
}  // namespace

TEST_F(Flights, NothingStartsWhenZoomedOutOrWithTheEyeToolOrHeatMap) {
    // Each row has one condition that stops a flight and leaves the other three harmless, so a
    // failure points to a single check. The last row stands for a flight already under way.
    struct Case {
        double zoom;
        bool hidden, heatMap, animating;
    } cases[] = {{0.5, false, false, false},
                 {1, true, false, false},
                 {1, false, true, false},
                 {1, false, false, true}};
    for (const auto& c : cases) {
        masterDisplayGroup->setScale(c.zoom, c.zoom * 0.9);
        gameStats.buildingsHidden = c.hidden;
        gameStats.gridView = c.heatMap ? std::optional<bool>(true) : std::nullopt;
        MapTile& pad = rocketPad(50, 50);
        MapTile& field = balloonField(60, 60);
        pad.isAnimating = field.isAnimating = c.animating;
        pad.runEmitter();
        field.runEmitter();
        advance(2000);
        // The rocket and the first balloon both start at 0, so 0 after two seconds means neither
        // has moved.
        EXPECT_EQ(pad.graphics().aeroplaneGraphic->y(), 0) << c.zoom;
        EXPECT_EQ(field.graphics().balloonGraphic->x(), 0) << c.zoom;
        EXPECT_EQ(pad.isAnimating, c.animating);
    }
}

TEST_F(Flights, RocketClimbsFadesAndComesBackToThePad) {
    // The last column is the rocket's alpha after landing. With buildings hidden, the enhanced
    // tool shows the "m96" pad fully under "transport" although its catalogue type is "space",
    // dims it to 0.4 under "commercial", and without the enhanced tool it stays at 0.
    struct Case {
        bool hiddenOnLanding;
        int enhanced;
        const char* shown;
        double alpha;
    } cases[] = {
        {false, 1, "", 1}, {true, 1, "transport", 1}, {true, 1, "commercial", 0.4}, {true, 0, "", 0}};
    for (const auto& c : cases) {
        // The previous round leaves this true, which would stop the next launch.
        gameStats.buildingsHidden = false;
        // Seeding twice with the same number lets the test learn the flight time T in advance.
        // This holds only while the launch's first random draw uses the same range and nothing
        // draws between the second seeding and runEmitter.
        engine::seedRandom(7);
        const double T = static_cast<double>(engine::randomInt(15000, 20000));
        engine::seedRandom(7);
        MapTile& pad = rocketPad(50, 50);
        engine::GroupPtr rocket = pad.graphics().aeroplaneGraphic;
        EmitterPtr ownEmitter = pad.graphics().emitter;
        pad.runEmitter();
        EXPECT_TRUE(pad.isAnimating);
        EXPECT_TRUE(ownEmitter->display->isRemoved());
        ASSERT_TRUE(pad.graphics().emitter);  // the launch smoke
        EmitterPtr smoke = pad.graphics().emitter;
        pad.runEmitter();  // no second flight
        EXPECT_EQ(pad.graphics().emitter, smoke);

        advance(1100);
        EXPECT_TRUE(pad.graphics().rocketTrail->running);
        EXPECT_TRUE(pad.graphics().rocketTrail->display->isVisible());
        EXPECT_EQ(pad.graphics().rocketTrail->startParticleSize, 10);
        // 1100 + 8950 makes 10050 ms, the amount subtracted from T below, so these waits must
        // change together.
        advance(8950);  // 10 s: the smoke has gone
        EXPECT_TRUE(smoke->display->isRemoved());
        EXPECT_EQ(pad.graphics().emitter, nullptr);
        EXPECT_LT(rocket->y(), -100);

        // Changed in mid-flight, so the settings act on the landing and cannot block the launch.
        gameStats.buildingsHidden = c.hiddenOnLanding;
        gameStats.enhancedEyeTool = c.enhanced;
        gameStats.buildingsHidden_Show = c.shown;
        // Frames fall every 33 ms, so each check keeps two frames away from its moment.
        advance(T - 10050 + 70);  // just past T: the rocket is invisible, still climbing
        EXPECT_EQ(rocket->alpha(), 0);
        EXPECT_FALSE(pad.graphics().rocketTrail->running);
        EXPECT_TRUE(pad.isAnimating);
        advance(860);  // T + 930
        EXPECT_TRUE(pad.isAnimating);
        advance(140);  // T + 1070: back on the pad
        EXPECT_FALSE(pad.isAnimating);
        EXPECT_EQ(rocket->y(), 0);
        // Reaches T + 1670, by when the fade back in is over and alpha has its final value.
        advance(600);
        EXPECT_NEAR(rocket->alpha(), c.alpha, 1e-9) << c.shown;
    }
}

TEST_F(Flights, BalloonsDriftAndLandBackOnTheField) {
    MapTile& field = balloonField(60, 60);
    field.runEmitter();
    EXPECT_TRUE(field.isAnimating);
    advance(30000);
    EXPECT_GT(field.graphics().balloonGraphic->x(), 0);
    EXPECT_GT(field.graphics().balloonGraphic2->x(), -31.5);
    EXPECT_LT(field.graphics().balloonGraphic->children()[1]->y(), 0);  // the balloon has lifted off
    EXPECT_EQ(field.graphics().balloonGraphic->children()[0]->y(), 0);  // its shadow stays
    // 30000 + 66000 is 96 s, one second beyond the latest landing at 95 s.
    advance(66000);                                                     // past the latest d + t (5 s + 90 s)
    EXPECT_FALSE(field.isAnimating);
    for (const auto& g : {field.graphics().balloonGraphic, field.graphics().balloonGraphic2}) {
        ASSERT_TRUE(g->findComponent<FlightStart>());
        EXPECT_EQ(g->x(), g->findComponent<FlightStart>()->x);
        EXPECT_EQ(g->y(), g->findComponent<FlightStart>()->y);
        EXPECT_EQ(g->children()[1]->y(), 0);
        EXPECT_NEAR(g->alpha(), 1, 1e-9);
    }
}

TEST_F(Flights, RemovingTheBuildingDuringAFlightEndsIt) {
    MapTile& pad = rocketPad(50, 50);
    // Holding the group keeps it alive after the tile lets go of it, so it can still be asked
    // whether it was removed.
    engine::GroupPtr rocket = pad.graphics().aeroplaneGraphic;
    pad.runEmitter();
    advance(3000);
    pad.removeBuilding();
    EXPECT_FALSE(pad.isAnimating);
    EXPECT_TRUE(rocket->isRemoved());
    // 3 s + 25 s is 28 s, longer than the longest flight of 20 s plus its landing, so each timer
    // of the flight would have come due.
    advance(25000);  // the flight's timers find nothing to act on
    EXPECT_FALSE(pad.isAnimating);
    EXPECT_EQ(pad.building, "");
}
