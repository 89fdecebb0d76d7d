/*
 * Picks the one message that matters most for the city and shows it in the HUD. adviseCity() asks
 * cityAdvice(), which goes through its rules from the most to the least urgent and stops at the
 * first that applies; at regular turns the happiness message takes its place. The figures come
 * from cityRecord and runState and are only read. A shown message sets the cooldown and raises the
 * counter in tickState; the cooldown is not tested here, so that is up to the caller.
 */
#include "simulation/advisor.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "model/cityrecord.hpp"
#include "model/runstate.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/tick.hpp"
#include "text/translate.hpp"

namespace gridmere {

namespace {

constexpr int cooldownSeconds = 120;
constexpr double messageMs = 5000;
constexpr int happinessEvery = 10;

// The wording of the banner's four rules for one resource.
struct Resource {
    // Supply includes what is bought; selling is kept apart from required because the rules weigh
    // them differently.
    double supply, required, selling;
    const char* none;
    const char* notEnough;
    const char* low;
    const char* warning;
};

std::array<Resource, 4> resources() {
    struct Words {
        const char *none, *notEnough, *low, *warning;
    };
    // Paired with resourceBalances() by index, so both must keep the order power, water, food,
    // trash. A change in one alone would put the wrong words to a figure.
    static const Words words[4] = {
        {"you have no power to run your city", "you do not have enough power to run your city",
         "you are running low on power for your city", "nopower"},
        {"you have no water to run your city", "you do not have enough water to run your city",
         "you are running low on water for your city", "nowater"},
        {"you have no food for your city", "you do not have enough food to run your city",
         "you are running low on food for your city", "nofood"},
        {"you have no trash collection for your city",
         "you do not have enough trash collection to run your city",
         "you are running low on trash collection for your city", "notrash"},
    };
    const auto balances = resourceBalances();
    std::array<Resource, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        const ResourceBalance& b = balances[i];
        const Words& w = words[i];
        out[i] = {b.supply, b.required, b.selling, w.none, w.notEnough, w.low, w.warning};
    }
    return out;
}

// Translates the two parts separately and puts the separator between them unchanged.
std::string joined(const char* first, const char* separator, const char* second) {
    return language.translate(first) + separator + language.translate(second);
}

// Fills the warning kind and leaves the building icon empty; withIcon() does the opposite.
AdvisorMessage warn(std::string text, const char* kind) {
    return {std::move(text), "", kind};
}

AdvisorMessage withIcon(std::string text, const char* building) {
    return {std::move(text), building, ""};
}

// Too many residents for the jobs (difference at least 10 and more than 10 % out of work).
std::optional<AdvisorMessage> unemploymentAdvice(double u) {
    constexpr const char* icon = "c166";
    // Tested from the highest limit down, each limit excluded: 76 is critical, 75 still major. At
    // 10 or less there is no advice.
    if (u > 75) return withIcon(joined("your city has critical unemployment.", " ", "add more jobs"), icon);
    if (u > 50) return withIcon(joined("your city has major unemployment.", " ", "add more jobs"), icon);
    if (u > 25) return withIcon(joined("your city has high unemployment.", " ", "add more jobs"), icon);
    if (u > 10) return withIcon("your city has low unemployment", icon);
    return std::nullopt;
}

// Too few residents for the jobs (difference at least 10 and more than 10 % short).
std::optional<AdvisorMessage> staffAdvice(double u) {
    constexpr const char* icon = "r7";
    constexpr const char* more = "add more residents";
    // The mirror image with negative shares, so the lowest limit comes first. A city without
    // residents arrives here as minus infinity and counts as critically short staffed.
    if (u < -75) return withIcon(joined("your city is critically short staffed.", " ", more), icon);
    if (u < -50) return withIcon(joined("your city is massively short staffed.", " ", more), icon);
    if (u < -25) return withIcon(joined("your city is very short staffed.", " ", more), icon);
    if (u < -10) return withIcon(joined("your city is short staffed", " ", more), icon);
    return std::nullopt;
}

}  // namespace

std::array<ResourceBalance, 4> resourceBalances() {
    const CityRecord& r = cityRecord;
    const RunState& s = runState;
    // The city's own power comes from the record, while its own water, food and trash figures come
    // from the run state.
    return {{{"power", s.powerRequired, r.power + r.powerBuying, r.powerSelling},
             {"water", s.waterRequired, s.water + r.waterBuying, r.waterSelling},
             {"food", s.foodRequired, s.food + r.foodBuying, r.foodSelling},
             {"trash", s.trashRequired, s.trash + r.trashBuying, r.trashSelling}}};
}

double unemploymentPercent(double residents, double jobs) {
    // Tested first, so a city with neither residents nor jobs gives 100; cityAdvice() stays silent
    // there because the difference is 0.
    if (jobs == 0) return 100;
    // Avoids the division by zero and lies below every limit in staffAdvice().
    if (residents == 0) return -std::numeric_limits<double>::infinity();
    // Rounds down, also below zero: 200 residents and 150 jobs give 25, while 300 residents and
    // 331 jobs give -10.33 and so -11, which is just enough for advice.
    return std::floor((residents - jobs) / residents * 100);
}

std::optional<AdvisorMessage> cityAdvice() {
    const CityRecord& g = cityRecord;
    const auto res = resources();
    // Goes through all four resources before any other rule, so missing trash collection outranks
    // a power shortage. It also keeps a supply of 0 away from the division further down.
    for (const Resource& r : res)
        if (r.supply == 0) return warn(r.none, r.warning);
    if (runState.buildingsWithoutRoads > 0) return warn("there are buildings that need roads", "noroad");
    if (runState.buildingsWithoutRailway > 0) return warn("there are buildings that need railway", "norail");
    // A shortfall counts what is sold; running low compares the city's own demand only.
    for (const Resource& r : res)
        if (r.required + r.selling > r.supply) return warn(r.notEnough, r.warning);
    // Warns when less than a tenth of the supply is spare: 95 required of 100 leaves 0.05 and
    // warns, 80 leaves 0.2 and does not.
    for (const Resource& r : res)
        if (1 - r.required / r.supply < 0.1) return warn(r.low, r.warning);
    if (g.pollution > g.ecology) return withIcon("there is too much pollution in your city", "d7");

    const double jobs = g.commercial + g.industrial;
    // The absolute gap must reach 10 as well as the share: 5 residents without jobs are 100 % out
    // of work, but cause no message.
    const double difference = g.residential - jobs;
    const double u = unemploymentPercent(g.residential, jobs);
    if (difference >= 10) return unemploymentAdvice(u);
    if (difference <= -10) return staffAdvice(u);
    return std::nullopt;
}

AdvisorMessage happinessAdvice(double h) {
    // Rounded for display only; the limits below use the exact value. Thus 0.953 and 0.948 both
    // show 95%, but only the first earns praise.
    const auto percent = [&] { return language.translate("city happiness is <>%", std::round(h * 100)); };
    std::string text;
    if (h > 0.95)
        text = language.translate("well done!") + " " + percent();
    else if (h > 0.8)
        text = language.translate("you need to increase happiness") + ". " + percent();
    else if (h > 0.6)
        text = language.translate("you really need to increase happiness") + ". " + percent();
    else
        text = "city happiness is critically low";
    // The same warning kind goes with good and bad news.
    return {std::move(text), "", "happiness"};
}

void adviseCity() {
    std::optional<AdvisorMessage> message = cityAdvice();
    // The counter starts the turns at 0, 10, 20 and so on, and the happiness message then replaces
    // even an urgent one. Without residents the city advice stays.
    if (tickState.advisorMessageCount % happinessEvery == 0 && cityRecord.residential > 0)
        message = happinessAdvice(runState.rt_Happiness);
    // Nothing to say leaves cooldown and counter untouched, so the turn for happiness is not used
    // up.
    if (!message) return;
    hudFigures().showMessage(message->text, message->iconBuilding, message->warningKind, {1, 1, 1, 1},
                             messageMs);
    tickState.advisorCooldown = cooldownSeconds;
    ++tickState.advisorMessageCount;
}

void CityAdvisorModule::adviseCity() {
    // The namespace is needed: the bare name would find this method itself and recurse without
    // end.
    gridmere::adviseCity();
}

}  // namespace gridmere
