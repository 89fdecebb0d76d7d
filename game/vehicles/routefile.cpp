/*
 * Reads route tables from JSON into a trafficConfig, prepares that for an engine, and checks that
 * the tables agree with themselves. Text passes through parseRouteTables, which lets readFile fill
 * a fresh config and hands it out only if the whole file was accepted. Parsing stops at the first
 * malformed item, while the check functions carry on and collect their findings as text. Vertex,
 * route and tile code numbers are 1-based throughout, so lookups subtract one. The geometry checks
 * compare level positions, with any lift taken out, so that ramps can be matched with flat
 * neighbours.
 */
#include "vehicles/routefile.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/files.hpp"
#include "engine/log.hpp"

namespace gridmere {

namespace {
using Json = nlohmann::json;

// Returns false so that a reader can record the reason and leave in one statement; a null `error`
// just discards the reason.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Only the vertex is required. An optional field that is present with an unfitting type makes the
// JSON library throw, which parseRouteTables catches and turns into the error text.
bool readEntry(const Json& j, RoutePathEntry& e, std::string* error) {
    if (!j.is_object() || !j.contains("vertex") || !j["vertex"].is_number_integer())
        return fail(error, "a path entry without a vertex");
    e.vertex = j["vertex"].get<int>();
    e.frame = j.value("frame", 0);
    e.quad = j.value("quad", 0);
    e.angle = j.value("angle", 0.0);
    e.visible = j.value("visible", true);
    e.respawn = j.value("respawn", false);
    e.pause = j.value("pause", 0);
    e.slowDown = j.value("slowDown", false);
    return true;
}

bool readFile(const Json& root, trafficConfig& c, std::string* error) {
    if (!root.is_object()) return fail(error, "not an object");
    // value() returns a copy; binding it to a const reference keeps that copy alive to the end of
    // the function.
    const Json& vertices = root.value("vertices", Json::array());
    const Json& routes = root.value("routes", Json::array());
    const Json& tiles = root.value("tiles", Json::array());
    if (!vertices.is_array() || !routes.is_array() || !tiles.is_array())
        return fail(error, "vertices, routes and tiles must be lists");
    for (const Json& v : vertices) {
        if (!v.is_array() || v.size() < 2 || v.size() > 3 || !v[0].is_number() || !v[1].is_number() ||
            (v.size() == 3 && !v[2].is_number()))
            return fail(error, "a vertex is not [x, y] or [x, y, lift]");
        c.vertices.push_back({v[0].get<double>(), v[1].get<double>()});
        // One lift is stored per vertex, 0 when none is given, so both lists share an index. [36,
        // -4, 4] becomes the vertex (36, -4) with lift 4.
        c.vertexLifts.push_back(v.size() == 3 ? v[2].get<double>() : 0.0);
    }
    for (const Json& r : routes) {
        if (!r.is_object() || !r.contains("exit") || !r["exit"].is_number_integer() || !r.contains("paths") ||
            !r["paths"].is_array())
            return fail(error, "a route without exit or paths");
        RouteSpec spec;
        spec.exitPoint = r["exit"].get<int>();
        spec.index = r.value("index", 0);
        for (const Json& p : r["paths"]) {
            RoutePathEntry e;
            if (!readEntry(p, e, error)) return false;
            spec.paths.push_back(e);
        }
        c.routes.push_back(std::move(spec));
    }
    // Tiles are placed by their code; codes never given keep no table entry.
    for (const Json& t : tiles) {
        if (!t.is_object() || !t.contains("code") || !t["code"].is_number_integer())
            return fail(error, "a tile without a code");
        const int code = t["code"].get<int>();
        if (code < 1 || code > 1000) return fail(error, "tile code out of range: " + std::to_string(code));
        // If the first tile read has code 5, the table grows to five places with 1 to 4 marked
        // absent, and the tile goes to index 4. A later tile with the same code replaces the
        // earlier one.
        if (static_cast<int>(c.tiles.size()) < code) {
            TileSpec absent;
            absent.present = false;
            c.tiles.resize(static_cast<std::size_t>(code), absent);
        }
        TileSpec spec;
        spec.group = t.value("group", std::string{});
        const Json& lists = t.value("routes", Json::object());
        if (!lists.is_object()) return fail(error, "tile routes must be an object");
        for (const auto& [key, list] : lists.items()) {
            // Stays -1 when the key is not a number, so the range test below rejects it together
            // with numbers outside 0 .. 4.
            int entry = -1;
            try {
                entry = std::stoi(key);
            } catch (...) {
            }
            if (entry < 0 || entry > 4 || !list.is_array()) return fail(error, "bad entry \"" + key + "\"");
            for (const Json& n : list) {
                if (!n.is_number_integer()) return fail(error, "a route number is not a whole number");
                // Route numbers are stored unchecked here; whether such a route exists is tested
                // in checkTableShape.
                spec.routes[static_cast<std::size_t>(entry)].push_back(n.get<int>());
            }
        }
        c.tiles[static_cast<std::size_t>(code - 1)] = std::move(spec);
    }
    return true;
}

struct Point {
    double x = 0, y = 0;
};

// The level position of a vertex in route space (before any scaling).
std::optional<Point> levelPoint(const trafficConfig& c, int v) {
    // A vertex number outside the table gives no point, and the checks skip it; checkTableShape is
    // the one that reports it.
    if (v < 1 || v > static_cast<int>(c.vertices.size())) return std::nullopt;
    const std::size_t i = static_cast<std::size_t>(v - 1);
    const RouteVertex& rv = c.vertices[i];
    // Y grows downwards, so a raised vertex has a smaller y and adding the lift brings it back to
    // ground level: y -4 with lift 4 counts as 0.
    return Point{rv.x, rv.y + (i < c.vertexLifts.size() ? c.vertexLifts[i] : 0.0)};
}

// The heading whose grid step is nearest the direction of a segment of route space.
int headingOf(Point a, Point b) {
    static constexpr int steps[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Converts the segment into steps along the two grid axes. A run of (36, 18) gives du 1 and dv
    // 0, which is heading 5.
    const double du = (dx / 36 + dy / 18) / 2, dv = (dy / 18 - dx / 36) / 2;
    int best = 0;
    double score = -1e9;
    for (int h = 0; h < 8; ++h) {
        // Dividing by the step's length keeps diagonals from scoring too high. Without it, du 1
        // and dv 0 would score 1 for headings 4, 5 and 6 alike, and the first of them would win.
        const double s = (du * steps[h][0] + dv * steps[h][1]) / std::hypot(steps[h][0], steps[h][1]);
        if (s > score) {
            score = s;
            best = h + 1;
        }
    }
    return best;
}

// Where a point on the side of exit x lies in the space of the next tile.
Point acrossExit(Point p, int exit) {
    switch (exit) {
        case 1:
            return {p.x + 36, p.y - 18};
        case 2:
            return {p.x + 36, p.y + 18};
        case 3:
            return {p.x - 36, p.y + 18};
        case 4:
            return {p.x - 36, p.y - 18};
        default:
            return p;
    }
}

// The tolerance absorbs rounding from the decimal coordinates and lifts.
bool samePoint(Point a, Point b) {
    return std::abs(a.x - b.x) < 0.01 && std::abs(a.y - b.y) < 0.01;
}

std::string name(Point p) {
    auto n = [](double v) { return std::to_string(static_cast<long long>(std::lround(v))); };
    return "(" + n(p.x) + ", " + n(p.y) + ")";
}

// Null for a number outside the table, so callers must test the result unless the number was
// resolved before.
const RouteSpec* routeOf(const trafficConfig& c, int n) {
    return n >= 1 && n <= static_cast<int>(c.routes.size()) ? &c.routes[static_cast<std::size_t>(n - 1)]
                                                            : nullptr;
}

}  // namespace

std::optional<trafficConfig> parseRouteTables(const std::string& json, std::string* error) {
    // With exceptions switched off, bad JSON comes back as a discarded value instead of a throw.
    // The try block below is still needed for type errors raised while fields are read.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        fail(error, "not JSON");
        return std::nullopt;
    }
    if (!root.is_object() || !root.contains("vertices") || !root.contains("routes") ||
        !root.contains("tiles")) {
        fail(error, "not a route table");
        return std::nullopt;
    }
    // Filled step by step, so after a failure it may hold half a file; it is dropped then and
    // never returned.
    trafficConfig out;
    try {
        if (!readFile(root, out, error)) return std::nullopt;
    } catch (const std::exception& e) {
        fail(error, e.what());
        return std::nullopt;
    }
    return out;
}

std::optional<trafficConfig> readRouteTables(const std::string& resourceName) {
    const auto text = engine::files::read(resourceName, engine::files::Directory::Resource);
    if (!text) {
        engine::console::print("traffic: cannot read " + resourceName);
        return std::nullopt;
    }
    std::string error;
    auto file = parseRouteTables(*text, &error);
    if (!file) engine::console::print("traffic: " + resourceName + ": " + error);
    return file;
}

std::optional<trafficConfig> readCheckedRouteTables(
    const std::string& resourceName, const std::string& label,
    std::vector<std::string> (*validate)(const trafficConfig&)) {
    auto tables = readRouteTables(resourceName);
    if (tables)
        for (const std::string& p : validate(*tables)) engine::console::print("traffic: " + label + ": " + p);
    return tables;
}

trafficConfig engineConfig(const std::optional<trafficConfig>& tables, int numGroups, double baseSpeed) {
    // Unreadable tables become an empty config, so an engine can still be configured, with no
    // routes to list.
    trafficConfig c = tables.value_or(trafficConfig{});
    c.exitTileOffsets.assign(standardExitOffsets.begin(), standardExitOffsets.end());
    c.numGroups = numGroups;
    c.baseSpeed = baseSpeed;
    // A pointer to the shared grid, not a copy, so later changes to the grid are seen through it.
    c.map = &tileStats;
    return c;
}

const std::vector<int>& listedRoutes(const trafficConfig& config, int code, int entry) {
    // Static because the function returns a reference: the empty result must outlive the call. Any
    // other result points into `config` and is valid only as long as that table is.
    static const std::vector<int> none;
    if (code < 1 || code > static_cast<int>(config.tiles.size()) || entry < 0 || entry > 4) return none;
    const TileSpec& t = config.tiles[static_cast<std::size_t>(code - 1)];
    return t.present ? t.routes[static_cast<std::size_t>(entry)] : none;
}

void checkTableShape(const trafficConfig& c, int lastCode, std::size_t maxPerEntry,
                     std::vector<std::string>& problems) {
    const int vertexCount = static_cast<int>(c.vertices.size());
    for (std::size_t r = 0; r < c.routes.size(); ++r) {
        const RouteSpec& spec = c.routes[r];
        const std::string label = "route " + std::to_string(r + 1);
        if (spec.paths.size() < 2) problems.push_back(label + " has fewer than two path entries");
        for (const RoutePathEntry& e : spec.paths)
            if (e.vertex < 1 || e.vertex > vertexCount)
                problems.push_back(label + " names vertex " + std::to_string(e.vertex));
        if (spec.exitPoint < 0 || spec.exitPoint > 4)
            problems.push_back(label + " has exit " + std::to_string(spec.exitPoint));
    }
    for (int code = 1; code <= lastCode; ++code) {
        // The size is tested before the element is read, as codes above the highest one in the
        // file have no place in the table at all.
        const bool present =
            code <= static_cast<int>(c.tiles.size()) && c.tiles[static_cast<std::size_t>(code - 1)].present;
        if (!present) {
            problems.push_back("tile code " + std::to_string(code) + " has no table");
            continue;
        }
        // A single entry may be empty, but a code whose five entries are all empty is reported.
        bool any = false;
        for (int entry = 0; entry <= 4; ++entry) {
            const auto& list = listedRoutes(c, code, entry);
            any = any || !list.empty();
            if (list.size() > maxPerEntry)
                problems.push_back("tile code " + std::to_string(code) + " lists more than " +
                                   std::to_string(maxPerEntry) + " routes for entry " +
                                   std::to_string(entry));
            for (int n : list)
                if (!routeOf(c, n))
                    problems.push_back("tile code " + std::to_string(code) + " lists route " +
                                       std::to_string(n));
        }
        if (!any) problems.push_back("tile code " + std::to_string(code) + " lists no routes");
    }
}

void checkHeadings(const trafficConfig& c, std::vector<std::string>& problems) {
    for (std::size_t r = 0; r < c.routes.size(); ++r) {
        const auto& paths = c.routes[r].paths;
        // Entry i holds the heading of the segment from i to i + 1, so the last entry's frame is
        // not compared. Writing i + 1 < size also copes with an empty path list, where size - 1
        // would wrap around.
        for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
            if (!paths[i].visible) continue;  // a hidden segment shows no heading
            const auto a = levelPoint(c, paths[i].vertex), b = levelPoint(c, paths[i + 1].vertex);
            // Coinciding points have no direction; headingOf would score all eight headings 0 and
            // answer 1.
            if (!a || !b || samePoint(*a, *b)) continue;
            const int h = headingOf(*a, *b);
            if (paths[i].frame != h)
                problems.push_back("route " + std::to_string(r + 1) + " entry " + std::to_string(i + 1) +
                                   " runs in heading " + std::to_string(h) + ", not " +
                                   std::to_string(paths[i].frame));
        }
    }
}

// Works in two passes, because an exit may lead to a lane start that only a later code supplies.
// The first pass collects the starts, the second carries each route's end across its exit and
// compares.
void checkJoins(const trafficConfig& c, int firstCode, int lastCode, const std::function<int(int)>& laneOf,
                const std::string& family, std::vector<std::string>& problems) {
    // The start point of each lane and entry, from the first route listed for it.
    std::map<std::pair<int, int>, Point> starts;
    std::vector<int> used;
    for (int code = firstCode; code <= lastCode; ++code)
        for (int entry = 1; entry <= 4; ++entry)
            for (int n : listedRoutes(c, code, entry)) {
                const RouteSpec* r = routeOf(c, n);
                if (!r || r->paths.empty()) continue;
                const auto p = levelPoint(c, r->paths.front().vertex);
                if (!p) continue;
                used.push_back(n);
                const auto key = std::make_pair(laneOf(n), entry);
                // emplace keeps the point already stored, so the first route listed sets the
                // lane's start and later ones are measured against it.
                auto [it, fresh] = starts.emplace(key, *p);
                if (!fresh && !samePoint(it->second, *p))
                    problems.push_back(family + ": route " + std::to_string(n) + " for entry " +
                                       std::to_string(entry) + " starts at " + name(*p) + ", its lane at " +
                                       name(it->second));
            }
    for (int n : used) {
        // Not null, and with at least one path entry, since the first pass put only such routes
        // into `used`.
        const RouteSpec* r = routeOf(c, n);
        const int exit = r->exitPoint;
        if (exit < 1 || exit > 4) continue;
        const auto end = levelPoint(c, r->paths.back().vertex);
        auto it = starts.find({laneOf(n), exit});
        // When no route of this lane is listed for that entry, there is nothing to compare and the
        // exit passes without a message.
        if (!end || it == starts.end()) continue;
        const Point there = acrossExit(*end, exit);
        if (!samePoint(there, it->second))
            problems.push_back(family + ": route " + std::to_string(n) + " leaves by exit " +
                               std::to_string(exit) + " at " + name(there) +
                               " of the next tile, where its lane starts at " + name(it->second));
    }
}

}  // namespace gridmere
