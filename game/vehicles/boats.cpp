/*
 * Puts speedboats and yachts on the map's water and steers them from tile to tile along a fixed
 * table of routes. `enableBoats` refreshes the water, replaces both engines, collects start tiles
 * around the harbour buildings and passes them to `createVehicles`. From there the work is in the
 * `BoatManager` overrides: `leaveTile` finds the next tile's route through `chooseRoute`, and
 * `draw` places, turns, shows or hides the sprite and its wake. Both engines read the same
 * `tileStats` grid and draw in the same layer. Each sits in its own holder, which `disableBoats`
 * empties, so callers must expect a null manager.
 */
#include "vehicles/boats.hpp"

#include <algorithm>
#include <array>

#include "engine/log.hpp"
#include "engine/particles.hpp"
#include "engine/random.hpp"
#include "engine/runtime.hpp"
#include "engine/sheet.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "vehicles/ships.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

constexpr int speedboatGroups = 2, yachtGroups = 4;
constexpr double speedboatSpacing = 0.5, yachtSpacing = 0.1;
constexpr double speedboatScale = 0.4, yachtScale = 0.5;
constexpr int speedboatLooks = 6, yachtLooks = 5;
constexpr double yachtLift = 8;
constexpr int marinaBoats = 8, yachtClubBoats = 4;
constexpr int harbourDraws = 200;
const char* const wakeEffect = "effects/boatwake.json";
const char* const boatLayerFade = "boatLayerFade";

// Kept for the whole run and never destroyed at exit, when the runtime and layers are gone.
std::unique_ptr<BoatManager>& speedboatHolder() {
    static auto* engine = new std::unique_ptr<BoatManager>();
    return *engine;
}
std::unique_ptr<BoatManager>& yachtHolder() {
    static auto* engine = new std::unique_ptr<BoatManager>();
    return *engine;
}

engine::ImageSheetPtr boatSheet() {
    static engine::ImageSheetPtr sheet;
    // The sheet is kept between calls but loaded again once its texture has been released;
    // otherwise new sprites would be built on a dead texture.
    if (!sheet || !sheet->texture || sheet->texture->released)
        sheet = engine::loadImageSheet("images/assets/day/vehicles2.png");
    return sheet;
}

double zoomNow() {
    // Without a master group the zoom counts as 1, so wakes keep their unscaled sizes.
    return masterDisplayGroup ? masterDisplayGroup->xScale() : 1.0;
}

void setWakeSizes(Boat& a, double zoom) {
    // Sizes are worked out from the stored base sizes, not the current ones, so repeated zoom
    // changes don't build up: a base of 10 gives 5 at zoom 0.5 and 10 again at zoom 1. The caller
    // must have set `startSize` and `endSize` and checked that there is a wake.
    a.wake->setParticleSizes(a.wake->startSize * zoom, a.wake->endSize * zoom);
    a.wakeZoom = zoom;
}

void setWakeAngle(Boat& a, int heading) {
    if (a.wake && a.wake->emitter) a.wake->emitter->params().angle = wakeAngle(heading);
}

int mapWidth() {
    // Map coordinates run from 1, and the clamp keeps loops and bounds tests within 1 to 200
    // whatever `maxTilesX` holds.
    return std::clamp(maxTilesX, 1, 200);
}
int mapHeight() {
    return std::clamp(maxTilesY, 1, 200);
}

void replaceEngine(std::unique_ptr<BoatManager>& holder, double spacing) {
    if (holder) holder->destroyAllTraffic();
    // The configuration needs a name of its own because the engine's constructor takes it by
    // non-const reference. It is built anew for each engine, so the two spacings never mix.
    trafficConfig config = boatTrafficConfig(spacing);
    holder = std::make_unique<BoatManager>(config);
}

bool isSuitableBoatStart(int x, int y) {
    // The bounds test has to come before the grid is read, since harbours at the map edge ask
    // about tiles outside it, such as x = 0.
    if (x < 1 || y < 1 || x > mapWidth() || y > mapHeight()) return false;
    const MapTile& t = buildings[x][y];
    return t.isWater && t.isFlat && !isTileABuilding(x, y);
}

}  // namespace

// ------------------------------------------------------------------ configuration

trafficConfig boatTrafficConfig(double baseSpeed) {
    trafficConfig c;
    // Exits are numbered 1 to 4, so slot 0 is only a filler that stands for no movement. Exit 1
    // leads to y + 1, exit 2 to x - 1, exit 3 to y - 1 and exit 4 to x + 1.
    c.exitTileOffsets = {GridStep{0, 0}, GridStep{0, 1}, GridStep{-1, 0}, GridStep{0, -1}, GridStep{1, 0}};
    c.numGroups = 4;
    c.baseSpeed = baseSpeed;
    c.map = &tileStats;
    static constexpr std::array<std::array<double, 2>, 13> vertices = {{{53, 7},
                                                                        {17, 25},
                                                                        {18, 7},
                                                                        {54, 25},
                                                                        {48, 9},
                                                                        {23, 22},
                                                                        {23, 9},
                                                                        {48, 22},
                                                                        {36, 16},
                                                                        {36, 10},
                                                                        {24, 16},
                                                                        {36, 21},
                                                                        {47, 16}}};
    // Routes name vertices by position in this list counted from 1, so inserting or reordering a
    // vertex changes every route that uses a later one.
    for (const auto& v : vertices) c.vertices.push_back({v[0], v[1]});

    // Each route: its exit and its path as (vertex, heading of the segment beginning there); the
    // last vertex carries no heading.
    struct Leg {
        int vertex, heading;
    };
    struct RouteRow {
        int exit;
        std::vector<Leg> path;
    };
    // Route numbers are row positions counted from 1 and are what the water kinds below refer to.
    // Route 5, for example, runs through vertices 1, 5, 10, 7 and 3, that is from (53, 7) by way
    // of (36, 10) to (18, 7), and leaves by exit 2.
    const std::vector<RouteRow> routes = {
        {3, {{1, 7}, {9, 3}, {1, 0}}},                   // 1 .. 4: back at the centre of a dead end
        {4, {{4, 1}, {9, 5}, {4, 0}}},                   //
        {1, {{2, 3}, {9, 7}, {2, 0}}},                   //
        {2, {{3, 5}, {9, 1}, {3, 0}}},                   //
        {2, {{1, 7}, {5, 8}, {10, 8}, {7, 1}, {3, 0}}},  // 5 .. 12: the curves
        {3, {{4, 1}, {8, 2}, {13, 2}, {5, 3}, {1, 0}}},  //
        {4, {{2, 3}, {6, 4}, {12, 4}, {8, 5}, {4, 0}}},  //
        {1, {{3, 5}, {7, 6}, {11, 6}, {6, 7}, {2, 0}}},  //
        {4, {{1, 7}, {5, 6}, {13, 6}, {8, 5}, {4, 0}}},  //
        {1, {{4, 1}, {8, 8}, {12, 8}, {6, 7}, {2, 0}}},  //
        {2, {{2, 3}, {6, 2}, {11, 2}, {7, 1}, {3, 0}}},  //
        {3, {{3, 5}, {7, 4}, {10, 4}, {5, 3}, {1, 0}}},  //
        {1, {{1, 7}, {2, 0}}},                           // 13 .. 16: straight across
        {2, {{4, 1}, {3, 0}}},                           //
        {3, {{2, 3}, {1, 0}}},                           //
        {4, {{3, 5}, {4, 0}}},                           //
    };
    for (const RouteRow& r : routes) {
        RouteSpec spec;
        spec.exitPoint = r.exit;
        for (const Leg& l : r.path) {
            RoutePathEntry e;
            e.vertex = l.vertex;
            e.frame = l.heading;
            spec.paths.push_back(e);
        }
        c.routes.push_back(std::move(spec));
    }

    // Water kinds 1 .. 15: the routes of entries 1 .. 4, in order of preference.
    using Entries = std::array<std::vector<int>, 4>;
    // An entry is the exit number the boat left its last tile by, so it tells the direction of
    // travel, not the side it comes in on. Kind 15, open all round, offers entry 1 the routes 13,
    // 5 and 9 with exits 1, 2 and 4, and never exit 3, which would turn it back. Kind 1 has only
    // entry 1 with route 1, whose exit 3 sends the boat back the way it came.
    const std::array<Entries, 15> kinds = {{
        {{{1}, {}, {}, {}}},
        {{{}, {2}, {}, {}}},
        {{{}, {}, {3}, {}}},
        {{{}, {}, {}, {4}}},
        {{{5}, {}, {}, {12}}},
        {{{9}, {6}, {}, {}}},
        {{{}, {10}, {7}, {}}},
        {{{}, {}, {11}, {8}}},
        {{{9, 13}, {6, 10}, {15, 7}, {}}},
        {{{}, {10, 14}, {7, 11}, {16, 8}}},
        {{{13, 5}, {}, {15, 11}, {8, 12}}},
        {{{5, 9}, {14, 6}, {}, {16, 12}}},
        {{{13}, {}, {15}, {}}},
        {{{}, {14}, {}, {16}}},
        {{{13, 5, 9}, {14, 6, 10}, {15, 7, 11}, {16, 8, 12}}},
    }};
    for (const Entries& k : kinds) {
        // Kind n becomes tile table n - 1, and route slot 0 stays empty because entries start at
        // 1.
        TileSpec t;
        for (int entry = 1; entry <= 4; ++entry)
            t.routes[static_cast<std::size_t>(entry)] = k[static_cast<std::size_t>(entry - 1)];
        c.tiles.push_back(std::move(t));
    }
    return c;
}

double wakeAngle(int heading) {
    // Behind the boat, clockwise from the right with y down; our emitters turn the other way.
    static constexpr std::array<double, 8> behind = {30, 90, 150, 180, 210, 270, 330, 360};
    // Headings outside 1 to 8 are clamped to the nearest end. Heading 7 moves down and left, so
    // its wake lies up and right: 330 clockwise becomes 360 - 330 = 30 anticlockwise.
    return 360 - behind[static_cast<std::size_t>(std::clamp(heading, 1, 8) - 1)];
}

// ------------------------------------------------------------------ engine

BoatManager::~BoatManager() {
    // The boats must go while this class is still whole: in the base destructor a virtual call
    // would no longer reach this `releaseAgent`, and the wakes would be left behind.
    destroyAllTraffic();
}

void BoatManager::createVehicles(const std::vector<SpawnRecord>& spawns, int groups,
                                 const engine::GroupPtr& layer, const std::string& boatType) {
    numGroups = std::max(groups, 1);
    // Type and layer must be set before `spawn`, because `makeSprite`, `onSpawned` and
    // `tileOrigin` read them. The layer is held weakly, so the engine doesn't keep it alive.
    boatType_ = boatType;
    layer_ = layer;
    spawn(spawns, groups);
}

std::pair<double, double> BoatManager::tileOrigin(int x, int y) const {
    const double lift = isYacht() ? yachtLift : 0;
    // Map steps turn into diamond steps: from tile (1, 1) to (3, 1) is one full tile width right
    // and one tile height down. Tile (1, 1) itself lies at x = 0 and y = -3000, or -3008 for a
    // yacht.
    return {(x - y) * (tileWidth / 2), (x + y - 2) * (tileHeight / 2) + originConstant() - lift};
}

bool BoatManager::chooseRoute(Boat& a, int x, int y, int entry) {
    if (!onMap(x, y)) return false;
    const auto* found = tables().routesFor(tileCode(a, x, y), entry);
    // A failure returns before `takeRoute`, so the boat is unchanged and `leaveTile` can try
    // another tile with it.
    if (!found) return false;
    const auto& list = *found;
    std::size_t pick = 0;
    // With three routes the chances are 2/3, 1/6 and 1/6, with two they are 2/3 and 1/3, and a
    // single route is always taken. Index 2 is the highest ever drawn, so a fourth route in a list
    // would never be used.
    if (list.size() >= 2 && engine::randomInt(1, 3) == 1)
        pick = list.size() == 2 ? 1 : static_cast<std::size_t>(engine::randomInt(1, 2));
    takeRoute(a, *list[pick], x, y);
    return true;
}

bool BoatManager::isRespawnTile(int x, int y) const {
    const MapTile& t = buildings[x][y];
    // Wider than the test for harbour starts: water with one corner raised will do as well, and
    // buildings are not looked at. The caller must pass a tile on the map.
    return t.isWater && (t.isFlat || t.isOneCornerUp);
}

std::shared_ptr<engine::Sprite> BoatManager::makeSprite(Boat&, const SpawnRecord&) {
    auto sheet = boatSheet();
    const bool yacht = isYacht();
    const int look = randomIndex(yacht ? yachtLooks : speedboatLooks);
    const std::string stem = (yacht ? "yacht" : "boat") + std::to_string(look);
    engine::SpriteSequence s = headingFrames(sheet, stem);
    auto sprite = std::make_shared<engine::Sprite>(sheet, std::vector{s});
    const double scale = yacht ? yachtScale : speedboatScale;
    sprite->setScale(scale, scale);
    sprite->component<BoatSprite>().type = boatType_;
    // The sprite stays hidden until `draw` has given it a position and heading, so it never
    // flashes up in the wrong place.
    sprite->setVisible(false);
    addNightFilter(sprite.get());
    return sprite;
}

void BoatManager::onSpawned(Boat& a) {
    const auto layer = layer_.lock();
    a.isVisible = false;
    a.stranded = false;
    // Frame 0 matches no heading, which makes the first `draw` set both the sprite frame and the
    // wake angle.
    a.frame = 0;
    if (!isYacht()) {
        a.wake = particleEffects().newEmitter(wakeEffect, layer.get());
        if (a.wake) {
            a.wake->setEmitInto(layer.get());
            // The effect's own sizes are saved before any scaling, as the base for every later
            // zoom. An effect that gives no emitter leaves the boat without a wake, and the rest
            // of the class allows for that.
            a.wake->startSize = a.wake->startParticleSize;
            a.wake->endSize = a.wake->finishParticleSize;
            setWakeSizes(a, zoomNow());
            if (gameStats.isNight && a.wake->emitter)
                a.wake->emitter->params().startColour = {0.2f, 0.2f, 0.2f, 0.2f};
            a.wake->start();
            if (a.wake->display) {
                a.wake->display->setPosition(a.x, a.y);
                a.wake->display->setVisible(false);
            }
        }
    }
    a.image->setPosition(a.x, a.y);
    if (layer) layer->insert(a.image);
}

void BoatManager::releaseAgent(Boat& a) {
    if (a.wake) {
        // The wake made in `onSpawned` is stopped and its display taken off the layer before the
        // pointer is dropped and the base class releases the rest.
        a.wake->stop();
        if (a.wake->display) a.wake->display->removeSelf();
        a.wake.reset();
    }
    TileRouteEngine::releaseAgent(a);
}

void BoatManager::leaveTile(Boat& a) {
    // The exit is read before any route is taken and serves as the entry for both attempts, so
    // even a boat moved elsewhere keeps its direction.
    const int entry = a.exitPoint;
    const TilePos to = nextTile(a);
    if (chooseRoute(a, to.x, to.y, entry)) {
        a.stranded = false;
        return;
    }
    // Somewhere else on the water, carrying on in the direction it had.
    const RespawnTile t = findRespawnTile();
    if (chooseRoute(a, t.x, t.y, entry)) {
        a.stranded = false;
        return;
    }
    // No way on there either: the boat follows its old route from the tile drawn, out of sight
    // until a tile gives it a route again (it may be over land).
    a.xTile = t.x;
    a.yTile = t.y;
    a.stranded = true;
}

void BoatManager::showBoat(Boat& a, bool shown) {
    // `isVisible` must change together with sprite and wake, since `draw` relies on it to call
    // this only when the state changes.
    a.isVisible = shown;
    a.image->setVisible(shown);
    if (!a.wake) return;
    if (a.wake->display) a.wake->display->setVisible(shown);
    if (shown)
        a.wake->start();
    else
        a.wake->stop();
}

void BoatManager::draw(Boat& a, bool onScreen) {
    if (!a.image) return;
    if (!onScreen || a.stranded) {
        if (a.isVisible) showBoat(a, false);
        return;
    }
    a.image->setPosition(a.x, a.y);
    if (a.wake && a.wake->display) a.wake->display->setPosition(a.x, a.y);
    const int h = a.current().heading;
    // Heading 0 marks the last vertex of a route, so the sprite keeps its previous frame there.
    // Headings count from 1 and frames from 0, hence the minus one.
    if (h > 0 && h != a.frame) {
        a.image->setFrame(h - 1);
        a.frame = h;
        setWakeAngle(a, h);
    }
    if (a.wake) {
        const double zoom = zoomNow();
        // An exact comparison is enough, because `wakeZoom` is a copy of an earlier zoom value and
        // not a computed one.
        if (zoom != a.wakeZoom) {
            a.wake->pause();
            setWakeSizes(a, zoom);
            a.wake->start();
        }
    }
    // Showing comes last, once position, frame and wake are up to date.
    if (!a.isVisible) showBoat(a, true);
}

BoatManager* speedboatManager() {
    return speedboatHolder().get();
}

BoatManager* yachtManager() {
    return yachtHolder().get();
}

// ------------------------------------------------------------------ switching

std::vector<SpawnRecord> harbourBoatSpawns(int x, int y, int count) {
    // The building's tile is the corner with the highest x and y of its footprint, which covers x
    // - 1 to x and y - 1 to y. The sides therefore lie at +1 and -2.
    static constexpr std::array<GridStep, 8> sides = {GridStep{1, 0},   GridStep{1, -1}, GridStep{-2, 0},
                                                      GridStep{-2, -1}, GridStep{0, 1},  GridStep{-1, 1},
                                                      GridStep{0, -2},  GridStep{-1, -2}};
    std::vector<SpawnRecord> records;
    for (int boat = 0; boat < count; ++boat)
        for (int draw = 0; draw < harbourDraws; ++draw) {
            // Draws may repeat, so several boats can share a start tile. With just one of the
            // eight tiles usable, 200 misses in a row have a chance of (7/8)^200, about 1 in 400
            // billion, so in practice a boat is left out only when no side has usable water.
            const GridStep s = sides[static_cast<std::size_t>(engine::randomInt(1, 8) - 1)];
            if (isSuitableBoatStart(x + s.dx, y + s.dy)) {
                records.emplace_back(x + s.dx, y + s.dy);
                break;
            }
        }
    return records;
}

void enableBoats(std::optional<int> gx, std::optional<int> gy, bool noShips) {
    if (gameStats.detail == 0) return;
    // Comes before any boat is placed, because `chooseRoute` depends on the water kind of each
    // tile.
    rebuildWater();
    if (!gx && !gy) {
        replaceEngine(speedboatHolder(), speedboatSpacing);
        replaceEngine(yachtHolder(), yachtSpacing);
    }
    std::vector<SpawnRecord> speedboats, yachts;
    int shipsMade = 0;
    // Detail level 2 gives 4 speedboats a marina and 2 yachts a yacht club; the other levels above
    // 0 give 8 and 4.
    const int halve = gameStats.detail == 2 ? 2 : 1;
    auto scanTile = [&](int x, int y) {
        const MapTile& t = buildings[x][y];
        if (t.building.empty()) return;
        const std::string& name = t.details().displayName.str();
        if (name == "marina" || name == "yacht club") {
            const bool marina = name == "marina";
            auto records = harbourBoatSpawns(x, y, (marina ? marinaBoats : yachtClubBoats) / halve);
            auto& list = marina ? speedboats : yachts;
            list.insert(list.end(), records.begin(), records.end());
        } else if (!noShips && launchShipAt(x, y, 5000 + 1000.0 * shipsMade)) {
            // Only a launch that succeeds moves the delay on, so ships get 5000, 6000, 7000 and so
            // on with no gaps for buildings that launch none.
            ++shipsMade;
        }
    };
    if (gx && gy) {
        if (onMap(*gx, *gy)) scanTile(*gx, *gy);
    } else {
        for (int x = 1; x <= mapWidth(); ++x)
            for (int y = 1; y <= mapHeight(); ++y) scanTile(x, y);
    }
    // A call for a single tile builds no engine, so while boats are off its start tiles are simply
    // dropped.
    if (!speedboats.empty() && speedboatHolder())
        callProtected("speedboats", [&] {
            speedboatHolder()->createVehicles(speedboats, speedboatGroups, boatDisplayGroup, "speedboat");
        });
    if (!yachts.empty() && yachtHolder())
        callProtected("yachts",
                      [&] { yachtHolder()->createVehicles(yachts, yachtGroups, boatDisplayGroup, "yacht"); });
    engine::console::print("boats = " + std::to_string(speedboats.size()) + ", yachts = " +
                           std::to_string(yachts.size()) + ", ships = " + std::to_string(ships.size()));
    if (boatDisplayGroup) {
        engine::TweenParams p;
        p.values = {{"alpha", 1}};
        p.time = 2000;
        p.tag = boatLayerFade;
        engine::runtime().transitions().to(boatDisplayGroup, std::move(p));
    }
}

void disableBoats() {
    if (boatDisplayGroup) {
        // The fade has to be cancelled first; a running one would raise the alpha again after it
        // is set to 0.
        engine::runtime().transitions().cancelTag(boatLayerFade);
        boatDisplayGroup->setAlpha(0);
    }
    for (auto* holder : {&speedboatHolder(), &yachtHolder()})
        if (*holder) {
            (*holder)->destroyAllTraffic();
            holder->reset();
        }
    destroyAllShips();
}

void updateBoats() {
    // Only the grid pointer is renewed. Boats finish the route they are on and meet the new water
    // kinds at their next `chooseRoute`.
    for (auto* holder : {&speedboatHolder(), &yachtHolder()})
        if (*holder) (*holder)->map = &tileStats;
}

}  // namespace gridmere
