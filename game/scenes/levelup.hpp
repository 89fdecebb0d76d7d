#pragma once
// The level gained: its reward in money and gold and, once the first-run tutorial is over, the
// pop-up that shows the reward and the buildings the new level unlocks. The pop-up holds the
// tick's own-city work (`canOnFrame`) until 750 ms after it has closed, so a second level gained
// waits for it.
#include <string>
#include <vector>

#include "model/catalogue.hpp"
#include "ports/ports.hpp"

namespace gridmere {

struct LevelReward {
    double money = 0;
    double gold = 0;
};
// (floor(level / 10) + 1) x 50,000 money and floor(level / 50) + 1 gold.
LevelReward levelReward(int level);

// The listed catalogue records whose unlock level is `level`, in catalogue order.
std::vector<const BuildingSpec*> buildingsUnlockedAt(int level);

// "as a reward you've gained $<money>, <gold> gold" (translated).
std::string levelRewardText(const LevelReward& reward);

// The owner of the level-up port: pays the reward of gameStats.level and shows the pop-up.
class LevelUpModule final : public LevelUp {
  public:
    void showLevelUp() override;
};

}  // namespace gridmere
