// Income of a map tile: what has accrued, the collection by the income sweep (money, gold and the
// XP of each period), the vehicle starts of special buildings on placement, and the upgrade prices.
#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "model/building.hpp"
#include "model/cityrecord.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "model/runstate.hpp"
#include "model/wholeamount.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

namespace {
constexpr double defaultPeriod = 3600;

// The period of a tile; a period never set (0) counts as an hour, so that no building can be paid
// or rewarded on every visit of the sweep.
double periodOf(const TileFields& t) {
    return t.timeToYield > 0 ? t.timeToYield : defaultPeriod;
}

// std::floor, with a short path for the positive amounts below 2^63 the income figures are:
// truncating those is rounding down, and the whole number converts back exactly.
inline double roundDown(double v) {
    if (v > 0 && v < 9223372036854775808.0) return static_cast<double>(static_cast<std::int64_t>(v));
    return std::floor(v);
}

// What a tile has accrued: inline here so that the sweep computes only the figures it reads.
inline CurrentYield currentYieldOf(const TileFields& t) {
    CurrentYield r;
    r.period = periodOf(t);
    double elapsed = static_cast<double>(runState.gameTime - t.timeLastYield);
    if (t.yieldGold > 0) {
        r.perPeriod = t.yieldGold;
        elapsed = std::min(elapsed, r.period);
    } else {
        const double multiplier = runState.incomeMulitplier;
        r.perPeriod = roundDown((t.yield + (t.upgrade * 0.1) * t.yield) * multiplier);
        elapsed = std::min(elapsed, 4 * r.period);
    }
    r.accrued = roundDown(r.perPeriod * (elapsed / r.period));
    if (r.accrued < 0) r.accrued = 0;
    r.secondsLeft = r.period - elapsed;
    return r;
}

struct CollectionCounters {
    double CityRecord::*count;
    double CityRecord::*value;
};

// The counters of each collection type, looked up by the type's id (one static, compared as ids).
const CollectionCounters* countersForType(InternedText type) {
    struct TypeCounters {
        InternedText type;
        CollectionCounters counters;
    };
    static const TypeCounters table[] = {
        {"arcology", {&CityRecord::totalCollectFromArcology, &CityRecord::totalValueCollectFromArcology}},
        {"residential",
         {&CityRecord::totalCollectFromResidential, &CityRecord::totalValueCollectFromResidential}},
        {"commercial",
         {&CityRecord::totalCollectFromCommercial, &CityRecord::totalValueCollectFromCommercial}},
        {"industrial",
         {&CityRecord::totalCollectFromIndustrial, &CityRecord::totalValueCollectFromIndustrial}},
        {"transport", {&CityRecord::totalCollectFromTransport, &CityRecord::totalValueCollectFromTransport}},
        {"military", {&CityRecord::totalCollectFromMilitary, &CityRecord::totalValueCollectFromMilitary}},
        {"space", {&CityRecord::totalCollectFromSpace, &CityRecord::totalValueCollectFromSpace}},
    };
    for (const TypeCounters& e : table)
        if (e.type == type) return &e.counters;
    return nullptr;
}
const CollectionCounters specialCounters{&CityRecord::totalCollectFromSpecial,
                                         &CityRecord::totalValueCollectFromSpecial};

// (Texts float only over visible tiles, so they are made only for those.)

// The count fields of the tile's building rise by `count`, its value fields by `value`.
void countCollection(const TileFields& t, double count, double value) {
    auto add = [&](const CollectionCounters& c) {
        cityRecord.*(c.count) += count;
        cityRecord.*(c.value) += value;
    };
    if (const CollectionCounters* c = countersForType(t.type)) add(*c);
    if (t.isSpecial) add(specialCounters);
}

void floatCollection(const MapTile& t, const CollectionShown& shown) {
    if (shown.empty() || !t.isVisible) return;
    try {
        feedback().floatCollection(shown, t.gridX - 1, t.gridY - 1);
    } catch (const std::exception& e) {
        engine::console::print(std::string("collect text: ") + e.what());
    }
}

// --- activation of special buildings

bool isRunwayEnd(const MapTile* t) {
    if (!t) return false;
    const BuildingCode c = t->building;
    return c == codes::m23 || c == codes::m40 || c == codes::m66 || c == codes::m69 || c == codes::m83;
}

std::string runwayEntry(int x, int y) {
    return "|" + std::to_string(x) + "," + std::to_string(y) + "|";
}

// A runway neighbour that holds code c laid the given way and is not yet part of a known runway.
bool runwayNeighbourCounts(int x, int y, const std::string& code, int mirror) {
    const MapTile* t = buildings.at(x, y);
    if (!t || t->building != code || t->mirrorBuilding != mirror) return false;
    return runState.runwayTiles.find(runwayEntry(x, y)) == std::string::npos;
}

void runwayTest(const MapTile& tile, const std::string& kind) {
    const int x = tile.gridX, y = tile.gridY;
    const std::string& code = tile.building;
    const bool alongX = tile.mirrorBuilding == 1 || tile.mirrorBuilding == 2;
    auto endAt = [](int i, int j) { return isRunwayEnd(buildings.at(i, j)); };
    bool formed = false;
    if (alongX) {
        formed = (runwayNeighbourCounts(x - 1, y, code, 1) && endAt(x - 2, y)) ||
                 (runwayNeighbourCounts(x + 1, y, code, 1) && endAt(x + 2, y));
    } else {
        formed = (runwayNeighbourCounts(x, y - 1, code, 0) && endAt(x, y - 2)) ||
                 (runwayNeighbourCounts(x, y + 1, code, 0) && endAt(x, y + 2));
    }
    if (!formed) return;
    std::string& list = runState.runwayTiles;
    for (int i = -3; i <= 3; ++i)
        list += alongX ? "|" + std::to_string(x + i) + "," + std::to_string(y)
                       : "|" + std::to_string(x) + "," + std::to_string(y + i);
    list += "|";
    traffic().addAeroplane(x, y, alongX ? "x" : "y", 0, kind, std::nullopt, std::nullopt, 3);
}

void activate(const MapTile& t) {
    const BuildingCode c = t.building;
    const int x = t.gridX, y = t.gridY, m = t.mirrorBuilding;
    static const BuildingCode boatsHere[] = {"m5",   "m7",   "m14",  "c45",  "m86",  "m87",
                                             "m88",  "m89",  "m163", "m164", "m165", "m166",
                                             "m167", "m168", "i100", "i101", "i102", "i103"};
    if (c == codes::c25 || c == codes::c148 || c == codes::c149) {
        traffic().enableBoats(std::nullopt, std::nullopt, true);
    } else if (std::find(std::begin(boatsHere), std::end(boatsHere), c) != std::end(boatsHere)) {
        traffic().enableBoats(x, y, false);
    } else if (c == codes::c42) {
        for (int pad = 1; pad <= 3; ++pad) traffic().addHelicopter(x, y, pad, "civil", m);
    } else if (c == codes::c153) {
        traffic().addHelicopter(x, y, 1, "civil", m);
    } else if (c == codes::m71) {
        traffic().addHelicopter(x, y, 1, "military", m);
    } else if (c == codes::m2) {
        traffic().disableTrains();
        traffic().enableTrains();
    } else if (c == codes::q12) {
        traffic().addDrone(x, y);
    } else if (c == codes::m24) {
        runwayTest(t, "civil");
    } else if (c == codes::m67) {
        runwayTest(t, "military");
    } else if (c == codes::m81 || c == codes::m82) {
        traffic().addAircraft(x, y, 0, c.str());
    } else if (c == codes::m85) {
        if (m == 1)
            traffic().addAeroplane(x, y, "+x", 0, "aircraftCarrier", -2, -1, std::nullopt);
        else
            traffic().addAeroplane(x, y, "+y", 0, "aircraftCarrier", -1, -2, std::nullopt);
    }
}

std::optional<Collected> onFrameBody(MapTile& t, bool activateFlag) {
    if (activateFlag) activate(t);
    std::optional<Collected> result;
    if (runState.myMap && t.canYield && uiMode.empty() && !t.warningDisplayed) {
        if (t.yield > 0) {
            result = TileModule::collectMoneyYield(t);
        } else if (t.yieldGold > 0 && static_cast<double>(t.timeLastYield) + periodOf(t) <
                                          static_cast<double>(runState.gameTime)) {
            result = TileModule::collectGoldYield(t);
        }
    }
    return result;
}
}  // namespace

CurrentYield MapTile::getCurrentYield() const {
    return currentYieldOf(*this);
}

std::optional<Collected> MapTile::onFrame(bool activateFlag) {
    return callProtected("onFrame", [&] { return onFrameBody(*this, activateFlag); });
}

std::optional<Collected> TileModule::collectMoneyYield(MapTile& t) {
    const double accrued = currentYieldOf(t).accrued;
    std::optional<Collected> result;
    CollectionShown shown;
    if (accrued > 0) {
        cityRecord.addMoney(accrued);
        result = Collected{accrued, 0};
        t.timeLastYield = runState.gameTime;
        if (!runState.hasDoneFullCollection && t.isVisible) shown.money = accrued;
    }
    if (t.timeLastXP == 0) t.timeLastXP = t.timeLastYield;
    double collections = 0;
    if (static_cast<double>(t.timeLastXP) + periodOf(t) < static_cast<double>(runState.gameTime)) {
        const double gain = roundDown(t.xp / 10);
        cityRecord.gainXP(gain);
        t.timeLastXP = runState.gameTime;
        collections = 1;
        // A building whose XP rounds down to nothing shows no "+0".
        if (gain > 0 && t.isVisible) shown.xp = gain;
    }
    floatCollection(t, shown);
    countCollection(t, collections, accrued);
    return result;
}

Collected TileModule::collectGoldYield(MapTile& t) {
    const double gain = std::floor(t.xp / 10);
    CollectionShown shown;
    if (t.isVisible) shown.gold = t.yieldGold;
    cityRecord.collectGold(t.yieldGold);
    const double value = t.yieldGold * 100000;
    const Collected result{0, t.yieldGold};

    nlohmann::json& days = cityRecord.lastThirtyDays.get();
    if (days.is_null() || (days.is_array() && days.empty())) days = nlohmann::json::object();
    if (days.is_object()) {
        nlohmann::json& income = days["income"];
        if (!income.is_array() || income.empty()) income = nlohmann::json::array({0});
        const double today = income[0].is_number() ? income[0].get<double>() : 0.0;
        income[0] = std::floor(today + value);
    }

    countCollection(t, 1, value);
    floatCollection(t, shown);
    t.timeLastYield = runState.gameTime;
    cityRecord.gainXP(gain);
    t.timeLastXP = runState.gameTime;
    return result;
}

namespace {

// The money price of the step to `level`: price + level * 1.2 * price, rounded down, computed as
// price * (10 + 12 * level) / 10.
std::int64_t upgradeStepCost(double price, int level) {
    return static_cast<std::int64_t>(std::fabs(floorOfShare(price, 10 + 12 * std::int64_t{level}, 10)));
}

}  // namespace

std::int64_t MapTile::getUpgradeCost() const {
    if (gold > 0) return 0;
    return upgradeStepCost(price, upgrade + 1);
}

std::int64_t MapTile::getUpgradeMaxCost() const {
    // The levels from the next one up to 10, each at the price of a single step, so that buying
    // them together never costs less than buying them one by one.
    if (gold > 0 || price <= 0) return 0;
    std::int64_t sum = 0;
    for (int level = upgrade + 1; level <= 10; ++level) sum += upgradeStepCost(price, level);
    return sum;
}

}  // namespace gridmere
