// The advisor's banner messages: the rules in order on small city figures, the happiness turn,
// the pause after a message, and the turns the tick gives it (no scene here: a shown message
// goes into the message log).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/advisor.hpp"
#include "simulation/tick.hpp"
#include "state/levelconfig.hpp"
#include "support/game/portdoubles.hpp"
#include "support/game/resetgame.hpp"
#include "view/levelstate.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

// A city with nothing to say about: every supply half used, as many jobs as residents.
void healthyCity() {
    // The reset comes first because it also empties the message log and the advisor's counters.
    // Tests call this again in mid-test to get a fresh city and a fresh log.
    testsupport::resetGame();
    engine::console::setEnabled(false);
    GameStats& g = gameStats;
    g.power = 100;
    g.water = g.food = g.trash = 100;
    // Use of 50 out of 100 stays well under the 90 % at which a supply runs low.
    g.powerRequired = g.waterRequired = g.foodRequired = g.trashRequired = 50;
    g.residential = 100;
    g.commercial = 60;
    g.industrial = 40;
    g.pollution = 0;
    // Ecology above pollution keeps that rule quiet; a pollution of 11 is the first whole value to
    // break it.
    g.ecology = 10;
    g.rt_Happiness = 1;
}

// Only the texts, oldest first, so a test can compare a whole run of messages at once.
std::vector<std::string> logged() {
    std::vector<std::string> texts;
    for (const auto& e : gameStats.messageLog) texts.push_back(e.message);
    return texts;
}

// Each test starts from the healthy city, and the reset afterwards keeps its figures out of other
// tests.
class Advisor : public ::testing::Test {
  protected:
    void SetUp() override { healthyCity(); }
    void TearDown() override { testsupport::resetGame(); }
};

// Since the healthy city triggers nothing, each message comes from the figures its case changes.
// Many cases also break a later rule, so swapping two rules would give the wrong message. The
// order is: nothing supplied, roads, railway, supply short, supply low, pollution, then jobs.
TEST_F(Advisor, TheFirstRuleThatHoldsGivesTheMessage) {
    GameStats& g = gameStats;
    struct Case {
        const char* name;
        std::function<void()> city;  // sets the rule's condition and, where it can, a later one's
        AdvisorMessage expected;
    };
    // Being short counts sales: 60 needed and 41 sold make 101 against 100. Need equal to supply
    // is only low, as with food at 100. For jobs, 100 residents with 20, 40, 70 and 80 jobs give
    // 80, 60, 30 and 20 % out of work, one message for each grade.
    const std::vector<Case> cases = {
        {"no power, roads missing too",
         [&] { g.power = 0, g.buildingsWithoutRoads = 3; },
         {"you have no power to run your city", "", "nopower"}},
        {"power bought counts as supply",
         [&] { g.power = 0, g.powerBuying = 100, g.water = 0; },
         {"you have no water to run your city", "", "nowater"}},
        {"no food", [&] { g.food = 0, g.trash = 0; }, {"you have no food for your city", "", "nofood"}},
        {"no trash",
         [&] { g.trash = 0, g.buildingsWithoutRoads = 1; },
         {"you have no trash collection for your city", "", "notrash"}},
        {"roads",
         [&] { g.buildingsWithoutRoads = 1, g.buildingsWithoutRailway = 1; },
         {"there are buildings that need roads", "", "noroad"}},
        {"railway",
         [&] { g.buildingsWithoutRailway = 2, g.powerRequired = 200; },
         {"there are buildings that need railway", "", "norail"}},
        {"sales push power demand past supply",
         [&] { g.powerRequired = 60, g.powerSelling = 41, g.water = 5; },
         {"you do not have enough power to run your city", "", "nopower"}},
        {"water short",
         [&] { g.waterRequired = 101, g.foodRequired = 95; },
         {"you do not have enough water to run your city", "", "nowater"}},
        {"food short",
         [&] { g.foodRequired = 150; },
         {"you do not have enough food to run your city", "", "nofood"}},
        {"trash short",
         [&] { g.trashSelling = 60, g.powerRequired = 95; },
         {"you do not have enough trash collection to run your city", "", "notrash"}},
        // Running low leaves the sales out: 95 needed of 100 is low even with 5 more sold.
        {"power low",
         [&] { g.powerRequired = 95, g.powerSelling = 5, g.pollution = 50; },
         {"you are running low on power for your city", "", "nopower"}},
        {"water low",
         [&] { g.waterRequired = 91; },
         {"you are running low on water for your city", "", "nowater"}},
        {"food low",
         [&] { g.foodRequired = 100; },
         {"you are running low on food for your city", "", "nofood"}},
        {"trash low",
         [&] { g.trashRequired = 95, g.commercial = 0; },
         {"you are running low on trash collection for your city", "", "notrash"}},
        {"pollution",
         [&] { g.pollution = 11, g.residential = 0; },
         {"there is too much pollution in your city", "d7", ""}},
        {"critical unemployment",
         [&] { g.commercial = g.industrial = 10; },
         {"your city has critical unemployment. add more jobs", "c166", ""}},
        {"no jobs at all",
         [&] { g.commercial = g.industrial = 0; },
         {"your city has critical unemployment. add more jobs", "c166", ""}},
        {"major unemployment",
         [&] { g.commercial = 40, g.industrial = 0; },
         {"your city has major unemployment. add more jobs", "c166", ""}},
        {"high unemployment",
         [&] { g.commercial = 70, g.industrial = 0; },
         {"your city has high unemployment. add more jobs", "c166", ""}},
        {"low unemployment: u 20, difference 20",
         [&] { g.commercial = 80, g.industrial = 0; },
         {"your city has low unemployment", "c166", ""}},
        {"no residents and 10 jobs",
         [&] { g.residential = 0, g.commercial = 10, g.industrial = 0; },
         {"your city is critically short staffed. add more residents", "r7", ""}},
        {"critically short staffed",
         [&] { g.residential = 50; },
         {"your city is critically short staffed. add more residents", "r7", ""}},
        {"massively short staffed",
         [&] { g.residential = 60; },
         {"your city is massively short staffed. add more residents", "r7", ""}},
        {"very short staffed",
         [&] { g.residential = 75; },
         {"your city is very short staffed. add more residents", "r7", ""}},
        {"short staffed",
         [&] { g.residential = 88; },
         {"your city is short staffed add more residents", "r7", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case before, since each case sets only the few figures it needs.
        healthyCity();
        c.city();
        const auto message = cityAdvice();
        // Ends the test if there is no message, because the next line reads the optional.
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message, c.expected);
    }
}

// The near misses of the rules above, each just on the quiet side of its limit.
TEST_F(Advisor, NothingToSayWhenNoRuleHolds) {
    GameStats& g = gameStats;
    struct Case {
        const char* name;
        std::function<void()> city;
    };
    // Selling 10 on top of a need of 85 makes 95: not short of 100, and the low check sees only
    // the 85. The job rules need both a large enough percentage and a large enough difference: 10
    // residents with one job are 90 % out of work but only 9 people, so nothing is said.
    const std::vector<Case> cases = {
        {"healthy", [] {}},
        {"demand just under 90 %", [&] { g.powerRequired = 89; }},
        {"running low leaves the sales out", [&] { g.powerRequired = 85, g.powerSelling = 10; }},
        {"pollution equal to ecology", [&] { g.pollution = 10; }},
        {"five residents, no jobs: u 100 but difference 5",
         [&] { g.residential = 5, g.commercial = g.industrial = 0; }},
        {"difference 10 but only 10 % out of work",
         [&] { g.residential = 100, g.commercial = 90, g.industrial = 0; }},
        {"difference 9 and u 90", [&] { g.residential = 10, g.commercial = 1, g.industrial = 0; }},
        {"ten short but only 10 % short", [&] { g.residential = 100, g.commercial = 110, g.industrial = 0; }},
        {"an empty city", [&] { g.residential = g.commercial = g.industrial = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        healthyCity();
        c.city();
        EXPECT_FALSE(cityAdvice().has_value());
    }
}

TEST_F(Advisor, HappinessMessagesByRatedHappiness) {
    // The band is chosen from the unrounded value, and each limit belongs to the band below: 0.95
    // is no longer "well done", while 0.956 is and reads 96 %. Happiness above 1 is not capped, so
    // 1.2 gives 120 %. The lowest band gives no figure.
    const std::vector<std::pair<double, std::string>> cases = {
        {1.2, "well done! city happiness is 120%"},
        {0.956, "well done! city happiness is 96%"},
        {0.95, "you need to increase happiness. city happiness is 95%"},
        {0.81, "you need to increase happiness. city happiness is 81%"},
        {0.8, "you really need to increase happiness. city happiness is 80%"},
        {0.61, "you really need to increase happiness. city happiness is 61%"},
        {0.6, "city happiness is critically low"},
        {0, "city happiness is critically low"},
    };
    for (const auto& [h, text] : cases) {
        SCOPED_TRACE(h);
        EXPECT_EQ(happinessAdvice(h), (AdvisorMessage{text, "", "happiness"}));
    }
}

// The turn is decided by the number of messages already given: at 0 and 10 it is happiness,
// otherwise the rules speak. With power at 0 and happiness at 0.5 the two kinds of message are
// easy to tell apart.
TEST_F(Advisor, EveryTenthMessageOfACityWithResidentsIsAboutHappiness) {
    GameStats& g = gameStats;
    g.power = 0;  // rule 1 whenever the rules speak
    g.rt_Happiness = 0.5;
    for (int i = 0; i < 12; ++i) {
        // Cleared before each call, so the 120 read afterwards must have been set by this very
        // call.
        tickState.advisorCooldown = 0;
        adviseCity();
        EXPECT_EQ(tickState.advisorCooldown, 120);
        EXPECT_EQ(tickState.advisorMessageCount, i + 1);
    }
    std::vector<std::string> expected(12, "you have no power to run your city");
    // Entries 0 and 10 were given when 0 and 10 messages had gone before.
    expected[0] = expected[10] = "city happiness is critically low";
    EXPECT_EQ(logged(), expected);

    // The turn is due again at 20, but with no residents the rules speak.
    tickState.advisorMessageCount = 20;
    g.residential = 0;
    adviseCity();
    EXPECT_EQ(logged().back(), "you have no power to run your city");

    // A happiness turn speaks when no rule holds.
    healthyCity();
    adviseCity();
    EXPECT_EQ(logged(), std::vector<std::string>{"well done! city happiness is 100%"});
}

TEST_F(Advisor, NoMessageCountsNothingAndLeavesThePauseAlone) {
    // At 3 it is not a happiness turn, so the rules alone could speak, and the healthy city breaks
    // none. At 0 the advisor would have praised the city.
    tickState.advisorMessageCount = 3;
    tickState.advisorCooldown = 0;
    adviseCity();
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(tickState.advisorMessageCount, 3);
    EXPECT_EQ(tickState.advisorCooldown, 0);
}

// The arguments are residents, then jobs. The result is the share of residents without a job,
// rounded down, and it turns negative when there are more jobs than residents.
TEST(Unemployment, WholePercentOfTheResidents) {
    EXPECT_EQ(unemploymentPercent(5, 0), 100);
    // Nobody and no jobs is a case of its own that gives 100. The difference of 0 still keeps the
    // advisor quiet about an empty city.
    EXPECT_EQ(unemploymentPercent(0, 0), 100);
    EXPECT_EQ(unemploymentPercent(100, 80), 20);
    EXPECT_EQ(unemploymentPercent(3, 2), 33);
    // One job too many for three residents is -33.3 %, and rounding down makes it -34; cutting off
    // the fraction would give -33.
    EXPECT_EQ(unemploymentPercent(3, 4), -34);  // floored, not truncated
    // Jobs without residents give minus infinity, so the result must stay a floating-point number:
    // converting it to an int would be undefined.
    EXPECT_TRUE(std::isinf(unemploymentPercent(0, 10)) && unemploymentPercent(0, 10) < 0);
}

// The advisor on the running tick: its first turn after 30 idle seconds, then a pause of 120.
class AdvisorOnTheTick : public Advisor {
  protected:
    void SetUp() override {
        Advisor::SetUp();
        auto c = std::make_unique<engine::VirtualClock>();
        // The runtime takes ownership of the clock in the next line, so this plain pointer is how
        // the test goes on moving time.
        clock = c.get();
        runtime().setClock(std::move(c));
        runtime().deviceClock().anchor(*clock, 1'700'000'000);
        // The tick starts level with the device clock, so the first tick sees one second pass and
        // not the whole time since zero.
        tickState.lastSecond = runtime().deviceClock().unixTime();
        // The bindings are kept in a member so that they last for the whole test. It is declared
        // after the two fakes and therefore destroyed before them.
        bindings.push_back(compositionRoot().hudFigures.bind(hudFake));
        bindings.push_back(compositionRoot().goalRewards.bind(quietRewards));
        GameStats& g = gameStats;
        // The city is loaded, the player's own and running, so that only the advisor's own timing
        // decides when it speaks. The silence test takes away one such condition at a time.
        g.loaded = g.myMap = g.canOnFrame = g.canCollectIncome = true;
        g.firstLoad = 0;
        g.power = 0;  // always something to say
    }
    // Moves to the next whole second and ticks once there: from 0 to 1000 ms, from 1400 to 2000
    // ms. Stepping one second at a time matters because the pauses are counted in ticked seconds.
    void seconds(int n) {
        for (int i = 0; i < n; ++i) {
            clock->set(std::floor(clock->nowMs() / 1000 + 1) * 1000);
            onGameTick();
        }
    }
    // Counts just the two texts the advisor has for this city, so anything else the tick writes
    // into the log does not disturb the count.
    static int advisorMessages() {
        int n = 0;
        for (const auto& text : logged())
            if (text == "you have no power to run your city" || text == "well done! city happiness is 100%")
                ++n;
        return n;
    }
    engine::VirtualClock* clock = nullptr;
    testsupport::FakeHudFigures hudFake;
    testsupport::QuietGoalRewards quietRewards;
    std::vector<PortBinding> bindings;
};

// The limits are checked from both sides: 30 seconds are silent and the 31st speaks; then 120 are
// silent and the 121st speaks, which is second 152 in all.
TEST_F(AdvisorOnTheTick, SpeaksAfterThirtyIdleSecondsThenPausesFor120) {
    seconds(30);
    EXPECT_EQ(advisorMessages(), 0);
    seconds(1);
    EXPECT_EQ(advisorMessages(), 1);
    // With no message given yet, the first is a happiness turn, even though the city has no power.
    // The second comes from the rules.
    EXPECT_EQ(logged().back(), "well done! city happiness is 100%");
    EXPECT_EQ(tickState.advisorCooldown, 120);
    seconds(120);
    EXPECT_EQ(advisorMessages(), 1);
    seconds(1);
    EXPECT_EQ(advisorMessages(), 2);
    EXPECT_EQ(logged().back(), "you have no power to run your city");
}

TEST_F(AdvisorOnTheTick, SilentWithTheSettingOffOnAVisitedCityOrDuringTheTutorial) {
    GameStats& g = gameStats;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"setting off", [&] { g.cityAdvisor = 0; }},
        {"visited city", [&] { g.myMap = false; }},
        {"first-run tutorial", [&] { g.firstLoad = 1; }},
    };
    for (const auto& [name, silence] : cases) {
        SCOPED_TRACE(name);
        g.messageLog.clear();
        // Puts the tick's own state back, so no pause left from the case before can be the reason
        // for the silence.
        resetGameTick();
        // The clock has run on by 200 seconds in each earlier case, so the tick is brought level
        // with it again.
        tickState.lastSecond = runtime().deviceClock().unixTime();
        // All three conditions are restored before silence() takes one away, so each case shows
        // that its single condition is enough.
        g.cityAdvisor = 1;
        g.myMap = true;
        g.firstLoad = 0;
        silence();
        // Without the silence, 200 seconds would be long enough for two messages, at seconds 31
        // and 152.
        seconds(200);
        EXPECT_EQ(advisorMessages(), 0);
    }
}

}  // namespace
