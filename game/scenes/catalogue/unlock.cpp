#include "scenes/catalogue/unlock.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "state/levelconfig.hpp"

namespace gridmere {

UnlockCost unlockCost(double unlockLevel) {
    UnlockCost cost;
    cost.money = static_cast<std::int64_t>(unlockLevel * 10000);
    cost.gold = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::floor(cost.money / 100000.0)));
    return cost;
}

void recordEarlyUnlock(std::string_view code, UnlockCurrency currency, const UnlockCost& cost) {
    gameStats.unlockedBuildings += std::string(code) + "|";
    gameStats.unlockedBuildingsCount += 1;
    if (currency == UnlockCurrency::gold) {
        gameStats.addGold(-cost.gold);
        gameStats.totalGoldSpent += static_cast<double>(cost.gold);
        gameStats.totalGoldSpentOnUnlocking += static_cast<double>(cost.gold);
    } else {
        gameStats.addMoney(-cost.money);
        gameStats.totalMoneySpent += static_cast<double>(cost.money);
        gameStats.totalMoneySpentOnUnlocking += static_cast<double>(cost.money);
    }
    gameStats.saveData();
}

}  // namespace gridmere
