#pragma once
// The unlock rule of the catalogue and the record of early unlocks. A building is unlocked when
// its unlock level is at most the city's level, or when it was bought early: its code followed by
// "|" stands in gameStats.unlockedBuildings. The strip, its tiles and the detail panel all ask
// here; placing a building by any other way (moving, the warehouse, a gift) does not.
#include <cstdint>
#include <string_view>

namespace gridmere {

struct BuildingSpec;

// The early half of the rule: the code followed by "|" occurs in gameStats.unlockedBuildings.
bool isBuildingUnlocked(std::string_view code);
// The whole rule for a catalogue record: unlocked early, or its unlock level reached.
bool isRecordUnlocked(const BuildingSpec& spec);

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

// The state a catalogue tile shows, one rule for the strip's tiles and their refresh after an
// unlock: the padlock while locked; dragging out only when unlocked, affordable and not in the
// first-run tutorial; the price in the affordable colour or in red.
struct CatalogueTileState {
    bool locked = false;
    bool affordable = false;
    bool canDrag = false;
};
CatalogueTileState catalogueTileState(const BuildingSpec& spec);

}  // namespace gridmere
