// The headless game: a locked house's tile in the catalogue opens its detail panel, the house is
// unlocked early for money, its tile loses the padlock, BUILD starts placing it, and the next
// start still knows the unlock.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform.hpp"
#include "engine/runtime.hpp"
#include "hud/hud.hpp"
#include "model/constants.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/catalogue/addbuilding.hpp"
#include "scenes/catalogue/details.hpp"
#include "scenes/catalogue/filters.hpp"
#include "scenes/catalogue/unlock.hpp"
#include "state/levelconfig.hpp"
#include "support/game/resetgame.hpp"
#include "support/game/scenariogame.hpp"

using namespace gridmere;
using engine::runtime;

namespace {

class DetailsScenario : public testsupport::ScenarioGame {
  protected:
    DetailsScenario() : ScenarioGame("details-scenario", "details-city", 12) {
        // Goal rewards falling due would blur the money this test counts.
        quietGoalRewards = true;
    }
    // The program's landscape screen, 960 x 540, which the panel is laid out for.
    void SetUp() override {
        ScenarioGame::SetUp();
        before = engine::currentViewport();
        // The base set-up runs first and its viewport is saved before this one replaces it;
        // TearDown puts the saved one back before the base class tears down.
        engine::setCurrentViewport(engine::fitContent(960, 540, 960, 540));
    }
    void TearDown() override {
        engine::setCurrentViewport(before);
        ScenarioGame::TearDown();
    }
    engine::Viewport before;
    // Taps the middle of the object's bounds through the runtime's input, as a finger would:
    // bounds from 100 to 140 give 120. The object therefore has to be laid out already, which is
    // why the test advances the runtime before tapping.
    static void tapOn(const engine::DisplayObject& o) {
        const engine::Bounds b = o.contentBounds();
        runtime().input().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // Depth-first search that tests the object itself before its children, so the first match in
    // child order wins when a name occurs twice. Objects that are not groups end a branch, and
    // nullptr means the name is nowhere below.
    static engine::DisplayObject* findNamed(engine::DisplayObject& o, const std::string& name) {
        if (o.name() == name) return &o;
        if (auto* g = dynamic_cast<engine::Group*>(&o))
            for (const auto& c : g->children())
                if (auto* found = findNamed(*c, name)) return found;
        return nullptr;
    }
    // Fetches the view afresh on each call, so a panel rebuilt by the unlock is searched in its
    // current form. It returns nullptr when no panel is open, so the test checks the result before
    // its first use of a button.
    static engine::DisplayObject* inPanel(const std::string& name) {
        const BuildingDetailsView v = buildingDetailsView();
        return v.panel ? findNamed(*v.panel, name) : nullptr;
    }
};

}  // namespace

TEST_F(DetailsScenario, ALockedHouseIsUnlockedEarlyFromItsPanelAndBuilt) {
    startAndPlay(1000);
    gameStats.firstLoad = 0;
    gameStats.setMoney(std::int64_t{1'000'000});
    ASSERT_TRUE(hud.buildButton);
    tapOn(*hud.buildButton);
    runtime().advance(300);
    CatalogueState* st = catalogueState();
    ASSERT_NE(st, nullptr);

    // The first locked building of the list whose tile is made.
    const CatalogueEntry* locked = nullptr;
    // A padlock alone is not enough: an entry that already counts as unlocked is passed over,
    // since the test needs one it still has to pay for.
    for (const CatalogueEntry& e : st->strip.list)
        if (e.isVisible && e.padlock && !countsAsUnlocked(*e.spec)) {
            locked = &e;
            break;
        }
    ASSERT_NE(locked, nullptr);
    // Name and cost are copied before the purchase. The entry pointer leads into the strip's list,
    // so after the unlock the test looks the entry up again by this name instead of reusing the
    // pointer.
    const std::string code = locked->spec->name;
    const UnlockCost cost = unlockCost(locked->spec->unlock);
    tapOn(*locked->image);
    runtime().advance(100);
    ASSERT_TRUE(isBuildingDetailsOpen());
    EXPECT_EQ(buildingDetailsView().code, code);
    EXPECT_EQ(buildingDetailsView().mainButton, "UNLOCK");
    EXPECT_TRUE(st->inputLock);

    ASSERT_NE(inPanel("mainButton"), nullptr);
    // This tap spends nothing yet; it brings up the choice that holds the unlockMoney button, and
    // the money goes with the second tap.
    tapOn(*inPanel("mainButton"));
    runtime().advance(200);
    ASSERT_NE(inPanel("unlockMoney"), nullptr);
    tapOn(*inPanel("unlockMoney"));
    runtime().advance(100);
    // The exact balance shows that the price was taken once and nothing else was booked: a cost of
    // 5,000 would leave 995,000.
    EXPECT_EQ(gameStats.getMoney(), 1'000'000 - cost.money);
    EXPECT_EQ(buildingDetailsView().code, code);
    EXPECT_EQ(buildingDetailsView().mainButton, "BUILD");
    const CatalogueEntry* unlocked = findCatalogueEntry(code);
    ASSERT_NE(unlocked, nullptr);
    EXPECT_EQ(unlocked->padlock, nullptr);
    EXPECT_TRUE(unlocked->canDrag);

    runtime().advance(300);
    // The same button that read UNLOCK now reads BUILD, so this tap closes the overlay and leaves
    // the building in hand for placing.
    tapOn(*inPanel("mainButton"));
    runtime().advance(300);
    EXPECT_EQ(sceneManager.shownOverlay(), nullptr);
    EXPECT_EQ(uiMode, "building");
    ASSERT_TRUE(uiMoveObject);
    EXPECT_EQ(movingBuilding(*uiMoveObject).building, code);

    // The reset clears the game's state in memory, so the values checked after the second start
    // have to come from what the first run saved.
    testsupport::resetGame();
    startAndPlay(500);
    // Each code in the string is followed by a bar, even a single one: r7 would be kept as "r7|".
    EXPECT_EQ(gameStats.unlockedBuildings, code + "|");
    EXPECT_EQ(gameStats.unlockedBuildingsCount, 1);
    EXPECT_EQ(gameStats.totalMoneySpentOnUnlocking, static_cast<double>(cost.money));
}
