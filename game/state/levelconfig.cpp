// The game-state object: money and gold, the clock, init, day or night and the open land.
#include "state/levelconfig.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "buildsettings.hpp"
#include "engine/runtime.hpp"
#include "model/tilestats.hpp"
#include "model/warehouse.hpp"

namespace gridmere {

// ---------------------------------------------------------------------- JsonValue

JsonValue::JsonValue() : value_(std::make_unique<nlohmann::json>()) {}
JsonValue::JsonValue(const nlohmann::json& value) : value_(std::make_unique<nlohmann::json>(value)) {}
JsonValue::JsonValue(const JsonValue& other) : value_(std::make_unique<nlohmann::json>(other.get())) {}
JsonValue::JsonValue(JsonValue&& other) noexcept : value_(std::move(other.value_)) {}
JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) get() = other.get();
    return *this;
}
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    value_ = std::move(other.value_);
    return *this;
}
JsonValue& JsonValue::operator=(const nlohmann::json& value) {
    get() = value;
    return *this;
}
JsonValue::~JsonValue() = default;

nlohmann::json& JsonValue::get() {
    if (!value_) value_ = std::make_unique<nlohmann::json>();  // after a move
    return *value_;
}
const nlohmann::json& JsonValue::get() const {
    static const nlohmann::json null;
    return value_ ? *value_ : null;
}
bool JsonValue::isNull() const {
    return get().is_null();
}

std::int64_t CityRecord::getMoney() const {
    return money_.get();
}
void CityRecord::setMoney(double amount) {
    money_.set(amount);
}
void CityRecord::setMoney(std::int64_t amount) {
    money_.set(amount);
}
void CityRecord::addMoney(double change) {
    money_.add(change);
}
void CityRecord::addMoney(std::int64_t change) {
    money_.add(change);
}
std::string CityRecord::getMoneyText() const {
    return money_.text();
}

std::int64_t CityRecord::getGold() const {
    return gold_.get();
}
void CityRecord::setGold(double amount) {
    gold_.set(amount);
}
void CityRecord::setGold(std::int64_t amount) {
    gold_.set(amount);
}
void CityRecord::addGold(double change) {
    gold_.add(change);
}
void CityRecord::addGold(std::int64_t change) {
    gold_.add(change);
}
std::string CityRecord::getGoldText() const {
    return gold_.text();
}

// ---------------------------------------------------------------------- construction, init

GameStats::GameStats() {
    lastSavedRecord = nlohmann::json::object();
    unknownKeys = nlohmann::json::object();
    lastThirtyDays = nlohmann::json::array();
}

void GameStats::resetForTests() {
    *this = GameStats();
    warehouse.reset();
}

void GameStats::init() {
    getTime();
    loaded = false;
    lastSavedRecord = nlohmann::json::object();
    myMap = true;
    needsMyMapRefresh = false;
    gotData = false;
    deviceID = _deviceID;
    dayNight = 2;
    netWorth = 0;
    saving = false;
    weather = 1;
    showAoE = 0;
    unlockedAreas.clear();

    powerRequired = waterRequired = foodRequired = trashRequired = 0;
    powerSelling = waterSelling = foodSelling = trashSelling = 0;
    totalPowerSold = totalWaterSold = totalFoodSold = totalTrashSold = 0;
    powerBuying = waterBuying = foodBuying = trashBuying = 0;
    totalPowerPurchased = totalWaterPurchased = totalFoodPurchased = totalTrashPurchased = 0;

    achievementsActive = 0;
    messageLog.clear();
    adsShown_Today = 0;
    rewardGold = 0;
    otherCityFires_Today = 0;
    fbId = gpId = appleId = "0";
    rapidBuild = enhancedEyeTool = advancedMode = gridTool = texturingMode = 0;
    noFill = true;
    detail = 1;

    resetUnlockedAreas();
}

void GameStats::resetUnlockedAreas() {
    citySize = 0;
    unlockedAreas.assign(areaBlocks, std::vector<int>(areaBlocks, 0));
    for (int ax = 19; ax <= 22; ++ax)
        for (int ay = 19; ay <= 22; ++ay) unlockedAreas[ax - 1][ay - 1] = 1;
    if (this == &gameStats) rebuildIsTileLocked();
}

bool CityRecord::hasAreaGrid() const {
    if (unlockedAreas.size() != static_cast<std::size_t>(areaBlocks)) return false;
    for (const auto& column : unlockedAreas)
        if (column.size() != static_cast<std::size_t>(areaBlocks)) return false;
    return true;
}

bool CityRecord::isAreaUnlocked(int ax, int ay) const {
    if (ax < 1 || ay < 1 || ax > static_cast<int>(unlockedAreas.size())) return false;
    const auto& column = unlockedAreas[ax - 1];
    if (ay > static_cast<int>(column.size())) return false;
    return column[ay - 1] == 1;
}

void CityRecord::setAreaUnlocked(int ax, int ay, bool open) {
    if (ax < 1 || ay < 1 || ax > areaBlocks || ay > areaBlocks) return;
    if (!hasAreaGrid()) unlockedAreas.assign(areaBlocks, std::vector<int>(areaBlocks, 0));
    unlockedAreas[ax - 1][ay - 1] = open ? 1 : 0;
}

// ---------------------------------------------------------------------- day or night

void GameStats::updateDayOrNight() {
    updateDayOrNight(engine::runtime().deviceClock().localTime().tm_hour);
}

void GameStats::updateDayOrNight(int hour) {
    if (firstLoad == 1) {
        dayOrNight = "day";
    } else if (dayNight == 1) {
        dayOrNight = (hour >= 6 && hour <= 20) ? "day" : "night";
    } else if (dayNight == 3) {
        dayOrNight = "night";
    } else {
        dayOrNight = "day";  // 2 and any other value
    }
    isNight = dayOrNight == "night";
}

// ------------------------------------------------------------------ actions on the record

void GameStats::renameCity(const std::string& name, RenameSource source) {
    if (name.empty()) return;
    logEvent(std::string(source == RenameSource::firstRun ? "City" : "city") + " name was " + cityName +
             " now " + name);
    cityName = name;
    saveData();
}

void GameStats::collectPresent(std::int64_t gold) {
    addGold(gold);
    timeLastPresentBonus = static_cast<double>(gameTime);
}

}  // namespace gridmere
