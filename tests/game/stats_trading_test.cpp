// The statistics overlay's trading tab: the rows and panels drawn from the city's figures, the
// dialog's halves, sliders and keypad, and what CONFIRM and the close icon leave in gameStats.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/levelfunctions_stats.hpp"
#include "scenes/stats/statstabs.hpp"
#include "scenes/stats/tradingtab.hpp"
#include "sim_fixture.hpp"
#include "state/levelconfig.hpp"
#include "ui_fixture.hpp"

using namespace gridmere;

namespace {

struct TradingTab : simtest::SimTest {
    engine::Runtime& rt = engine::runtime();
    engine::GroupPtr host, tab;
    StatsScreenContext screen;
    int confirmed = 0;

    void SetUp() override {
        SimTest::SetUp();
        gameStats.myMap = true;
        gameStats.firstLoad = 0;
        host = engine::display::newGroup(&rt.stage());
        tab = engine::display::newGroup(host.get());
        screen.tradeConfirmed = [this] { ++confirmed; };
    }
    void TearDown() override {
        host->removeSelf();
        host.reset();
        tab.reset();
        SimTest::TearDown();
    }

    void build() { buildTradingTab(*tab, screen); }
    // Releases a row's CHANGE button and hands back the dialog it opened.
    TradeDialogPtr change(const std::string& id) {
        auto button = uitest::findButton(tab, "change_" + id);
        EXPECT_TRUE(button);
        if (!button) return nullptr;
        button->onEvent(ButtonEvent{"press", 0, 0, button.get()});
        EXPECT_FALSE(shownTradeDialog()) << "a press opens nothing";
        button->onEvent(ButtonEvent{"release", 0, 0, button.get()});
        return shownTradeDialog();
    }
    bool tabShows(const std::string& text) const { return uitest::findText(tab, text) != nullptr; }
};

constexpr engine::Color amber{0.7f, 0.5f, 0, 1}, red{0.8f, 0.2f, 0.2f, 1}, white{1, 1, 1, 1};

TEST_F(TradingTab, NoSupplyCannotSellAndBuysUpToAWholeOneAndAHalfTimesTheDemandThatTheRunKeeps) {
    place(20, 10, "c8", 2);  // needs |-5 - 2| = 7 power; nothing supplies it
    runSteps();
    ASSERT_EQ(gameStats.power, 0);
    ASSERT_EQ(gameStats.powerRequired, 7);
    build();
    // The using share of nothing is all of it; the row runs short and is red.
    auto usingCell = uitest::find<engine::Text>(tab, [](const engine::Text& t) {
        return t.text() == "7" && t.fillColor() != engine::Color{0, 0, 0, 1};
    });
    ASSERT_TRUE(usingCell);
    EXPECT_EQ(usingCell->fillColor(), red);
    EXPECT_TRUE(tabShows("100%"));
    EXPECT_EQ(std::count_if(tab->children().begin(), tab->children().end(),
                            [](const engine::DisplayPtr& c) {
                                auto* t = dynamic_cast<engine::Text*>(c.get());
                                return t && t->text() == "$0";
                            }),
              4)
        << "both panels read $0 (text and shadow)";

    TradeDialogPtr dialog = change("power");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->enabled(TradeDialog::sell));
    EXPECT_FALSE(dialog->slider(TradeDialog::sell)->enabled());
    EXPECT_FALSE(dialog->hasKeypadIcon(TradeDialog::sell));
    EXPECT_TRUE(uitest::findText(dialog->group(), "none")) << "can sell";
    ASSERT_TRUE(dialog->enabled(TradeDialog::buy));
    EXPECT_EQ(dialog->maximum(TradeDialog::buy), 11);
    EXPECT_TRUE(uitest::findText(dialog->group(), "11")) << "can purchase";

    // Below the shortfall of 7 the amount is red, from it on amber; the cost follows at $3.
    dialog->slide(TradeDialog::buy, 50);  // 5.5 -> 6
    EXPECT_EQ(dialog->amountText(TradeDialog::buy), "6");
    EXPECT_EQ(dialog->amountColour(TradeDialog::buy), red);
    dialog->slide(TradeDialog::buy, 100);
    EXPECT_EQ(dialog->amountText(TradeDialog::buy), "11");
    EXPECT_EQ(dialog->valueText(TradeDialog::buy), "$33");
    EXPECT_EQ(dialog->amountColour(TradeDialog::buy), amber);
    EXPECT_EQ(gameStats.powerBuying, 0) << "nothing is written before CONFIRM";

    auto confirm = uitest::findButton(dialog->group(), "CONFIRM");
    ASSERT_TRUE(confirm);
    confirm->onEvent(ButtonEvent{"release", 0, 0, confirm.get()});
    EXPECT_EQ(gameStats.powerBuying, 11);
    EXPECT_EQ(gameStats.powerSelling, 0);
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(recalcRunning);
    EXPECT_EQ(gameStats.lastSavedRecord->at("powerBuying"), 11);
    // Built again at once: the purchase is shown and the row no longer runs short.
    EXPECT_TRUE(tabShows("+ 11"));
    EXPECT_TRUE(tabShows("-$33"));
    usingCell = uitest::find<engine::Text>(tab, [](const engine::Text& t) {
        return t.text() == "7" && t.fillColor() != engine::Color{0, 0, 0, 1};
    });
    ASSERT_TRUE(usingCell);
    EXPECT_EQ(usingCell->fillColor(), white);

    rt.advance(3000);  // the run ends; the dialog has faded out and gone
    EXPECT_FALSE(recalcRunning);
    EXPECT_EQ(gameStats.powerBuying, 11) << "a whole amount the dialog offered stays whole";
    EXPECT_FALSE(shownTradeDialog());
    EXPECT_EQ(host->indexOf(dialog->group().get()), -1);
}

TEST_F(TradingTab, AStoredSaleAboveTheSurplusIsShownAndConfirmedLimitedWhileTheIncomeCountsIt) {
    place(10, 10, "u4");  // 40 power
    place(20, 10, "c8");  // needs 5
    runSteps();
    gameStats.powerSelling = 100;  // as a record from before the city shrank holds it
    gameStats.waterBuying = 4;     // no demand for water: shown as nothing, still counted as cost
    build();
    const TradeTable t = tradeTable();
    EXPECT_EQ(t.rows[0].selling, 35);
    EXPECT_EQ(t.rows[1].buying, 0);
    EXPECT_TRUE(tabShows("- 35"));
    EXPECT_TRUE(tabShows("$300")) << "income / 5 mins: 100 x $3";
    EXPECT_TRUE(tabShows("-$12")) << "cost / 5 mins: 4 x $3";

    // The close icon writes nothing.
    TradeDialogPtr dialog = change("power");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->amount(TradeDialog::sell), 35);
    EXPECT_EQ(dialog->slider(TradeDialog::sell)->getValue(), 100);
    dialog->slide(TradeDialog::sell, 0);
    dialog->close();
    EXPECT_EQ(gameStats.powerSelling, 100);
    EXPECT_FALSE(shownTradeDialog());
    rt.advance(200);

    // CONFIRM without touching anything writes both amounts as the dialog holds them.
    dialog = change("power");
    ASSERT_TRUE(dialog);
    dialog->confirm();
    EXPECT_EQ(gameStats.powerSelling, 35);
    EXPECT_EQ(gameStats.powerBuying, 0);
    EXPECT_EQ(confirmed, 1);
}

TEST_F(TradingTab, TheKeypadClampsEachDigitToTheMaximumAndSetsTheSlider) {
    TradeOffer offer;
    offer.id = "trash";
    offer.sellingMax = 40;
    offer.cityHas = 47;
    offer.cityUsing = 7;
    offer.buyingMax = 11;
    offer.exchangeRate = 5;
    TradeDialogPtr dialog = TradeDialog::open(*host, offer, nullptr);
    ASSERT_TRUE(dialog->hasKeypadIcon(TradeDialog::sell));
    calculator::KeypadPtr pad = dialog->openKeypad(TradeDialog::sell);
    ASSERT_TRUE(pad);
    for (int i = 0; i < 3; ++i) pad->press(9);  // 9, 99 -> 40, 409 -> 40
    EXPECT_EQ(pad->value(), 40);
    pad->done();
    EXPECT_EQ(dialog->amount(TradeDialog::sell), 40);
    EXPECT_EQ(dialog->valueText(TradeDialog::sell), "$200");
    EXPECT_EQ(dialog->slider(TradeDialog::sell)->getValue(), 100);

    // Nothing typed hands back 0.
    pad = dialog->openKeypad(TradeDialog::buy);
    ASSERT_TRUE(pad);
    pad->done();
    EXPECT_EQ(dialog->amount(TradeDialog::buy), 0);
    EXPECT_EQ(dialog->amountText(TradeDialog::buy), "0");
}

}  // namespace
