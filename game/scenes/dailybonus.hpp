#pragma once
// The daily-bonus wheel and the start of a new game day. The wheel opens once per game day over
// the player's own city; one swipe spins it to a prize drawn before the swipe, and collecting the
// prize pays it and starts the new day: a game day is the time between two collected bonuses.
#include <string>
#include <vector>

#include "ports/sceneports.hpp"
#include "scenes/present.hpp"

namespace gridmere {

struct DailyPrize {
    std::string kind;  // "money" or "gold"
    double amount = 0;
    bool winner = false;
};

// Day d is a gold day (every prize gold) when it is divisible by 6 or by 7, day 0 included.
bool isGoldDay(double day);
// The twelve rows of day d in table order (none marked), each amount rounded up to a whole number.
std::vector<DailyPrize> dailyBonusPrizes(double day);
// The weight of each row: 5, 5, 5, 4, 4, 4, 4, 4, 3, 3, 2, 2 (45 in all).
const std::vector<int>& dailyBonusWeights();
// A row (0-based) drawn with those weights from the engine's random source.
int drawDailyBonusRow();

struct DailyBonusRoll {
    std::vector<DailyPrize> segments;  // the rows in wheel order, the winner marked
    int winner = 0;                    // its 0-based position on the wheel
};
// The prizes of day d with the winner drawn, then shuffled onto the wheel.
DailyBonusRoll rollDailyBonus(double day);
// Turns of a swipe `distance` units long: clamp(ceil(distance / 15), 4, 10).
int wheelTurns(double distance);
// The segment label: "$650k" for money, "3 gold" for gold.
std::string dailyPrizeLabel(const DailyPrize& prize);

// Starts a new game day: the day count rises, the bonus time is now, the daily counters of fires
// and ads go back to 0 and the 60-day history moves on one day (today's entry 0 until the
// statistics run that follows fills it).
void newDay();
// The history part of newDay alone: every series moves on one day, at most 60 entries each.
void shiftHistory();

// The scene's pop-ups: the daily-bonus wheel is built here, the version notices and the
// screenshot dialog in their own files and the seasonal present in scenes/present.hpp.
class CityPopupsModule final : public CityPopups {
  public:
    void showDailyBonus() override;
    bool hasPresent() const override { return present::hasPresent(); }
    bool makePresent() override { return present::makePresent(); }
    void showGameUpdated() override;
    void showOldVersion() override;
    void showScreenshotDialog() override;
};

}  // namespace gridmere
