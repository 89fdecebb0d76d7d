/*
 * Picks translated sentences by holding city figures against fixed thresholds, and turns the
 * message log and the catalogue into plain rows and lists for a screen to draw. Most INFO
 * functions work from their arguments alone; resourcesAdvice fetches the balances itself and feeds
 * them one by one through resourceLine. Each advice sentence goes through tr, so the English
 * wording here doubles as the lookup key and changing it changes the key. The building lists join
 * the catalogue records with the placed counts. Neither the game's statistics nor those counts are
 * written here.
 */
#include "scenes/advisor/advice.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/levelfunctions_stats.hpp"
#include "simulation/advisor.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "utils/helper.hpp"

namespace gridmere {

namespace {

std::string tr(std::string_view key, const TrArg& a = {}) {
    return language.translate(key, a);
}

// `first` is finished text and goes in as it stands, while `second` is still a key and is
// translated here.
std::string joined(const std::string& first, const char* separator, std::string_view second) {
    return first + separator + tr(second);
}

// A resource's text key: the pattern with its word at every "<w>".
std::string keyFor(std::string_view pattern, std::string_view word) {
    // The word goes in before the lookup, so each resource has a whole sentence as its key:
    // "water" gives "you are running low on water for your city". A "<>" is left in place for
    // translate to fill.
    std::string key(pattern);
    // Each pass searches from the start again, so the loop ends only as long as the word does not
    // itself contain "<w>".
    for (std::size_t at; (at = key.find("<w>")) != std::string::npos;) key.replace(at, 3, word);
    return key;
}

std::string line(std::string_view pattern, std::string_view word) {
    return tr(keyFor(pattern, word));
}

}  // namespace

// ------------------------------------------------------------------ INFO

std::string employmentText(double R, double C, double I) {
    // Jobs minus residents: R 100, C 50 and I 20 give -30, told as 30 people unemployed.
    const double d = C + I - R;
    if (d > 1)
        return joined(tr("you have <> more jobs than people in your city", comma_value(d)), "\n",
                      "you need to build some new residential buildings to attract more people into your "
                      "city or upgrade your existing ones");
    if (d < -1) {
        const std::string unemployed = tr("you have <> people unemployed in your city", comma_value(-d));
        // Industry is asked for only when commercial jobs are more than double: 50 against 20 asks
        // for industrial, 50 against 25 for commercial, as does a city with neither.
        if (C > 2 * I)
            return joined(unemployed, ".  ",
                          "you need to build some new industrial buildings or upgrade your existing ones");
        return joined(unemployed, ".  ",
                      "you need to build some new commercial buildings or upgrade your existing ones");
    }
    // Reached only when jobs and residents differ by at most one. An empty city with 40 jobs has
    // already been told of 40 more jobs than people.
    if (R == 0)
        return tr(
            "you have no people living in your city. you need to build residential, commercial and "
            "industrial buildings so people can live and work here");
    return tr("well done. every person living in your city has a job");
}

ResourceLine resourceLine(std::string_view word, double D, double S) {
    // The order of these tests matters: no demand comes first, so that a supply of 0 is no
    // shortage when nothing needs it, and a supply of 0 is dealt with before the division below.
    if (D == 0) return {line("you have no buildings that require <w>", word), false};
    if (S == 0)
        return {line("you have a massive <w> shortage! you do not have any <w> to run your city", word),
                true};
    if (S < D) return {line("you do not have enough <w> to run your city", word), true};
    // The spare share of the supply: demand 50 against supply 200 gives 0.75, "plenty" with a
    // surplus of 75%. Supply equal to demand gives 0, which reads as running low but does not
    // count as short.
    const double m = 1 - D / S;
    if (m < 0.1) return {line("you are running low on <w> for your city", word), false};
    std::string text = line(
        m > 0.5 ? "you have plenty of <w> to run your city" : "you have enough <w> to run your city", word);
    // Rounded down before the test, so a share of 0.105 becomes 10 and gets no surplus sentence.
    const double percent = std::floor(100 * m);
    if (gameStats.language == "en" && percent > 10)
        text += ".  " + tr(keyFor("the <w> surplus in your city is <>%", word), percent);
    return {std::move(text), false};
}

ResourcesAdvice resourcesAdvice() {
    ResourcesAdvice out;
    for (const ResourceBalance& r : resourceBalances()) {
        // Only the wording changes for trash; firstShort below keeps the plain "trash", which the
        // screen compares with and builds an image name from.
        const std::string_view word = std::string_view(r.word) == "trash" ? "trash collection" : r.word;
        const ResourceLine l = resourceLine(word, r.required, r.supply);
        if (!out.text.empty()) out.text += "\n";
        out.text += l.text;
        // Set once, so a later shortage adds its line to the text but does not replace the first.
        if (l.isShort && out.firstShort.empty()) out.firstShort = r.word;
    }
    return out;
}

std::string pollutionText(double P, double E) {
    if (P == 0) return tr("you have no pollution!");
    std::string first;
    if (E < P) {
        // No ecology at all counts as an infinite ratio and lands in the critical wording without
        // dividing by zero. Otherwise pollution 150 against ecology 100 gives 1.5, "too high".
        const double r = E == 0 ? std::numeric_limits<double>::infinity() : P / E;
        first = r > 2 ? "your pollution is critical and your ecology is far too low"
                : r > 1.3
                    ? "your pollution rating is too high and your ecology is low"
                    : "your pollution rating is below average and your ecology will become a problem soon";
    } else {
        // Ecology equal to the pollution reads as the average wording of the better side.
        const double r = E / P - 1;
        first = r > 2     ? "your ecology rating is very good and your pollution is very low"
                : r > 1.3 ? "your ecology rating is good and your pollution is low"
                          : "your ecology rating is average but your pollution will become a problem soon";
    }
    return joined(tr(first), "\n",
                  "increasing your ecology and reducing your pollution will increase your income and your "
                  "residents will be happier");
}

std::string happinessText(double rated) {
    // The cap applies to the shown percentage as well: a rating of 1.8 reads as 150%.
    const double h = std::min(rated, 1.5);
    const std::string rating = tr("your happiness rating is <>%", std::round(100 * h));
    constexpr const char* trees = "adding trees and parks will also help";
    if (h >= 1.2)
        return joined(rating, "\n",
                      "you're doing brilliantly and your citizens are very happy living in your city");
    // The bands test the unrounded value, so 0.896 is shown as 90% yet falls into the unhappy
    // wording below. Exactly 0.7 belongs to the last, seriously unhappy band.
    if (h >= 0.9)
        return joined(rating, "\n", "you're doing well and your citizens are happy living in your city");
    if (h > 0.7)
        return joined(joined(rating, ". ",
                             "your citizens are unhappy living in your city.  you need to build some new "
                             "community buildings or upgrade your existing ones to increase your city's "
                             "happiness"),
                      ".  ", trees);
    return joined(joined(rating, ". ",
                         "your citizens are seriously unhappy living in your city.  you need to build some "
                         "additional community buildings to increase your city's happiness"),
                  ".  ", trees);
}

std::string incomeText(double m) {
    if (m < 1) return tr("balance employment and increase happiness to earn more income");
    return tr(
        "based on your city's current employment level and happiness you will receive <>% of available "
        "income",
        std::floor(100 * m));
}

// ------------------------------------------------------------------ HISTORY

std::vector<HistoryRow> historyRows(const std::vector<MessageLogEntry>& log) {
    std::vector<HistoryRow> rows;
    bool divided = false;
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        // Skipped before the divider is considered, so an entry that gives no row cannot use up
        // the divider.
        if (it->message.empty() || it->message.find("...") != std::string::npos) continue;
        HistoryRow row{it->message, it->time, false};
        // An empty time marks a restored entry. `divided` lets only the first such row carry the
        // line, however many follow.
        if (!divided && it->time.empty()) row.divider = divided = true;
        rows.push_back(std::move(row));
    }
    return rows;
}

// ------------------------------------------------------------------ BUILDINGS

std::size_t BuildingLists::size(bool inCityList) const {
    // Counts buildings, not categories.
    std::size_t n = 0;
    for (const auto& c : inCityList ? inCity : notInCity) n += c.entries.size();
    return n;
}

const std::vector<std::string>& buildingListCategories() {
    static const std::vector<std::string> list = {"residential", "commercial", "farming",     "industrial",
                                                  "community",   "utilities",  "decorations", "transport",
                                                  "military",    "space",      "arcology"};
    return list;
}

const std::vector<std::string>& buildingFilterWords() {
    static const std::vector<std::string> list = {"all",         "residential", "commercial", "industrial",
                                                  "community",   "utilities",   "transport",  "farming",
                                                  "decorations", "military",    "space",      "arcology"};
    return list;
}

BuildingLists buildingLists(const std::string& filter) {
    BuildingLists lists;
    const auto byUnlockThenName = [](const BuildingEntry& a, const BuildingEntry& b) {
        if (a.unlock != b.unlock) return a.unlock < b.unlock;
        return a.displayName < b.displayName;
    };
    for (const std::string& category : buildingListCategories()) {
        // A filter that is neither "all" nor one of the categories matches nothing and leaves both
        // lists empty.
        if (filter != "all" && filter != category) continue;
        CategoryEntries in{category, {}}, out{category, {}};
        for (const BuildingSpec& s : building_Specs) {
            if (!s.display || s.type != category || s.name.starts_with('t')) continue;
            const auto placed = buildingsPlaced.find(s.name);
            const int count = placed == buildingsPlaced.end() ? 0 : placed->second;
            // A count below zero is listed as 0, and the building goes to those not in the city.
            BuildingEntry e{s.type, s.displayName, s.unlock, s.name, std::max(count, 0)};
            (count > 0 ? in : out).entries.push_back(std::move(e));
        }
        for (CategoryEntries* c : {&in, &out}) {
            if (c->entries.empty()) continue;
            // Stable, so buildings equal in both unlock level and name keep their catalogue order.
            std::stable_sort(c->entries.begin(), c->entries.end(), byUnlockThenName);
            (c == &in ? lists.inCity : lists.notInCity).push_back(std::move(*c));
        }
    }
    return lists;
}

BuildingMenu catalogueMenuFor(const BuildingSpec& spec) {
    BuildingMenu menu;
    menu.lastMenuX = 0;
    const std::string& t = spec.type;
    // Tested before the table, so a special building goes to tab 7 whatever its type; a special
    // "space" building does not reach tab 6.
    if (spec.isSpecial) {
        menu.lastMenu = 7;
        if (t == "arcology") menu.lastMenuCategory = "arcology";
        return menu;
    }
    struct Tab {
        const char* type;
        int tab;
        const char* category;
    };
    // Transport, space and military share tab 6 and are told apart by the sub-category. A type not
    // listed leaves lastMenu as BuildingMenu starts it.
    static const Tab tabs[] = {
        {"residential", 1, nullptr}, {"commercial", 2, nullptr}, {"industrial", 3, nullptr},
        {"community", 4, nullptr},   {"utilities", 5, nullptr},  {"transport", 6, nullptr},
        {"special", 7, nullptr},     {"farming", 8, nullptr},    {"decorations", 9, nullptr},
        {"trees", 10, nullptr},      {"space", 6, "space"},      {"military", 6, "military"}};
    for (const Tab& tab : tabs)
        if (t == tab.type) {
            menu.lastMenu = tab.tab;
            if (tab.category) menu.lastMenuCategory = tab.category;
            break;
        }
    return menu;
}

}  // namespace gridmere
