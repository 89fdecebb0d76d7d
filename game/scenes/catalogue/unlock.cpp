/*
 * Prices an early unlock and books the one currency paid in gameStats.
 */
#include "scenes/catalogue/unlock.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "state/levelconfig.hpp"

namespace gridmere {

UnlockCost unlockCost(double unlockLevel) {
    UnlockCost cost;
    cost.money = static_cast<std::int64_t>(unlockLevel * 10000);
    // Level 25 costs 250,000 money or 2 gold; level 5 gives 50,000 money, whose floor of 0 is
    // raised to 1 gold.
    cost.gold = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(cost.money / 100000.0)));
    return cost;
}

void recordEarlyUnlock(std::string_view code, UnlockCurrency currency, const UnlockCost& cost) {
    const bool inGold = currency == UnlockCurrency::gold;
    gameStats.unlockBuilding(code, inGold ? cost.gold : 0, inGold ? 0 : cost.money);
    gameStats.saveData();
}

}  // namespace gridmere
