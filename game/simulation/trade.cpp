/*
 * Settles one round of trade on cityRecord: the sales run first, so their money is already in the
 * balance when each purchase is tested against it. `sell` and `buy` serve all four resources
 * alike, because a Resource carries pointers to the record's fields and a fixed price. Money is
 * passed to addMoney unrounded, while the banners and today's income take totals rounded down to
 * whole units. todaysIncome hands out a reference into the record's JSON, so writing through it
 * changes the saved history directly.
 */
#include "simulation/trade.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/runtime.hpp"
#include "model/cityrecord.hpp"
#include "model/constants.hpp"
#include "ports/compositionroot.hpp"
#include "text/textformat.hpp"
#include "text/translate.hpp"

namespace gridmere {

// Puts the shape right before handing out the reference: a history that is not an object is
// replaced by an empty one, and a missing or empty list becomes [0]. Use the reference at once;
// replacing the history invalidates it.
nlohmann::json& todaysIncome() {
    nlohmann::json& days = cityRecord.lastThirtyDays.get();
    if (!days.is_object()) days = nlohmann::json::object();
    nlohmann::json& income = days["income"];
    if (!income.is_array() || income.empty()) income = nlohmann::json::array({0});
    if (!income[0].is_number()) income[0] = 0;
    return income[0];
}

double purchaseLimit(double demand) {
    return std::ceil(1.5 * demand);
}

namespace {

constexpr engine::Color white{1, 1, 1, 1};

void addToToday(double amount) {
    nlohmann::json& today = todaysIncome();
    today = today.get<double>() + amount;
}

struct Resource {
    // Member pointers, applied with `g.*r.selling`, choose the field without a switch per
    // resource.
    double CityRecord::*selling;
    double CityRecord::*buying;
    double CityRecord::*sold;
    double CityRecord::*purchased;
    double price;
};

constexpr Resource power{&CityRecord::powerSelling, &CityRecord::powerBuying, &CityRecord::totalPowerSold,
                         &CityRecord::totalPowerPurchased, sellPrice.power};
constexpr Resource water{&CityRecord::waterSelling, &CityRecord::waterBuying, &CityRecord::totalWaterSold,
                         &CityRecord::totalWaterPurchased, sellPrice.water};
constexpr Resource trash{&CityRecord::trashSelling, &CityRecord::trashBuying, &CityRecord::totalTrashSold,
                         &CityRecord::totalTrashPurchased, sellPrice.trash};
constexpr Resource food{&CityRecord::foodSelling, &CityRecord::foodBuying, &CityRecord::totalFoodSold,
                        &CityRecord::totalFoodPurchased, sellPrice.food};

// Sells the resource's units; the money it makes.
double sell(const Resource& r) {
    CityRecord& g = cityRecord;
    const double amount = g.*r.selling;
    if (amount <= 0) return 0;
    g.*r.sold += amount;
    g.addMoney(amount * r.price);
    return amount * r.price;
}

// Buys the resource's units when the money covers them; the money spent, or nothing (refused).
std::optional<double> buy(const Resource& r) {
    CityRecord& g = cityRecord;
    const double amount = g.*r.buying;
    if (amount <= 0) return 0.0;
    const double cost = amount * r.price;
    // The balance is read afresh for each resource: with 100 left and costs of 80 and then 30, the
    // first is paid and the second refused, as only 20 remain.
    if (static_cast<double>(g.getMoney()) < cost) {
        g.*r.buying = 0;
        return std::nullopt;
    }
    g.*r.purchased += amount;
    g.addMoney(-cost);
    return cost;
}

}  // namespace

bool settleTrade() {
    CityRecord& g = cityRecord;
    double takings = sell(power) + sell(water) + sell(trash);
    g.totalValueCollectFromUtilities += takings;
    const double foodTakings = sell(food);
    g.totalValueCollectFromFarming += foodTakings;
    takings += foodTakings;
    if (takings > 0) {
        takings = std::floor(takings);
        hudFigures().showMessage(language.translate("resources sold:") + " $" + comma_value(takings), "", "",
                                 white, 2000);
        addToToday(takings);
        goalRecalculations().recalculateAchievements();
    }

    bool refused = false;
    double spending = 0;
    for (const Resource* r : {&power, &water, &trash, &food}) {
        if (const auto spent = buy(*r))
            spending += *spent;
        else
            refused = true;
    }
    if (spending > 0) {
        spending = std::floor(spending);
        g.totalSpentOnUtilities += spending;
        const std::string text = language.translate("resources purchased:") + " $" + comma_value(spending);
        // The text is captured by value because the timer fires after this function has returned.
        engine::runtime().timers().performWithDelay(
            2000, [text](const engine::TimerEvent&) { hudFigures().showMessage(text, "", "", white, 2000); });
        addToToday(-spending);
    }
    return refused;
}

}  // namespace gridmere
