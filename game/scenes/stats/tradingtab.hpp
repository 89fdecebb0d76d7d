#pragma once
// The trading tab of the statistics overlay: one row per tradeable resource (power, water, trash,
// food) with what the city produces, buys, uses, sells and has left, and the dialog that sets the
// standing amounts sold and bought at every trade settlement.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "model/constants.hpp"
#include "utils/keypad.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/ui.hpp"
#include "widget/slider.hpp"

namespace gridmere {

struct StatsScreenContext;

// The colours of the tab and the dialog.
namespace tradecolours {
inline constexpr engine::Color white{1, 1, 1, 1};
inline constexpr engine::Color red{0.8f, 0.2f, 0.2f, 1};
inline constexpr engine::Color green{0.2f, 0.8f, 0.2f, 1};
inline constexpr engine::Color amber{0.7f, 0.5f, 0, 1};
inline constexpr engine::Color accent{static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                                      static_cast<float>(textColour.b), 1};
}  // namespace tradecolours

// One resource as the tab shows it, made from gameStats each time the tab is built.
struct TradeRow {
    std::string id;     // "power", "water", "trash" or "food"
    double total = 0;   // the supply
    double using_ = 0;  // the demand
    double buying = 0;  // the stored amounts, limited for display (see tradeTable)
    double selling = 0;
    double sellFor = 0;    // the price of one unit, sold or bought
    double available = 0;  // total - using - the stored selling amount (before the limit)
};

struct TradeTable {
    std::array<TradeRow, 4> rows;  // power, water, trash, food
    // Per settlement, from the stored amounts before the display limits.
    double income = 0, cost = 0;
};

// The rows and sums of the city as it is now. Selling is shown at most total - using (not below
// 0) and buying at most the purchase limit of the demand.
TradeTable tradeTable();

// What a row's CHANGE button hands to the dialog (carried in the button's data bag).
struct TradeOffer {
    std::string id;
    double selling = 0, buying = 0;  // the limited amounts
    double sellingMax = 0;           // total - using: may be 0 or negative
    double buyingMax = 0;            // the purchase limit of the demand
    double exchangeRate = 0;
    double cityHas = 0, cityUsing = 0;
};
TradeOffer tradeOfferOf(const TradeRow& row);
void carryTradeOffer(engine::DisplayObject& button, const TradeOffer& offer);
TradeOffer carriedTradeOffer(const engine::DisplayObject& button);

// The sell and buy dialog of one resource: a modal group with both halves, their sliders and
// keypads, CONFIRM and the close icon. Nothing reaches gameStats before CONFIRM, which hands both
// amounts to onConfirm.
class TradeDialog : public std::enable_shared_from_this<TradeDialog> {
  public:
    enum Half { sell, buy };
    using ConfirmFn = std::function<void(const std::string& id, double selling, double buying)>;

    // Opens the dialog in `host` (centred on the screen of the 960-wide design); the dialog lives
    // as long as its group.
    static std::shared_ptr<TradeDialog> open(engine::Group& host, const TradeOffer& offer,
                                             ConfirmFn onConfirm);

    // The controls (the sliders, the keypads and the two buttons call these).
    void slide(Half half, double percent);
    calculator::KeypadPtr openKeypad(Half half);
    void type(Half half, double value);
    void confirm();
    void close();

    // What the dialog shows.
    double amount(Half half) const { return half == sell ? selling_ : buying_; }
    double maximum(Half half) const { return half == sell ? sellMax_ : buyMax_; }
    bool enabled(Half half) const { return half == sell ? sellEnabled_ : buyEnabled_; }
    std::string amountText(Half half) const;
    std::string valueText(Half half) const;
    engine::Color amountColour(Half half) const;
    const SliderPtr& slider(Half half) const { return half == sell ? sellSlider_ : buySlider_; }
    bool hasKeypadIcon(Half half) const {
        return (half == sell ? sellKeypadIcon_ : buyKeypadIcon_) != nullptr;
    }
    engine::GroupPtr group() const { return group_.lock(); }
    bool isOpen() const { return open_; }

  private:
    void buildHalf(Half half, double top);
    void showAmount(Half half);
    void fadeOut();

    TradeOffer offer_;
    ConfirmFn onConfirm_;
    double selling_ = 0, buying_ = 0, sellMax_ = 0, buyMax_ = 0;
    bool sellEnabled_ = false, buyEnabled_ = false, open_ = true;
    // The dialog's group owns the dialog (its userObject), so the dialog goes with the overlay.
    std::weak_ptr<engine::Group> group_;
    ShadowedText sellAmount_, sellValue_, buyAmount_, buyValue_;
    SliderPtr sellSlider_, buySlider_;
    engine::DisplayPtr sellKeypadIcon_, buyKeypadIcon_;
    calculator::KeypadPtr keypad_;
};
using TradeDialogPtr = std::shared_ptr<TradeDialog>;

// The handler of a row's CHANGE button (release only): opens the dialog of the offer the button
// carries over the overlay that holds `tab`. Its CONFIRM writes both amounts (confirmTrade), builds
// the tab again at once, starts a statistics run, saves the record and tells the overlay
// (screen.tradeConfirmed), which builds its figure tabs again when they are next shown.
void showTradeDialog(const ButtonEvent& e, engine::Group& tab, StatsScreenContext& screen);
// Stores a resource's selling and buying amounts (never below 0).
void confirmTrade(const std::string& id, double selling, double buying);

// The dialog shown now by the trading tab, if one is open (tests and the tab).
TradeDialogPtr shownTradeDialog();

// The producer picture of a resource's row and dialog, about `width` wide, centred on (x, y).
engine::GroupPtr tradeProducerPicture(engine::Group* parent, const std::string& id, double x, double y,
                                      double width);

}  // namespace gridmere
