/*
 * Drives vehicles over road and overpass tiles, with crossroads lights, lay-by stops, tolls and
 * tunnels. onFrame advances the lights, fits the number of update groups to the zoom and updates
 * one group; updateCar then counts down a pause or moves the vehicle, and leaveCarTile finds the
 * route on the next tile. Vehicles are linked into a list per tile and layer, which isQuadFree
 * searches to see whether the way ahead is taken. recount must therefore follow a change of tile
 * or layer, and uncount must come before a vehicle goes away.
 */
#include "vehicles/vehiclemanager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/sheet.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/networks.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/vehiclemark.hpp"

namespace gridmere {

namespace {

// A phase lasts 501 calls of flipLights: the counter passes 1 to 500 and the next call flips.
constexpr int lightFrames = 500;
// Lowered by choose before it tests for a stop, so after a stop nine choices are barred and the
// tenth may stop again.
constexpr int laybyCoolDown = 10;

// The grid holds 24 types times 8 headings, 192 frames; makeSprite computes its frame numbers from
// that layout.
engine::ImageSheetPtr carSheet() {
    static engine::ImageSheetPtr sheet;
    if (!sheet || !sheet->texture || sheet->texture->released)
        sheet = engine::loadGridSheet("images/assets/cars.png", 160, 120, 24 * 8);
    return sheet;
}

bool smallSprite(int type) {
    return (type >= 2 && type <= 6) || type >= 17;
}

// Returns a reference, so uncount and recount change the map's own counter through it.
int& countOf(TileStatsCell& c, CarLayer layer) {
    return layer == CarLayer::road ? c.roadCarCount : c.overpassCarCount;
}

bool fastEnough() {
    return gameStats.avgFPS > 15;
}

bool isOneOf(const BuildingCode& code, std::initializer_list<const char*> list) {
    for (const char* c : list)
        if (code == c) return true;
    return false;
}

}  // namespace

CarLights& carLights() {
    return gamePart<CarLights>();
}

void resetCarModuleState() {
    carLights() = {};
}

// Collects the crossroads once, so that flipLights need not search the map, and sets their lights
// to frame 0 to match the phase false set at the end.
VehicleManager::VehicleManager(trafficConfig& config) : TileRouteEngine(config) {
    for (int x = 1; x <= mapSide; ++x)
        for (int y = 1; y <= mapSide; ++y) {
            const TileStatsCell& c = (*map)[x][y];
            // A crossroads under an overpass is left out; leaveCarTile makes the same test before
            // it holds a vehicle at red.
            if (c.roadTile != 15 || c.overpassTile != 0) continue;
            crossroads_.push_back({x, y});
            if (TileGraphics* g = buildings[x][y].graphicsIfAny())
                if (auto s = std::dynamic_pointer_cast<engine::Sprite>(g->streetLightGraphic)) s->setFrame(0);
        }
    carLights().lightPhase = false;
}

VehicleManager::~VehicleManager() {
    // Must run while counted_ and visible_ still exist, because releaseAgent and afterDestroy work
    // on them; the base destructor would be too late.
    destroyAllTraffic();
}

// ------------------------------------------------------------------ spawning

void VehicleManager::createVehicles(const std::vector<SpawnRecord>& spawns, int groups,
                                    const engine::GroupPtr& roadLayer,
                                    const engine::GroupPtr& overpassLayer) {
    // Both layers must be known before spawning, as makeSprite inserts each sprite into one of
    // them.
    roadLayer_ = roadLayer;
    overpassLayer_ = overpassLayer;
    spawn(spawns, groups);
}

bool VehicleManager::prepareAgent(CarAgent& a, const SpawnRecord& r) {
    // The clamp keeps the frame numbers of makeSprite within the sheet.
    a.carType = std::clamp(r.carType, 1, 24);
    a.speed = 1;
    a.point = 1;
    a.roadType = CarLayer::road;
    a.isValid = true;
    a.offsetY = smallSprite(a.carType) ? -1 : 0;
    // A tile without a road piece puts the vehicle on the overpass. makeSprite reads roadType to
    // choose the layer, so it has to be settled by then.
    if (onMap(r.xTile, r.yTile) && (*map)[r.xTile][r.yTile].roadTile == 0) a.roadType = CarLayer::overpass;
    return true;
}

std::shared_ptr<engine::Sprite> VehicleManager::makeSprite(CarAgent& a, const SpawnRecord&) {
    engine::SpriteSequence seq;
    seq.name = "vehicle " + std::to_string(a.carType);
    // Type 1 uses frames 0 to 7, type 3 frames 16 to 23.
    for (int k = 0; k < 8; ++k) seq.frames.push_back((a.carType - 1) * 8 + k);
    auto s = std::make_shared<engine::Sprite>(carSheet(), std::vector<engine::SpriteSequence>{seq});
    const double scale = smallSprite(a.carType) ? 0.35 : 0.4;
    s->setScale(scale, scale);
    s->setVisible(false);
    addNightFilter(s.get());
    if (const engine::GroupPtr layer = layerOf(a.roadType)) layer->insert(s);
    return s;
}

bool VehicleManager::chooseSpawnRoute(CarAgent& a, int x, int y, int entry) {
    // Choice::spawn keeps the choice free of lay-by stops and tolls.
    return choose(a, x, y, entry, false, Choice::spawn);
}

int VehicleManager::spawnPoint(const CarAgent& a) {
    // A random point spreads the vehicles along their tiles instead of starting them all at the
    // edge.
    return randomIndex(a.pathLength());
}

void VehicleManager::onSpawned(CarAgent& a) {
    a.image->component<VehicleMark>();
    a.image->setPosition(a.x, a.y);
    a.frame = a.current().heading;
    // Heading 0 has no frame, so the sprite then keeps the one it shows.
    if (a.frame > 0) a.image->setFrame(a.frame - 1);
    recount(a);
}

void VehicleManager::onDropped(const SpawnRecord&) {
    engine::console::print("invalid car");
}

void VehicleManager::releaseAgent(CarAgent& a) {
    // Unlinked before the base class lets go of the vehicle, as its neighbours in the tile's list
    // hold plain pointers to it.
    uncount(a);
    TileRouteEngine::releaseAgent(a);
}

void VehicleManager::afterDestroy() {
    // The entries are plain pointers and must not outlive the vehicles.
    visible_.clear();
}

// ------------------------------------------------------------------ counts

void VehicleManager::uncount(CarAgent& a) {
    // Works from countedTile and countedLayer, not from the current tile and layer, which may
    // already have changed when this runs.
    if (!a.countedTile) return;
    int& n = countOf((*map)[a.countedTile->x][a.countedTile->y], a.countedLayer);
    n = std::max(n - 1, 0);
    // link is whatever points at this vehicle: the previous one's nextOnTile or the head of the
    // tile's list. In A, B, C, removing B makes A point to C, and removing A makes B the head.
    CarAgent*& link = a.prevOnTile ? a.prevOnTile->nextOnTile
                                   : counted_[tileSlot(a.countedTile->x, a.countedTile->y, a.countedLayer)];
    link = a.nextOnTile;
    if (a.nextOnTile) a.nextOnTile->prevOnTile = a.prevOnTile;
    a.prevOnTile = a.nextOnTile = nullptr;
    a.countedTile.reset();
}

void VehicleManager::recount(CarAgent& a) {
    // Dropping the old entry first means a repeated call does not count the vehicle twice. A
    // vehicle off the map stays uncounted.
    uncount(a);
    if (!onMap(a.xTile, a.yTile)) return;
    ++countOf((*map)[a.xTile][a.yTile], a.roadType);
    a.countedTile = TilePos{a.xTile, a.yTile};
    a.countedLayer = a.roadType;
    // New arrivals go in at the head, so the cost does not grow with the number of vehicles on the
    // tile.
    CarAgent*& first = counted_[tileSlot(a.xTile, a.yTile, a.roadType)];
    a.nextOnTile = first;
    if (first) first->prevOnTile = &a;
    first = &a;
}

// ------------------------------------------------------------------ routes

int VehicleManager::tileCode(const CarAgent& a, int x, int y) const {
    const TileStatsCell& c = (*map)[x][y];
    if (a.roadType == CarLayer::road) return c.roadTile != 0 ? c.roadTile : c.overpassTile;
    return c.overpassTile != 0 ? c.overpassTile : c.roadTile;
}

bool VehicleManager::chooseRoute(CarAgent& a, int x, int y, int entry) {
    return choose(a, x, y, entry, false, Choice::respawn);
}

// Picks and takes a route on the tile at x, y. It returns false, with the old route still in
// place, if the tile is off the map, has no routes for the entry or lacks the lay-by route that
// was wanted. Lay-by stops and tolls apply only to Choice::drive.
bool VehicleManager::choose(CarAgent& a, int x, int y, int entry, bool onScreen, Choice kind) {
    if (!onMap(x, y)) return false;
    const TileStatsCell& c = (*map)[x][y];
    int code = 0;
    if (a.roadType == CarLayer::road) {
        code = c.roadTile != 0 ? c.roadTile : c.overpassTile;
    } else {
        code = c.overpassTile;
        // An overpass vehicle also goes by the road piece when the overpass piece has no routes
        // from this side.
        if (code == 0 || !tables().routesFor(code, entry)) code = c.roadTile;
    }
    const TileRoutes* t = tables().tile(code);
    const std::vector<const Route*>* list = tables().routesFor(code, entry);
    if (!t || !list) return false;
    if (a.hasStopped && --*a.hasStopped <= 0) a.hasStopped.reset();
    const Route* r = nullptr;
    // These two pieces list the plain route first and the lay-by route second, so the pick is not
    // left to chance as it is for the others.
    if (code == 13 || code == 14) {
        if (kind == Choice::drive && !a.hasStopped && needsLaybyStop(a, x, y, entry, onScreen)) {
            // A list without its lay-by route leaves the vehicle without a route: it respawns.
            if (list->size() >= 2) r = (*list)[1];
            a.hasStopped = laybyCoolDown;
        } else {
            r = (*list)[0];
        }
    } else {
        r = (*list)[static_cast<std::size_t>(randomIndex(static_cast<int>(list->size())) - 1)];
    }
    if (!r) return false;
    takeRoute(a, *r, x, y);
    // The toll is paid by a vehicle that drives onto the tile, not by spawns, respawns or a choice
    // that found no route (re-enabling traffic would otherwise pay out).
    if (kind == Choice::drive && c.isToll) payToll(x, y);
    // Comes after takeRoute, since it reads the new tile, path and exit.
    applyLayerRules(a, *t);
    return true;
}

void VehicleManager::payToll(int x, int y) const {
    payTrafficIncome(x, y);
}

// Plans where on the new route the sprite moves between the road and overpass layers; updateCar
// makes the change. A plan left from the previous tile is cleared first.
void VehicleManager::applyLayerRules(CarAgent& a, const TileRoutes& t) {
    a.groupChangeIndex.reset();
    a.groupChangeGroup.reset();
    const TileStatsCell& here = (*map)[a.xTile][a.yTile];
    const int length = a.pathLength();
    if (a.roadType == CarLayer::overpass && t.group == "road") {
        // The change down to the road is planned for point 10, for point 1 if the tile also has an
        // overpass piece, or for 70 percent of the route if its first two points coincide: 17 for
        // a length of 25.
        int at = 10;
        if (here.overpassTile > 0)
            at = 1;
        else if (length >= 2 && (*a.path)[0].x == (*a.path)[1].x && (*a.path)[0].y == (*a.path)[1].y)
            at = static_cast<int>(std::floor(0.7 * length));
        a.groupChangeIndex = at;
        a.groupChangeGroup = CarLayer::road;
    }
    const GridStep s = tables().exitStep(a.exitPoint);
    const int nx = a.xTile + s.dx, ny = a.yTile + s.dy;
    if (onGrid(nx, ny) && t.group == "road") {
        const TileStatsCell& next = (*map)[nx][ny];
        if (next.roadTile == 0 && next.overpassTile > 0) {
            // This replaces a plan made above. On a route of 40 points the change is set for 30,
            // so the sprite is on the overpass layer before it leaves the tile.
            a.groupChangeIndex = length - 10;
            a.groupChangeGroup = CarLayer::overpass;
        }
    }
}

bool VehicleManager::needsLaybyStop(const CarAgent& car, int x, int y, int entry, bool onScreen) const {
    if (gameStats.avgFPS < 15 || !onScreen) return false;
    // Offsets to the tile beside the road for entries 1 to 4: a vehicle entering tile 10, 10 by
    // entry 1 looks at tile 9, 10.
    static constexpr TilePos right[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    if (entry < 1 || entry > 4 || !onMap(x, y)) return false;
    const int rx = x + right[entry - 1].x, ry = y + right[entry - 1].y;
    if (!onMap(rx, ry)) return false;
    const TileStatsCell& side = (*map)[rx][ry];
    const TileStatsCell& road = (*map)[x][y];
    // There must be a building at the side and none on the road tile itself.
    if (side.building.empty() || !road.building.empty()) return false;
    const BuildingCode& b = side.building;
    const int t = car.carType;
    // A type that finds no match in its own list is not refused yet; up to type 16 it can still
    // stop by the chance in the last test.
    if (t == 16 && isOneOf(b, {"g1", "g38", "g134", "g158", "g80", "g254"})) return true;
    // Buses serve schools and bus stations: types 3 to 6 always pull in there, type 2 never (bus
    // stations are no city service, so the chance below would otherwise apply to them).
    if (t >= 2 && t <= 6 && isOneOf(b, {"m1", "g4", "g137", "g158", "c254"})) return t != 2;
    if (t == 15 && isOneOf(b, {"g2", "g39", "g135", "g80"})) return true;
    if (t == 1 && isOneOf(b, {"g3", "g10", "g136", "g80"})) return true;
    // Types from 17 up stop only beside these five kinds of tile, on a draw of 1 from 1 to 5, and
    // never reach the test below.
    if (t >= 17) {
        const std::string& type = side.type;
        if (type == "industrial" || type == "military" || type == "space" || type == "utilities" ||
            type == "farming")
            return engine::randomInt(1, 5) == 1;
        return false;
    }
    if (!isCityService(b.str()) && !isBuildingATree(b.str())) return engine::randomInt(1, 7) == 1;
    return false;
}

// Works out which quad lies ahead, on this tile or the next, and looks for a drawn vehicle of the
// same layer in it. Off the map, on a crossroads or without a usable heading the answer is free.
bool VehicleManager::isQuadFree(const CarAgent& car, int x, int y, int heading, int quad) const {
    if (!onMap(x, y)) return true;
    const TileStatsCell& here = (*map)[x][y];
    if (here.roadTile == 15) return true;
    int h = heading;
    if (h == 2 || h == 4 || h == 6 || h == 8) {
        if (here.roadTile >= 9) return true;
        // On pieces below 9 a diagonal heading is treated as the straight one before it: 2 as 1, 8
        // as 7.
        --h;
    }
    int ax = x, ay = y, aquad = 0;
    switch (h) {
        case 1:
            // Heading 1 passes quad 3 and then quad 1. From quad 3 of tile 5, 5 the one ahead is
            // quad 1 of the same tile; from quad 1 it is quad 3 of tile 4, 5. The other cases
            // follow the same pattern in their own direction.
            aquad = quad == 1 ? 3 : 1;
            if (quad == 1) ax = x - 1;
            break;
        case 3:
            aquad = quad == 3 ? 4 : 3;
            if (quad == 3) ay = y - 1;
            break;
        case 5:
            aquad = quad == 4 ? 2 : 4;
            if (quad == 4) ax = x + 1;
            break;
        case 7:
            aquad = quad == 2 ? 1 : 2;
            if (quad == 2) ay = y + 1;
            break;
        default:
            return true;
    }
    // Nobody counted on the tile ahead: nobody drawn there either.
    if (!onMap(ax, ay) || countOf((*map)[ax][ay], car.roadType) < 1) return true;
    // A drawn vehicle is counted where it is, so only those counted on the tile ahead can be there.
    for (const CarAgent* o = counted_[tileSlot(ax, ay, car.roadType)]; o; o = o->nextOnTile)
        if (o != &car && o->isVisible && o->xTile == ax && o->yTile == ay && o->quad == aquad &&
            o->roadType == car.roadType)
            return false;
    return true;
}

// ------------------------------------------------------------------ tunnels

std::shared_ptr<PointList> VehicleManager::padTunnelPath(const Route& route, int J) {
    auto list = std::make_shared<PointList>();
    if (route.path.empty()) return list;
    RoutePoint first = route.path.front();
    first.visible = false;
    // The vehicle waits at the far mouth on 25 hidden copies of the first point per tunnel tile: J
    // = 2 puts 50 points before the route. A negative J adds none.
    list->assign(static_cast<std::size_t>(std::max(25 * J, 0)), first);
    list->insert(list->end(), route.path.begin(), route.path.end());
    (*list)[static_cast<std::size_t>(25 * std::max(J, 0))].visible = false;
    // Makes sure that the vehicle shows again by the end of the route.
    list->back().visible = true;
    return list;
}

TilePos VehicleManager::tunnelJump(int x, int y, int& J) const {
    return tunnelFarMouth(*map, x, y, &TileStatsCell::roadTile, J);
}

// ------------------------------------------------------------------ the frame

double VehicleManager::originConstant() const {
    return -tileH * (maxTilesY - 1) / 2 - 0.75 * tileH + tileZ + 1;
}

bool VehicleManager::isRespawnTile(int x, int y) const {
    const MapTile& t = buildings[x][y];
    return t.isRoad && !t.isWater && isRoadConnectedProperly(x, y);
}

void VehicleManager::flipLights() {
    CarLights& lights = carLights();
    if (++lights.frameCounter <= lightFrames) return;
    lights.frameCounter = 0;
    // Sprites are touched only on a flip, and show the same phase that leaveCarTile reads for its
    // red lights.
    lights.lightPhase = !lights.lightPhase;
    for (const TilePos& p : crossroads_)
        if (TileGraphics* g = buildings[p.x][p.y].graphicsIfAny())
            if (auto s = std::dynamic_pointer_cast<engine::Sprite>(g->streetLightGraphic))
                s->setFrame(lights.lightPhase ? 1 : 0);
}

// Keeps the vehicles' pace while changing the work per frame: zoomed out, two groups take turns at
// speed 2; zoomed in, one group moves on each frame at speed 1. At a zoom of exactly 1 nothing
// changes.
void VehicleManager::changeGroups() {
    if (!gameStats.loaded || traffic.empty()) return;
    const double zoom = cityView().zoom();
    if (traffic.size() == 1 && zoom < 1) {
        Group all = std::move(traffic[0]);
        traffic.clear();
        traffic.resize(2);
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i]->speed = 2;
            // Pauses count updates, and these come half as often with two groups, so a running
            // count would last twice as long.
            all[i]->pause.reset();
            traffic[i % 2 == 1 ? 0 : 1].push_back(std::move(all[i]));
        }
        numGroups = 2;
    } else if (traffic.size() == 2 && zoom > 1) {
        Group all = std::move(traffic[0]);
        // Only the owning pointers move; the vehicles keep their addresses, so the links in the
        // tile lists stay valid.
        for (auto& a : traffic[1]) all.push_back(std::move(a));
        for (auto& a : all) a->speed = 1;
        traffic.clear();
        traffic.resize(1);
        traffic[0] = std::move(all);
        numGroups = 1;
    }
}

void VehicleManager::onFrame() {
    // Comes before the early return, so the lights run on even with no vehicles.
    flipLights();
    if (agentCount() == 0) return;
    changeGroups();
    // groupIndex counts from 1: two groups alternate, and a single group is updated each time.
    // changeGroups has to run first so that the index fits the groups there are.
    groupIndex = traffic.size() == 1 ? 1 : (groupIndex == 1 ? 2 : 1);
    const ScreenRect screen = currentScreenRect();
    for (auto& a : traffic[static_cast<std::size_t>(groupIndex - 1)]) updateCar(*a, screen);
}

void VehicleManager::updateCar(CarAgent& a, const ScreenRect& screen) {
    bool onScreen = screen.contains(a.x, a.y);
    // When the count runs out in view and at a good frame rate, the quad ahead must be free, or
    // the vehicle waits 2 / numGroups updates more; otherwise it simply goes on. It does not move
    // in the update that ends the pause.
    if (a.pause) {
        if (--*a.pause <= 0) {
            if (fastEnough() && onScreen) {
                const RoutePoint& p = a.current();
                if (isQuadFree(a, a.xTile, a.yTile, p.heading, p.quad))
                    a.pause.reset();
                else
                    a.pause = 2 / numGroups;
            } else {
                a.pause.reset();
            }
        }
        return;
    }
    // With speed 2 on a path of 30 points, point 30 gives 32, so the next tile is entered at point
    // 2.
    int next = a.point + a.speed;
    if (next > a.pathLength()) {
        next -= a.pathLength();
        // onScreen goes in by reference: a respawn sets it, and drawCar below uses the result.
        leaveCarTile(a, onScreen);
    }
    a.point = clampPoint(next, a.pathLength());
    placeAt(a);
    if (a.groupChangeIndex && *a.groupChangeIndex == a.point) {
        setLayer(a, *a.groupChangeGroup);
        a.groupChangeIndex.reset();
        a.groupChangeGroup.reset();
    }
    drawCar(a, onScreen && a.isValid);
}

void VehicleManager::leaveCarTile(CarAgent& a, bool& onScreen) {
    // Kept aside because choose replaces exitPoint, while the red light test further down still
    // needs the side the vehicle came from.
    const int entry = a.exitPoint;
    int J = 0;
    TilePos to;
    if (a.pathLength() > 0 && a.path->back().respawn) {
        to = tunnelJump(a.xTile, a.yTile, J);
    } else {
        const GridStep s = tables().exitStep(a.exitPoint);
        to = {a.xTile + s.dx, a.yTile + s.dy};
    }
    if (choose(a, to.x, to.y, entry, onScreen, Choice::drive)) {
        a.isValid = true;
    } else {
        const RespawnTile t = findRespawnTile();
        const TileRoutes* tr = t.found ? tables().tile((*map)[t.x][t.y].roadTile) : nullptr;
        // The respawn needs a tile, a table for its road piece and at least one entry side to draw
        // from.
        if (tr && !tr->entryPoints.empty()) {
            const int e = tr->entryPoints[static_cast<std::size_t>(
                randomIndex(static_cast<int>(tr->entryPoints.size())) - 1)];
            const CarLayer before = a.roadType;
            a.roadType = CarLayer::road;  // the respawn tile is read by its road piece
            if (choose(a, t.x, t.y, e, true, Choice::respawn)) {
                a.isValid = true;
                // The caller judged the old position; this lets the vehicle be drawn in the same
                // update at its new place.
                onScreen = true;
                // The tunnel length belonged to the route that failed and must not pad the new
                // one.
                J = 0;
                // roadType is road already, so this acts only if the sprite still sits in another
                // group.
                setLayer(a, CarLayer::road);
            } else {
                a.roadType = before;
                a.xTile = t.x, a.yTile = t.y;
                // An invalid vehicle runs on undrawn and looks for a way again when its route
                // ends.
                a.isValid = false;
            }
        } else {
            // No way on: the vehicle keeps its route from the tile drawn and is not drawn.
            a.xTile = t.x;
            a.yTile = t.y;
            a.isValid = false;
        }
    }
    if (J > 0 && a.route) {
        // ownPath keeps the padded list alive for the plain pointer in path.
        a.ownPath = padTunnelPath(*a.route, J);
        a.path = a.ownPath.get();
        show(a, false);
    }
    // Runs once the tile is settled, whichever branch was taken; isQuadFree would otherwise look
    // for the vehicle on the tile it left.
    recount(a);
    // Red light: the crossroads reached holds vehicles of one axis for the rest of the phase.
    if (numGroups == 1 && fastEnough() && onScreen && a.isValid && onMap(a.xTile, a.yTile)) {
        const TileStatsCell& c = (*map)[a.xTile][a.yTile];
        if (c.roadTile == 15 && c.overpassTile == 0) {
            const CarLights& lights = carLights();
            // Phase true holds entries 2 and 4, phase false entries 1 and 3; entry 0 is held in
            // both.
            const bool red =
                entry == 0 || (lights.lightPhase ? (entry == 2 || entry == 4) : (entry == 1 || entry == 3));
            if (red) {
                // With the frame counter at 380 the vehicle waits 120 updates, about the rest of
                // the phase.
                const int wait = (lightFrames - lights.frameCounter) / numGroups;
                if (wait > 0) a.pause = wait;
            }
        }
    }
}

void VehicleManager::setLayer(CarAgent& a, CarLayer layer) {
    const engine::GroupPtr g = layerOf(layer);
    // Both tests are needed: after a respawn roadType can already be right while the sprite is
    // still in the other group.
    if (a.roadType == layer && a.image && a.image->parent() == g.get()) return;
    a.roadType = layer;
    if (g && a.image) g->insert(a.image);
    // Counts and lists are kept per layer, so a change of layer moves the vehicle to another list.
    recount(a);
}

void VehicleManager::show(CarAgent& a, bool shown) {
    // The early return also keeps a vehicle from being entered in visible_ twice.
    if (a.isVisible == shown) return;
    a.isVisible = shown;
    if (a.image) a.image->setVisible(shown);
    if (shown) {
        visible_.push_back(&a);
    } else {
        auto it = std::find(visible_.begin(), visible_.end(), &a);
        // The last entry takes the place of the removed one, which saves shifting the rest; the
        // order of visible_ is not kept.
        if (it != visible_.end()) {
            *it = visible_.back();
            visible_.pop_back();
        }
    }
}

void VehicleManager::drawCar(CarAgent& a, bool drawn) {
    // A hidden vehicle keeps its old sprite position, frame and rotation; they are brought up to
    // date when it is next drawn.
    if (!drawn) {
        show(a, false);
        return;
    }
    const RoutePoint& p = a.current();
    a.image->setPosition(a.x, a.y);
    // Checked once on entering a quad: the vehicle is placed in it and waits there if the quad
    // ahead is taken. With two groups this check is left out.
    if (p.quad != a.quad) {
        if (numGroups == 1 && fastEnough() && !isQuadFree(a, a.xTile, a.yTile, p.heading, p.quad))
            a.pause = 2 / numGroups;
        a.quad = p.quad;
    }
    if (p.heading != a.frame && p.heading > 0) {
        a.frame = p.heading;
        a.image->setFrame(p.heading - 1);
    }
    if (p.angle != a.rotation) {
        a.rotation = p.angle;
        a.image->setRotation(p.angle);
    }
    show(a, p.visible);
}

}  // namespace gridmere
