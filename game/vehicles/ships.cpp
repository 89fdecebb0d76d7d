/*
 * Launches ships from harbour buildings and sails them across the tile map as a chain of timers
 * and tweens. launchShipAt finds the berth through the berth table, builds the ship, arms its
 * launch and adds it to `ships`. From then on doMove starts a step, the tween's end calls arrive,
 * and arrive either docks or calls doMove again; dock leads through rest and sailAgain back into
 * that chain. A frame handler runs alongside and deals only with layer and depth. Callbacks hold
 * the ship weakly, and launch, rest and bridge delay share one timer slot.
 */
#include "vehicles/ships.hpp"

#include <algorithm>
#include <cmath>

#include "drawing/levelfunctions_art.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/sheet.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "utils/simpletransitions.hpp"
#include "vehicles/tileroute.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

constexpr int dockingFeeUnit = 250;
constexpr double minimumSortingFps = 15;
// A quarter of the screen step of a straight heading (30 by 15), so a ship is sorted about four
// times on such a step instead of on every frame.
constexpr double sortStepX = 7.5, sortStepY = 3.75;
// Counts rests, not retries: rest starts with tries = 0, rests again after tries 0 and 1, and
// gives the ship up after tries 2.
constexpr int blockedBerthRests = 3;

// A remainder can be negative in C++, so 8 is added before the second one. This lets callers add
// or subtract turns freely: 0 gives 8, -2 gives 6, 9 gives 1 and 12 gives 4.
int wrapHeading(int h) {
    return ((h - 1) % 8 + 8) % 8 + 1;
}

// Tiles run from 1 to 200 inclusive, so 0 is off the map. Callers test a tile reached by a step
// here before they index `buildings` or `tileStats` with it.
bool onShipMap(int x, int y) {
    return x >= 1 && y >= 1 && x <= 200 && y <= 200;
}

// Has no range check of its own, so callers put onShipMap in front of it.
bool hasBridge(int x, int y) {
    const MapTile& t = buildings[x][y];
    return t.indexBridge != 0 || t.indexOverpass != 0;
}

// Used only to pick a departure heading; a ship under way is judged by the stricter rules of
// getExits. Both kinds of water refuse a tile that a building covers.
bool passesWaterTest(BerthWater water, int x, int y) {
    if (!onShipMap(x, y)) return false;
    const TileStatsCell& c = tileStats[x][y];
    if (water == BerthWater::ship) return c.canShipBeHere && !c.isBuilding;
    const MapTile& t = buildings[x][y];
    return t.isWater && t.isFlat && !c.isBuilding;
}

// Read afresh at each decision, so a ship launched at a low frame rate can start sorting when it
// next leaves a berth.
bool sortingAllowed() {
    return gameStats.avgFPS >= minimumSortingFps;
}

}  // namespace

// ------------------------------------------------------------------ kinds and berths

const ShipType* shipType(const std::string& type) {
    // Built once and never changed, so the pointers handed out below stay valid for the whole run.
    // Each row gives type, sprite numbers, scale, vertical offset and the milliseconds of one
    // straight step.
    static const std::vector<ShipType> kinds = {
        {"cargo", {1, 2, 3, 4}, 0.45, -5, 9000}, {"passenger", {5, 6}, 0.6, -3, 7000},
        {"military1", {8}, 0.45, -2, 5000},      {"military2", {7}, 0.45, -2, 6000},
        {"ferry", {9}, 0.45, -5, 5000},          {"coastguard", {10}, 0.4, -2, 4000},
        {"fishing", {11, 12}, 0.5, -5, 6000},
    };
    for (const ShipType& k : kinds)
        if (k.type == type) return &k;
    return nullptr;
}

const std::vector<BerthRow>& berthTable() {
    using W = BerthWater;
    // Each placement reads dx, dy, then two headings, the preferred one first. The offsets must
    // agree with the three code lists in findBerth: a row with offset (-1, 0) or (0, -1) belongs
    // in `beside`, (-1, -1) in `corner` and (0, 0) in `onTile`. A code left out of them launches
    // ships, but none will dock there.
    static const std::vector<BerthRow> rows = {
        {"m5", "cargo", W::flat, {-1, 0, {1, 7}}, {0, -1, {3, 5}}},
        {"m7", "cargo", W::flat, {0, -1, {5, 3}}, {-1, 0, {7, 1}}},
        {"m14", "passenger", W::flat, {-1, 0, {1, 7}}, {0, -1, {3, 5}}},
        {"m86", "military1", W::ship, {-1, 0, {1, 7}}, {0, -1, {3, 5}}},
        {"m87", "military2", W::ship, {0, 0, {7, 5}}, {0, 0, {5, 7}}},
        {"m88", "military1", W::ship, {-1, -1, {3, 1}}, {-1, -1, {3, 1}}},
        {"m89", "military2", W::ship, {0, -1, {5, 3}}, {-1, 0, {7, 1}}},
        {"m163", "ferry", W::ship, {-1, 0, {1, 7}}, {0, -1, {3, 5}}},
        {"m164", "ferry", W::ship, {0, 0, {7, 5}}, {0, 0, {5, 7}}},
        {"m165", "ferry", W::ship, {-1, -1, {3, 1}}, {-1, -1, {3, 1}}},
        {"m166", "ferry", W::ship, {0, -1, {5, 3}}, {-1, 0, {7, 1}}},
        {"m167", "coastguard", W::flat, {-1, 0, {1, 7}}, {0, -1, {3, 5}}},
        {"m168", "coastguard", W::flat, {0, -1, {5, 3}}, {-1, 0, {7, 1}}},
        {"i100", "fishing", W::ship, {-1, 0, {1, 7}}, {0, -1, {3, 5}}},
        {"i101", "fishing", W::ship, {0, 0, {5, 7}}, {0, 0, {7, 5}}},
        {"i102", "fishing", W::ship, {0, -1, {3, 5}}, {-1, 0, {7, 1}}},
        {"i103", "fishing", W::ship, {0, 0, {7, 5}}, {0, 0, {5, 7}}},
    };
    return rows;
}

const BerthRow* berthRow(const BuildingCode& code) {
    if (code.empty()) return nullptr;
    for (const BerthRow& r : berthTable())
        if (code == r.code) return &r;
    return nullptr;
}

// The water kind also decides how strictly the flag is read. With a flag of 2 a flat-water row has
// no placement, while a ship-water row counts anything but 0 as mirrored.
std::optional<BerthPlacement> berthPlacement(const BerthRow& row, int mirror) {
    if (row.water == BerthWater::flat) {
        if (mirror == 0) return row.normal;
        if (mirror == 1) return row.mirrored;
        return std::nullopt;
    }
    return mirror == 0 ? row.normal : row.mirrored;
}

bool berthTakesType(const BerthRow& row, const std::string& type) {
    const std::string_view port = row.type;
    if (port == type) return true;
    // The two warship types are interchangeable here, so a military1 ship may dock at m87, whose
    // row launches military2.
    const bool warship = type == "military1" || type == "military2";
    return warship && (port == "military1" || port == "military2");
}

std::optional<ShipBerth> getShipSpawnOrientation(int gx, int gy) {
    if (!onShipMap(gx, gy)) return std::nullopt;
    const MapTile& t = buildings[gx][gy];
    const BerthRow* row = berthRow(t.building);
    if (!row) return std::nullopt;
    const auto place = berthPlacement(*row, t.mirrorBuilding);
    if (!place) return std::nullopt;
    const int bx = gx + place->dx, by = gy + place->dy;
    // Worked example: an unmirrored m5 on (10, 20) has its berth on (9, 20). Heading 1 is tried
    // first and tests (8, 20); if that fails, heading 7 tests (9, 21); if both fail there is no
    // departure.
    for (int h : place->headings) {
        const HeadingStep& s = headingSteps()[static_cast<std::size_t>(h - 1)];
        if (passesWaterTest(row->water, bx + s.dx, by + s.dy)) return ShipBerth{bx, by, row->type, h};
    }
    return std::nullopt;
}

const std::array<HeadingStep, 8>& headingSteps() {
    static const std::array<HeadingStep, 8> steps = {{{-1, 0, -30, -15},
                                                      {-1, -1, 0, -30},
                                                      {0, -1, 30, -15},
                                                      {1, -1, 60, 0},
                                                      {1, 0, 30, 15},
                                                      {1, 1, 0, 30},
                                                      {0, 1, -30, 15},
                                                      {-1, 1, -60, 0}}};
    return steps;
}

// ------------------------------------------------------------------ ships

ShipPtr Ship::make(int gx, int gy, const std::string& type, int heading, double delayMs) {
    const ShipType* kind = shipType(type);
    if (!kind) return nullptr;
    // The constructor is private, so make_shared can't reach it. `self_` is weak because a strong
    // pointer to itself would keep the ship alive for ever.
    ShipPtr s(new Ship());
    s->self_ = s;
    s->gridX = gx;
    s->gridY = gy;
    s->type = type;
    s->startIndex = std::clamp(heading, 1, 8);
    s->timeToSpawn = delayMs;
    s->baseSpeed = kind->baseSpeed;
    s->offsetY = kind->offsetY;
    // randomIndex counts from 1, hence the -1 before it indexes the vector.
    const int n =
        kind->sequences[static_cast<std::size_t>(randomIndex(static_cast<int>(kind->sequences.size())) - 1)];
    auto sheet = vehicleSheet();
    s->graphic = std::make_shared<engine::Sprite>(
        sheet, std::vector{headingFrames(sheet, "ship" + std::to_string(n))});
    s->graphic->setScale(kind->scale, kind->scale);
    s->graphic->setFrame(s->startIndex - 1);
    if (boatDisplayGroup) boatDisplayGroup->insert(s->graphic);
    return s;
}

// Call once after make. The position set here is the base for all later movement, as doMove only
// adds screen steps to drawX and drawY.
void Ship::init() {
    const MapPoint p = gridToScreenXY(gridX, gridY);
    drawX = p.x;
    drawY = p.y - tileH / 2 - tileZ / 2 + offsetY;
    graphic->setPosition(drawX, drawY);
    lastX = drawX;
    lastY = drawY;
    const HeadingStep& s = headingSteps()[static_cast<std::size_t>(startIndex - 1)];
    const int ax = gridX + s.dx, ay = gridY + s.dy;
    // With a bridge or overpass on the tile ahead, the sprite stays in the boat layer where make
    // put it. Otherwise it joins the buildings at once, so it is in depth order while it waits for
    // its launch.
    if (!(onShipMap(ax, ay) && hasBridge(ax, ay))) {
        setDepthKeyOf(*graphic, depthKey(gridX, gridY, 1));
        insertIntoBuildingsGroup(graphic);
    }
    later(timeToSpawn, [](Ship& ship) { ship.launch(); });
}

void Ship::launch() {
    if (sortingAllowed())
        startHandler();
    else
        intoBoatLayer();
    // Makes the first step follow the berth's departure heading; doMove consumes the value, and
    // chooseHeading takes over from the second step.
    startDirection = startIndex;
    doMove();
}

// Does not touch `ships`; the caller removes the entry. The flag is set first so that an arrive or
// timer callback that still comes through does nothing.
void Ship::destroy() {
    destroyed = true;
    stopHandler();
    if (graphic) {
        simpleTransitions().cancel(graphic.get());
        graphic->removeSelf();
    }
    cancelTimer();
}

std::array<int, 9> Ship::getExits(int gx, int gy) const {
    // Rules 1 to 4: on the map, flat water, no ship there; a covered tile only as a berth of ours.
    auto common = [&](int x, int y, bool& berth) {
        berth = false;
        if (!onShipMap(x, y)) return false;
        const MapTile& t = buildings[x][y];
        if (!t.isWater || !t.isFlat) return false;
        // A ship's grid position changes when its step begins, so the tile it is heading for
        // already counts as taken and the one it is leaving as free.
        for (const ShipPtr& other : ships)
            if (other && other->gridX == x && other->gridY == y) return false;
        const TileStatsCell& c = tileStats[x][y];
        if (!c.isBuilding) return true;
        berth = true;
        // The covered tile may be any part of a building, so the lookup goes through the
        // building's anchor, where the code and mirror flag are read.
        const MapTile& anchor = buildings[c.buildingX][c.buildingY];
        const BerthRow* row = berthRow(anchor.building);
        if (!row || !berthTakesType(*row, type)) return false;
        // An unusual mirror flag matters only if it could move the berth. m88 has offset (-1, -1)
        // either way, so any flag will do; m86 changes from (-1, 0) to (0, -1), so only 0 and 1
        // are accepted.
        const bool dependsOnMirror = row->normal.dx != row->mirrored.dx || row->normal.dy != row->mirrored.dy;
        if (dependsOnMirror && anchor.mirrorBuilding != 0 && anchor.mirrorBuilding != 1) return false;
        const auto place = berthPlacement(*row, anchor.mirrorBuilding);
        return place && c.buildingX + place->dx == x && c.buildingY + place->dy == y;
    };
    // Straight moves refuse water open on three sides whose side ahead is coast.
    auto straight = [&](int heading) {
        const HeadingStep& s = headingSteps()[static_cast<std::size_t>(heading - 1)];
        const int x = gx + s.dx, y = gy + s.dy;
        bool berth = false;
        if (!common(x, y, berth)) return false;
        if (berth) return true;
        // Indexed by heading - 1; the zeros belong to diagonals, which never come through here.
        // Heading 3, for example, is refused on water tile 10. A tile without a water tile number
        // gives -1, which matches nothing.
        static constexpr int coastAhead[8] = {9, 0, 10, 0, 11, 0, 12, 0};
        return tileStats[x][y].waterTile.value_or(-1) != coastAhead[heading - 1];
    };
    // Diagonal targets and the side tiles between: nothing standing on them.
    auto clear = [&](int x, int y) {
        bool berth = false;
        if (!common(x, y, berth)) return false;
        return berth || !isTileABuilding(x, y);
    };
    std::array<int, 9> open{};
    for (int h = 1; h <= 8; ++h) {
        bool ok = false;
        if (h % 2 == 1) {
            ok = straight(h);
        } else {
            const HeadingStep& s = headingSteps()[static_cast<std::size_t>(h - 1)];
            // A diagonal needs its target and at least one of the two tiles beside the path.
            // Heading 2 from (10, 10) needs (9, 9) and either (9, 10) or (10, 9), so a ship can't
            // slip between two blocked corners.
            ok = clear(gx + s.dx, gy + s.dy) && (clear(gx + s.dx, gy) || clear(gx, gy + s.dy));
        }
        open[static_cast<std::size_t>(h - 1)] = ok ? 1 : 0;
        open[8] += ok ? 1 : 0;
    }
    return open;
}

// Tries straight on, then turns of 45, 90 and 135 degrees, with a random pick when both sides are
// open. Can differ between calls on the same tile because of its random draws.
int Ship::chooseHeading() {
    const std::array<int, 9> exits = getExits(gridX, gridY);
    const int current = currentDirection.value_or(startIndex);
    auto isOpen = [&](int h) { return exits[static_cast<std::size_t>(wrapHeading(h) - 1)] != 0; };
    auto turn = [&](int k) -> std::optional<int> {
        const int left = wrapHeading(current - k), right = wrapHeading(current + k);
        const bool l = isOpen(left), r = isOpen(right);
        if (l && r) return engine::randomInt(1, 2) == 1 ? left : right;
        if (l) return left;
        if (r) return right;
        return std::nullopt;
    };
    // One step in ten, a ship other than cargo tries a 45 degree turn before it looks ahead. If
    // neither side is open, the normal order below applies.
    if (type != "cargo" && engine::randomInt(1, 10) == 1)
        if (const auto h = turn(1)) return *h;
    if (isOpen(current)) return current;
    for (int k = 1; k <= 3; ++k)
        if (const auto h = turn(k)) return *h;
    // Turning back is the last resort and is returned without looking at its exit: from heading 3
    // it gives 7. Callers that need to know whether a way is open must read getExits, as rest
    // does.
    return wrapHeading(current + 4);
}

void Ship::doMove() {
    if (destroyed) return;
    if (!graphic || graphic->isRemoved()) {
        destroy();
        // Erasing may drop the last listed owner, but the callback that led here holds a locked
        // pointer, so `this` lives until the call chain returns.
        std::erase_if(ships, [this](const ShipPtr& s) { return s.get() == this; });
        return;
    }
    int heading = 0;
    if (startDirection) {
        heading = *startDirection;
        startDirection.reset();
    } else {
        heading = chooseHeading();
    }
    const HeadingStep& s = headingSteps()[static_cast<std::size_t>(heading - 1)];
    // The grid position moves to the target before the tween starts. Other ships then see the tile
    // as taken, and bridgeCheck below looks at the target and the tile beyond it.
    gridX += s.dx;
    gridY += s.dy;
    currentDirection = heading;
    canDockCountdown = std::max(canDockCountdown - 1, 0);
    bridgeCheck(heading);
    // Headings 4 and 8 cover 60 units across the screen, the longest step, so they get half as
    // much time again: 13500 ms for cargo instead of 9000.
    const double duration = baseSpeed * (heading == 4 || heading == 8 ? 1.5 : 1.0);
    callProtected("ship step", [&] {
        graphic->setFrame(heading - 1);
        drawX += s.sx;
        drawY += s.sy;
    });
    std::weak_ptr<Ship> weak = self_;
    simpleTransitions().add(graphic, drawX, drawY, duration, nullptr, [weak](const engine::DisplayPtr&) {
        if (auto self = weak.lock()) self->arrive();
    });
}

void Ship::arrive() {
    if (destroyed) return;
    // The countdown starts at 3 and doMove lowers it once a step, so the end of the third step is
    // the first chance to dock. Until then the ship can't return to the berth it just left.
    if (canDockCountdown == 0)
        if (const auto berth = findBerth()) {
            dock(berth->first, berth->second);
            return;
        }
    doMove();
}

void Ship::bridgeCheck(int heading) {
    const HeadingStep& s = headingSteps()[static_cast<std::size_t>(heading - 1)];
    const int ax = gridX + s.dx, ay = gridY + s.dy;
    const bool nearBridge =
        (onShipMap(gridX, gridY) && hasBridge(gridX, gridY)) || (onShipMap(ax, ay) && hasBridge(ax, ay));
    // Dropping the timer matters: a return to the buildings still pending from an earlier bridge
    // would otherwise lift the ship out of the boat layer here.
    if (nearBridge) {
        cancelTimer();
        intoBuildingsGroup = false;
    } else if (!intoBuildingsGroup && sortingAllowed() && timerID == 0) {
        later(1.5 * baseSpeed, [](Ship& ship) { ship.intoBuildingsGroup = true; });
    }
}

std::optional<std::pair<int, int>> Ship::findBerth() const {
    static const std::vector<BuildingCode> beside = {"m5",   "m7",   "m14",  "m86",  "m89", "m163",
                                                     "m166", "m167", "m168", "i100", "i102"};
    static const std::vector<BuildingCode> corner = {"m88", "m165"};
    static const std::vector<BuildingCode> onTile = {"m87", "m164", "i101", "i103"};
    struct Candidate {
        int dx, dy;
        const std::vector<BuildingCode>* codes;
    };
    // Offsets lead from the ship to a possible anchor, the reverse of the table's: a berth at (0,
    // -1) from its building means the building is at (0, 1) from the ship.
    const Candidate candidates[] = {{0, 1, &beside}, {1, 0, &beside}, {1, 1, &corner}, {0, 0, &onTile}};
    for (const Candidate& c : candidates) {
        const int ax = gridX + c.dx, ay = gridY + c.dy;
        if (!onShipMap(ax, ay)) continue;
        const MapTile& t = buildings[ax][ay];
        if (std::find(c.codes->begin(), c.codes->end(), t.building) == c.codes->end()) continue;
        // Only a harbour of this ship's kind, and only when the ship stands on its berth.
        const BerthRow* row = berthRow(t.building);
        if (!row || !berthTakesType(*row, type)) continue;
        const auto place = berthPlacement(*row, t.mirrorBuilding);
        if (!place || ax + place->dx != gridX || ay + place->dy != gridY) continue;
        return std::pair{ax, ay};
    }
    return std::nullopt;
}

void Ship::dock(int anchorX, int anchorY) {
    // No frame handler runs at the berth, so the layer and depth chosen below hold until
    // sailAgain.
    stopHandler();
    docked = true;
    // Takes the anchor, not the ship's tile, because the berth is looked up from the building.
    // Without a departure heading there is no fee and startDirection stays empty, which makes rest
    // search again.
    if (const auto departure = getShipSpawnOrientation(anchorX, anchorY)) {
        startDirection = departure->heading;
        callProtected("docking fee", [&] { payTrafficIncome(gridX, gridY, dockingFeeUnit); });
        const HeadingStep& s = headingSteps()[static_cast<std::size_t>(departure->heading - 1)];
        const int ax = gridX + s.dx, ay = gridY + s.dy;
        if (onShipMap(ax, ay) && hasBridge(ax, ay)) {
            intoBuildingsGroup = false;
            intoBoatLayer();
        } else {
            intoBuildingsGroup = true;
            setDepthKeyOf(*graphic, depthKey(gridX, gridY, 1));
            insertIntoBuildingsGroup(graphic);
        }
        graphic->setFrame(departure->heading - 1);
    }
    rest(anchorX, anchorY, 0);
}

void Ship::rest(int anchorX, int anchorY, int tries) {
    // A harbour whose ways out are built over earns nothing. After each rest the ship looks again;
    // with no way out it sails on where it can, or, boxed in, waits for another rest, and after
    // the last one it goes, rather than staying at the berth for good.
    const double ms = static_cast<double>(engine::randomInt(5000, 10000));
    later(ms, [anchorX, anchorY, tries](Ship& ship) {
        if (!ship.startDirection)
            if (const auto departure = getShipSpawnOrientation(anchorX, anchorY))
                ship.startDirection = departure->heading;
        if (ship.startDirection || ship.getExits(ship.gridX, ship.gridY)[8] > 0) {
            ship.sailAgain();
        } else if (tries + 1 < blockedBerthRests) {
            ship.rest(anchorX, anchorY, tries + 1);
        } else {
            // `ship` stays valid through the erase because `later` holds a locked pointer while
            // this callback runs.
            ship.destroy();
            std::erase_if(ships, [&ship](const ShipPtr& s) { return s.get() == &ship; });
        }
    });
}

// The countdown must be reset before doMove, which takes one off it at once; otherwise the ship
// could dock again after its first step.
void Ship::sailAgain() {
    docked = false;
    if (sortingAllowed()) startHandler();
    canDockCountdown = 3;
    doMove();
}

// intoBuildingsGroup is only a wish that this handler carries out, so a change made by bridgeCheck
// shows on the next frame.
void Ship::onFrame() {
    if (!graphic || graphic->isRemoved()) return;
    if (!intoBuildingsGroup) {
        intoBoatLayer();
        return;
    }
    if (std::abs(graphic->x() - lastX) >= sortStepX || std::abs(graphic->y() - lastY) >= sortStepY)
        sortAmongBuildings();
}

void Ship::sortAmongBuildings() {
    // Adds back the half tile height that init took off drawY, so the key refers to the ship's
    // ground position.
    setDepthKeyOf(*graphic, graphic->y() + graphic->x() * buildingOffsetX + tileH / 2);
    insertIntoBuildingsGroup(graphic);
    lastX = graphic->x();
    lastY = graphic->y();
}

void Ship::intoBoatLayer() {
    if (!boatDisplayGroup || !graphic) return;
    const auto& kids = boatDisplayGroup->children();
    // Called on each frame while the ship is near a bridge, so it returns early when the ship is
    // already the last child of the layer.
    if (graphic->parent() == boatDisplayGroup.get() && !kids.empty() && kids.back() == graphic) return;
    boatDisplayGroup->insert(graphic);
}

void Ship::startHandler() {
    // A second call is harmless: id 0 means no listener, and any other value keeps the one already
    // running.
    if (frameListener_) return;
    std::weak_ptr<Ship> weak = self_;
    frameListener_ = engine::runtime().enterFrame.add([weak](const engine::FrameEvent&) {
        if (auto self = weak.lock()) self->onFrame();
    });
}

void Ship::stopHandler() {
    if (!frameListener_) return;
    engine::runtime().enterFrame.remove(frameListener_);
    frameListener_ = 0;
}

void Ship::cancelTimer() {
    if (timerID) cityTimers().cancel(timerID);
    timerID = 0;
}

// Runs `fn` once after the delay, and replaces whatever timer this ship had pending.
template <typename Fn>
void Ship::later(double ms, Fn fn) {
    cancelTimer();
    std::weak_ptr<Ship> weak = self_;
    timerID = cityTimers().performWithDelay(ms, [weak, fn](const engine::TimerEvent&) {
        auto self = weak.lock();
        if (!self || self->destroyed) return;
        // Cleared before `fn` runs, because `fn` may arm a new timer, as rest does; clearing it
        // afterwards would lose the new id and destroy could not cancel it.
        self->timerID = 0;
        fn(*self);
    });
}

// ------------------------------------------------------------------ the ship list

bool isHarbourName(std::string_view name) {
    return name.find("pier") != std::string_view::npos || name.find("port") != std::string_view::npos ||
           name == "coastguard";
}

ShipPtr launchShipAt(int x, int y, double delayMs) {
    if (!onShipMap(x, y)) return nullptr;
    const MapTile& t = buildings[x][y];
    if (!isHarbourName(t.details().displayName.str())) return nullptr;
    const auto berth = getShipSpawnOrientation(x, y);
    if (!berth) return nullptr;
    ShipPtr ship = Ship::make(berth->x, berth->y, berth->type, berth->heading, delayMs);
    if (!ship) return nullptr;
    ship->init();
    ships.push_back(ship);
    return ship;
}

void destroyAllShips() {
    std::vector<ShipPtr> going;
    // The list is emptied before the first destroy, so nothing that runs meanwhile finds a
    // half-destroyed ship in it.
    going.swap(ships);
    for (auto it = going.rbegin(); it != going.rend(); ++it)
        if (*it) (*it)->destroy();
}

void loadShipModule(const std::string& look) {
    vehicleSheet(look);
}

engine::SpriteSequence headingFrames(const engine::ImageSheetPtr& sheet, const std::string& stem) {
    engine::SpriteSequence s;
    s.name = stem;
    for (int h = 1; h <= 8; ++h) {
        const int f = sheet ? sheet->frameIndex(stem + std::to_string(h)) : 0;
        // Sheet frames count from 1 and sequence frames from 0, so 7 becomes 6. A missing sheet or
        // an index below 1 falls back to frame 0, which keeps the sequence at eight entries.
        s.frames.push_back(std::max(f, 1) - 1);
    }
    return s;
}

}  // namespace gridmere
