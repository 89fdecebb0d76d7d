/*
 * Runs trains on railway tiles: the engine moves point by point along tile routes while its
 * carriages replay where it has been. trainSpawnList finds starting tiles on the map, enableTrains
 * builds the manager and hands it those records, and disableTrains destroys it. On an update the
 * engine's old position joins the front of the trail, the engine moves and perhaps changes tile,
 * and a train being drawn then has its carriages placed from fixed positions in the trail. The
 * trail must keep its full 30 records from spawning on, since carriages index into it without
 * checking its length.
 */
#include "vehicles/trainmanager.hpp"

#include <algorithm>
#include <cmath>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/sheet.hpp"
#include "model/building.hpp"
#include "model/catalogue_codes.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

constexpr int trainGroups = 2;
constexpr double trainSpacing = 1.5;  // world units between route points: carriages 15 apart at speed 2
constexpr double trainScale = 0.35;
constexpr int tunnelWaitPerTile = 20;
// Waiting points after a tunnel jump that keep the drawing going while the engine is off screen.
// The carriages need the whole trail (30 updates) to run into the near mouth.
constexpr int minimumDrawnWaits = 39;

// Kept for the whole run and never destroyed at exit, when the runtime and layers are gone.
std::unique_ptr<TrainManager>& engineHolder() {
    static auto* engine = new std::unique_ptr<TrainManager>();
    return *engine;
}

engine::ImageSheetPtr trainSheet() {
    static engine::ImageSheetPtr sheet;
    // The sheet is kept between calls but loaded again once its texture has been released, so
    // later sprites do not get a dead texture.
    if (!sheet || !sheet->texture || sheet->texture->released)
        sheet = engine::loadImageSheet("images/assets/day/vehicles2.png");
    return sheet;
}

// The eight frames, one per heading, of frames named <stem><look><heading>.
engine::SpriteSequence headingSequence(const engine::ImageSheetPtr& sheet, const std::string& name,
                                       const std::string& stem, int look) {
    engine::SpriteSequence s;
    s.name = name;
    for (int h = 1; h <= 8; ++h) {
        // Stem train, look 2 and heading 3 ask for frame train23. The index counts from 1 and the
        // sequence from 0; a 0, as with no sheet, falls back to the first frame.
        const int f = sheet ? sheet->frameIndex(stem + std::to_string(look) + std::to_string(h)) : 0;
        s.frames.push_back(std::max(f, 1) - 1);
    }
    return s;
}

std::shared_ptr<engine::Sprite> trainSprite(const std::string& name, const std::string& stem, int look) {
    auto sheet = trainSheet();
    auto s = std::make_shared<engine::Sprite>(sheet, std::vector{headingSequence(sheet, name, stem, look)});
    s->setScale(trainScale, trainScale);
    // Carriages start hidden to match carriageShown, which starts false; placeCarriages shows them
    // when a visible record reaches them.
    s->setVisible(false);
    addNightFilter(s.get());
    return s;
}

void setFrame(engine::Sprite& s, int heading) {
    // Headings 1 to 8 become frames 0 to 7; a value outside the range, such as 0, takes the
    // nearest end.
    s.setFrame(std::clamp(heading, 1, 8) - 1);
}

std::string tileText(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// k runs from 1 to 6: carriage 1 reads index 4 and carriage 6 index 29, the last of the 30
// records. A larger spacing or more carriages would need a longer trail.
const TrailRecord& trailAt(const Train& a, int k) {
    return a.carriagePath[static_cast<std::size_t>(Train::carriageSpacing * k - 1)];
}

bool isStraightRail(const MapTile& t) {
    return t.isRailway && (t.indexRailway == 13 || t.indexRailway == 14);
}

}  // namespace

// ------------------------------------------------------------------ tables

std::optional<trafficConfig> trainRouteFile() {
    // An empty result is kept as well, so later calls do not try the file again.
    static const std::optional<trafficConfig> file =
        readCheckedRouteTables("traffic/trains.json", "trains", validateTrainTables);
    return file;
}

trafficConfig trainTrafficConfig() {
    return engineConfig(trainRouteFile(), trainGroups, trainSpacing);
}

// Gathers the problems instead of stopping at the first. The checks mirror what chooseRoute and
// leaveTrainTile take for granted about the order of route lists and the respawn flag.
std::vector<std::string> validateTrainTables(const trafficConfig& c) {
    std::vector<std::string> problems;
    checkTableShape(c, 38, 4, problems);
    checkHeadings(c, problems);
    checkJoins(
        c, 1, 38, [](int) { return 1; }, "railway", problems);
    // Route numbers count from 1; one outside the table gives null, so the checks below do not
    // index past the end.
    auto route = [&](int n) -> const RouteSpec* {
        return n >= 1 && n <= static_cast<int>(c.routes.size()) ? &c.routes[static_cast<std::size_t>(n - 1)]
                                                                : nullptr;
    };
    auto pauses = [&](int n) {
        const RouteSpec* r = route(n);
        return r && std::any_of(r->paths.begin(), r->paths.end(),
                                [](const RoutePathEntry& e) { return e.pause > 0; });
    };
    auto code = [](int n) { return std::to_string(n); };
    for (int piece : {13, 14})
        for (int entry = 1; entry <= 4; ++entry) {
            const auto& list = listedRoutes(c, piece, entry);
            if (list.empty()) continue;
            // The order matters: chooseRoute takes the first entry to run through and the second
            // to stop, and it recognises these routes by the numbers 13 to 20.
            const bool shaped = list.size() == 2 && list[0] >= 13 && list[0] <= 20 && list[1] >= 13 &&
                                list[1] <= 20 && !pauses(list[0]) && pauses(list[1]);
            if (!shaped)
                problems.push_back("straight " + code(piece) + " entry " + code(entry) +
                                   " must list a through route and a stopping route of 13 .. 20");
        }
    for (int piece = 9; piece <= 12; ++piece)
        for (int entry = 1; entry <= 4; ++entry) {
            // chooseRoute picks between the first two routes of a junction, so a third would never
            // be taken.
            const auto& list = listedRoutes(c, piece, entry);
            if (!list.empty() && list.size() != 2)
                problems.push_back("junction " + code(piece) + " entry " + code(entry) +
                                   " must list two routes");
        }
    // Mouths and the exit that leads into their tunnel.
    static constexpr int intoTunnel[4][2] = {{27, 3}, {28, 4}, {29, 1}, {30, 2}};
    for (const auto& [piece, exit] : intoTunnel) {
        bool found = false;
        for (int entry = 1; entry <= 4; ++entry)
            for (int n : listedRoutes(c, piece, entry)) {
                const RouteSpec* r = route(n);
                // One entry side with such a route is enough. leaveTrainTile detects the tunnel by
                // the respawn flag at the end of the path; without it the train would try the
                // neighbouring tile.
                if (r && r->exitPoint == exit && r->paths.size() >= 2 &&
                    r->paths[r->paths.size() - 2].respawn)
                    found = true;
            }
        if (!found)
            problems.push_back("mouth " + code(piece) +
                               " has no route into its tunnel ending on a respawn point");
    }
    return problems;
}

// ------------------------------------------------------------------ engine

TrainManager::~TrainManager() {
    // Done here and not left to the base destructor, because by then virtual calls no longer reach
    // this class's releaseAgent and beforeDestroy.
    destroyAllTraffic();
}

double TrainManager::originConstant() const {
    return -tileHeight * (mapSide - 1) / 2 - 0.8 * tileHeight + tileZ;
}

void TrainManager::createVehicles(const std::vector<SpawnRecord>& spawns, int groups,
                                  const engine::GroupPtr& layer) {
    // Set before spawning, because onSpawned looks the layer up for each train. The presence of
    // stacking_ then tells it to collect sprites instead of inserting them.
    layer_ = layer;
    // Spawning empties the layer first; the sprites then go on it together, in the order that
    // putting each train on top and moving its carriages one by one would give.
    stacking_.emplace();
    spawn(spawns, groups);
    Stacking s = std::move(*stacking_);
    stacking_.reset();
    if (!layer) return;
    // Both branches give the same order. For toBottom A, B, C the layer reads C, B, A from the
    // bottom: inserting each at index 0 does that, and on an empty layer appending in reverse does
    // it without shifting.
    const bool empty = layer->numChildren() == 0;
    if (empty)
        for (auto it = s.toBottom.rbegin(); it != s.toBottom.rend(); ++it) layer->insert(*it);
    else
        for (const engine::DisplayPtr& o : s.toBottom) layer->insert(0, o);
    for (const engine::DisplayPtr& o : s.onTop) layer->insert(o);
}

bool TrainManager::prepareAgent(Train& a, const SpawnRecord& r) {
    a.speed = static_cast<int>(r.speed * numGroups);
    // chooseRoute stops only at 0 and leaveTrainTile lowers the count after choosing, so
    // successive tile changes see 3, 2, 1 and 0: the fourth is the first that can stop.
    a.canStop = 3;
    a.point = 1;
    return true;
}

std::shared_ptr<engine::Sprite> TrainManager::makeSprite(Train& a, const SpawnRecord&) {
    // randomIndex counts from 1, so the look is 1 to 3, shared by the engine and its carriages.
    // The carriages stay in the train; only the engine sprite is returned.
    a.look = randomIndex(3);
    for (auto& c : a.carriages) c = trainSprite("carriage", "traincarriage", a.look);
    return trainSprite("train", "train", a.look);
}

// A record's route number picks an entry side: 1 and 2 take the tile's first and second entry
// point, which sends the two trains of a straight different ways. A number past the list gives 0,
// and a record without one leaves the choice to the base class.
int TrainManager::spawnEntry(const TileRoutes& t, const SpawnRecord& r) {
    if (!r.route) return TileRouteEngine::spawnEntry(t, r);
    const int k = *r.route;
    return k >= 1 && k <= static_cast<int>(t.entryPoints.size())
               ? t.entryPoints[static_cast<std::size_t>(k - 1)]
               : 0;
}

void TrainManager::onSpawned(Train& a) {
    const PointList& path = *a.path;
    const RoutePoint& p1 = path[0];
    const RoutePoint& p2 = path.size() > 1 ? path[1] : path[0];
    // The step from the second route point back to the first, repeated behind the engine to lay
    // out the trail. A route with a single point gives 0 and puts the carriages on the same spot;
    // an empty route is not allowed here.
    const double dx = p1.x - p2.x, dy = p1.y - p2.y;
    a.frame = p1.heading;
    setFrame(*a.image, a.frame);
    a.image->setPosition(a.x, a.y);
    const auto layer = layer_.lock();
    if (layer && stacking_) stacking_->onTop.push_back(a.image);
    if (layer && !stacking_) layer->insert(a.image);
    // The trail: a straight line behind the engine, one step back along the route per record.
    a.carriagePath.clear();
    for (int i = 1; i <= Train::trailLength; ++i)
        a.carriagePath.push_back(
            {a.baseX + p1.x + i * dx, a.baseY + p1.y + i * dy, p1.heading, p1.angle, p1.visible, false});
    // Record i lies i steps back, so carriage 1 starts 5 steps behind the first point and carriage
    // 6 starts 30 behind.
    for (int k = 1; k <= Train::carriageCount; ++k) {
        auto& c = a.carriages[static_cast<std::size_t>(k - 1)];
        const TrailRecord& r = trailAt(a, k);
        c->setPosition(r.x, r.y);
        setFrame(*c, r.heading);
        a.carriageFrame[static_cast<std::size_t>(k - 1)] = r.heading;
        if (layer && !stacking_) {
            layer->insert(c);
            c->toBack();
        }
    }
    const bool up = a.frame <= 3;
    if (layer && stacking_) {
        // The engine is on top already; the carriages go below everything, or (heading up) on top.
        for (auto& c : a.carriages) (up ? stacking_->onTop : stacking_->toBottom).push_back(c);
    } else if (up && layer) {
        // Raising the engine first and the carriages after it leaves each carriage above the one
        // before it.
        a.image->toFront();
        for (auto& c : a.carriages) c->toFront();
    }
}

void TrainManager::releaseAgent(Train& a) {
    for (auto& c : a.carriages) {
        if (c) c->removeSelf();
        c.reset();
    }
    TileRouteEngine::releaseAgent(a);
}

void TrainManager::beforeDestroy() {
    // Emptied from the top first: releasing the trains one by one would search the layer for each.
    if (auto layer = layer_.lock()) cleanGroup(layer.get());
}

// The tile itself may be a curve; what counts is a straight among its four neighbours.
bool TrainManager::isRespawnTile(int x, int y) const {
    const MapTile& t = buildings[x][y];
    if (!t.isRailway || t.indexTunnel != 0) return false;
    static constexpr int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : d)
        if (isStraightRail(buildings[x + s[0]][y + s[1]])) return true;
    return false;
}

// Returns false, with the route and canStop untouched, when the tile is off the map or its piece
// has no routes for this entry; leaveTrainTile then respawns the train.
bool TrainManager::chooseRoute(Train& a, int x, int y, int entry) {
    if (!onMap(x, y)) return false;
    const TileStatsCell& cell = (*map)[x][y];
    const auto* found = tables().routesFor(cell.railwayTile, entry);
    if (!found) return false;
    const auto& list = *found;
    const int code = cell.railwayTile;
    const Route* r = list[static_cast<std::size_t>(randomIndex(static_cast<int>(list.size())) - 1)];
    if (code >= 9 && code <= 12) {
        // One draw in four takes the first route and three in four the second; a list with a
        // single route falls back to that one.
        r = randomIndex(4) == 1 ? list[0] : list[std::min<std::size_t>(1, list.size() - 1)];
    } else if (r->index >= 13 && r->index <= 20) {
        if (cell.isStation && a.canStop == 0 && list.size() > 1) {
            r = list[1];
            // leaveTrainTile lowers this to 4 in the same tile change, so the following changes
            // see 4, 3, 2, 1 and 0, and the fifth is the first that can stop again.
            a.canStop = 5;
            payTrafficIncome(x, y);
        } else if (code < 27) {
            // The random pick must not stand here, as it could be the stopping route. Codes from
            // 27 up keep their pick.
            r = list[0];
        }
    }
    takeRoute(a, *r, x, y);
    return true;
}

// Puts hidden copies of the route's first point before the route, so the engine waits at the far
// mouth in proportion to the tunnel's length. With J = 4 and speed 2 there are 80 copies, of which
// min(80, max(39, 61)) = 61 carry the respawn flag.
std::shared_ptr<PointList> TrainManager::padTunnelPath(const Route& route, int J, int speed) {
    auto list = std::make_shared<PointList>();
    if (route.path.empty()) return list;
    const int waits = tunnelWaitPerTile * J;
    const int drawn = std::min(waits, std::max(minimumDrawnWaits, Train::trailLength * speed + 1));
    RoutePoint wait = route.path.front();
    wait.visible = false;
    // A pause copied from the first point would keep updateAgent from recording the trail, and the
    // carriages would stand still.
    wait.pause = false;
    for (int i = 0; i < waits; ++i) {
        // While the flag is set updateAgent goes on drawing off screen, so the carriages can
        // follow the hidden engine in. The later copies clear it, and an engine out of view can
        // take the early return again.
        wait.respawn = i < drawn;
        list->push_back(wait);
    }
    for (const RoutePoint& p : route.path) list->push_back(p);
    (*list)[static_cast<std::size_t>(waits)].visible = false;
    // Shows the engine by the end of the route at the latest; on a route of one point this
    // overrides the line above.
    list->back().visible = true;
    return list;
}

void TrainManager::leaveTrainTile(Train& a) {
    int J = 0;
    TilePos to;
    // A respawn flag on the last point marks a route into a tunnel, and J then receives the
    // length; otherwise J stays 0.
    if (a.path->back().respawn) {
        to = tunnelFarMouth(*map, a.xTile, a.yTile, &TileStatsCell::railwayTile, J);
    } else {
        to = nextTile(a);
    }
    // Copied first, since taking a new route replaces exitPoint. The exit number of the old tile
    // serves as the entry number of the new one.
    const int entry = a.exitPoint;
    if (!chooseRoute(a, to.x, to.y, entry)) respawn(a);
    if (J > 0 && a.route) {
        // path is a plain pointer, so ownPath has to keep the padded list alive while the train
        // runs on it.
        a.ownPath = padTunnelPath(*a.route, J, a.speed);
        a.path = a.ownPath.get();
        // Only the engine is hidden; the carriages follow as hidden records reach them.
        showTrain(a, false);
    }
    a.canStop = std::clamp(a.canStop - 1, 0, 5);
}

void TrainManager::updateAgent(Train& a, const ScreenRect& screen) {
    const bool onScreen = screen.contains(a.x, a.y);
    // Copied, because leaveTrainTile may replace the path while the old point's pause and respawn
    // flags are still needed below.
    const RoutePoint cur = a.current();
    // The position before the move is recorded, one record in and one out, so the length stays 30.
    // A paused point adds nothing, which keeps the carriages from closing up on the standing
    // engine.
    if (!cur.pause) {
        a.carriagePath.push_front({a.x, a.y, cur.heading, cur.angle, cur.visible, cur.respawn});
        a.carriagePath.pop_back();
    }
    // With speed 2 on a path of 20 points, point 19 gives 21, so the train enters the next tile at
    // point 1. The old length must be subtracted before leaveTrainTile swaps the path.
    int next = a.point + a.speed;
    if (next > a.pathLength()) {
        next -= a.pathLength();
        leaveTrainTile(a);
    }
    a.point = clampPoint(next, a.pathLength());
    placeAt(a);

    // Position and trail are already up to date here, so a train coming back into view finds its
    // carriages' places ready.
    if (!onScreen && !cur.respawn) {
        // Out of view: a shown train (or a carriage still in view) is hidden.
        const bool anyShown = a.isVisible || std::any_of(a.carriageShown.begin(), a.carriageShown.end(),
                                                         [](bool s) { return s; });
        if (anyShown) {
            showTrain(a, false);
            showCarriages(a, false);
        }
        return;
    }
    a.image->setPosition(a.x, a.y);
    const RoutePoint& p = a.current();
    if (p.heading != a.frame) {
        a.frame = p.heading;
        setFrame(*a.image, a.frame);
        orderSprites(a, a.frame);
    }
    if (p.angle != a.rotation) {
        a.rotation = p.angle;
        a.image->setRotation(p.angle);
    }
    // This also brings back a train hidden while out of view. Its carriages are placed at once,
    // since the last line skips them on a paused point.
    if (p.visible != a.isVisible) {
        showTrain(a, p.visible);
        if (p.visible) placeCarriages(a);
    }
    if (!cur.pause) placeCarriages(a);
}

void TrainManager::onRespawned(Train& a) {
    showCarriages(a, true);
}

void TrainManager::onRespawnFailed(Train& a, const RespawnTile& t) {
    engine::console::print(std::string(t.found ? "no route for train at " : "no tile for train at ") +
                           tileText(t.x, t.y));
    showTrain(a, false);
    showCarriages(a, false);
}

void TrainManager::showCarriages(Train& a, bool shown) {
    for (std::size_t k = 0; k < a.carriages.size(); ++k) {
        a.carriages[k]->setVisible(shown);
        a.carriageShown[k] = shown;
    }
}

void TrainManager::showTrain(Train& a, bool shown) {
    a.isVisible = shown;
    a.image->setVisible(shown);
}

// Carriage 1 reads the record made 4 updates before the newest, and records hold positions before
// the move, so it trails the engine by 5 updates and carriage 6 by 30. Visibility comes from the
// record too: a carriage disappears where the engine did.
void TrainManager::placeCarriages(Train& a) {
    for (int k = 1; k <= Train::carriageCount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        engine::Sprite& c = *a.carriages[i];
        const TrailRecord& r = trailAt(a, k);
        c.setPosition(r.x, r.y);
        if (r.heading != a.carriageFrame[i]) {
            a.carriageFrame[i] = r.heading;
            setFrame(c, r.heading);
        }
        if (r.angle != a.carriageRotation[i]) {
            a.carriageRotation[i] = r.angle;
            c.setRotation(r.angle);
        }
        if (r.visible != a.carriageShown[i]) {
            a.carriageShown[i] = r.visible;
            c.setVisible(r.visible);
        }
    }
}

// The sprite sent to the back last ends lowest. From heading 5 up the engine goes first and stays
// above its carriages; below 5 it goes last and lies under them.
void TrainManager::orderSprites(Train& a, int heading) {
    if (layer_.expired()) return;
    if (heading >= 5) {
        a.image->toBack();
        for (auto& c : a.carriages) c->toBack();
    } else {
        for (auto it = a.carriages.rbegin(); it != a.carriages.rend(); ++it) (*it)->toBack();
        a.image->toBack();
    }
}

// ------------------------------------------------------------------ switching

std::vector<SpawnRecord> trainSpawnList() {
    std::vector<SpawnRecord> records;
    static constexpr int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    auto onMap = [](int x, int y) { return x >= 1 && x <= 200 && y >= 1 && y <= 200; };
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            if (buildings[x][y].building != codes::m2) continue;
            // A straight is preferred; other railway is taken only when none of the four
            // neighbours is straight. The first match in the order of d wins.
            std::optional<TilePos> rail;
            for (const auto& s : d)
                if (onMap(x + s[0], y + s[1]) && isStraightRail(buildings[x + s[0]][y + s[1]])) {
                    rail = TilePos{x + s[0], y + s[1]};
                    break;
                }
            if (!rail)
                for (const auto& s : d)
                    if (onMap(x + s[0], y + s[1]) && buildings[x + s[0]][y + s[1]].isRailway) {
                        rail = TilePos{x + s[0], y + s[1]};
                        break;
                    }
            if (!rail) continue;
            // A lone rail tile gets no train: at least one of its neighbours must be railway too.
            bool continues = false;
            for (const auto& s : d) {
                const int nx = rail->x + s[0], ny = rail->y + s[1];
                continues = continues || (onMap(nx, ny) && buildings[nx][ny].isRailway);
            }
            if (!continues) continue;
            SpawnRecord r;
            r.xTile = rail->x;
            r.yTile = rail->y;
            r.route = 1;
            records.push_back(r);
            if (isStraightRail(buildings[rail->x][rail->y])) {
                r.route = 2;
                records.push_back(r);
            }
        }
    return records;
}

TrainManager* trainManager() {
    return engineHolder().get();
}

void enableTrains() {
    if (gameStats.detail == 0) return;
    trafficConfig config = trainTrafficConfig();
    // A manager left from an earlier call is destroyed by this assignment, before the new one puts
    // its sprites on the layer.
    engineHolder() = std::make_unique<TrainManager>(config);
    const std::vector<SpawnRecord> records = trainSpawnList();
    engine::console::print("trains = " + std::to_string(records.size()));
    if (!records.empty()) engineHolder()->createVehicles(records, trainGroups, trainDisplayGroup);
    // The trains that run: records on a tile without routes are dropped.
    gameStats.totalTrains = static_cast<int>(engineHolder()->agentCount());
    if (trainDisplayGroup) {
        engine::TweenParams p;
        // disableTrains leaves the layer at alpha 0, so trains started again fade in from there.
        p.values = {{"alpha", 1}};
        p.time = 500;
        p.delay = 1000;
        engine::runtime().transitions().to(trainDisplayGroup, std::move(p));
    }
}

void disableTrains() {
    if (trainDisplayGroup) trainDisplayGroup->setAlpha(0);
    if (auto& e = engineHolder()) {
        e->destroyAllTraffic();
        e.reset();
    }
    gameStats.totalTrains = 0;
}

}  // namespace gridmere
