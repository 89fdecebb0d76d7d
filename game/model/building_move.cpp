// Moving a building from its old anchor to a new one, removing a tile's building, and laying or
// lifting a subway piece.
#include "model/building.hpp"
#include "model/networks.hpp"
#include "model/placement.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

namespace {
// Every building field back to "no building": the figures and rules of the catalogue, the income
// timers, the needs met and the run-time figures. The code itself, the subway station flag and
// the land and network fields are left to the caller.
void clearBuildingFields(TileFields& t) {
    t.mirrorBuilding = 0;
    t.type.clear();
    t.upgrade = 0;
    t.timeToYield = 0;
    t.timeLastYield = t.timeLastXP = 0;
    t.yield = t.yieldGold = 0;
    t.price = t.gold = 0;
    t.pollution = 0;
    t.xp = 0;
    t.radius = 0;
    t.size = 1;
    t.hasPower = t.hasWater = t.hasFood = t.hasTrash = t.hasRoad = t.hasRailway = false;
    t.needsPower = t.needsWater = t.needsRoad = t.needsRailway = t.needsTrash = t.needsFood = false;
    t.nextToWater = t.onRoad = t.isOnRoad = t.onWater = t.isOnWater = t.onShore = t.isOnShore = false;
    t.canYield = t.isSpecial = t.canPlaceOnRoadRail = false;
    t.cityService.clear();
    if (TileDetails* d = t.detailsIfAny()) {
        d->displayName.clear();
        d->residential = d->jobs = 0;
        d->power = d->water = d->food = d->trash = d->happiness = 0;
        d->height = 0;
        d->rt_residential = d->rt_jobs = d->rt_power = d->rt_water = d->rt_food = d->rt_trash =
            d->rt_happiness = d->rt_pollution = d->rt_price = d->rt_utilities = 0;
        d->useEmitter.clear();
        d->emitterX = d->emitterY = 0;
    }
    t.setContentBounds({t.x - 30, t.y - 15, t.x + 30, t.y + 15});
}

bool subwayNeighbour(int x, int y) {
    for (const auto& d : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const MapTile* n = buildings.at(x + d.first, y + d.second);
        if (n && n->isSubway) return true;
    }
    return false;
}

// A former station tile becomes a subway piece when a subway line runs next to it.
void reformSubwayPiece(MapTile& t) {
    if (TileGraphics* g = t.graphicsIfAny(); g && g->subwayGraphic) {
        g->subwayGraphic->removeSelf();
        g->subwayGraphic.reset();
    }
    if (subwayNeighbour(t.gridX, t.gridY)) {
        t.indexSubway = getJoiningTiles(t.gridX, t.gridY, "subway");
        t.isSubway = true;
    }
}
}  // namespace

void MapTile::moveBuildingFrom(int fromX, int fromY) {
    MapTile* src = buildings.at(fromX, fromY);
    if (!src || src == this) return;
    MapTile& S = *src;
    S.removeGraphic();

    // The building with its figures and timers.
    building = S.building;
    details().residential = S.details().residential;
    details().jobs = S.details().jobs;
    upgrade = S.upgrade;
    nextToWater = S.nextToWater;
    onWater = S.onWater;
    onShore = S.onShore;
    timeToYield = S.timeToYield;
    timeLastYield = S.timeLastYield;
    yield = S.yield;
    yieldGold = S.yieldGold;
    canYield = S.canYield;
    price = S.price;
    gold = S.gold;
    pollution = S.pollution;
    details().power = S.details().power;
    details().water = S.details().water;
    details().food = S.details().food;
    details().trash = S.details().trash;
    details().happiness = S.details().happiness;
    type = S.type;
    xp = S.xp;
    size = S.size;
    details().displayName = S.details().displayName;
    radius = S.radius;
    cityService = S.cityService;
    details().useEmitter = S.details().useEmitter;
    details().emitterX = S.details().emitterX;
    details().emitterY = S.details().emitterY;
    hasPower = S.hasPower;
    hasWater = S.hasWater;
    hasFood = S.hasFood;
    hasTrash = S.hasTrash;
    timeLastXP = S.timeLastXP;
    needsRoad = S.needsRoad;
    needsWater = S.needsWater;
    needsPower = S.needsPower;
    needsTrash = S.needsTrash;
    needsFood = S.needsFood;
    needsRailway = S.needsRailway;
    onRoad = S.onRoad;
    isSpecial = S.isSpecial;
    canPlaceOnRoadRail = S.canPlaceOnRoadRail;
    hasSubway = S.hasSubway;
    details().height = S.details().height;

    // What depends on the new place.
    isOnWater = gridmere::isOnWater(gridX, gridY, size);
    isOnShore = gridmere::isOnShore(gridX, gridY, size);
    isOnRoad = isRoad;
    hasRoad = isNextToRoad(gridX, gridY, size);
    hasRailway = isNextToRailway(gridX, gridY, size);
    setContentBounds({x - 30, y - details().height, x + 30, y + 15});

    // The old anchor becomes an empty tile.
    S.building.clear();
    clearBuildingFields(S);
    if (S.hasSubway) {
        S.hasSubway = false;
        reformSubwayPiece(S);
        networkTools().redrawSubway(fromX, fromY);
        networkTools().redrawSubway(gridX, gridY);
    }
}

void MapTile::removeBuilding(std::optional<double> delayMs) {
    clearBuildingFields(*this);
    removeGraphic(delayMs);
    // The code goes before the subway pieces are re-chosen, so that a former station does not
    // count as one (a station tile takes the crossing piece).
    building.clear();
    if (hasSubway && !isSubway) {
        reformSubwayPiece(*this);
        hasSubway = false;
        networkTools().redrawSubway(gridX, gridY);
    }
    hasSubway = false;
}

bool MapTile::addSubway() {
    const bool adding = !isSubway;
    cityView().addMoveToCache(gridX, gridY, adding);
    if (adding) {
        indexSubway = getJoiningTiles(gridX, gridY, "subway");
        isSubway = true;
    } else {
        indexSubway = 0;
        isSubway = false;
    }
    feedback().playSound("place");
    drawSubway();
    networkTools().redrawSubway(gridX, gridY);
    return isSubway;
}

}  // namespace gridmere
