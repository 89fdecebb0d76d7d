// What the game's actions do to the city record: the one place where the record's counters, totals
// and lists change outside loading, saving and resetting.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "model/cityrecord.hpp"

namespace gridmere {

namespace {

// Calls `each` with every comma-separated entry of `list` (empty ones included).
template <typename F>
void forEachEntry(std::string_view list, F&& each) {
    // The body runs at least once, so an empty list still gives one empty entry. For "'a','b'" the
    // first pass finds the comma at 3 and hands over 'a'; the second starts at 4, finds none and
    // ends after 'b'.
    std::size_t start = 0;
    while (true) {
        const std::size_t at = list.find(',', start);
        each(list.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

}  // namespace

// ------------------------------------------------------------------ the friends list

std::string quotedFriend(const std::string& deviceId) {
    // The quotes are part of the stored entry, so every comparison must use this form. The id must
    // hold no comma, because forEachEntry splits there.
    return "'" + deviceId + "'";
}

// Compares whole quoted entries, so id 12 is not found in a list that holds only '123'.
bool isFriend(const std::string& friends, const std::string& deviceId) {
    const std::string quoted = quotedFriend(deviceId);
    bool found = false;
    forEachEntry(friends, [&](std::string_view entry) { found = found || entry == quoted; });
    return found;
}

// A friend already listed leaves the text unchanged. The comma is written only after existing
// text, so the list never gains an empty first entry.
std::string withFriendAdded(const std::string& friends, const std::string& deviceId) {
    if (isFriend(friends, deviceId)) return friends;
    return friends.empty() ? quotedFriend(deviceId) : friends + "," + quotedFriend(deviceId);
}

// Rebuilds the list from the entries that stay, which drops duplicates of the id and empty entries
// too. Removing b from "'a','b','c'" gives "'a','c'".
std::string withFriendRemoved(const std::string& friends, const std::string& deviceId) {
    const std::string quoted = quotedFriend(deviceId);
    std::string out;
    forEachEntry(friends, [&](std::string_view entry) {
        if (entry.empty() || entry == quoted) return;
        if (!out.empty()) out += ",";
        out += entry;
    });
    return out;
}

void CityRecord::addFriend(const std::string& deviceId) {
    friends = withFriendAdded(friends, deviceId);
}

void CityRecord::removeFriend(const std::string& deviceId) {
    friends = withFriendRemoved(friends, deviceId);
}

// ------------------------------------------------------------------ gains

void CityRecord::gainXP(double amount) {
    xp += amount;
}

void CityRecord::collectGold(double gold) {
    addGold(gold);
    totalGoldCollected += gold;
}

// The gold goes to the balance without raising totalGoldCollected; the balloon has its own
// counter.
void CityRecord::collectBalloonGold() {
    collectFromBalloon += 1;
    addGold(1);
}

void CityRecord::creditAdReward() {
    addGold(1);
    rewardGold += 1;
}

// Only a strictly higher score is stored; an equal one returns false. The negated comparison also
// turns away NaN, which a plain runScore <= score test would let through.
bool CityRecord::recordMiniGameScore(double runScore) {
    if (!(runScore > score)) return false;
    score = runScore;
    return true;
}

// ------------------------------------------------------------------ payments

void CityRecord::spendMoney(std::int64_t money) {
    // The balance is not checked here. Callers that can refuse a payment compare first, as
    // exchangeMoneyForGold does, and the total rises by the full amount asked.
    addMoney(-money);
    totalMoneySpent += static_cast<double>(money);
}

void CityRecord::spendGold(std::int64_t gold) {
    addGold(-gold);
    totalGoldSpent += static_cast<double>(gold);
}

// Appends and counts without looking for an earlier entry, so call it once per code. A payment
// goes through spendGold or spendMoney and therefore raises both the general total and the
// unlocking total.
void CityRecord::unlockBuilding(std::string_view code, std::int64_t gold, std::int64_t money) {
    unlockedBuildings += std::string(code) + "|";
    unlockedBuildingsCount += 1;
    if (gold != 0) {
        spendGold(gold);
        totalGoldSpentOnUnlocking += static_cast<double>(gold);
    }
    if (money != 0) {
        spendMoney(money);
        totalMoneySpentOnUnlocking += static_cast<double>(money);
    }
}

// Both tests come before any change, so a refusal leaves the record as it was. Without the first,
// a gold of -5 would pass the balance test and be credited by spendGold. The rate is the caller's:
// money is added as given.
bool CityRecord::exchangeGoldForMoney(std::int64_t gold, std::int64_t money) {
    if (gold <= 0 || getGold() < gold) return false;
    spendGold(gold);
    addMoney(money);
    goldExchangedForMoney += static_cast<double>(gold);
    return true;
}

bool CityRecord::exchangeMoneyForGold(std::int64_t money, std::int64_t gold) {
    if (money <= 0 || getMoney() < money) return false;
    spendMoney(money);
    addGold(gold);
    moneyExchangedForGold += static_cast<double>(money);
    return true;
}

// Counts levels, not buildings: going from 7 to 10 adds 3 to the first total and 1 to the second.
void CityRecord::countBuildingUpgrade(int from, int to) {
    totalBuildingsUpgraded += to - from;
    if (to == 10) totalUpgradesToLevelTen += 1;
}

void CityRecord::payForUpgrades(std::int64_t money, double xpGained) {
    gainXP(xpGained);
    spendMoney(money);
}

void CityRecord::payForPlacement(std::int64_t money, std::int64_t gold, double xpGained) {
    // Read both balances before the first addMoney or addGold. The totals below grow by the change
    // seen in the balance, not by the price asked: 500 before and 380 after adds 120.
    const std::int64_t moneyBefore = getMoney(), goldBefore = getGold();
    addMoney(-money);
    addGold(-gold);
    gainXP(xpGained);
    totalMoneySpent += static_cast<double>(moneyBefore - getMoney());
    totalGoldSpent += static_cast<double>(goldBefore - getGold());
}

// The caller checks the price and the block beforehand. Money and citySize change first, while
// setAreaUnlocked ignores a block outside 1 .. areaBlocks.
void CityRecord::buyLandBlock(int ax, int ay, std::int64_t price) {
    addMoney(-price);
    citySize += 1;
    setAreaUnlocked(ax, ay, true);
}

// The capacity given is the new total, not an increase. It changes only after the gold has been
// found sufficient.
bool CityRecord::buyWarehouseSpace(std::int64_t price, int capacity) {
    if (getGold() < price) return false;
    spendGold(price);
    warehouseCapacity = capacity;
    return true;
}

// ------------------------------------------------------------------ the map

void CityRecord::shiftOpenLand(int shift) {
    // The shifted grid is built apart from the old one, since moving in place would overwrite
    // blocks not yet read. Places that receive no old block stay 0, closed.
    const auto& old = unlockedAreas;
    std::vector<std::vector<int>> moved(areaBlocks, std::vector<int>(areaBlocks, 0));
    for (std::size_t i = 0; i < old.size(); ++i)
        for (std::size_t j = 0; j < old[i].size(); ++j) {
            // Signed arithmetic lets a negative shift fall below 0 and be caught by the next test;
            // unsigned indices would wrap. With shift -1, block 0 becomes -1 and is dropped, while
            // block 1 moves to 0.
            const long ni = static_cast<long>(i) + shift, nj = static_cast<long>(j) + shift;
            if (ni < 0 || nj < 0 || ni >= areaBlocks || nj >= areaBlocks) continue;
            moved[static_cast<std::size_t>(ni)][static_cast<std::size_t>(nj)] = old[i][j];
        }
    unlockedAreas = std::move(moved);
}

void CityRecord::countStarterCity() {
    // These are assignments, so they replace earlier counts and repeating the call changes
    // nothing: 14 buildings in all, and 39 roads.
    totalBuildingsResidential = 4;
    totalBuildingsCommercial = 3;
    totalBuildingsIndustrial = 0;
    totalBuildingsUtilities = 3;
    totalBuildingsFarming = 4;
    totalRoadsPlaced = 39;
}

void CityRecord::startHappinessAt(double value) {
    startHappiness = value;
}

// ------------------------------------------------------------------ counters

double CityRecord::countOtherCityFire() {
    // The result is today's count with this fire included.
    otherCityFires_Today += 1;
    otherCityFires += 1;
    return otherCityFires_Today;
}

void CityRecord::countAdShown() {
    adsShown += 1;
    adsShown_Today += 1;
}

void CityRecord::countBuildingBuilt() {
    totalBuildingsBuilt += 1;
    totalBuildingSpedUp += 1;
}

void CityRecord::countBuildingMoved() {
    totalBuildingsMoved += 1;
}

void CityRecord::countBuildingDestroyed() {
    totalBuildingsDestroyed += 1;
}

void CityRecord::countLandDeformed() {
    totalLandDeformed += 1;
}

void CityRecord::countResume() {
    resumeCount += 1;
}

void CityRecord::countLowMemory() {
    lowMemoryCount += 1;
}

void CityRecord::countCityVisited() {
    citiesVisited += 1;
}

void CityRecord::noteNotification(double id) {
    // Keeps the highest id seen, so ids arriving out of order never lower it. An infinite id is
    // refused because no later one could exceed it.
    if (std::isfinite(id) && id > lastNotificationID) lastNotificationID = id;
}

// ------------------------------------------------------------------ the tutorial and the first run

void CityRecord::advanceTutorial() {
    tutorialStep += 1;
}

void CityRecord::finishTutorial(int stepCount) {
    tutorialStep = stepCount;
}

void CityRecord::leaveFirstRun() {
    firstLoad = 0;
}

// ------------------------------------------------------------------ settings and accounts

void CityRecord::chooseDayNight(int value) {
    dayNight = value;
}

void CityRecord::chooseDetail(int value) {
    detail = value;
}

void CityRecord::chooseLanguage(const std::string& code) {
    language = code;
}

void CityRecord::toggleTexturingMode() {
    // Any value other than 1 becomes 1, so the setting ends up as 0 or 1 whatever it held.
    texturingMode = texturingMode == 1 ? 0 : 1;
}

void CityRecord::hideRoadUpgradeWarning() {
    dontShowRoadUpgradeWarning = 1;
}

void CityRecord::rateApp(int stars) {
    appRatedValue = stars;
}

void CityRecord::finishAppRating() {
    appRated = 1;
}

void CityRecord::linkFacebook(const std::string& accountId) {
    // "0" is the mark for no linked account, the same value forgetSignIn writes.
    fbId = accountId.empty() ? "0" : accountId;
}

// Every provider name other than the two tested reaches the last branch, so a further provider
// needs its own branch before it.
void CityRecord::forgetSignIn(std::string_view provider) {
    if (provider == "facebook")
        fbId = "0";
    else if (provider == "google")
        gpId = "0";
    else
        appleId = "0";
}

// ---------------------------------------------------------------------- money, gold and the open land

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

// True only for a full areaBlocks by areaBlocks square; an empty or ragged grid fails.
// setAreaUnlocked relies on this before it indexes.
bool CityRecord::hasAreaGrid() const {
    if (unlockedAreas.size() != static_cast<std::size_t>(areaBlocks)) return false;
    for (const auto& column : unlockedAreas)
        if (column.size() != static_cast<std::size_t>(areaBlocks)) return false;
    return true;
}

// Blocks count from 1, so (1, 1) reads unlockedAreas[0][0]. The limits come from the actual sizes,
// which lets a short or empty grid answer closed. rebuildIsTileLocked differs: it opens a block
// whose entry is missing from its row.
bool CityRecord::isAreaUnlocked(int ax, int ay) const {
    if (ax < 1 || ay < 1 || ax > static_cast<int>(unlockedAreas.size())) return false;
    const auto& column = unlockedAreas[ax - 1];
    if (ay > static_cast<int>(column.size())) return false;
    return column[ay - 1] == 1;
}

void CityRecord::setAreaUnlocked(int ax, int ay, bool open) {
    if (ax < 1 || ay < 1 || ax > areaBlocks || ay > areaBlocks) return;
    // An incomplete grid is replaced by a fully closed one, dropping what it held, so that the
    // indexing below stays in range.
    if (!hasAreaGrid()) unlockedAreas.assign(areaBlocks, std::vector<int>(areaBlocks, 0));
    unlockedAreas[ax - 1][ay - 1] = open ? 1 : 0;
}

}  // namespace gridmere
