#pragma once
// The city's goals: achievements (five stars each), challenges (building goals that complete once)
// and the tutorial tasks below level 15. The rebuilds make every record afresh from the current
// counters and `buildingsPlaced`; stars and completions never go back. Achievement and challenge
// rewards wait (`active` 1) until the game tick pays them, one per reward slot, challenges first;
// a tutorial task pays the moment it completes. The records live in gameStats (achievements,
// challenges, tutorials); the tables are in model/goaltables.hpp.
#include <string>
#include <vector>

#include "ports/ports.hpp"

namespace gridmere {

// Rebuild the achievement records: at most one new star per name and rebuild. Nothing away from
// the own city or while a reward waits (`gameStats.achievementsActive` above 0).
void recalculateAchievements();
// Rebuild the challenge records and the "challenge master" achievement; runs while achievement
// rewards wait too. Nothing away from the own city.
void recalculateChallenges();
// Rebuild the tutorial tasks and pay the newly completed ones at once. Nothing away from the own
// city, during the first-run tutorial or from level 15.
void recalculateTutorials();
// Pays at most one waiting reward: the first waiting challenge, else the first waiting achievement.
void payNextGoalReward();

// The money and gold an achievement star pays (the two computed achievements pay 5 gold a star).
struct GoalReward {
    double money = 0, gold = 0;
};
GoalReward achievementStarReward(const std::string& name, int star);

// What a challenge record's buildings list holds and the progress it makes: for each group, its
// placed codes in group order (each once per building placed) up to the group's count, then the
// group's first code for each one missing.
struct ChallengeTally {
    double progress = 0;
    std::vector<std::string> buildings;
};
struct ChallengeDefinition;
ChallengeTally tallyChallenge(const ChallengeDefinition& challenge);

// The goals as the ports see them: the rebuilds called by the statistics run and the reward slot
// of the tick. The default owner of both ports.
class GoalsModule final : public GoalRecalculations, public GoalRewards {
  public:
    void recalculateAchievements() override;
    void recalculateChallenges() override;
    void recalculateTutorials() override;
    void payNextGoalReward() override;
};

}  // namespace gridmere
