// The road vehicles' route tables: read from "traffic/cars.json" and checked.
#include <cmath>
#include <set>

#include "engine/files.hpp"
#include "engine/log.hpp"
#include "vehicles/routefile.hpp"
#include "vehicles/vehiclemanager.hpp"

namespace gridmere {

namespace {

// The side a vertex lies on, in unscaled route space: a vertex on the side of exit x (1 +y, 2 -x,
// 3 -y, 4 +x) is within a few units of that edge of the diamond, once its lift is taken away; 0
// for a vertex inside the diamond.
int sideOf(const RouteVertex& v, double lift) {
    // The diamond is 72 by 36 with its centre at (36, 18), so a and b run from -1 to 1 and are
    // then turned onto the map axes. The point (54, 27) without lift gives a = b = 0.5, so u = 0.5
    // and w = 0, which is the middle of side 4.
    const double a = (v.x - 36) / 36.0, b = (v.y + lift - 18) / 18.0;
    const double u = (a + b) / 2, w = (b - a) / 2;  // along map x and y, -0.5 .. 0.5
    const struct {
        int side;
        double distance, along;
    } edges[] = {{1, std::abs(w - 0.5), u},
                 {2, std::abs(u + 0.5), w},
                 {3, std::abs(w + 0.5), u},
                 {4, std::abs(u - 0.5), w}};
    int best = 0;
    // Distances are in parts of a tile. The point (52, 26) is 0.056 from side 4 and counts, while
    // (50, 25) is 0.111 away and gives 0. The 0.45 limit shuts out the corners, where two sides
    // would fit equally well.
    double bestDistance = 0.08;
    for (const auto& e : edges)
        if (std::abs(e.along) <= 0.45 && e.distance < bestDistance) {
            bestDistance = e.distance;
            best = e.side;
        }
    return best;
}

// An entry is a direction of travel, so a vehicle with entry 1, heading for +y, comes in over side
// 3. Slot 0 is a filler.
constexpr int oppositeSide[5] = {0, 3, 4, 1, 2};

}  // namespace

// Problems are gathered rather than stopping at the first, and an empty result means that every
// check passed. The configuration is not changed.
std::vector<std::string> validateCarTables(const trafficConfig& c) {
    std::vector<std::string> problems;
    const auto bad = [&](std::string s) { problems.push_back(std::move(s)); };
    const int nv = static_cast<int>(c.vertices.size());
    const int nr = static_cast<int>(c.routes.size());
    for (int r = 1; r <= nr; ++r) {
        const RouteSpec& spec = c.routes[static_cast<std::size_t>(r - 1)];
        if (spec.paths.size() < 2) bad("route " + std::to_string(r) + " has fewer than two entries");
        for (const RoutePathEntry& e : spec.paths)
            if (e.vertex < 1 || e.vertex > nv) bad("route " + std::to_string(r) + " names a missing vertex");
        // The last entry is left out because no segment begins there. Writing i + 1 on the left
        // also keeps an empty path from wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < spec.paths.size(); ++i)
            if (spec.paths[i].frame < 1 || spec.paths[i].frame > 8 || spec.paths[i].quad < 1 ||
                spec.paths[i].quad > 4)
                bad("route " + std::to_string(r) + " has an entry without heading or quadrant");
    }
    const auto route = [&](int n) -> const RouteSpec* {
        return n >= 1 && n <= nr ? &c.routes[static_cast<std::size_t>(n - 1)] : nullptr;
    };
    const auto side = [&](int n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        // The list of lifts may be shorter than that of the vertices; those past its end count as
        // lift 0.
        return sideOf(c.vertices[i], i < c.vertexLifts.size() ? c.vertexLifts[i] : 0.0);
    };
    for (int code = 1; code <= 41; ++code) {
        const std::string name = "tile " + std::to_string(code);
        if (code > static_cast<int>(c.tiles.size()) || !c.tiles[static_cast<std::size_t>(code - 1)].present) {
            bad(name + " has no table");
            continue;
        }
        const TileSpec& t = c.tiles[static_cast<std::size_t>(code - 1)];
        bool any = false;
        // Lists under entry 0 count as routes of the tile and must name existing ones, but they
        // have no direction of entry, so the side checks skip them.
        for (int entry = 0; entry <= 4; ++entry) {
            const auto& list = t.routes[static_cast<std::size_t>(entry)];
            any = any || !list.empty();
            for (int n : list) {
                const RouteSpec* r = route(n);
                if (!r) {
                    bad(name + " lists a missing route");
                    continue;
                }
                if (r->paths.size() < 2 || entry == 0) continue;
                const int first = side(r->paths.front().vertex);
                const int last = side(r->paths.back().vertex);
                // The expected side is 1 to 4 here, so a route starting inside the diamond, where
                // `side` gives 0, is reported too.
                if (first != oppositeSide[entry])
                    bad(name + " entry " + std::to_string(entry) + ": route " + std::to_string(n) +
                        " does not start on the entry side");
                if (last != r->exitPoint)
                    bad(name + " entry " + std::to_string(entry) + ": route " + std::to_string(n) +
                        " does not end on its exit side");
            }
            // On these two codes a filled list must hold exactly two routes, both going straight
            // on: first the through route, then one with a pause in it. One or three routes leave
            // `layby` null and are reported.
            if ((code == 13 || code == 14) && !list.empty()) {
                const RouteSpec* through = route(list[0]);
                const RouteSpec* layby = list.size() == 2 ? route(list[1]) : nullptr;
                bool pauses = false;
                if (layby)
                    for (const RoutePathEntry& e : layby->paths) pauses = pauses || e.pause > 0;
                if (!through || !layby || !pauses || through->exitPoint != entry || layby->exitPoint != entry)
                    bad(name + " entry " + std::to_string(entry) +
                        " does not list a through route and a lay-by");
            }
            if (code >= 27 && code <= 30)
                for (int n : list)
                    if (const RouteSpec* r = route(n); r && r->exitPoint == entry) {
                        // Driving on along the tunnel's axis: into the tunnel unless coming out of it.
                        const bool intoTunnel = (code == 27 && entry == 3) || (code == 29 && entry == 1) ||
                                                (code == 28 && entry == 4) || (code == 30 && entry == 2);
                        // The jump is marked on the entry before the last one. The check works
                        // both ways: on tile 27, straight routes for entry 3 must have the mark
                        // and those for entry 1 must not. Routes that turn off are not looked at.
                        const bool jumps = r->paths.size() >= 2 && r->paths[r->paths.size() - 2].respawn;
                        if (intoTunnel != jumps)
                            bad(name + " entry " + std::to_string(entry) +
                                (intoTunnel ? " does not end in a tunnel jump" : " jumps without a tunnel"));
                    }
        }
        if (!any) bad(name + " has no routes");
        if (t.group.empty()) bad(name + " has no group");
    }
    return problems;
}

trafficConfig carTrafficConfig() {
    // Read once; a file that cannot be read is tried again next time (and gives empty tables now).
    static std::optional<trafficConfig> loaded;
    if (!loaded) {
        const auto text = engine::files::read("traffic/cars.json", engine::files::Directory::Resource);
        std::string error;
        // `error` is filled only by the parser, so the message below tells a file that could not
        // be read, reported as missing, from one with bad contents.
        loaded = text ? parseRouteTables(*text, &error) : std::nullopt;
        if (!loaded) {
            engine::console::print("could not read traffic/cars.json: " +
                                   (text ? error : std::string("missing")));
            trafficConfig empty;
            // The fallback has no tiles or routes but still one update group, the same number as a
            // loaded configuration.
            empty.numGroups = 1;
            return empty;
        }
        loaded->numGroups = 1;
        loaded->baseSpeed = 1;
    }
    // A fresh copy: building an engine scales the vertices in place.
    return *loaded;
}

}  // namespace gridmere
