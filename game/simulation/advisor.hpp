#pragma once
// The city advisor's banner messages. On its turn the advisor picks at most one comment on the
// city's totals (the statistics run's figures): a missing supply, buildings cut off from roads or
// railway, a supply that falls short or runs low, pollution, unemployment or a staff shortage,
// the first rule that holds winning; every tenth message (the first of the run included) speaks
// of the city's happiness instead while the city has residents. A message pauses the advisor for
// 120 idle tick seconds (`tickState.advisorCooldown`). The tick decides when the advisor has a
// turn (own city live and idle, tutorial over, the player's `cityAdvisor` setting on).
#include <array>
#include <optional>
#include <string>

#include "ports/ports.hpp"

namespace gridmere {

// One banner message: its text (a translation key, or texts already translated and joined), the
// building whose picture it shows ("" for none) and its warning kind ("" for none).
struct AdvisorMessage {
    std::string text;
    std::string iconBuilding;
    std::string warningKind;
    bool operator==(const AdvisorMessage&) const = default;
};

// One of the four resources as the advisors weigh it: what the city needs, what it has (its own
// supply plus the units bought per settlement; units sold are not taken off) and what it sells.
struct ResourceBalance {
    const char* word;  // "power", "water", "food" or "trash"
    double required, supply, selling;
};
// The four in the order power, water, food, trash, from the last statistics run.
std::array<ResourceBalance, 4> resourceBalances();

// Unemployment as a whole percentage of the residents: 100 without jobs, otherwise
// floor((residents - jobs) / residents * 100), negative when jobs outnumber residents; with jobs
// and no residents it is minus infinity (the worst shortage of staff).
double unemploymentPercent(double residents, double jobs);

// The comment the city's figures call for now, by the advisor's rules in order; nothing when no
// rule holds. The happiness turn is not applied here.
std::optional<AdvisorMessage> cityAdvice();

// The happiness message for a rated happiness (1 = 100 %).
AdvisorMessage happinessAdvice(double happiness);

// One turn of the advisor: shows the message that applies (if any) in the status banner in white
// for 5000 ms, then pauses the advisor for 120 idle tick seconds and counts the message.
void adviseCity();

// The advisor as the tick sees it; the port's own default.
class CityAdvisorModule final : public CityAdvisor {
  public:
    void adviseCity() override;
};

}  // namespace gridmere
