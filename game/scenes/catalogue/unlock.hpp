#pragma once
// The early unlock of a catalogue building and its record. The unlock rule itself (unlocked early,
// or the unlock level reached) is the catalogue's: isBuildingUnlocked and countsAsUnlocked in
// scenes/catalogue/filters.hpp.
#include <cstdint>
#include <string_view>

namespace gridmere {

// What an early unlock costs, from the building's unlock level L: L x 10,000 money, or
// floor(money / 100,000) gold but at least 1.
struct UnlockCost {
    std::int64_t money = 0;
    std::int64_t gold = 0;
};
UnlockCost unlockCost(double unlockLevel);

// Records an early unlock paid in gold or in money: the code and "|" appended to
// unlockedBuildings, unlockedBuildingsCount + 1, the price taken and added to the spending totals
// of its currency. The caller checks that the player can pay; the record is saved at once.
enum class UnlockCurrency { money, gold };
void recordEarlyUnlock(std::string_view code, UnlockCurrency currency, const UnlockCost& cost);

}  // namespace gridmere
