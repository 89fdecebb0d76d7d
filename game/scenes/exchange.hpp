#pragma once
// The exchange screen: the overlay "cityexchange" over the city scene. On TRADING the player turns
// gold into money ($100,000 a gold piece) and, from level 100 with a stock exchange in the city,
// money into gold ($1,000,000 a gold piece, in whole millions); on GET REWARDS, offered only when
// an ad is available as the screen opens, the player asks for a rewarded video worth 1 gold.
//
// Both panels show the balances of the moment of opening. EXCHANGE NOW checks the balance held at
// the press, asks for confirmation from 50 gold or $50,000,000, and the confirmed exchange moves
// both balances at once (checked again), raises the spending totals, hands the result "exchange"
// back to the city scene and saves the city with a forced save.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "utils/keypad.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/scenemanager.hpp"
#include "utils/ui.hpp"
#include "widget/slider.hpp"

namespace gridmere {

inline constexpr std::int64_t dollarsPerGoldGiven = 100000;
inline constexpr std::int64_t dollarsPerGoldBought = 1000000;
inline constexpr std::int64_t goldAskedToConfirm = 50;
inline constexpr std::int64_t dollarsAskedToConfirm = 50000000;
inline constexpr int levelForBuyingGold = 100;
inline constexpr const char* stockExchangeCode = "c54";

// The gold pieces a slider at `value` (0 .. 100) chooses of `held`: floor(value / 100 x held).
std::int64_t goldOfSlider(double value, std::int64_t held);
// The dollars a slider at `value` chooses of `millions` whole millions: floor(value / 100 x
// millions) x 1,000,000.
std::int64_t dollarsOfSlider(double value, std::int64_t millions);

// Why money to gold is locked (neither: open).
struct BuyingGoldLock {
    bool levelTooLow = false;
    bool noStockExchange = false;
    bool locked() const { return levelTooLow || noStockExchange; }
};
// From gameStats.level and the stock exchanges counted in buildingsPlaced.
BuyingGoldLock buyingGoldLock();

// The exchanges themselves: both balances and the spending totals move together, or nothing
// changes (false) when less than the amount given is held now.
bool tradeGoldForMoney(std::int64_t gold);
bool tradeMoneyForGold(std::int64_t dollars);

class CityExchange final : public Scene {
  public:
    void createScene(const SceneEvent& e) override;
    void exitScene(const SceneEvent& e) override;

    // The tab buttons (1 TRADING, 2 GET REWARDS), the side tiles ("money" or "gold").
    void onExchangeTab(int tab);
    void showTradingSide(const std::string& side);
    void setHeading(const std::string& key);

    // What the sliders and the keypads choose (the controls call these).
    void chooseGold(double sliderValue);
    void chooseGoldTyped(double gold);
    void chooseMillions(double sliderValue);
    void chooseMillionsTyped(double millions);
    // EXCHANGE NOW of each side, GET A REWARD, SHOW ME.
    void exchangeGoldNow();
    void exchangeMoneyNow();
    void getReward();
    void showInCatalogue(int tab, const std::string& code);
    // Opens the keypad of a side ("money": gold pieces up to G; "gold": millions up to N).
    calculator::KeypadPtr openKeypad(const std::string& side);

    // What the screen shows (tests look at it).
    int shownTab() const { return tab_; }
    int tabCount() const { return rewardsTab_ ? 2 : 1; }
    const std::string& tradingSide() const { return tradingSide_; }
    std::int64_t goldHeld() const { return G_; }
    std::int64_t goldChosen() const { return g_; }
    std::int64_t millionsHeld() const { return N_; }
    std::int64_t dollarsChosen() const { return A_; }
    const BuyingGoldLock& lock() const { return lock_; }
    std::string goldBoxText() const;                    // gold-to-money: the gold pieces
    std::string moneyBoxText() const;                   // gold-to-money: the dollars
    std::string dollarsBoxText() const;                 // money-to-gold: the dollars
    std::string boughtBoxText() const;                  // money-to-gold: the gold pieces
    std::string notice(const std::string& side) const;  // the red notice of a side, "" when none
    const UiButtonPtr& exchangeButton(const std::string& side) const;
    const SliderPtr& slider(const std::string& side) const;
    bool hasKeypadIcon(const std::string& side) const;
    bool hasStockExchangeStrip() const { return stockExchangeStrip_ != nullptr; }
    bool hasPadlock() const { return padlock_ != nullptr; }
    const engine::GroupPtr& sideGroup(const std::string& side) const;
    const std::shared_ptr<engine::Text>& heading() const { return heading_.text; }

  private:
    void buildGoldToMoneyPanel(engine::Group* group);
    void buildMoneyToGoldPanel(engine::Group* group);
    void buildRewardsPanel(engine::Group* group);
    void buildTabs(engine::Group* header, bool withRewards);
    // Carries an exchange out at once, or after YES to the question when `ask`.
    void confirmThen(bool ask, const char* questionKey, std::int64_t amount,
                     void (CityExchange::*carryOut)(std::int64_t));
    void carryOutGoldForMoney(std::int64_t gold);
    void carryOutMoneyForGold(std::int64_t dollars);
    void showGoldChoice();
    void showMillionsChoice();

    engine::GroupPtr root_, trading_, rewards_, moneySide_, goldSide_, sideTiles_;
    UiTabButtonPtr tradingTab_, rewardsTab_;
    ShadowedText heading_, goldBox_, moneyBox_, dollarsBox_, boughtBox_, goldNotice_, moneyNotice_;
    UiButtonPtr goldToMoneyButton_, moneyToGoldButton_;
    SliderPtr goldSlider_, moneySlider_;
    engine::DisplayPtr goldKeypadIcon_, moneyKeypadIcon_, padlock_;
    engine::GroupPtr stockExchangeStrip_;
    calculator::KeypadPtr keypad_;
    std::string tradingSide_ = "money";
    int tab_ = 0;
    bool adAvailable_ = false;
    std::int64_t G_ = 0, g_ = 0, M_ = 0, N_ = 0, A_ = 0;
    BuyingGoldLock lock_;
};

}  // namespace gridmere
