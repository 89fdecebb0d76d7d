#pragma once
// What the advisor screen says and lists, apart from any drawing: the five advice texts of INFO
// worked out from the figures of the last statistics run, the rows of HISTORY from the message
// log, the two building lists of BUILDINGS and the catalogue tab a building card jumps to. The
// screen's advice has its own tests and wording, unlike the banner's (simulation/advisor.hpp),
// with which it shares only how a resource's supply is counted.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.hpp"
#include "model/runstate.hpp"

namespace gridmere {

// ------------------------------------------------------------------ INFO
// Employment from residents R and the jobs C (commercial) and I (industrial): more jobs than
// people, people out of work (asking for the kind of job the city lacks), no residents, or all
// employed. A difference of one either way counts as balanced.
std::string employmentText(double residents, double commercial, double industrial);

// One resource's line from its demand and its supply (own plus bought); `word` is the resource's
// word in the texts ("power", "water", "food" or "trash collection").
struct ResourceLine {
    std::string text;
    bool isShort = false;
};
ResourceLine resourceLine(std::string_view word, double demand, double supply);

// The four lines joined by line breaks, and the first short resource in the order power, water,
// food, trash ("" when none is short): its word goes with FIX IT.
struct ResourcesAdvice {
    std::string text;
    std::string firstShort;
};
ResourcesAdvice resourcesAdvice();

// The ecology against the pollution, with the sentence on income whenever there is pollution.
std::string pollutionText(double pollution, double ecology);
// The rated happiness (1 = 100 %, shown up to 150 %) and what it asks for.
std::string happinessText(double ratedHappiness);
// The share of income the city earns, or how to earn more when the multiplier is below 1.
std::string incomeText(double incomeMultiplier);

// ------------------------------------------------------------------ HISTORY
struct HistoryRow {
    std::string message, time;
    bool divider = false;  // the first row restored from the saved record, under this run's messages
};
// Newest first; entries without a message or with "..." in it give no row.
std::vector<HistoryRow> historyRows(const std::vector<MessageLogEntry>& log);

// ------------------------------------------------------------------ BUILDINGS
struct BuildingEntry {
    std::string type, displayName;
    double unlock = 0;
    std::string building;
    int count = 0;  // buildingsPlaced of the code; 0 in the list of those not in the city
};
struct CategoryEntries {
    std::string category;
    std::vector<BuildingEntry> entries;  // by unlock level, then by name
};
struct BuildingLists {
    std::vector<CategoryEntries> inCity, notInCity;  // categories with entries only
    std::size_t size(bool inCityList) const;
};
// The categories the lists go through, in order.
const std::vector<std::string>& buildingListCategories();
// The categories of the filter list, "all" first.
const std::vector<std::string>& buildingFilterWords();
// The displayed catalogue buildings of each category (trees left out) split by whether the city
// has one; `filter` "all" or one category.
BuildingLists buildingLists(const std::string& filter);

// The catalogue's remembered choices for a jump to a building: tab and sub-category by its record.
BuildingMenu catalogueMenuFor(const BuildingSpec& spec);

}  // namespace gridmere
