// The exchange screen: what each side chooses and shows (amounts as comma_value writes them), the
// locks of buying gold, the questions before large exchanges, the balances moved at confirmation,
// the rewards tab and the jump to the catalogue.
#include "scenes/exchange.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "hud_fixture.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_stats.hpp"
#include "support/game/portdoubles.hpp"
#include "utils/admanager.hpp"

using namespace gridmere;

namespace {

// Title and text of one dialog, as passed to the fake.
struct Opened {
    std::string title, text;
};

// Stands for the catalogue overlay: remembers the building it was opened at.
struct CatalogueStandIn : Scene {
    // Static because the scene manager creates the instance through a factory and the tests never
    // hold it. It outlives each test, so SetUp clears it.
    static inline std::vector<std::string> openedAt;
    void createScene(const SceneEvent& e) override { openedAt.push_back(e.params.text("building")); }
};

// Runs the exchange screen as an overlay over the level scene. Dialogs are captured instead of
// shown, and a question stays open until the test calls answer, which lets balances change between
// the question and the reply.
struct ExchangeTest : hudtest::HudTest {
    testsupport::FakeDialogs fakeDialogs;
    PortBinding dialogsBinding;
    std::vector<Opened> messages, questions;
    // Holds the callback of the latest question only. It is empty until one is asked and is not
    // cleared by a reply.
    std::function<void(const std::string&)> answer;

    void SetUp() override {
        HudTest::SetUp();
        engine::console::setEnabled(false);
        ASSERT_TRUE(loadBuildingCatalogue().ok);
        // The expected notices, titles and messages are compared as English text.
        gameStats.language = "en";
        build();
        fakeDialogs.message = [this](const std::string& t, const std::string& x) {
            messages.push_back({t, x});
        };
        // Nothing is replied here; the callback is only kept, so the exchange waits until the test
        // supplies YES or NO.
        fakeDialogs.question = [this](const std::string& t, const std::string& x,
                                      std::function<void(const std::string&)> a) {
            questions.push_back({t, x});
            answer = std::move(a);
        };
        dialogsBinding = testsupport::bindPort(fakeDialogs);
        CatalogueStandIn::openedAt.clear();
        sceneManager.registerModule("cityexchange", [] { return std::make_shared<CityExchange>(); });
        sceneManager.registerModule("addbuilding", [] { return std::make_shared<CatalogueStandIn>(); });
        sceneManager.newScene("level");
        sceneManager.gotoScene("level");
    }
    void TearDown() override {
        // The binding is released while the fake is still alive. The flags reset below are globals
        // that the rewards test switches on, and leaving them set would offer the second tab to
        // later tests.
        dialogsBinding.release();
        adManager.reset();
        isSim = false;
        _gameOnline = false;
        clearBuildingCatalogue();
        HudTest::TearDown();
    }

    // buyWhat picks the side shown first: "exchange" opens on "money", where gold is given for
    // money, and "exchangeGold" on "gold". The result is null if the overlay shown is not the
    // exchange screen. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    std::shared_ptr<CityExchange> open(const std::string& buyWhat = "exchange") {
        SceneOptions o;
        o.params.set("buyWhat", buyWhat);
        EXPECT_TRUE(sceneManager.showOverlay("cityexchange", std::move(o)));
        return std::dynamic_pointer_cast<CityExchange>(sceneManager.shownOverlay());
    }
    // What the overlay left behind when it ended, read from gameStats because the screen itself
    // may be gone by then.
    static std::string result() { return gameStats.overlayEndedResult; }
    static nlohmann::json resultData() { return gameStats.overlayEndedResultData.get(); }
    static void cityWithStockExchanges(int level, int count) {
        gameStats.level = level;
        buildingsPlaced.clear();
        // With a count of 0 the key is left out altogether, so the city has no entry for stock
        // exchanges, not an entry of zero.
        if (count > 0) buildingsPlaced["c54"] = count;
    }
};

// ------------------------------------------------------------------ gold to money

TEST_F(ExchangeTest, TheGoldSliderChoosesWholePiecesOfTheGoldHeldAndTheKeypadIsHeldAtIt) {
    gameStats.setGold(7);
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->goldBoxText(), "0");
    EXPECT_EQ(screen->moneyBoxText(), "$0");
    EXPECT_TRUE(screen->slider("money")->enabled());
    EXPECT_TRUE(screen->hasKeypadIcon("money"));

    // The slider takes a percentage: 100 of 7 gold is all 7, and at $100,000 a piece that shows as
    // $700k.
    screen->chooseGold(100);
    EXPECT_EQ(screen->goldChosen(), 7);
    EXPECT_EQ(screen->goldBoxText(), "7");
    EXPECT_EQ(screen->moneyBoxText(), "$700k");
    // Half of 7 is 3.5, which is cut down to 3 whole pieces, so the money box shows $300k and not
    // $350k.
    screen->chooseGold(50);
    EXPECT_EQ(screen->goldChosen(), 3);
    EXPECT_EQ(screen->moneyBoxText(), "$300k");

    auto pad = screen->openKeypad("money");
    ASSERT_TRUE(pad);
    // 9 is more than the 7 held, so the entry is brought down to 7 and the slider moves to 100 to
    // match.
    pad->press(9);
    pad->done();
    EXPECT_EQ(screen->goldChosen(), 7);
    EXPECT_DOUBLE_EQ(screen->slider("money")->value, 100);
}

// With nothing to give, the button still exists but is inactive. That differs from a locked gold
// side, which has no button at all.
TEST_F(ExchangeTest, WithoutGoldTheGoldSideHasTheNoticeAndNothingToPress) {
    gameStats.setGold(0);
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->notice("money"), "you do not have enough gold to perform this exchange");
    ASSERT_TRUE(screen->exchangeButton("money"));
    EXPECT_FALSE(screen->exchangeButton("money")->isActive);
    EXPECT_FALSE(screen->slider("money")->enabled());
    EXPECT_FALSE(screen->hasKeypadIcon("money"));
}

// Covers both sides of the threshold: 49 goes through at once, 50 has to be confirmed first.
TEST_F(ExchangeTest, GoldForMoneyAsksFromFiftyAndMovesBothBalancesAtConfirmation) {
    gameStats.setGold(120);
    gameStats.setMoney(1000);
    auto screen = open();
    screen->chooseGoldTyped(49);
    screen->exchangeGoldNow();
    EXPECT_TRUE(questions.empty());
    // 120 - 49 leaves 71 gold, and 49 pieces at $100,000 add $4,900,000 to the 1,000 already
    // there.
    EXPECT_EQ(gameStats.getGold(), 71);
    EXPECT_EQ(gameStats.getMoney(), 1000 + 4900000);
    EXPECT_DOUBLE_EQ(gameStats.totalGoldSpent, 49);
    EXPECT_DOUBLE_EQ(gameStats.goldExchangedForMoney, 49);
    EXPECT_EQ(result(), "exchange");
    // The data names the currency received, followed by its amount; the opposite exchange gives
    // "gold" and the pieces bought.
    EXPECT_EQ(resultData(), nlohmann::json::array({"money", 4900000}));
    ASSERT_FALSE(gameStats.messageLog.empty());
    EXPECT_EQ(gameStats.messageLog.back().message, "49 gold exchanged for $4.9m");

    rt.advance(500);
    screen = open();
    screen->chooseGoldTyped(50);
    screen->exchangeGoldNow();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "exchange now?");
    EXPECT_EQ(questions[0].text, "exchange your gold for money?\n\nare you sure you want to continue?");
    // NO moves nothing and keeps the screen open with 50 still chosen, so the next press can ask
    // again without a new choice.
    answer("NO");
    EXPECT_EQ(sceneManager.shownOverlay(), screen);
    EXPECT_EQ(screen->goldChosen(), 50);
    EXPECT_EQ(gameStats.getGold(), 71);
    screen->exchangeGoldNow();
    answer("YES");
    // The earlier 71 less 50 leaves 21, and the second payment of $5,000,000 is added to the
    // first.
    EXPECT_EQ(gameStats.getGold(), 21);
    EXPECT_EQ(gameStats.getMoney(), 1000 + 4900000 + 5000000);
}

// All 60 pieces are chosen, then 20 go while the question is open. The balance is looked at again
// on YES: 40 does not cover 60, so no money is paid, the remaining gold stays and the screen
// remains up with a message.
TEST_F(ExchangeTest, GoldSpentWhileTheQuestionWasUpIsNotPaidFor) {
    gameStats.setGold(60);
    gameStats.setMoney(0);
    auto screen = open();
    screen->chooseGold(100);
    screen->exchangeGoldNow();
    // Calling an empty std::function throws, so the test stops here if no question was asked.
    ASSERT_TRUE(answer);
    gameStats.addGold(-20);  // spent elsewhere before YES
    answer("YES");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "low funds");
    EXPECT_EQ(gameStats.getGold(), 40);
    EXPECT_EQ(gameStats.getMoney(), 0);
    EXPECT_DOUBLE_EQ(gameStats.totalGoldSpent, 0);
    EXPECT_EQ(sceneManager.shownOverlay(), screen);
}

// ------------------------------------------------------------------ money to gold

TEST_F(ExchangeTest, BuyingGoldIsLockedBelowLevelOneHundredOrWithoutAStockExchange) {
    // The four cases pair level 99 or 100 with none or one stock exchange. Either shortfall locks
    // the side; the notice follows the level alone and the strip follows the missing building
    // alone, so a city lacking both shows both.
    struct Case {
        int level, stockExchanges;
        bool locked, levelNotice, strip;
    };
    for (const Case& c : {Case{99, 1, true, true, false}, Case{100, 0, true, false, true},
                          Case{99, 0, true, true, true}, Case{100, 1, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", stock exchanges " << c.stockExchanges);
        cityWithStockExchanges(c.level, c.stockExchanges);
        // Enough for five pieces, so a choice of 0 in the locked cases comes from the lock and not
        // from a lack of money.
        gameStats.setMoney(5000000);
        auto screen = open("exchangeGold");
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->tradingSide(), "gold");
        EXPECT_TRUE(screen->sideGroup("gold")->isVisible());
        EXPECT_FALSE(screen->sideGroup("money")->isVisible());
        EXPECT_EQ(screen->lock().locked(), c.locked);
        EXPECT_EQ(screen->hasPadlock(), c.locked);
        EXPECT_EQ(screen->notice("gold") == "sorry, this exchange is not available until you reach level 100",
                  c.levelNotice);
        EXPECT_EQ(screen->hasStockExchangeStrip(), c.strip);
        // A locked side has no exchange button, whereas an unlocked side without enough money has
        // an inactive one.
        EXPECT_EQ(screen->exchangeButton("gold") != nullptr, !c.locked);
        EXPECT_EQ(screen->hasKeypadIcon("gold"), !c.locked);
        EXPECT_EQ(screen->slider("gold")->enabled(), !c.locked);
        screen->chooseMillions(100);
        EXPECT_EQ(screen->dollarsChosen(), c.locked ? 0 : 5000000);
        // Each case needs a newly opened screen, because level and buildings are changed before
        // open.
        sceneManager.hideOverlay();
        rt.advance(500);
    }
}

TEST_F(ExchangeTest, TheMoneySliderOffersWholeMillionsAndAShortfallIsNamed) {
    cityWithStockExchanges(100, 1);
    // One gold costs a million, so $3,500,000 offers 3 pieces; the odd half million cannot be
    // chosen even with the slider at 100.
    gameStats.setMoney(3500000);
    auto screen = open("exchangeGold");
    EXPECT_EQ(screen->millionsHeld(), 3);
    screen->chooseMillions(100);
    EXPECT_EQ(screen->dollarsChosen(), 3000000);
    EXPECT_EQ(screen->dollarsBoxText(), "$3m");
    EXPECT_EQ(screen->boughtBoxText(), "3");
    sceneManager.hideOverlay();
    rt.advance(500);

    // One dollar below the price of a single piece, which is the $1 named in the notice. The city
    // is not locked, so the button is present but inactive.
    gameStats.setMoney(999999);
    screen = open("exchangeGold");
    EXPECT_EQ(screen->notice("gold"), "you do not have enough money to do this.  you need another $1");
    ASSERT_TRUE(screen->exchangeButton("gold"));
    EXPECT_FALSE(screen->exchangeButton("gold")->isActive);
    EXPECT_FALSE(screen->slider("gold")->enabled());
    EXPECT_FALSE(screen->hasKeypadIcon("gold"));
}

// The threshold is 50 pieces here too, which is $50m. The low funds check on a press comes before
// the question, as the last part shows.
TEST_F(ExchangeTest, MoneyForGoldAsksFromFiftyMillionAndChecksTheMoneyHeldAtThePress) {
    cityWithStockExchanges(100, 1);
    gameStats.setMoney(120000000);
    gameStats.setGold(0);
    auto screen = open("exchangeGold");
    screen->chooseMillionsTyped(49);
    screen->exchangeMoneyNow();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(gameStats.getGold(), 49);
    // 120 million less 49 million. Both money totals grow by the same 49,000,000, while the result
    // data counts gold.
    EXPECT_EQ(gameStats.getMoney(), 71000000);
    EXPECT_DOUBLE_EQ(gameStats.totalMoneySpent, 49000000);
    EXPECT_DOUBLE_EQ(gameStats.moneyExchangedForGold, 49000000);
    EXPECT_EQ(resultData(), nlohmann::json::array({"gold", 49}));
    EXPECT_EQ(gameStats.messageLog.back().message, "$49m exchanged for 49 gold");
    rt.advance(500);

    gameStats.setMoney(120000000);
    screen = open("exchangeGold");
    screen->chooseMillionsTyped(50);
    screen->exchangeMoneyNow();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "exchange your money for gold?\n\nare you sure you want to continue?");
    answer("NO");
    // The choice of $50m outlives the NO, so the next press compares it with the $30m now held and
    // names the missing $20m. No second question needs answering for that message to appear.
    gameStats.setMoney(30000000);  // fell since the screen opened
    screen->exchangeMoneyNow();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "low funds");
    EXPECT_EQ(messages[0].text, "you do not have enough money to do this.  you need another $20m");
    EXPECT_EQ(gameStats.getGold(), 49);
}

// The level is high enough and only the building is missing, the case in which the strip is shown.
TEST_F(ExchangeTest, ShowMeOpensTheCatalogueAtTheStockExchange) {
    cityWithStockExchanges(100, 0);
    auto screen = open("exchangeGold");
    screen->showInCatalogue(2, "c54");
    rt.advance(500);
    EXPECT_EQ(CatalogueStandIn::openedAt, std::vector<std::string>{"c54"});
    ASSERT_TRUE(gameStats.buildingMenu);
    EXPECT_EQ(gameStats.buildingMenu->lastMenu, 2);
    EXPECT_EQ(result(), "");
}

// ------------------------------------------------------------------ tabs and sides

TEST_F(ExchangeTest, TheSidesKeepTheirChoicesAndRewardsAreOfferedOnlyWithAnAd) {
    gameStats.setGold(10);
    cityWithStockExchanges(100, 1);
    gameStats.setMoney(8000000);
    auto screen = open();
    EXPECT_EQ(screen->tabCount(), 1);
    EXPECT_EQ(screen->tradingSide(), "money");
    // All 10 gold is chosen on one side and half of the 8 whole millions, $4m, on the other.
    // Switching back and forth must reset neither.
    screen->chooseGold(100);
    screen->showTradingSide("gold");
    screen->chooseMillions(50);
    screen->showTradingSide("money");
    EXPECT_EQ(screen->goldChosen(), 10);
    EXPECT_EQ(screen->dollarsChosen(), 4000000);
    // With a single tab, asking for the second is ignored and the first stays shown.
    screen->onExchangeTab(2);
    EXPECT_EQ(screen->shownTab(), 1);
    sceneManager.hideOverlay();
    rt.advance(500);

    // Both flags are set before the screen opens, and the newly opened screen then has the rewards
    // tab.
    isSim = true;
    _gameOnline = true;
    screen = open();
    ASSERT_EQ(screen->tabCount(), 2);
    screen->onExchangeTab(2);
    EXPECT_EQ(screen->shownTab(), 2);
    EXPECT_EQ(screen->heading()->text(), "free rewards");
    // Ends the screen with a request for the video instead of an exchange, so the data is a plain
    // string and not a currency and amount pair.
    screen->getReward();
    EXPECT_EQ(result(), "showVideoAd");
    EXPECT_EQ(resultData(), "reward");
}

}  // namespace
