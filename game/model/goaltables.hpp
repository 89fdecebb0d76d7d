#pragma once
// The goal tables: achievements (five star rows per name), challenges (one row per name) and the
// tutorial tasks. The names, their order, the counter each achievement watches and the building
// groups of each challenge are fixed here; the thresholds, texts, required counts and rewards are
// authored in "data/goals.json" and read at start-up by loadGoalTables. The order of the names is
// the order of the saved goal strings, so it never changes between builds.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridmere {

class CityRecord;
class RunState;

struct AchievementRow {
    std::string name;  // also the translation key and the key in the record's achievements
    int star = 1;      // 1 .. 5
    double threshold = 0;
    std::string messageKey;  // translation key, "<>" receives comma_value(threshold)
    double rewardMoney = 0;  // 0 when the star pays gold
    double rewardGold = 0;
};
struct ChallengeRow {
    std::string name;
    double required = 0;
    std::string description;  // the English sentence
    double rewardMoney = 0;
    double rewardGold = 0;
};
struct TutorialRow {
    int id = 0;  // the row number, 1, 2, 3 ...
    std::string messageKey;
    double count = 0;
    std::string codes;             // one building code, or several separated by ","
    std::optional<int> buildMenu;  // catalogue tab of SHOW ME; none for the land and railway tasks
};

extern std::vector<AchievementRow>& achievements;  // 75 names x 5 stars
extern std::vector<ChallengeRow>& challenges;      // 50
extern std::vector<TutorialRow>& tutorials;

// ------------------------------------------------------------------ what the tables fix
// The counter of an achievement name, read from the city record and the run state (0 for the two
// computed names).
struct AchievementCounter {
    const char* name;
    std::function<double(const CityRecord&, const RunState&)> value;
};
const std::vector<AchievementCounter>& achievementCounters();  // in saved order

// A challenge's requirement group: interchangeable codes and how many buildings it needs.
struct ChallengeGroup {
    std::vector<std::string> codes;
    int count = 0;
};
// An item of a challenge's description: "2x farm shop" (count 2, key "farm shop").
struct ChallengeItem {
    int count = 1;
    const char* key;
};
struct ChallengeDefinition {
    const char* name;
    std::vector<ChallengeItem> items;
    std::vector<ChallengeGroup> groups;
};
const std::vector<ChallengeDefinition>& challengeDefinitions();  // in saved order

// The names in saved order (the groups of the saved strings).
const std::vector<std::string>& achievementNames();
const std::vector<std::string>& challengeNames();
// The tutorial task ids as text ("1", "2" ...), from the loaded table.
std::vector<std::string> tutorialIds();

inline constexpr const char* masterfulHost = "masterful host";
inline constexpr const char* challengeMaster = "challenge master";
// Tutorial tasks counted from a game-state counter instead of buildings.
inline constexpr int landTutorialTask = 10;     // totalLandDeformed, hint "landdown"
inline constexpr int railwayTutorialTask = 25;  // totalRailwayPlaced, hint "railway"

// ------------------------------------------------------------------ loading
struct GoalTablesLoadResult {
    bool ok = false;
    std::string error;
};
// Fills the three tables from a JSON text; on any fault of shape (a name missing or out of order,
// a star row missing, thresholds not rising, ids with gaps) the tables are left empty and the
// result says what is wrong.
GoalTablesLoadResult loadGoalTablesText(std::string_view jsonText);
// The same from a file of the resource directory.
GoalTablesLoadResult loadGoalTables(std::string_view resourceName = "data/goals.json");

}  // namespace gridmere
