/*
 * Ties authored goal texts, thresholds and rewards to names, counters and building groups that are
 * compiled in. Two static tables fix the names and their order; the name lists are derived from
 * them, and the JSON readers refuse achievements or challenges that do not match those lists
 * position by position. A reader throws on a fault; loadGoalTablesText catches it, reports it and
 * leaves the three shared tables empty, so callers see a complete set or none. A loader must have
 * succeeded before the rows or tutorialIds() are of use; the counters, definitions and name lists
 * need no loading.
 */
#include "model/goaltables.hpp"

#include <nlohmann/json.hpp>

#include "engine/files.hpp"
#include "model/cityrecord.hpp"
#include "model/runstate.hpp"

namespace gridmere {

namespace {
using G = const CityRecord&;
using S = const RunState&;
double money(G g, S) {
    return static_cast<double>(g.getMoney());
}
double gold(G g, S) {
    return static_cast<double>(g.getGold());
}
// Shared by "city employer" and "master employer", so both measure the same sum: 120 commercial
// and 80 industrial give 200.
double jobs(G g, S) {
    return g.commercial + g.industrial;
}
}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The JSON is paired with these rows by index, so adding, removing or moving one needs the same
// edit in the JSON, or loading fails. Several names may watch one counter: "big spender" and "city
// tycoon" both read totalGoldSpent. The masterfulHost and challengeMaster rows return a constant 0
// and only hold their names' places in the order; their progress cannot be read through this
// table.
const std::vector<AchievementCounter>& achievementCounters() {
    // The lambdas capture nothing and read the record and run state handed in at the call, so one
    // static table serves whichever city is asked about.
    static const std::vector<AchievementCounter> counters = {
        {"house builder", [](G g, S) { return g.totalBuildingsResidential; }},
        {"entrepreneur", [](G g, S) { return g.totalBuildingsCommercial; }},
        {"industrial magnate", [](G g, S) { return g.totalBuildingsIndustrial; }},
        {"nature lover", [](G g, S) { return g.totalBuildingsDecorations; }},
        {"community spirit", [](G g, S) { return g.totalBuildingsCommunity; }},
        {"community provider", [](G g, S) { return g.totalBuildingsUtilities; }},
        {"road worker", [](G g, S) { return g.totalRoadsPlaced; }},
        {"path layer", [](G g, S) { return g.totalPathsPlaced; }},
        {"track layer", [](G g, S) { return g.totalRailwayPlaced; }},
        {"relocator", [](G g, S) { return g.totalBuildingsMoved; }},
        {"landscaper", [](G g, S) { return g.totalLandDeformed; }},
        {"demolisher", [](G g, S) { return g.totalBuildingsDestroyed; }},
        {"improver", [](G g, S) { return g.totalBuildingsUpgraded; }},
        {"time saver", [](G g, S) { return g.totalBuildingSpedUp; }},
        {"city builder", [](G g, S) { return g.residential; }},
        {"city employer", jobs},
        {"master upgrader", [](G g, S) { return g.totalUpgradesToLevelTen; }},
        {"city investor", [](G g, S) { return g.totalMoneySpent; }},
        {"city banker", money},
        {"developer", [](G g, S) { return g.totalSpentOnResidential; }},
        {"commercial baron", [](G g, S) { return g.totalSpentOnCommercial; }},
        {"captain of industry", [](G g, S) { return g.totalSpentOnIndustrial; }},
        {"community focused", [](G g, S) { return g.totalSpentOnCommunity; }},
        {"ecologist", [](G g, S) { return g.totalSpentOnDecorations; }},
        {"power mad", [](G g, S) { return g.power; }},
        {"water provider", [](G, S s) { return s.water; }},
        {"big spender", [](G g, S) { return g.totalGoldSpent; }},
        {"prospector", gold},
        {"tax inspector", [](G g, S) { return g.totalCollectFromCommercial; }},
        {"tax collector", [](G g, S) { return g.totalCollectFromIndustrial; }},
        {"attentive host", [](G g, S) { return g.timePlayed / 3600; }},
        {"social butterfly", [](G g, S) { return g.citiesVisited; }},
        {masterfulHost, [](G, S) { return 0.0; }},
        {challengeMaster, [](G, S) { return 0.0; }},
        {"logistician", [](G g, S) { return g.totalBuildingsTransport; }},
        {"transit manager", [](G g, S) { return g.totalSpentOnTransport; }},
        {"tax minister", [](G g, S) { return g.totalCollectFromTransport; }},
        {"extravagant builder", [](G g, S) { return g.totalBuildingsSpecial; }},
        {"storage depot", [](G g, S) { return static_cast<double>(g.warehouseCapacity); }},
        {"gold miner", [](G g, S) { return g.totalGoldCollected; }},
        {"puzzle gamer", [](G g, S) { return g.score; }},
        {"land owner", [](G g, S) { return static_cast<double>(g.citySize); }},
        {"money bags", [](G g, S) { return g.totalCollectFromSpecial; }},
        {"cut the ribbon", [](G g, S) { return g.unlockedBuildingsCount; }},
        {"city tycoon", [](G g, S) { return g.totalGoldSpent; }},
        {"firefighter", [](G g, S) { return g.otherCityFires; }},
        {"gardener", [](G g, S) { return g.totalTexturesChanged; }},
        {"networker", [](G g, S) { return g.citiesLiked; }},
        {"conservationist", [](G g, S) { return g.totalBuildingsDecorations; }},
        {"master city builder", [](G g, S) { return g.residential; }},
        {"master employer", jobs},
        {"master improver", [](G g, S) { return g.totalUpgradesToLevelTen; }},
        {"land proprietor", [](G g, S) { return static_cast<double>(g.citySize); }},
        {"be the boss", [](G g, S) { return g.totalBuildingsCommercial; }},
        {"master developer", [](G g, S) { return g.totalBuildingsResidential; }},
        {"industrial mogul", [](G g, S) { return g.totalBuildingsIndustrial; }},
        {"farmer", [](G g, S) { return g.totalBuildingsFarming; }},
        {"agriculturalist", [](G g, S) { return g.totalSpentOnFarming; }},
        {"horticulturist", [](G, S s) { return s.food; }},
        {"trash collector", [](G, S s) { return s.trash; }},
        {"power seller", [](G g, S) { return g.totalPowerSold; }},
        {"water seller", [](G g, S) { return g.totalWaterSold; }},
        {"food seller", [](G g, S) { return g.totalFoodSold; }},
        {"trash seller", [](G g, S) { return g.totalTrashSold; }},
        {"commander", [](G g, S) { return g.totalBuildingsMilitary; }},
        {"strategist", [](G g, S) { return g.totalSpentOnMilitary; }},
        {"tax man", [](G g, S) { return g.totalCollectFromMilitary; }},
        {"subway operator", [](G g, S) { return g.totalSubwayPlaced; }},
        {"power buyer", [](G g, S) { return g.totalPowerPurchased; }},
        {"water buyer", [](G g, S) { return g.totalWaterPurchased; }},
        {"food buyer", [](G g, S) { return g.totalFoodPurchased; }},
        {"trash buyer", [](G g, S) { return g.totalTrashPurchased; }},
        {"astronaut", [](G g, S) { return g.totalBuildingsSpace; }},
        {"space program", [](G g, S) { return g.totalSpentOnSpace; }},
        {"tax gatherer", [](G g, S) { return g.totalCollectFromSpace; }},
    };
    return counters;
}

// Each definition states its need twice, as items for the description and as groups for the
// counting. The two lists are not matched by index: "for the kids" lists 1 sweet shop and then 2
// schools, while its groups come as 2 of the g codes and then 1 of c11. Do not pair items[i] with
// groups[i], and change both lists together.
const std::vector<ChallengeDefinition>& challengeDefinitions() {
    using C = std::vector<std::string>;
    // The codes of a group share one count: "landlord" asks for 6 buildings over r6, r7 and r8
    // together, not 6 of each. A code may serve several challenges, as c11 does in "sweet maker"
    // and "for the kids". Names such as "farmer" and "ecologist" are achievements too, so a name
    // alone does not tell the two kinds apart.
    static const std::vector<ChallengeDefinition> defs = {
        {"farmer",
         {{2, "farm shop"}, {3, "wheat field"}, {3, "corn field"}},
         {{C{"c1"}, 2}, {C{"f1"}, 3}, {C{"f2"}, 3}}},
        {"fruit grower",
         {{2, "orange orchard"}, {2, "citrus orchard"}, {3, "apple orchard"}},
         {{C{"f3"}, 2}, {C{"f4"}, 2}, {C{"f5"}, 3}}},
        {"newsagent", {{3, "newsagent"}, {1, "paper mill"}}, {{C{"c3"}, 3}, {C{"i24"}, 1}}},
        {"bookbinder", {{1, "printers"}, {1, "book store"}}, {{C{"c29"}, 1}, {C{"i29"}, 1}}},
        {"sweet maker",
         {{1, "confectionary plant"}, {4, "sweet shop"}},
         {{C{"c11"}, 4}, {C{"i26", "i91"}, 1}}},
        {"landlord", {{6, "tiny tower"}}, {{C{"r6", "r7", "r8"}, 6}}},
        {"premier developer", {{5, "small tower"}}, {{C{"r12", "r13", "r14"}, 5}}},
        {"dairy farmer",
         {{2, "cow farm"}, {1, "dairy"}, {1, "cattle sheds"}},
         {{C{"f13"}, 2}, {C{"f19"}, 1}, {C{"f20"}, 1}}},
        {"tailor", {{2, "clothing factory"}, {3, "department store"}}, {{C{"i38"}, 2}, {C{"c34"}, 3}}},
        {"police chief", {{1, "prison"}, {6, "police station"}}, {{C{"g24"}, 1}, {C{"g1", "g134"}, 6}}},
        {"internet savvy", {{2, "computer manufacturer"}, {5, "cyber café"}}, {{C{"i43"}, 2}, {C{"c46"}, 5}}},
        {"farm storage",
         {{1, "hay loft"}, {3, "small silo"}, {2, "large silo"}},
         {{C{"f8"}, 1}, {C{"f10", "f11"}, 3}, {C{"f16", "f17", "f18"}, 2}}},
        {"coal miner", {{1, "coal mine"}, {3, "coal power station"}}, {{C{"i36"}, 1}, {C{"u6"}, 3}}},
        {"harness the wind", {{8, "large wind turbine"}}, {{C{"u4", "u21"}, 8}}},
        {"ecologist", {{3, "eco power plant"}}, {{C{"u15"}, 3}}},
        {"coffee break", {{4, "coffee shop"}}, {{C{"c4"}, 4}}},
        {"flower expert", {{2, "garden center"}, {4, "florist"}}, {{C{"c6"}, 2}, {C{"c17"}, 4}}},
        {"master baker", {{1, "granary"}, {3, "bakery"}}, {{C{"f9"}, 1}, {C{"c9"}, 3}}},
        {"supply chain manager",
         {{1, "food processing plant"}, {1, "supermarket"}},
         {{C{"i21"}, 1}, {C{"c14"}, 1}}},
        {"animal lover", {{1, "veterinary center"}, {3, "pet store"}}, {{C{"c31"}, 1}, {C{"c18"}, 3}}},
        {"for the kids", {{1, "sweet shop"}, {2, "school"}}, {{C{"g4", "g137", "g158"}, 2}, {C{"c11"}, 1}}},
        {"meeting place", {{2, "fountain"}, {3, "gazebo"}}, {{C{"d4", "d24"}, 2}, {C{"d8"}, 3}}},
        {"health conscious", {{1, "hospital"}, {3, "medical center"}}, {{C{"g10"}, 1}, {C{"g3", "g136"}, 3}}},
        {"well educated",
         {{1, "school"}, {1, "college"}, {1, "university"}},
         {{C{"g4", "g137", "g158"}, 1},
          {C{"g11"}, 1},
          {C{"g22", "g125", "g160", "g161", "g162", "g163", "g164", "g165"}, 1}}},
        {"place of worship",
         {{1, "small church"}, {1, "small mosque"}, {1, "small synagogue"}},
         {{C{"g16"}, 1}, {C{"g21"}, 1}, {C{"g23"}, 1}}},
        {"fix it yourself", {{1, "smeltery"}, {2, "hardware store"}}, {{C{"i30"}, 1}, {C{"c22"}, 2}}},
        {"oil baron", {{1, "oil refinery"}, {3, "garage"}}, {{C{"i33", "i96", "i97"}, 1}, {C{"c5"}, 3}}},
        {"luxury living", {{2, "elite skyscraper"}}, {{C{"r46"}, 2}}},
        {"lord of the manor", {{1, "manor house"}, {2, "stately home"}}, {{C{"r23"}, 2}, {C{"r28"}, 1}}},
        {"cobbler", {{1, "tannery"}, {2, "shoe store"}}, {{C{"i34"}, 1}, {C{"c28"}, 2}}},
        {"king for a day", {{1, "palace"}}, {{C{"r32"}, 1}}},
        {"fitness freak", {{2, "gym"}, {2, "leisure center"}}, {{C{"c10"}, 2}, {C{"g15", "g117"}, 2}}},
        {"pretty city", {{3, "duck pond"}, {2, "statue"}}, {{C{"d20"}, 3}, {C{"d6", "d108"}, 2}}},
        {"train operator", {{4, "train station"}}, {{C{"m2"}, 4}}},
        {"gold medalist",
         {{2, "tennis court"}, {1, "football stadium"}, {1, "athletics stadium"}},
         {{C{"g17"}, 2},
          {C{"g27", "g40", "g83", "g86", "g88", "c192", "g99", "c194"}, 1},
          {C{"g29", "g87"}, 1}}},
        {"nightlife",
         {{1, "large casino"}, {2, "night club"}, {1, "bowling alley"}},
         {{C{"c53"}, 1}, {C{"c48"}, 2}, {C{"c47"}, 1}}},
        {"fallen soldier", {{1, "war memorial"}}, {{C{"d29"}, 1}}},
        {"stock trader", {{1, "stock exchange"}, {1, "trade center"}}, {{C{"c54"}, 1}, {C{"c56"}, 1}}},
        {"environmentalist", {{3, "waste plant"}, {2, "recycling plant"}}, {{C{"u3"}, 3}, {C{"u19"}, 2}}},
        {"sea freight",
         {{5, "container yard"}},
         {{C{"m3", "m4", "m15", "m16", "m17", "m105", "m106", "m107", "m108"}, 5}}},
        {"trend setter",
         {{2, "hair salon"}, {1, "shoe store"}, {1, "fashion store"}},
         {{C{"c23"}, 2}, {C{"c28"}, 1}, {C{"c30"}, 1}}},
        {"congestion manager", {{6, "bus station"}}, {{C{"m1", "c254"}, 6}}},
        {"maitre de", {{3, "motel"}, {1, "large hotel"}}, {{C{"c26"}, 3}, {C{"c55"}, 1}}},
        {"bookworm", {{5, "library"}}, {{C{"g12"}, 5}}},
        {"astronomer", {{1, "space center"}, {1, "planetarium"}}, {{C{"g35"}, 1}, {C{"g31"}, 1}}},
        {"art critic",
         {{1, "theatre"}, {1, "museum"}, {1, "art gallery"}},
         {{C{"g13"}, 1}, {C{"g14"}, 1}, {C{"g25", "g71"}, 1}}},
        {"fun day out",
         {{2, "zoo"}, {1, "aquarium"}, {1, "fun fair"}},
         {{C{"c51"}, 2}, {C{"g19"}, 1}, {C{"c43", "c222"}, 1}}},
        {"air traffic controller",
         {{2, "small control tower"}, {2, "large control tower"}, {1, "passenger terminal"}},
         {{C{"m35", "m37"}, 2}, {C{"m36", "m38"}, 2}, {C{"m29", "m100", "m101", "m102"}, 1}}},
        {"sea farer", {{1, "pier"}, {1, "marina"}}, {{C{"m5", "m7", "m9", "m10"}, 1}, {C{"c25"}, 1}}},
        {"shipping executive",
         {{2, "pier"}, {2, "port"}},
         {{C{"m5", "m7", "m9", "m10"}, 2}, {C{"m6", "m8"}, 2}}},
    };
    return defs;
}

// Derived from the counter table instead of being written out again, so the order has one source
// and the two cannot drift apart.
const std::vector<std::string>& achievementNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& c : achievementCounters()) n.emplace_back(c.name);
        return n;
    }();
    return names;
}

// The same derivation for challenges; readChallenges checks the JSON against this list.
const std::vector<std::string>& challengeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& c : challengeDefinitions()) n.emplace_back(c.name);
        return n;
    }();
    return names;
}

// Made afresh at each call, unlike the name lists, because the tutorial table changes with a load.
// After a failed load the result is empty; with three tasks it is "1", "2", "3".
std::vector<std::string> tutorialIds() {
    std::vector<std::string> ids;
    ids.reserve(tutorials.size());
    for (const auto& t : tutorials) ids.push_back(std::to_string(t.id));
    return ids;
}

namespace {
using nlohmann::json;

// Throws instead of returning a default, so a missing threshold or reward cannot pass as 0. Whole
// numbers and fractions are both accepted, the text "5" is not. On a value that is no object
// find() gives end(), so a stray null in the list is reported as a missing key too.
double numberAt(const json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number())
        throw std::runtime_error(std::string("missing number \"") + key + "\"");
    return it->get<double>();
}
// Checks the type alone, so an empty string is accepted.
std::string textAt(const json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_string())
        throw std::runtime_error(std::string("missing text \"") + key + "\"");
    return it->get<std::string>();
}

// Returns the rows flat, five for each name in list order, so star s of the name at index i lies
// at 5 * i + s - 1: star 4 of the name at index 2 is row 13.
std::vector<AchievementRow> readAchievements(const json& list) {
    const auto& names = achievementNames();
    // Besides catching a missing entry, the exact size keeps list[i] below in range, which the
    // const operator[] does not check itself.
    if (!list.is_array() || list.size() != names.size())
        throw std::runtime_error("achievements: " + std::to_string(names.size()) + " entries expected");
    std::vector<AchievementRow> rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const json& e = list[i];
        // Compared by position, so two swapped entries fail even when every name is present. The
        // position in the message counts from 1.
        if (textAt(e, "name") != names[i])
            throw std::runtime_error("achievements: \"" + names[i] + "\" expected at " +
                                     std::to_string(i + 1));
        const std::string message = textAt(e, "message");
        // at() throws when the key is absent; that exception derives from std::exception as well,
        // so it ends in the same catch in loadGoalTablesText.
        const json& stars = e.at("stars");
        if (!stars.is_array() || stars.size() != 5)
            throw std::runtime_error(names[i] + ": five stars expected");
        // Reset for each name, since thresholds are compared within one achievement only. Starting
        // from 0 forces the first to be positive, and equality is refused: 10, 20, 50, 100, 200
        // passes, while 10, 10 fails at the second star.
        double last = 0;
        for (int s = 0; s < 5; ++s) {
            const json& star = stars[static_cast<std::size_t>(s)];
            // The message was read once for the name and is copied into its five rows; the
            // thresholds and rewards come from each star's own object.
            AchievementRow r{names[i],
                             s + 1,
                             numberAt(star, "threshold"),
                             message,
                             numberAt(star, "money"),
                             numberAt(star, "gold")};
            if (r.threshold <= last) throw std::runtime_error(names[i] + ": thresholds must rise above 0");
            last = r.threshold;
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

// Gives one row per name, so a row has the same index here as in challengeNames() and
// challengeDefinitions().
std::vector<ChallengeRow> readChallenges(const json& list) {
    const auto& names = challengeNames();
    if (!list.is_array() || list.size() != names.size())
        throw std::runtime_error("challenges: " + std::to_string(names.size()) + " entries expected");
    std::vector<ChallengeRow> rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const json& e = list[i];
        if (textAt(e, "name") != names[i])
            throw std::runtime_error("challenges: \"" + names[i] + "\" expected at " + std::to_string(i + 1));
        ChallengeRow r{names[i], numberAt(e, "required"), textAt(e, "description"), numberAt(e, "money"),
                       numberAt(e, "gold")};
        // Zero and negative requirements are refused; the rewards have no such check and may be 0.
        if (r.required <= 0) throw std::runtime_error(names[i] + ": required must be above 0");
        rows.push_back(std::move(r));
    }
    return rows;
}

// There is no compiled-in list to match here: a list of one or more tasks is accepted, and
// position alone decides the ids. Inserting a task therefore shifts the id of each later one,
// which matters to landTutorialTask (10) and railwayTutorialTask (25), as they name tasks by
// number.
std::vector<TutorialRow> readTutorials(const json& list) {
    if (!list.is_array() || list.empty()) throw std::runtime_error("tutorials: a list of tasks expected");
    std::vector<TutorialRow> rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        TutorialRow r;
        r.id = static_cast<int>(i + 1);
        r.messageKey = textAt(e, "message");
        r.count = numberAt(e, "count");
        r.codes = textAt(e, "codes");
        // The one optional key: when it is absent or not a number, buildMenu stays empty and the
        // load goes on. A given 0 is kept as 0, distinct from none.
        if (const auto it = e.find("buildMenu"); it != e.end() && it->is_number())
            r.buildMenu = it->get<int>();
        if (r.count <= 0)
            throw std::runtime_error("tutorial task " + std::to_string(r.id) + ": count must be above 0");
        rows.push_back(std::move(r));
    }
    return rows;
}
}  // namespace

// Clears before parsing, so a failed reload does not leave the rows of an earlier load in use.
// Faults come back in result.error; ok turns true only after all three tables are filled.
GoalTablesLoadResult loadGoalTablesText(std::string_view jsonText) {
    achievements.clear();
    challenges.clear();
    tutorials.clear();
    GoalTablesLoadResult result;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // either, so a syntax error and a top-level array leave by the same exit.
    const json doc = json::parse(jsonText, nullptr, false);
    if (!doc.is_object()) {
        result.error = "the goal tables are not a JSON object";
        return result;
    }
    try {
        // A missing section falls back to null, which the reader refuses with its own message,
        // such as the number of entries expected.
        auto a = readAchievements(doc.value("achievements", json()));
        auto c = readChallenges(doc.value("challenges", json()));
        auto t = readTutorials(doc.value("tutorials", json()));
        // Moved into the shared tables only once all three readers have returned. Assigning each
        // one as it was read would leave achievements and challenges filled when the tutorials
        // turn out faulty.
        achievements = std::move(a);
        challenges = std::move(c);
        tutorials = std::move(t);
        result.ok = true;
    } catch (const std::exception& e) {
        result.error = std::string("goal tables: ") + e.what();
    }
    return result;
}

GoalTablesLoadResult loadGoalTables(std::string_view resourceName) {
    const auto content = engine::files::read(resourceName, engine::files::Directory::Resource);
    // A failed read never reaches the clearing in loadGoalTablesText, so this branch empties the
    // tables itself to give the same result as a parse failure.
    if (!content) {
        achievements.clear();
        challenges.clear();
        tutorials.clear();
        return {false, "the goal tables \"" + std::string(resourceName) + "\" could not be read"};
    }
    return loadGoalTablesText(*content);
}

}  // namespace gridmere
