#pragma once
// Resource trade: one settlement of the units of power, water, trash and food the player sells and
// buys per settlement (set in the trading dialog, trimmed by the statistics run), at fixed prices.
#include "nlohmann/json_fwd.hpp"

namespace gridmere {

// Pays for the units sold, charges for the units bought (each purchase tested against the money
// left after the ones before it), books both in the totals and in today's income, and shows the
// sales banner at once and the purchases banner two seconds later. A purchase the money does not
// cover is dropped and its buying amount set to 0; the result is true when that happened.
bool settleTrade();

// Today's entry of the daily income history (`lastThirtyDays.income`, first element), made when
// absent.
nlohmann::json& todaysIncome();

// The most units of a resource the city may buy per settlement against a demand: one and a half
// times the demand, rounded up to a whole unit. The trading dialog offers up to it and the
// statistics run cuts a larger buying amount down to it, so stored amounts stay whole.
double purchaseLimit(double demand);

}  // namespace gridmere
