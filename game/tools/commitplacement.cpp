#include "tools/commitplacement.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/easing.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "model/warehouse.hpp"
#include "networks/redraw.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/placing.hpp"
#include "tools/toolstate.hpp"
#include "tools/toolswitch.hpp"
#include "utils/helper.hpp"
#include "utils/motion.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"
#include "view/terrain.hpp"

namespace gridmere {

namespace {

void saveLater(double ms) {
    after(ms, [] { gameStats.saveMap(true); });
}

// A whole amount charged: a fraction is dropped toward zero, so a price of 2.5 costs 2.
std::int64_t wholeCharge(double amount) {
    return static_cast<std::int64_t>(std::trunc(amount));
}

// The totals by kind of a new building: the first row that matches counts.
void addToKindTotals(const MapTile& t, double amount) {
    struct Row {
        const char* type;
        double CityRecord::*spent;
        double CityRecord::*count;
    };
    static const Row rows[] = {
        {"residential", &CityRecord::totalSpentOnResidential, &CityRecord::totalBuildingsResidential},
        {"commercial", &CityRecord::totalSpentOnCommercial, &CityRecord::totalBuildingsCommercial},
        {"industrial", &CityRecord::totalSpentOnIndustrial, &CityRecord::totalBuildingsIndustrial},
        {"community", &CityRecord::totalSpentOnCommunity, &CityRecord::totalBuildingsCommunity},
        {"utilities", &CityRecord::totalSpentOnUtilities, &CityRecord::totalBuildingsUtilities},
        {"decorations", &CityRecord::totalSpentOnDecorations, &CityRecord::totalBuildingsDecorations},
        {"transport", &CityRecord::totalSpentOnTransport, &CityRecord::totalBuildingsTransport},
        {"military", &CityRecord::totalSpentOnMilitary, &CityRecord::totalBuildingsMilitary},
        {"space", &CityRecord::totalSpentOnSpace, &CityRecord::totalBuildingsSpace},
        {"farming", &CityRecord::totalSpentOnFarming, &CityRecord::totalBuildingsFarming},
    };
    const std::string type = t.type.str();
    double CityRecord::*spent = nullptr;
    double CityRecord::*count = nullptr;
    if (type == "arcology") {
        spent = &CityRecord::totalSpentOnArcology;
        count = &CityRecord::totalBuildingsArcology;
    } else if (t.isSpecial) {
        spent = &CityRecord::totalSpentOnSpecial;
        count = &CityRecord::totalBuildingsSpecial;
    } else {
        for (const Row& r : rows)
            if (type == r.type) {
                spent = r.spent;
                count = r.count;
                break;
            }
    }
    if (!spent) return;
    gameStats.*spent += amount;
    gameStats.*count += 1;
}

// Clears trees off the footprint and levels it to its lowest height; true when a footprint tile is
// water.
bool clearAndLevel(int tx, int ty, int n) {
    bool water = false;
    int lowest = 10;
    for (int x = tx - n + 1; x <= tx; ++x) {
        for (int y = ty - n + 1; y <= ty; ++y) {
            MapTile* t = buildings.at(x, y);
            if (!t || !onMap(x, y)) continue;
            if (x != tx || y != ty) {
                if (isBuildingATree(t->building)) {
                    t->removeBuilding();
                    t->drawBackground();
                }
            }
            if (t->isWater) water = true;
            lowest = std::min(lowest, t->landHeight);
        }
    }
    if (lowest > 0) {
        const Footprint own = buildingFootprint(tx, ty, n);
        for (int x = tx - n + 1; x <= tx; ++x)
            for (int y = ty - n + 1; y <= ty; ++y)
                if (MapTile* t = buildings.at(x, y);
                    t && onMap(x, y) && (t->landHeight > lowest || !t->isFlat))
                    lowerTerrain(x, y, true, own);
    }
    return water;
}

// A consumer placed while the city is short takes its supply out of what the city sells.
void takeFromSold(const MapTile& t) {
    const TileDetails* d = t.detailsIfAny();
    if (!d) return;
    struct Resource {
        double value;
        double RunState::*remaining;
        double CityRecord::*selling;
    };
    const Resource resources[] = {
        {d->power, &RunState::powerRemainging, &CityRecord::powerSelling},
        {d->water, &RunState::waterRemainging, &CityRecord::waterSelling},
        {d->food, &RunState::foodRemainging, &CityRecord::foodSelling},
        {d->trash, &RunState::trashRemainging, &CityRecord::trashSelling},
    };
    for (const Resource& r : resources) {
        if (r.value >= 0) continue;
        const double need = std::abs(r.value - t.upgrade);
        double& sold = gameStats.*r.selling;
        if (gameStats.*r.remaining - need < 0 && sold >= 0) sold = std::max(0.0, sold - need);
    }
}

// Moves the record from S to T. On a failure both tiles get their fields back and false is
// returned: the commit must not charge for a building that did not arrive.
bool transferRecord(int gx, int gy, int tx, int ty, int mirror) {
    MapTile& S = buildings[gx][gy];
    MapTile& T = buildings[tx][ty];
    const TileFields keepS = S.fields(), keepT = T.fields();
    try {
        S.removeGraphic();
        T.moveBuildingFrom(gx, gy);
        S.drawGraphic();
        if (gx == 0 && gy == 0) TileModule::newTileInto(buildings[0][0], 0, 0, "");
        T.mirrorBuilding = mirror;
        return true;
    } catch (const std::exception& e) {
        engine::console::print("commitPlacement: the building could not be moved onto its tile: " +
                               std::string(e.what()));
    } catch (...) {
        engine::console::print("commitPlacement: the building could not be moved onto its tile");
    }
    callProtected(
        "commitPlacement rollback",
        [&] {
            S.fields() = keepS;
            T.fields() = keepT;
            T.drawBackground();
            T.drawGraphic();
        },
        Protect::always);
    return false;
}

}  // namespace

void commitPlacement(int gx, int gy) {
    const MovingBuilding* moving = uiMoveObject ? movingBuildingIfAny(*uiMoveObject) : nullptr;
    if (!moving || !moving->isValid) return;
    if (!buildings.at(gx, gy)) return;
    const int tx = moving->grid.x, ty = moving->grid.y;
    const int sx = moving->startTile().x, sy = moving->startTile().y;
    const int n = moving->size;
    const int m = pictureMirror(*uiMoveObject);
    if (!onMap(tx, ty)) return;
    const bool isNew = uiMode == "building";
    MapTile& S = buildings[gx][gy];

    bool water = buildings[tx][ty].isWater || S.isWater;
    buildings[tx][ty].activeBuilding = false;
    buildings[tx][ty].mirrorBuilding = m;
    if (tx != sx || ty != sy) {
        if (!transferRecord(gx, gy, tx, ty, m)) {
            // The building stays where it started: the placement or move is dropped as a whole.
            if (MapTile* start = buildings.at(gx, gy)) start->activeBuilding = true;
            cancelMove();
            clearMoveCost();
            setUiMode("");
            preRender(true);
            return;
        }
    }
    MapTile& T = buildings[tx][ty];
    rebuildBuildings();
    if (!isBuildingATree(T.building)) {
        if (clearAndLevel(tx, ty, n)) water = true;
    }
    rebuildTransportation();
    if (!isNew) callProtected("followMovedBase", [&] { traffic().followMovedBase(gx, gy, tx, ty, m); });
    if (T.needsRoad) T.hasRoad = isNextToRoad(tx, ty, n) || isNextToRailway(tx, ty, n);
    T.warningDisplayed = false;
    T.isGrayed = false;

    const std::string code = T.building.str();
    const bool fromWarehouse = levelState.warehousePlacement.has_value();
    bool newRecord = false;
    if (isNew) {
        if (fromWarehouse) {
            T.upgrade = levelState.warehousePlacement->upgrade;
        } else {
            newRecord = true;
            const double amount = gameStats.currentMoveCost != 0 ? gameStats.currentMoveCost
                                                                 : gameStats.currentMoveGold * 100000;
            addToKindTotals(T, amount);
            gameStats.countBuildingBuilt();
            gameStats.logBuilding(code, gameStats.currentMoveCost, gameStats.currentMoveGold);
        }
        if (T.onRoad || code == "d158" || code == "d159") {
            S.drawBackground();
            T.drawBackground();
        }
        T.drawGraphic(true);
        takeFromSold(T);
        if (water) rebuildWater();
        rebuildBuildings();
        T.onFrame(true);
        hideOverlays();
        showHideLand(tx, ty, T.size, false);
        T.animate("build");
    } else {
        T.hasPower = T.hasWater = T.hasFood = T.hasTrash = T.hasRoad = T.hasRailway = true;
        rebuildBuildings();
        S.drawBackground();
        T.drawBackground();
        T.drawGraphic(true);
        gameStats.countBuildingMoved();
        if (water) rebuildWater();
        hideOverlays();
        rebuildBuildings();
        showHideLand(gx, gy, T.size, true, true);
        showHideLand(tx, ty, T.size, false);
    }
    reCalculateStatisticsForBuilding(tx, ty);

    if (levelState.pendingNotificationId) {
        std::string& ids = gameStats.notificationsCollected;
        if (!ids.empty()) ids += ",";
        ids += "'" + engine::json::numberText(*levelState.pendingNotificationId) + "'";
        levelState.pendingNotificationId.reset();
    }
    if (fromWarehouse) gameStats.currentMoveXP = 0;

    // The charge: what was paid is counted (money and gold never go below 0).
    const std::int64_t cost = wholeCharge(gameStats.currentMoveCost),
                       gold = wholeCharge(gameStats.currentMoveGold);
    gameStats.payForPlacement(cost, gold, gameStats.currentMoveXP);

    std::string text;
    if (cost > 0) text = "-$" + comma_value(static_cast<double>(cost));
    if (gold > 0)
        text = "-" + comma_value(static_cast<double>(gold)) + " " + std::string(language.translate("gold"));
    if (gameStats.currentMoveXP > 0)
        text += "  +" + comma_value(gameStats.currentMoveXP) + std::string(language.translate("xp"));
    if (!text.empty()) feedback().floatText(text, tx, ty);

    if (T.hasSubway) redrawSubway(gx, gy);
    rebuildTileStats();
    if (T.type.str() == "transport" || T.type.str() == "military") rebuildTransportation();
    if (gameStats.buildingsHidden) T.showEyeTool(true, gameStats.buildingsHidden_Show, true);
    clearMoveCost();
    uiMoveObject.reset();

    if (fromWarehouse) {
        warehouse.removeBuildingFromWarehouse(levelState.warehousePlacement->building,
                                              levelState.warehousePlacement->index);
        levelState.warehousePlacement.reset();
        feedback().playSound("build");
        saveLater(1000);
    } else if (!isNew) {
        feedback().playSound("place");
        saveLater(1000);
    } else if (gameStats.rapidBuild == 0) {
        feedback().playSound("build");
        saveLater(1000);
    }
    if (gameStats.firstLoad == 1) {
        if (uiBottomButtons) uiBottomButtons->setAlpha(0);
        if (isNew) gameStats.advanceTutorial();
        after(500, [] { cityTutorial().showTutorialStep(); });
    }
    setUiMode("");
    preRender(true);

    if (newRecord && gameStats.firstLoad == 0 && gameStats.rapidBuild == 1) {
        countBuildings();
        const BuildPrice price = getBuildPrice(code);
        const bool affordable =
            price.inGold ? price.price <= gameStats.getGold() : price.price <= gameStats.getMoney();
        if (affordable) {
            PlacementStart next;
            next.code = code;
            next.gridX = tx;
            next.gridY = ty;
            next.quiet = true;
            startPlacingBuilding(next);
        } else {
            fadeHudBarsIn(150);
            feedback().playSound("build");
            reCalculateStats();
            saveLater(2000);
        }
    } else {
        for (const engine::GroupPtr& bar : {uiTopButtons, uiBottomButtons}) {
            if (!bar || (bar == uiBottomButtons && gameStats.firstLoad == 1)) continue;
            engine::TweenParams p;
            p.values = {{"alpha", 1.0}};
            p.time = 150;
            p.easing = engine::easing::inQuad;
            engine::runtime().transitions().to(bar, std::move(p));
        }
        reCalculateStats();
    }
    after(500, [] { cityHud().refreshNewBuildingsBadge(); });
}

}  // namespace gridmere
