#pragma once
// Route table files (content "traffic/*.json") and the checks their validators share.
//
// A file holds "vertices" ([x, y] in route space, 1-based by position, or [x, y, lift] for a vertex
// raised `lift` units above its level position), "routes" (each with "exit", "paths" of {"vertex",
// "frame", and optionally "quad", "angle", "visible", "respawn", "pause", "slowDown"}, and
// optionally "index") and "tiles" ({"code", "routes": {"<entry>": [route numbers]}, optionally
// "group"}). The lifts let the checks compare a slope's ends with the level ends of its neighbours.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vehicles/tileroute.hpp"

namespace gridmere {

// Parses the text of a route table file; nothing (and the reason in `error`) when it is malformed.
std::optional<trafficConfig> parseRouteTables(const std::string& json, std::string* error = nullptr);
// Reads and parses a file of the resource directory; nothing with one console line on failure.
std::optional<trafficConfig> readRouteTables(const std::string& resourceName);

// Reads a table of the resource directory and prints (labelled) what `validate` finds wrong in it.
std::optional<trafficConfig> readCheckedRouteTables(
    const std::string& resourceName, const std::string& label,
    std::vector<std::string> (*validate)(const trafficConfig&));
// An engine's configuration from its tables (empty ones when there are none): exits 0 .. 4 (an
// engine without exit 0 simply lists no route leaving by it), the derived grid, the update groups
// and the spacing of the points.
trafficConfig engineConfig(const std::optional<trafficConfig>& tables, int numGroups, double baseSpeed);

// ------------------------------------------------------------------ checks
// Each appends what it finds wrong to `problems`.

// Tile codes 1 .. lastCode all have a table entry, every listed route exists and has at least two
// path entries with vertices that exist, and every entry lists at most `maxPerEntry` routes.
void checkTableShape(const trafficConfig& config, int lastCode, std::size_t maxPerEntry,
                     std::vector<std::string>& problems);
// Every shown segment's heading is the direction the segment runs on the ground (the nearest of the
// eight headings; raised vertices count at their level position).
void checkHeadings(const trafficConfig& config, std::vector<std::string>& problems);
// The routes of one family of codes (a network) join up from tile to tile: for each lane (`laneOf`
// a route number), every route listed under entry e starts on the same point, and every route
// leaving by exit x ends where that lane's routes for entry x start on the next tile.
void checkJoins(const trafficConfig& config, int firstCode, int lastCode,
                const std::function<int(int)>& laneOf, const std::string& family,
                std::vector<std::string>& problems);

// The route numbers listed for a code and entry (empty when none).
const std::vector<int>& listedRoutes(const trafficConfig& config, int code, int entry);

}  // namespace gridmere
