#pragma once
// The tile-route traffic model shared by the road, walker, train and boat engines.
//
// Every transport tile carries a route code in the derived grid (`tileStats`). For each code a
// tile table lists, per entry number, the routes that cross the tile's diamond. An agent follows the
// point list of its route; at its end it steps to the neighbouring tile given by the route's exit
// and chooses a route there, for that exit as entry. The engine below builds the point lists once
// from a configuration, spawns agents into update groups, runs one group a frame through its own
// frame handler and respawns agents that find no way on. Each engine customises it by overriding
// the hooks: the tile code it reads, the route choice, the respawn test, the origin constant, the
// sprites and the drawing.
//
// Headings 1 .. 8: 1 up-left (grid -x), 2 up, 3 up-right (-y), 4 right, 5 down-right (+x), 6 down,
// 7 down-left (+y), 8 left. Exits: 1 towards +y, 2 towards -x, 3 towards -y, 4 towards +x, 0 stays.
// Route space: 72 x 36 units per tile diamond, scaled by `trafficScale` and shifted by -tileW / 2
// in x when an engine is built, so that a point is a world offset from the tile's top corner.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/signal.hpp"
#include "model/tilestats.hpp"

namespace gridmere {

struct GridStep {
    int dx = 0, dy = 0;
};

// The grid step of exits 0 .. 4 (0 stays on the tile).
inline constexpr std::array<GridStep, 5> standardExitOffsets = {
    GridStep{0, 0}, GridStep{0, 1}, GridStep{-1, 0}, GridStep{0, -1}, GridStep{1, 0}};
// The heading of an agent leaving by exit 1 .. 4 (index 0 unused).
inline constexpr std::array<int, 5> exitHeading = {0, 7, 1, 3, 5};

struct TilePos {
    int x = 0, y = 0;
};

struct RouteVertex {
    double x = 0, y = 0;
};

// One entry of a route's `paths`: the vertex where a segment begins and what its points carry.
struct RoutePathEntry {
    int vertex = 1;  // 1-based into the configuration's vertices
    int frame = 0;   // heading of the segment that begins here
    int quad = 0;    // cars: the road quadrant of the segment
    double angle = 0;
    bool visible = true;
    bool respawn = false;   // the segment leads into a tunnel
    int pause = 0;          // extra copies of the segment's last point
    bool slowDown = false;  // points spaced by the configuration's easing
};

struct RouteSpec {
    int exitPoint = 0;
    std::vector<RoutePathEntry> paths;
    int index = 0;  // the route's own number (walkers); 0: its position in the table
};

// One tile code's table: route numbers (1-based positions in `routes`) per entry number 0 .. 4.
struct TileSpec {
    bool present = true;  // false: the code has no table entry
    std::array<std::vector<int>, 5> routes;
    std::string group;  // cars: "road" for the pieces drawn at road level
};

// The configuration handed to an engine. Building an engine scales `vertices` in place, so each
// engine is built from a freshly made configuration.
struct trafficConfig {
    std::vector<GridStep> exitTileOffsets{standardExitOffsets.begin(), standardExitOffsets.end()};
    std::vector<RouteVertex> vertices;
    // Optional: how far each vertex is lifted above the land, in route-space units (tables use it
    // to tell the side of the diamond a vertex lies on).
    std::vector<double> vertexLifts;
    std::vector<RouteSpec> routes;
    std::vector<TileSpec> tiles;  // element i is tile code i + 1
    int numGroups = 1;
    double baseSpeed = 1;
    TileStatsGrid* map = &tileStats;
    // Spacing of a `slowDown` segment: called with (k / n, 1.25, 0, 1) in place of k / n.
    std::function<double(double t, double b, double c, double d)> speedDownEasing;
};

// A point of a built route: a world offset from the tile origin.
struct RoutePoint {
    double x = 0, y = 0;
    int heading = 0;
    double angle = 0;
    bool visible = true;
    bool respawn = false;
    int quad = 0;
    bool pause = false;
};
using PointList = std::vector<RoutePoint>;

struct Route {
    int exitPoint = 0;
    int index = 0;
    PointList path;
};

struct TileRoutes {
    bool present = false;
    std::array<std::vector<const Route*>, 5> routes;  // by entry number
    std::vector<int> entryPoints;                     // entries that have a list, ascending
    std::string group;
};

// One moving agent. Engines extend it with their own fields.
struct trafficAgent {
    virtual ~trafficAgent() = default;
    const PointList* path = nullptr;     // the list followed (a route's, or ownPath)
    std::shared_ptr<PointList> ownPath;  // a private list (after a tunnel), else empty
    const Route* route = nullptr;        // the route taken last
    int point = 1;                       // 1-based index into *path
    int speed = 1;
    int xTile = 0, yTile = 0;
    int exitPoint = 0;
    double baseX = 0, baseY = 0;
    double x = 0, y = 0;
    std::shared_ptr<engine::Sprite> image;
    bool isVisible = false;

    const RoutePoint& current() const { return (*path)[static_cast<std::size_t>(point - 1)]; }
    int pathLength() const { return path ? static_cast<int>(path->size()) : 0; }
};

// A spawn record: the tile and what an engine reads of it.
struct SpawnRecord {
    SpawnRecord() = default;
    SpawnRecord(int x, int y, int type = 0) : xTile(x), yTile(y), carType(type) {}
    int xTile = 0, yTile = 0;
    int carType = 0;           // cars
    std::optional<int> route;  // trains: which element of the tile's entryPoints to start with
    double speed = 1;          // walkers, trains, boats: speed multiplier
};

struct RespawnTile {
    int x = 0, y = 0;
    bool found = false;
};

// The screen rectangle in world units of the map group (all 0 while unset).
struct ScreenRect {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool contains(double x, double y) const { return xMin < x && x < xMax && yMin < y && y < yMax; }
};
// Reads gameStats' screen rectangle.
ScreenRect currentScreenRect();

// The parts of an engine that do not depend on its agent type: the built tables.
class RouteTables {
  public:
    // Builds the point lists and the tile tables (scales `config.vertices` in place).
    explicit RouteTables(trafficConfig& config);

    const std::vector<Route>& routes() const { return routes_; }
    // The table of a tile code; nullptr when the code has no entry.
    const TileRoutes* tile(int code) const;
    // The routes of a code for an entry; nullptr when there is no non-empty list.
    const std::vector<const Route*>* routesFor(int code, int entry) const;
    GridStep exitStep(int exit) const;
    const std::vector<RouteVertex>& vertices() const { return vertices_; }
    int tileCount() const { return static_cast<int>(tiles_.size()); }

  private:
    std::vector<GridStep> exitOffsets_;
    std::vector<RouteVertex> vertices_;
    std::vector<Route> routes_;
    std::vector<TileRoutes> tiles_;
};

// Tolls and station stops pay the player (floor(level / 25) + 1) x 10 money (docking ships x 250),
// floated up from tile (x - 1, y - 1) 250 ms later, only in the player's own city and while tile
// (x, y) is on screen.
void payTrafficIncome(int x, int y, int unit = 10);
// The same rule for any traffic income: (floor(level / 25) + 1) x perLevelStep money in the player's
// own city while tile (x, y) is on screen (off screen too with offScreenToo), floated up from tile
// (textX, textY) 250 ms later only while (x, y) is on screen.
void payTrafficIncome(int x, int y, std::int64_t perLevelStep, bool offScreenToo, double textX, double textY);
// The far end of the tunnel whose mouth (route code 27 .. 30 in the field `code` of the derived
// grid) stands on (x, y): from 27 towards lower y for 29, from 29 towards higher y for 27, from 30
// towards lower x for 28, from 28 towards higher x for 30. J counts the tiles looked at, both mouths
// included (to the map's edge when there is no far mouth, and then the tile stays); 0 on no mouth.
TilePos tunnelFarMouth(const TileStatsGrid& map, int x, int y, int TileStatsCell::*code, int& J);

// A whole number from 1 .. n drawn uniformly.
int randomIndex(int n);

// The engine core for agents of type A (derived from trafficAgent). The frame handler is registered
// on the runtime's enterFrame by `spawn` when it kept agents and removed by `destroyAllTraffic` and
// by the destructor, which also removes the agents' sprites: replacing an engine frees the old one.
template <typename A>
class TileRouteEngine {
  public:
    using Agent = A;
    using Group = std::vector<std::unique_ptr<A>>;

    explicit TileRouteEngine(trafficConfig& config) : tables_(config) {
        numGroups = std::max(config.numGroups, 1);
        map = config.map ? config.map : &tileStats;
    }
    // Unregisters the handler and removes the sprites (engines that count or list their agents
    // empty themselves first, in their own destructor).
    virtual ~TileRouteEngine() {
        stopHandler();
        for (Group& g : traffic)
            for (auto& a : g)
                if (a->image) a->image->removeSelf();
    }
    TileRouteEngine(const TileRouteEngine&) = delete;
    TileRouteEngine& operator=(const TileRouteEngine&) = delete;

    const RouteTables& tables() const { return tables_; }

    // Unregisters the frame handler, removes the sprites and forgets the agents.
    void destroyAllTraffic() {
        stopHandler();
        beforeDestroy();
        for (Group& g : traffic)
            for (auto& a : g) releaseAgent(*a);
        traffic.clear();
        afterDestroy();
    }

    // Removes the previous agents and spawns these into `groups` update groups.
    void spawn(const std::vector<SpawnRecord>& records, int groups) {
        destroyAllTraffic();
        numGroups = std::max(groups, 1);
        traffic.clear();
        traffic.resize(static_cast<std::size_t>(numGroups));
        std::size_t next = 0;
        for (const SpawnRecord& r : records) {
            auto agent = std::make_unique<A>();
            if (!spawnOne(*agent, r)) {
                releaseAgent(*agent);
                continue;
            }
            traffic[next].push_back(std::move(agent));
            next = (next + 1) % traffic.size();
        }
        groupIndex = 1;
        if (!records.empty()) startHandler();
    }

    // One frame: the next update group runs (with four groups the first frame runs group 2).
    virtual void onFrame() {
        if (traffic.empty()) return;
        const ScreenRect screen = currentScreenRect();
        groupIndex = groupIndex % static_cast<int>(traffic.size()) + 1;
        for (auto& a : traffic[static_cast<std::size_t>(groupIndex - 1)]) updateAgent(*a, screen);
    }

    bool hasHandler() const { return handler_.has_value(); }
    std::optional<engine::ListenerId> handlerId() const { return handler_; }
    std::size_t agentCount() const {
        std::size_t n = 0;
        for (const Group& g : traffic) n += g.size();
        return n;
    }
    template <typename F>
    void forEachAgent(F&& f) {
        for (Group& g : traffic)
            for (auto& a : g) f(*a);
    }

    // World position of the tile's route space.
    virtual std::pair<double, double> tileOrigin(int x, int y) const {
        const double h = onGrid(x, y) ? (*map)[x][y].height : 0;
        return {(x - y) * (tileWidth / 2), (x - 1 + y - 1) * (tileHeight / 2) + originConstant() - h};
    }

    // Draws tiles until one passes the engine's test or the draws run out.
    RespawnTile findRespawnTile() const {
        RespawnTile t;
        for (int i = 0; i <= respawnDraws(); ++i) {
            t.x = randomIndex(mapSide);
            t.y = randomIndex(mapSide);
            if (isRespawnTile(t.x, t.y)) {
                t.found = true;
                return t;
            }
        }
        return t;
    }

    std::vector<Group> traffic;
    int numGroups = 1;
    int groupIndex = 1;
    TileStatsGrid* map = nullptr;

  protected:
    static constexpr int mapSide = 200;
    static constexpr double tileWidth = 60, tileHeight = 30;
    static bool onMap(int x, int y) { return x >= 1 && x <= mapSide && y >= 1 && y <= mapSide; }
    static bool onGrid(int x, int y) { return x >= 0 && x <= mapSide + 1 && y >= 0 && y <= mapSide + 1; }

    // --- hooks
    // The tile code the agent reads at (x, y) (on the map).
    virtual int tileCode(const A& a, int x, int y) const = 0;
    // Takes a route of the tile for the entry; false outside the map or without a list.
    virtual bool chooseRoute(A& a, int x, int y, int entry) {
        if (!onMap(x, y)) return false;
        const auto* list = tables_.routesFor(tileCode(a, x, y), entry);
        if (!list) return false;
        takeRoute(a, *(*list)[static_cast<std::size_t>(randomIndex(static_cast<int>(list->size())) - 1)], x,
                  y);
        return true;
    }
    virtual double originConstant() const = 0;
    virtual bool isRespawnTile(int x, int y) const = 0;
    virtual int respawnDraws() const { return 10000; }
    // The agent's sprite, put on the engine's layer; nullptr drops the record.
    virtual std::shared_ptr<engine::Sprite> makeSprite(A& a, const SpawnRecord& r) = 0;
    // Fields of the record beyond the tile (speed, type); false drops it.
    virtual bool prepareAgent(A& a, const SpawnRecord& r) {
        a.speed = static_cast<int>(r.speed * numGroups);
        return true;
    }
    // The entry a spawned agent starts with: a random element of entryPoints.
    virtual int spawnEntry(const TileRoutes& t, const SpawnRecord&) {
        return t.entryPoints.empty() ? 0
                                     : t.entryPoints[static_cast<std::size_t>(
                                           randomIndex(static_cast<int>(t.entryPoints.size())) - 1)];
    }
    virtual bool chooseSpawnRoute(A& a, int x, int y, int entry) { return chooseRoute(a, x, y, entry); }
    virtual int spawnPoint(const A& a) { return randomIndex(a.pathLength()); }
    virtual void onSpawned(A&) {}
    virtual void onDropped(const SpawnRecord&) {}
    // The agent leaves the engine (destroy or a dropped record): its sprite is removed.
    virtual void releaseAgent(A& a) {
        if (a.image) a.image->removeSelf();
        a.image.reset();
    }
    // Before and after the agents are released by destroyAllTraffic.
    virtual void beforeDestroy() {}
    virtual void afterDestroy() {}
    // The tile reached by leaving (x, y) by the agent's exit (engines add tunnel jumps).
    virtual TilePos nextTile(A& a) {
        const GridStep s = tables_.exitStep(a.exitPoint);
        return {a.xTile + s.dx, a.yTile + s.dy};
    }
    // Respawn outcome hooks: found a tile with a route, or not.
    virtual void onRespawned(A&) {}
    virtual void onRespawnFailed(A&, const RespawnTile&) {}
    // Draws the agent after its move (on screen or not).
    virtual void draw(A& a, bool onScreen) {
        if (!a.image) return;
        if (onScreen) {
            a.image->setPosition(a.x, a.y);
            const int h = a.current().heading;
            if (h > 0 && h != a.image->frameInSequence() + 1) a.image->setFrame(h - 1);
            if (!a.isVisible) {
                a.image->setVisible(true);
                a.isVisible = true;
            }
        } else if (a.isVisible) {
            a.image->setVisible(false);
            a.isVisible = false;
        }
    }

    // --- building blocks
    void takeRoute(A& a, const Route& r, int x, int y) {
        a.route = &r;
        a.path = &r.path;
        a.ownPath.reset();
        a.exitPoint = r.exitPoint;
        a.xTile = x;
        a.yTile = y;
    }
    void placeAt(A& a) {
        const auto [ox, oy] = tileOrigin(a.xTile, a.yTile);
        a.baseX = ox;
        a.baseY = oy;
        const RoutePoint& p = a.current();
        a.x = ox + p.x;
        a.y = oy + p.y + spriteOffset(a);
    }
    virtual double spriteOffset(const A&) const { return 0; }
    static int clampPoint(int point, int length) { return std::clamp(point, 1, std::max(length, 1)); }

    // The generic spawn of one record.
    virtual bool spawnOne(A& a, const SpawnRecord& r) {
        if (!prepareAgent(a, r)) return false;
        a.xTile = r.xTile;
        a.yTile = r.yTile;
        a.image = makeSprite(a, r);
        if (!a.image) return false;
        const TileRoutes* t = onMap(r.xTile, r.yTile) ? tables_.tile(tileCode(a, r.xTile, r.yTile)) : nullptr;
        const int entry = t ? spawnEntry(*t, r) : 0;
        if (!t || entry == 0 || !chooseSpawnRoute(a, r.xTile, r.yTile, entry)) {
            onDropped(r);
            return false;
        }
        a.point = clampPoint(spawnPoint(a), a.pathLength());
        placeAt(a);
        onSpawned(a);
        return true;
    }

    // Respawns an agent whose route choice failed; true when it took a route elsewhere. `next` is
    // the point index computed for this update.
    bool respawn(A& a) {
        const RespawnTile t = findRespawnTile();
        if (t.found) {
            const TileRoutes* tr = tables_.tile(tileCode(a, t.x, t.y));
            if (tr && !tr->entryPoints.empty()) {
                const int entry = tr->entryPoints[static_cast<std::size_t>(
                    randomIndex(static_cast<int>(tr->entryPoints.size())) - 1)];
                if (chooseRoute(a, t.x, t.y, entry)) {
                    onRespawned(a);
                    return true;
                }
            }
        }
        // The agent keeps its route and fields; only its origin follows the tile drawn.
        a.xTile = t.x;
        a.yTile = t.y;
        onRespawnFailed(a, t);
        return false;
    }

    // Steps 4 to 6 of the cycle for one agent.
    virtual void updateAgent(A& a, const ScreenRect& screen) {
        const bool onScreen = screen.contains(a.x, a.y);
        int next = a.point + a.speed;
        if (next > a.pathLength()) {
            next -= a.pathLength();
            leaveTile(a);
        }
        a.point = clampPoint(next, a.pathLength());
        placeAt(a);
        draw(a, onScreen);
    }

    // The agent leaves its tile: the next tile and a route there, or a respawn.
    virtual void leaveTile(A& a) {
        const int entry = a.exitPoint;
        const TilePos to = nextTile(a);
        if (!chooseRoute(a, to.x, to.y, entry)) respawn(a);
    }

    void startHandler() {
        if (handler_) return;
        handler_ = addFrameHandler([this] { onFrame(); });
    }
    void stopHandler() {
        if (!handler_) return;
        removeFrameHandler(*handler_);
        handler_.reset();
    }

  private:
    static engine::ListenerId addFrameHandler(std::function<void()> fn);
    static void removeFrameHandler(engine::ListenerId id);

    RouteTables tables_;
    std::optional<engine::ListenerId> handler_;
};

// The frame handlers of every engine, on the runtime's enterFrame.
engine::ListenerId addTrafficFrameHandler(std::function<void()> fn);
void removeTrafficFrameHandler(engine::ListenerId id);
// Whether a traffic frame handler with this id is registered.
bool trafficFrameHandlerRegistered(engine::ListenerId id);

template <typename A>
engine::ListenerId TileRouteEngine<A>::addFrameHandler(std::function<void()> fn) {
    return addTrafficFrameHandler(std::move(fn));
}
template <typename A>
void TileRouteEngine<A>::removeFrameHandler(engine::ListenerId id) {
    removeTrafficFrameHandler(id);
}

}  // namespace gridmere
