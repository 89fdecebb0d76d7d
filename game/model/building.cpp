/*
 * Keeps the square grid of map tiles, fills each tile either fresh from noise or from a saved
 * record, and works out its slopes. Both ways of filling first reset the tile and set its
 * position; the record path then copies the saved state and adds figures from the building
 * catalogue. Slopes are a separate pass, because they read the land heights of neighbouring tiles,
 * which must be filled by then. Drawing, road, path and rail operations are passed on through
 * tileDrawing() and networkTools(), while taking down a tile's building pictures is done here. The
 * global grid buildings and runState are shared by these functions.
 */
#include "model/building.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/noise.hpp"
#include "engine/runtime.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/runstate.hpp"
#include "model/tilestring.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

// ------------------------------------------------------------------ the grid

BuildingGrid::BuildingGrid() : cells_(static_cast<std::size_t>(gridSize) * gridSize) {}

// Gives nullptr off the grid, so callers can probe neighbours without checking coordinates first,
// but must test the result. The border ring at index 0 and gridSize - 1 counts as inside.
MapTile* BuildingGrid::at(int x, int y) {
    if (x < 0 || y < 0 || x >= gridSize || y >= gridSize) return nullptr;
    return &(*this)[x][y];
}
const MapTile* BuildingGrid::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= gridSize || y >= gridSize) return nullptr;
    return &(*this)[x][y];
}

// The four corners are built twice with the same result, since newTileInto resets a tile before
// filling it. Index 0 lies below the playable range, so those tiles get height 0, water and
// pollution -20.
void BuildingGrid::makeBorderRing() {
    for (int i = 0; i < gridSize; ++i) {
        TileModule::newTileInto((*this)[i][0], i, 0, "");
        TileModule::newTileInto((*this)[i][gridSize - 1], i, gridSize - 1, "");
        TileModule::newTileInto((*this)[0][i], 0, i, "");
        TileModule::newTileInto((*this)[gridSize - 1][i], gridSize - 1, i, "");
    }
}

// Cells are overwritten in place, so pointers from at() still point into the grid but now see
// blank tiles. The border ring is wiped too and needs makeBorderRing() again.
void BuildingGrid::clear() {
    for (auto& t : cells_) t = MapTile{};
    empty_ = true;
}

// ------------------------------------------------------------------ the rarely used fields

const TileDetails& TileFields::details() const {
    // Reading a const tile never creates details: tiles without them all share this one default
    // object.
    static const TileDetails defaults;
    const TileDetails* d = details_.ifAny();
    return d ? *d : defaults;
}

// A stored box wins. Otherwise the standard box is computed from x and y on each call, so it
// follows the tile: at (100, 50) it is {70, 35, 130, 65}. With boundsAroundTile off, the result is
// a default box.
ContentBounds TileFields::contentBounds() const {
    const TileDetails* d = details_.ifAny();
    if (d && d->contentBounds) return *d->contentBounds;
    if (!boundsAroundTile) return {};
    return {x - 30, y - 15, x + 30, y + 15};
}

// The standard box is not stored, which spares plain tiles a details object. The comparison uses x
// and y, so the tile must be placed before this is called.
void TileFields::setContentBounds(const ContentBounds& b) {
    if (b == ContentBounds{x - 30, y - 15, x + 30, y + 15}) {
        resetContentBounds();
    } else {
        details_.get().contentBounds = b;
    }
}

// ------------------------------------------------------------------ construction

double tileNoiseValue(double rawNoise) {
    // Clamping comes before rounding to two decimals through text: 0.237 gives 0.24, -0.3 gives 0
    // and 0.9 gives 0.5.
    const double clamped = std::clamp(rawNoise, 0.0, 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", clamped);
    return std::strtod(text, nullptr);
}

namespace {
void placeTile(MapTile& t, int gx, int gy) {
    t.gridX = gx;
    t.gridY = gy;
    const MapPoint p = gridToScreenXY(gx, gy);
    t.x = p.x;
    t.y = p.y;
    t.resetContentBounds();
}

// Consulted only when a record holds no yield time. The match is exact, so a type spelt
// differently waits like the residential one.
bool yieldsFromPlacement(const std::string& type) {
    return type == "commercial" || type == "industrial" || type == "transport" || type == "military" ||
           type == "space" || type == "arcology";
}

void resetTile(MapTile& t) {
    t.fields() = TileFields{};
    t.dropGraphics();
}
}  // namespace

MapTile TileModule::newTile(int gx, int gy, const std::string& code) {
    MapTile t;
    newTileInto(t, gx, gy, code);
    return t;
}

MapTile TileModule::init(int gx, int gy, std::optional<std::string_view> record) {
    MapTile t;
    initInto(t, gx, gy, record);
    return t;
}

MapTile TileModule::init(int gx, int gy, const TileRecord& r) {
    MapTile t;
    initInto(t, gx, gy, r);
    return t;
}

void TileModule::newTileInto(MapTile& t, int gx, int gy, const std::string& code) {
    resetTile(t);
    placeTile(t, gx, gy);
    t.building = code;
    t.size = 1;
    t.notDrawn = 2;
    t.isVisible = false;
    // Only the playable rectangle, counted from 1, takes its height from noise.
    if (gx >= 1 && gx <= maxTilesX && gy >= 1 && gy <= maxTilesY) {
        t.noise = tileNoiseValue(engine::noise::at(gx, gy));
    } else {
        t.noise = 0;
        t.pollution = -20;
    }
    // Heights run from 0 to 5, and 0 is water. The earlier rounding matters at the edges: raw
    // noise 0.096 becomes 0.10 and so height 1, land, where the raw value would give 0.
    t.landHeight = static_cast<int>(std::floor(t.noise * 10));
    t.isWater = t.landHeight == 0;
    t.groundType = 0;
}

void TileModule::initInto(MapTile& t, int gx, int gy, std::optional<std::string_view> record) {
    static const BuildingTypeLookup typeOf = [](BuildingCode code) -> std::optional<std::string> {
        if (const BuildingSpec* spec = specOf(code)) return spec->type;
        return std::nullopt;
    };
    // An absent record is decoded as the string "1"; a record that is present but empty is passed
    // to the decoder as it is.
    initInto(t, gx, gy,
             decodeTileString(record ? *record : std::string_view("1"), typeOf, runState.gameTime));
}

// Noise is not restored: after the reset it keeps its default, and the height comes from the
// record alone. Position has to be set before the catalogue part, which builds the content bounds
// from x and y.
void TileModule::initInto(MapTile& t, int gx, int gy, const TileRecord& r) {
    resetTile(t);
    placeTile(t, gx, gy);
    t.landHeight = r.landHeight;
    t.isWater = t.landHeight == 0;
    t.building = r.building;
    t.isRoad = r.isRoad;
    t.isRailway = r.isRailway;
    t.isPath = r.isPath;
    t.isSubway = r.isSubway;
    t.isOverpass = r.isOverpass;
    t.isDirtRoad = r.isDirtRoad;
    t.mirrorBuilding = r.mirrorBuilding;
    t.indexRoad = r.indexRoad;
    t.indexPath = r.indexPath;
    t.indexRailway = r.indexRailway;
    t.upgrade = std::clamp(r.upgrade, 0, 10);
    t.timeLastYield = r.timeLastYield;
    t.pathLevel = r.pathLevel;
    t.pathUpgrade = r.pathUpgrade;
    // A tile inside a tunnel does not stay one (only the mouths are kept).
    t.indexTunnel = (r.indexTunnel == 2 || r.indexTunnel == 5) ? 0 : r.indexTunnel;
    // Derived from the filtered index, not the saved one: a saved 2 has become 0 by now, so the
    // tile is no tunnel.
    t.isTunnel = t.indexTunnel > 0;
    t.groundType = r.groundType;
    t.indexBridge = r.indexBridge;
    t.roadLevel = r.roadLevel;
    t.indexSubway = r.indexSubway;
    t.indexOverpass = r.indexOverpass;
    t.timeLastXP = r.timeLastXP;

    const BuildingSpec* spec = specOf(t.building);
    if (!spec) {
        // No building, or a code without a record (the lock marker): zero figures, one tile.
        t.upgrade = 0;
        t.size = 1;
        t.timeLastYield = r.timeLastYield;
        t.canYield = false;
    } else {
        // These figures come from the catalogue and not from the record, so a changed catalogue
        // entry also reaches tiles that were saved before the change.
        t.details().residential = spec->residential;
        t.details().jobs = spec->jobs;
        t.details().power = spec->power;
        t.details().water = spec->water;
        t.details().food = spec->food;
        t.details().trash = spec->trash;
        t.timeToYield = spec->timeToYield.value_or(0);
        t.yield = spec->yield;
        t.yieldGold = spec->yieldGold;
        t.price = spec->price;
        t.gold = spec->gold;
        t.pollution = spec->pollution;
        t.details().happiness = spec->happiness;
        t.needsRoad = spec->needsRoad;
        t.nextToWater = spec->nextToWater;
        t.needsRailway = spec->needsRailway;
        t.onWater = spec->onWater;
        t.onShore = spec->onShore;
        t.type = spec->type;
        t.xp = spec->xp;
        t.details().displayName = spec->displayName;
        t.radius = spec->radius;
        t.cityService = spec->cityService;
        t.details().height = spec->height;
        t.onRoad = spec->onRoad;
        t.isSpecial = spec->isSpecial;
        t.canPlaceOnRoadRail = spec->canPlaceOnRoadRail;
        t.hasSubway = spec->hasSubway;
        if (!spec->emitter.empty()) {
            t.details().useEmitter = spec->emitter;
            t.details().emitterX = spec->emitterX;
            t.details().emitterY = spec->emitterY;
        }
        // A negative figure means the building consumes: power -5 sets needsPower, while 0 or 5
        // leaves it false.
        t.needsWater = spec->water < 0;
        t.needsPower = spec->power < 0;
        t.needsTrash = spec->trash < 0;
        t.needsFood = spec->food < 0;
        // Whole tiles only, and at least one: a picture 2.5 tiles wide gives 2, one narrower than
        // a tile gives 1.
        t.size = std::max(1, static_cast<int>(std::floor(spec->width / tileW)));
        // Needs size and height from the lines above. With size 2 and height 90 at (100, 200) the
        // box is {40, 110, 160, 215}.
        t.setContentBounds({t.x - 30.0 * t.size, t.y - t.details().height, t.x + 30.0 * t.size, t.y + 15});

        // Yield timing: a saved time is kept; the yielding types start one second ago; the rest
        // (residential too) wait for the statistics to let them yield.
        if (r.timeLastYield != 0) {
            t.timeLastYield = r.timeLastYield;
            t.canYield = true;
        } else if (yieldsFromPlacement(t.type)) {
            t.timeLastYield = runState.gameTime - 1;
            t.canYield = true;
        } else {
            t.timeLastYield = 0;
            t.canYield = false;
        }
        // Zero counts as not set. This must follow the yield timing, whose result it copies; for a
        // type that waits, both times stay 0.
        if (t.timeLastXP == 0) t.timeLastXP = t.timeLastYield;
    }
    // Supplies and surroundings start as absent whatever the needs flags say, so a building with
    // needsPower begins unpowered.
    t.hasPower = t.hasWater = t.hasFood = t.hasTrash = false;
    t.isOnWater = t.isOnShore = t.hasRoad = t.hasRailway = false;
    t.notDrawn = 2;
}

// Trees do not block, and a position off the grid is never clear. Water, slopes, dirt roads and
// subways are not tested here, so a caller that cares about them must check them itself.
bool TileModule::isTileClear(int x, int y) {
    const MapTile* t = buildings.at(x, y);
    if (!t) return false;
    if (t->isRailway) return false;
    const std::string covering = buildingCoveringTile(x, y);
    if (!covering.empty() && !isBuildingATree(covering)) return false;
    if (t->isRoad || t->isPath) return false;
    if (isTileLocked(x, y)) return false;
    if (t->isOverpass) return false;
    return true;
}

void TileModule::setDrawOrder(engine::DisplayObject& object, double gx, double gy, double n) {
    setDepthKeyOf(object, depthKey(gx, gy, n));
}

// ------------------------------------------------------------------ corner heights and slopes

void MapTile::setTileDimensions() {
    // Reads the live grid, with height 0 beyond its edge. Only this tile is updated, so after a
    // height change the neighbours need their own call.
    setTileDimensionsWith([](int x, int y) {
        const MapTile* n = buildings.at(x, y);
        return n ? n->landHeight : 0;
    });
}

// A corner rises to the highest of the neighbours listed for it in vertexNeighbours, never below
// the tile itself: height 2 beside a 4 gives a raise of 2 * tileZ. The slope flags then follow
// from how many corners are raised, and which. heightOf must answer for positions off the grid
// too, as edge tiles ask for them.
template <typename HeightAt>
void MapTile::setTileDimensionsWith(HeightAt&& heightOf) {
    auto heightAt = [&](int dx, int dy) { return heightOf(gridX + dx, gridY + dy); };
    std::array<double, 4> raise{};
    auto derive = [&] {
        int up = 0;
        for (int v = 0; v < 4; ++v) {
            int h = landHeight;
            for (const auto& o : vertexNeighbours[v]) h = std::max(h, heightAt(o[0], o[1]));
            raise[v] = h > landHeight ? (h - landHeight) * tileZ : 0.0;
            if (raise[v] > 0) ++up;
        }
        return up;
    };
    int up = derive();
    // The corners are derived again because the lift changed landHeight. At height 1 with 2 all
    // round, the tile ends flat at 2. With 3 all round, all four corners are still raised and the
    // tile takes the last branch below; another call would lift it again, so repeated calls can
    // change the result.
    if (up == 4) {  // a pit: lifted one step, once
        landHeight += 1;
        isWater = false;
        up = derive();
    }
    isFlat = isOneCornerUp = isTwoCornersUp = isThreeCornersUp = false;
    leftIsUp = upIsUp = rightIsUp = downIsUp = false;
    topDown = leftRight = false;
    const bool l = raise[0] > 0, t = raise[1] > 0, r = raise[2] > 0, f = raise[3] > 0;
    if (up == 0) {
        isFlat = true;
    } else if (up == 1) {
        isOneCornerUp = true;
    } else if (up == 2) {
        // Four corners form six pairs, so exactly one of the six flags below becomes true.
        isTwoCornersUp = true;
        leftIsUp = l && t;
        upIsUp = t && r;
        rightIsUp = r && f;
        downIsUp = l && f;
        topDown = t && f;
        leftRight = l && r;
    } else {
        isThreeCornersUp = true;
    }
    corners = raise;
}

// Works on a flat copy of the heights, so neighbour reads skip the tile objects. The copy is
// indexed without a check when written, and side up to 200 keeps the loops off the border ring.
void setAllTileDimensions(int side) {
    constexpr int n = 202;  // the grid with its border ring
    std::vector<int> heights(static_cast<std::size_t>(n) * n, 0);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (const MapTile* t = buildings.at(x, y))
                heights[static_cast<std::size_t>(x) * n + y] = t->landHeight;
    auto heightOf = [&heights](int x, int y) {
        return x < 0 || y < 0 || x >= n || y >= n ? 0 : heights[static_cast<std::size_t>(x) * n + y];
    };
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y) {
            MapTile& t = buildings[x][y];
            t.setTileDimensionsWith(heightOf);
            // Written back so that tiles later in the scan see the new height. Those already
            // passed keep the corners they have, so the scan order is part of the result.
            heights[static_cast<std::size_t>(x) * n + y] = t.landHeight;  // a pit may have risen
        }
}

// ------------------------------------------------------------------ drawing and network operations

std::vector<engine::DisplayPtr> TileGraphics::takeBuildingPictures() {
    // Moves the pictures out, leaving the tile's members empty. Members that held nothing go in as
    // null entries, which whoever uses the list has to skip.
    std::vector<engine::DisplayPtr> objects = {
        std::move(buildingGraphic),    std::move(overlayGraphic),   std::move(buildingAnimation),
        std::move(buildingAnimation2), std::move(aeroplaneGraphic), std::move(balloonGraphic),
        std::move(balloonGraphic2),    std::move(eyeToolGraphic),   std::move(eyeToolUpgradeLevelGraphic)};
    // Only the emitter's display object goes into the list; the tile's hold on the emitter itself
    // ends here, even when the removal is delayed.
    for (EmitterPtr* e : {&emitter, &emitter2, &rocketTrail}) {
        if (*e && (*e)->display) objects.push_back((*e)->display);
        e->reset();
    }
    // The fire last first.
    if (emitterGroup) {
        for (auto e = emitterGroup->emitters.rbegin(); e != emitterGroup->emitters.rend(); ++e)
            if (*e && (*e)->display) objects.push_back((*e)->display);
        emitterGroup.reset();
    }
    return objects;
}

namespace {
// Takes the list by value, so the objects stay alive throughout the loop. Transitions are
// cancelled before the removal so that none goes on running on an object that has left the
// display.
void dropNow(std::vector<engine::DisplayPtr> objects) {
    auto& tw = engine::runtime().transitions();
    for (auto& o : objects) {
        if (!o) continue;
        tw.cancelTarget(o.get());
        o->removeSelf();
    }
}

}  // namespace

// The tile lets go of its pictures at once, even with a delay, so new ones can be set meanwhile
// and the timer will not touch them. No delay, zero or a negative one removes them immediately.
void dropTilePictures(MapTile& t, std::optional<double> delayMs) {
    std::vector<engine::DisplayPtr> objects;
    if (TileGraphics* g = t.graphicsIfAny()) objects = g->takeBuildingPictures();
    t.isAnimating = false;
    if (delayMs && *delayMs > 0) {
        // The callback holds its own copy of the list and no reference to the tile, so the tile
        // may be reset or destroyed before the timer fires.
        engine::runtime().timers().performWithDelay(
            *delayMs, [objects](const engine::TimerEvent&) { dropNow(objects); });
    } else {
        dropNow(std::move(objects));
    }
}

// This and the drawing members below pass the tile itself to tileDrawing(), so the model decides
// nothing about how it looks.
void MapTile::removeGraphic(std::optional<double> delayMs) {
    tileDrawing().removeGraphic(*this, delayMs);
}
void MapTile::removeBackground() {
    tileDrawing().removeBackground(*this);
}
engine::DisplayPtr MapTile::drawGraphic(bool keepVisible) {
    return tileDrawing().drawGraphic(*this, keepVisible);
}
engine::DisplayPtr MapTile::drawBackground() {
    return tileDrawing().drawBackground(*this);
}
void MapTile::unlock(bool shadeOnly) {
    tileDrawing().unlock(*this, shadeOnly);
}
void MapTile::updateGraphic(bool keepVisible) {
    tileDrawing().updateGraphic(*this, keepVisible);
}
void MapTile::showHide(bool visible, bool noEmitter) {
    tileDrawing().showHide(*this, visible, noEmitter);
}
void MapTile::showEyeTool(bool on, const std::string& filter, bool clearFirst) {
    tileDrawing().showEyeTool(*this, on, filter, clearFirst);
}
void MapTile::setColour() {
    tileDrawing().setColour(*this);
}
void MapTile::addBubble(const std::string& imageName, bool alreadyShown) {
    tileDrawing().addBubble(*this, imageName, alreadyShown);
}
void MapTile::startFire() {
    tileDrawing().startFire(*this);
}
void MapTile::animate(const std::string& kind) {
    tileDrawing().animate(*this, kind);
}
void MapTile::drawSubway() {
    tileDrawing().drawSubway(*this);
}

// The network members likewise hand the tile to networkTools(); where there is a bool, it is that
// call's own answer, unchanged.
bool MapTile::addRoad(bool fromLine, const std::string& axis) {
    return networkTools().addRoad(*this, fromLine, axis);
}
void MapTile::upgradeRoad(int style) {
    networkTools().upgradeRoad(*this, style);
}
bool MapTile::addPath(bool fromLine, const std::string& axis) {
    return networkTools().addPath(*this, fromLine, axis);
}
void MapTile::upgradePath(int style) {
    networkTools().upgradePath(*this, style);
}
bool MapTile::addRailway(bool fromLine, const std::string& axis) {
    return networkTools().addRailway(*this, fromLine, axis);
}
void MapTile::addTunnel() {
    networkTools().addTunnel(*this);
}
void MapTile::addOverpass() {
    networkTools().addOverpass(*this);
}

}  // namespace gridmere
