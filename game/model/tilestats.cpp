#include "model/tilestats.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

#include "engine/log.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/cityrecord.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/networks.hpp"
#include "model/protectedcall.hpp"
#include "model/runstate.hpp"
#include "ports/compositionroot.hpp"

namespace gridmere {

TileStatsGrid::TileStatsGrid()
    : cells_(static_cast<std::size_t>(side) * side), roadAccess_(static_cast<std::size_t>(side) * side, 0) {}

void TileStatsGrid::reset() {
    std::fill(cells_.begin(), cells_.end(), TileStatsCell{});
    std::fill(roadAccess_.begin(), roadAccess_.end(), std::uint8_t{0});
}

void TileStatsGrid::refreshRoadAccess(int x, int y) {
    const TileStatsCell& c = (*this)[x][y];
    std::uint8_t& access = roadAccess_[index(x, y)];
    access =
        static_cast<std::uint8_t>((c.isRoad || c.isSubway ? networkAccess : 0) | (access & carparkAccess));
}

void TileStatsGrid::clearCarparkAccess() {
    for (std::uint8_t& access : roadAccess_) access &= networkAccess;
}

void TileStatsGrid::markCarparkAccess(int x, int y) {
    roadAccess_[index(x, y)] |= carparkAccess;
}

namespace {

int lastX() {
    return std::min(maxTilesX, TileStatsGrid::side - 2);
}
int lastY() {
    return std::min(maxTilesY, TileStatsGrid::side - 2);
}

// Release builds carry on after a failing pass (the cells written so far keep their values);
// debug builds let the failure surface.
template <typename Fn>
void runProtected(const char* what, Fn fn) {
    callProtected(std::string(what) + " failed", fn);
}

// ================================================================== footprints
// One sweep: a footprint lies wholly at or below its anchor in x and y, so with x rising and then
// y rising every tile of it has been cleared before its anchor is reached.
void footprintPass() {
    const int mx = lastX(), my = lastY();
    TileStatsGrid& stats = tileStats;
    const BuildingGrid& map = buildings;
    const BuildingCode padlock = codes::padlock;
    stats.clearCarparkAccess();  // no building covers a tile (yet)
    for (int x = 1; x <= mx; ++x) {
        TileStatsCell* const cells = stats[x];
        const MapTile* const column = map[x];
        for (int y = 1; y <= my; ++y) {
            TileStatsCell& here = cells[y];
            here.isBuilding = false;
            here.isTree = false;
            here.building.clear();
            here.needsABase = false;
            const MapTile& t = column[y];
            if (t.building.empty() || t.building == padlock) continue;
            const BuildingSpec* spec = specOf(t.building);
            const bool tree = isBuildingATree(t.building) && t.gold == 0;
            const bool needsABase = !spec || !spec->tile.empty();
            const int size = t.size;
            const bool carpark = isBuildingACarpark(t.building);
            for (int i = std::max(1, x - (size - 1)); i <= x; ++i)
                for (int j = std::max(1, y - (size - 1)); j <= y; ++j) {
                    TileStatsCell& c = stats[i][j];
                    c.isBuilding = true;
                    c.building = t.building;
                    c.isTree = tree;
                    c.type = t.type;
                    c.needsABase = needsABase;
                    c.buildingX = x;
                    c.buildingY = y;
                    c.size = size;
                    if (carpark) stats.markCarparkAccess(i, j);
                }
        }
    }
}

// ================================================================== transport
void transportPass() {
    const int mx = lastX(), my = lastY();
    for (int x = 1; x <= mx; ++x)
        for (int y = 1; y <= my; ++y) {
            MapTile& t = buildings[x][y];
            TileStatsCell& c = tileStats[x][y];
            c.isRoad = t.isRoad || t.isOverpass || t.isPath || t.isTunnel;
            c.isValidForPerson = ((t.isRoad && t.indexBridge == 0) || t.isPath) && !t.isTunnel;
            c.isRailway = t.isRailway;
            c.isSubway = t.isSubway;
            tileStats.refreshRoadAccess(x, y);
            c.roadTile = c.overpassTile = c.pathTile = c.railwayTile = 0;
            c.isStation = false;
            c.isToll = false;
            t.isAvenue = false;
            if (t.isRoad || t.isOverpass) {
                if (t.isOverpass) c.overpassTile = 30 + t.indexOverpass;
                c.roadTile = t.indexRoad;
                c.pathTile = t.indexRoad;
                c.isToll = t.building == codes::p3 || t.building == codes::p4;
                t.isAvenue = isAvenueRoad(x, y);
            }
            if (t.isPath && !t.isRoad) c.pathTile = t.indexPath + 20;
            if (t.isRailway) {
                c.railwayTile = t.indexBridge > 0 ? t.indexBridge : t.indexRailway;
                if (t.indexRailway == 13)
                    c.isStation = buildings[x - 1][y].building == codes::m2 ||
                                  buildings[x + 1][y].building == codes::m2;
                else if (t.indexRailway == 14)
                    c.isStation = buildings[x][y - 1].building == codes::m2 ||
                                  buildings[x][y + 1].building == codes::m2;
            }
            c.height = std::clamp(t.landHeight, 1, maxLandHeight) * tileZ;
        }
}

// ================================================================== runways
enum class Family { Civil, Military };
enum class Role { Stop, Cap, End, Continues };

// The role of a piece met while scanning a strip of `family` along x (alongX) or y, towards the low
// end (towardsLow) or the high end.
Role runwayRole(Family family, bool alongX, bool towardsLow, BuildingCode code, int m) {
    // The mirror value a piece needs, by axis: the tables for y are those for x with mirror 0 and 1
    // swapped.
    const int a = alongX ? 1 : 0;  // "mirror 1" of the x tables
    const int b = alongX ? 0 : 1;  // "mirror 0" of the x tables
    if (family == Family::Civil) {
        if (towardsLow) {
            if (code == codes::m83 && m == b) return Role::Cap;
            if ((code == codes::m25 && m == a) || (code == codes::m39 && m == b)) return Role::End;
            if ((code == codes::m24 && m == a) || code == codes::m26 || code == codes::m27 ||
                code == codes::m43 || (code == codes::m28 && m == b) || (code == codes::m41 && m == b))
                return Role::Continues;
        } else {
            if (code == codes::m23 && m == a) return Role::Cap;
            if ((code == codes::m40 && m == b) || (code == codes::m84 && m == b)) return Role::End;
            if ((code == codes::m24 && m == a) || code == codes::m26 || code == codes::m28 ||
                code == codes::m42 || (code == codes::m27 && m == a) || (code == codes::m41 && m == a))
                return Role::Continues;
        }
    } else {
        if (towardsLow) {
            if (code == codes::m69 && m == b) return Role::Cap;
            if (code == codes::m68 && m == a) return Role::End;
        } else {
            if (code == codes::m66 && m == a) return Role::Cap;
            if (code == codes::m70 && m == b) return Role::End;
        }
        if (code == codes::m67 && m == a) return Role::Continues;
    }
    return Role::Stop;
}

class RunwayDetector {
  public:
    RunwayDetector() : onX_(cellCount(), false), onY_(cellCount(), false) {}

    void run() {
        validRunways = {};
        const int mx = lastX(), my = lastY();
        const BuildingGrid& map = buildings;
        for (int x = 1; x <= mx; ++x) {
            const MapTile* const column = map[x];
            for (int y = 1; y <= my; ++y) {
                const MapTile& t = column[y];
                const BuildingCode code = t.building;
                if (code.empty()) continue;
                if (code == codes::m24 && free(x, y)) strip(Family::Civil, x, y, t.mirrorBuilding);
                if (code == codes::m67 && free(x, y)) strip(Family::Military, x, y, t.mirrorBuilding);
                if (code == codes::m85) {
                    RunwayEntry e;
                    e.x = x;
                    e.y = y;
                    e.whichOne = "aircraftCarrier";
                    e.length = 2;
                    if (t.mirrorBuilding == 1) {
                        e.orientation = "+x";
                        e.offsetX = -2;
                        e.offsetY = -1;
                    } else {
                        e.orientation = "+y";
                        e.offsetX = -1;
                        e.offsetY = -2;
                    }
                    validRunways.push_back(std::move(e));
                }
                if (code == codes::m81 || code == codes::m82) {
                    RunwayEntry e;
                    e.x = x;
                    e.y = y;
                    e.whichOne = "aircraft";
                    e.building = code;
                    validRunways.push_back(std::move(e));
                }
            }
        }
        std::string text;
        text.reserve((tilesX_.size() + tilesY_.size()) * 8 + 1);
        for (const auto* list : {&tilesX_, &tilesY_})
            for (const GridPos& p : *list) {
                text += '|';
                text += std::to_string(p.x);
                text += ',';
                text += std::to_string(p.y);
            }
        text += '|';
        runState.runwayTiles = std::move(text);
    }

  private:
    static std::size_t cellCount() {
        return static_cast<std::size_t>(TileStatsGrid::side) * TileStatsGrid::side;
    }
    static std::size_t index(int x, int y) { return static_cast<std::size_t>(x) * TileStatsGrid::side + y; }
    bool freeOn(bool alongX, int x, int y) const { return !(alongX ? onX_ : onY_)[index(x, y)]; }
    bool free(int x, int y) const { return freeOn(true, x, y) && freeOn(false, x, y); }

    // The end reached scanning from `start` one tile at a time in `step` (-1 or +1) up to `limit`.
    // A strip that still continues on the edge tile ends there.
    int scan(Family family, bool alongX, int x, int y, int step, int limit, bool& capped) const {
        const int start = alongX ? x : y;
        int last = start;
        for (int c = start + step; step < 0 ? c >= limit : c <= limit; c += step) {
            const int tx = alongX ? c : x, ty = alongX ? y : c;
            if (!freeOn(alongX, tx, ty)) break;
            const MapTile& t = buildings[tx][ty];
            const Role role = runwayRole(family, alongX, step < 0, t.building, t.mirrorBuilding);
            if (role == Role::Stop) break;
            last = c;
            if (role == Role::Cap) {
                capped = true;
                break;
            }
            if (role == Role::End) break;
        }
        return last;
    }

    void strip(Family family, int x, int y, int mirror) {
        const bool alongX = mirror == 1 || mirror == 2;
        std::string orientation = alongX ? "x" : "y";
        bool lowCap = false, highCap = false;
        const int low = scan(family, alongX, x, y, -1, 1, lowCap);
        const int high = scan(family, alongX, x, y, +1, alongX ? lastX() : lastY(), highCap);
        if (lowCap) orientation = alongX ? "+x" : "+y";
        if (highCap) orientation = alongX ? "-x" : "-y";
        const int span = high - low;
        if (span < 4) return;
        const int middle = low + span / 2;
        int landing = middle;
        if (family == Family::Civil) {
            bool found = false;
            for (int candidate : {middle, middle + 1, middle - 1}) {
                const int cx = alongX ? candidate : x, cy = alongX ? y : candidate;
                if (freeOn(!alongX, cx, cy)) {
                    landing = candidate;
                    found = true;
                    break;
                }
            }
            if (!found) return;
        }
        auto& flags = alongX ? onX_ : onY_;
        auto& tiles = alongX ? tilesX_ : tilesY_;
        for (int c = low; c <= high; ++c) {
            const GridPos p = alongX ? GridPos{c, y} : GridPos{x, c};
            flags[index(p.x, p.y)] = true;
            tiles.push_back(p);
        }
        RunwayEntry e;
        e.x = alongX ? landing : x;
        e.y = alongX ? y : landing;
        e.orientation = std::move(orientation);
        e.whichOne = family == Family::Civil ? "civil" : "military";
        e.length = span / 2 + 1;
        if (alongX) {
            e.sX = low;
            e.eX = high;
        } else {
            e.sY = low;
            e.eY = high;
        }
        validRunways.push_back(std::move(e));
    }

    std::vector<bool> onX_, onY_;
    std::vector<GridPos> tilesX_, tilesY_;
};

// ================================================================== water
// Coast frame by water neighbour mask: the networks' piece table, a lone tile 0.
int coastFrame(int mask) {
    return mask == 0 ? 0 : pieceForNeighbourMask[static_cast<std::size_t>(mask)];
}

bool isOpenWater(int x, int y) {
    if (x < 1 || y < 1 || x > lastX() || y > lastY()) return false;
    const MapTile& t = buildings[x][y];
    return t.isWater && (t.isFlat || t.isOneCornerUp) && !isTileABuilding(x, y);
}

// A covered water tile is ship water when it is the berth of a harbour building beside it.
bool isBerth(int x, int y) {
    const MapTile& right = buildings[x + 1][y];
    const MapTile& front = buildings[x][y + 1];
    auto holds = [](const MapTile& t, std::initializer_list<BuildingCode> codes, int mirror) {
        return std::find(codes.begin(), codes.end(), t.building) != codes.end() &&
               (mirror < 0 || t.mirrorBuilding == mirror);
    };
    static const BuildingCode m5{"m5"}, m14{"m14"}, m167{"m167"}, m7{"m7"}, m168{"m168"}, m89{"m89"},
        m166{"m166"}, m86{"m86"}, m163{"m163"}, m87{"m87"}, m164{"m164"}, m88{"m88"}, m165{"m165"};
    const auto piers = {m5, m14, m167};
    const auto ports = {m7, m168, m89, m166};
    const auto docks = {m86, m163};
    return holds(right, piers, 0) || holds(front, piers, 1) || holds(front, ports, 0) ||
           holds(right, ports, 1) || holds(right, docks, 0) || holds(front, docks, 1) ||
           holds(buildings[x][y], {m87, m164}, -1) || holds(buildings[x + 1][y + 1], {m88, m165}, -1);
}

void waterPass() {
    const int mx = lastX(), my = lastY();
    TileStatsGrid& stats = tileStats;
    const BuildingGrid& map = buildings;
    for (int x = 1; x <= mx; ++x) {
        TileStatsCell* const cells = stats[x];
        const MapTile* const column = map[x];
        for (int y = 1; y <= my; ++y) {
            TileStatsCell& c = cells[y];
            c.waterTile.reset();
            c.canShipBeHere = false;
            const MapTile& t = column[y];
            if (!t.isWater || !(t.isFlat || t.isOneCornerUp)) continue;
            if (!isTileABuilding(x, y)) {
                const int mask = (isOpenWater(x, y - 1) ? 1 : 0) | (isOpenWater(x, y + 1) ? 2 : 0) |
                                 (isOpenWater(x - 1, y) ? 4 : 0) | (isOpenWater(x + 1, y) ? 8 : 0);
                c.waterTile = coastFrame(mask);
                c.canShipBeHere = !((t.isRoad || t.isPath || t.isRailway) && t.indexBridge == 0);
            } else {
                c.canShipBeHere = isBerth(x, y);
            }
        }
    }
}

// ================================================================== coverage
// The pass sums the sources in a scratch grid of its own: one plane of doubles per kind, laid out
// like tileStats (x major, so the tiles of one column that a source reaches lie side by side), and
// writes the four values of each cell once at the end. The cells are large records: clearing,
// summing into and clamping them one by one cost several times the arithmetic.
constexpr int coverageSide = TileStatsGrid::side;
constexpr std::size_t coverageCells = static_cast<std::size_t>(coverageSide) * coverageSide;

inline std::size_t coverageIndex(int x, int y) {
    return static_cast<std::size_t>(x) * coverageSide + static_cast<std::size_t>(y);
}

// The values of one source of reach r around its anchor, by offset: (r - d') / r for the distance d
// of each tile (getRadius), or 0 where the tile is not covered. The anchor's own entry is 0; the
// pass sets the anchor to 1 after adding the kernel.
struct CoverageKernel {
    double r = 0;
    int reach = 0;
    std::vector<double> values;  // (2 reach + 1)^2, row by dx
    // The row of offset dx, indexed by dy (-reach .. reach).
    const double* row(int dx) const {
        return values.data() + static_cast<std::ptrdiff_t>(dx + reach) * (2 * reach + 1) + reach;
    }
};

CoverageKernel makeKernel(double r) {
    CoverageKernel k;
    k.r = r;
    // No tile of the map lies further than the grid's side from an anchor, whatever the reach.
    k.reach = r > 0 ? static_cast<int>(std::floor(std::min(r, static_cast<double>(coverageSide)))) : 0;
    const int n = 2 * k.reach + 1;
    k.values.assign(static_cast<std::size_t>(n) * n, 0.0);
    for (int dx = -k.reach; dx <= k.reach; ++dx)
        for (int dy = -k.reach; dy <= k.reach; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const double d = getRadius(0, 0, dx, dy);
            double dd;
            if (d < 2)
                dd = 0;
            else if (d < 3)
                dd = 0.5;
            else if (d > r + 1)
                dd = r;
            else
                dd = d - 2;
            const double value = (r - dd) / r;
            k.values[static_cast<std::size_t>((dx + k.reach) * n + (dy + k.reach))] = value > 0 ? value : 0;
        }
    return k;
}

struct LargeFootprint {
    int x, y, size;
    bool operator==(const LargeFootprint&) const = default;
};

// A source as the pass found it: its anchor, its reach (compared to the bit) and its kinds.
struct CoverageSource {
    int x, y;
    std::uint64_t reachBits;
    std::array<bool, 4> kinds;
    bool operator==(const CoverageSource&) const = default;
    double reach() const { return std::bit_cast<double>(reachBits); }
};

// What the pass keeps from one run to the next so that it allocates nothing once warm: the planes,
// the lists of sources and large footprints, and the kernels, which depend on the reach alone.
// The planes after the footprint step depend on those lists and the map's size alone: while they
// are the same as in the last complete pass, the planes still hold its values.
struct CoverageScratch {
    std::array<std::vector<double>, 4> planes;  // police, fire, health, education
    std::vector<CoverageSource> sources, lastSources;
    std::vector<LargeFootprint> large, lastLarge;
    int lastMx = 0, lastMy = 0;
    bool planesHoldLast = false;  // the planes hold the last complete pass's values
    bool planesReused = false;    // this pass found the same lists: the planes are kept as they are
    std::vector<CoverageKernel> kernels;

    const CoverageKernel& kernel(double r) {
        for (const CoverageKernel& k : kernels)
            if (k.r == r || (std::isnan(k.r) && std::isnan(r))) return k;
        return kernels.emplace_back(makeKernel(r));
    }
};

CoverageScratch& coverageScratch() {
    static CoverageScratch scratch;
    return scratch;
}

// Adds a source's kernel to the planes of its kinds, its anchor set to 1. Each plane receives the
// sources in map order, as the cells would, so the sums are the same to the last bit; a tile out of
// reach adds 0, which leaves any sum as it was.
void spreadSource(CoverageScratch& s, int cx, int cy, const CoverageKernel& k,
                  const std::array<bool, 4>& kinds) {
    const int x0 = std::max(1, cx - k.reach), x1 = std::min(lastX(), cx + k.reach);
    const int y0 = std::max(1, cy - k.reach), y1 = std::min(lastY(), cy + k.reach);
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        if (!kinds[kind]) continue;
        double* plane = s.planes[kind].data();
        const int n = y1 - y0 + 1;
        for (int x = x0; x <= x1; ++x) {
            const double* row = k.row(x - cx) + (y0 - cy);  // row[i] is the value at (x, y0 + i)
            double* column = plane + coverageIndex(x, y0);
            for (int i = 0; i < n; ++i) column[i] += row[i];
        }
        plane[coverageIndex(cx, cy)] = 1;
    }
}

// Clears the planes and adds the sources listed so far, in map order.
void spreadSources(CoverageScratch& s) {
    for (auto& plane : s.planes) plane.assign(coverageCells, 0.0);
    for (const CoverageSource& c : s.sources) spreadSource(s, c.x, c.y, s.kernel(c.reach()), c.kinds);
}

// Steps 1 to 3 into the planes; also lists the anchors of buildings larger than one tile for the
// footprint step. The sources are listed first and spread afterwards, unless they and the large
// footprints are those of the last complete pass (the planes then hold its sums already). A scan
// that fails part-way still spreads the sources found so far.
void coverageSources(CoverageScratch& s) {
    s.planesReused = false;
    s.sources.clear();
    s.large.clear();
    const int mx = lastX(), my = lastY();
    try {
        for (int x = 1; x <= mx; ++x)
            for (int y = 1; y <= my; ++y) {
                const MapTile& t = buildings[x][y];
                if (t.building.empty()) continue;
                if (t.size > 1 && t.building != codes::padlock) s.large.push_back({x, y, t.size});
                if (t.cityService.empty()) continue;
                const std::optional<double> reach = cityServiceReach(x, y);
                if (!reach) continue;
                const std::array<bool, 4> kinds = cityServiceKinds(t.cityService);
                if (!kinds[0] && !kinds[1] && !kinds[2] && !kinds[3]) continue;
                s.sources.push_back({x, y, std::bit_cast<std::uint64_t>(*reach), kinds});
            }
    } catch (...) {
        s.planesHoldLast = false;
        spreadSources(s);
        throw;
    }
    if (s.planesHoldLast && mx == s.lastMx && my == s.lastMy && s.sources == s.lastSources &&
        s.large == s.lastLarge) {
        s.planesReused = true;
        return;
    }
    s.planesHoldLast = false;
    spreadSources(s);
}

// std::clamp(v, 0.0, 1.0), written so that it compiles to a max and a min.
inline double clampCoverage(double v) {
    v = v < 0 ? 0.0 : v;
    return 1 < v ? 1.0 : v;
}

// Step 4: a large footprint takes the best of its clamped values.
void applyLargeFootprints(CoverageScratch& s) {
    for (const LargeFootprint& f : s.large) {
        const int i0 = std::max(1, f.x - (f.size - 1)), j0 = std::max(1, f.y - (f.size - 1));
        for (auto& plane : s.planes) {
            double* p = plane.data();
            double best = 0;
            for (int i = i0; i <= f.x; ++i)
                for (int j = j0; j <= f.y; ++j) best = std::max(best, clampCoverage(p[coverageIndex(i, j)]));
            for (int i = i0; i <= f.x; ++i)
                for (int j = j0; j <= f.y; ++j) p[coverageIndex(i, j)] = best;
        }
    }
}

// Step 4, then the cells. A large footprint takes the best of its clamped values; every other tile
// its own value clamped (the footprints' values are clamped already, so clamping them again on the
// way out changes nothing).
void coverageFootprints(CoverageScratch& s) {
    const int mx = lastX(), my = lastY();
    if (!s.planesReused) {
        applyLargeFootprints(s);
        // The planes now hold this pass's values, for the next pass that finds the same lists.
        s.lastSources.swap(s.sources);
        s.lastLarge.swap(s.large);
        s.lastMx = mx;
        s.lastMy = my;
        s.planesHoldLast = true;
    }
    const double *police = s.planes[0].data(), *fire = s.planes[1].data(), *health = s.planes[2].data(),
                 *education = s.planes[3].data();
    // A cell is written only when one of its values changes (to the bit): most cells keep theirs
    // from one pass to the next, and a line that is only read need not go back to memory.
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    for (int x = 1; x <= mx; ++x) {
        TileStatsCell* column = tileStats[x];
        for (int y = 1; y <= my; ++y) {
            const std::size_t i = coverageIndex(x, y);
            const double p = clampCoverage(police[i]), f = clampCoverage(fire[i]),
                         h = clampCoverage(health[i]), e = clampCoverage(education[i]);
            TileStatsCell& c = column[y];
            if (same(c.police, p) && same(c.fire, f) && same(c.health, h) && same(c.education, e)) continue;
            c.police = p;
            c.fire = f;
            c.health = h;
            c.education = e;
        }
    }
}

}  // namespace

// ================================================================== the passes
void resetTileStats() {
    tileStats.reset();
}

void rebuildBuildings() {
    runProtected("rebuildBuildings", footprintPass);
}

void rebuildTransportation() {
    runProtected("rebuildTransportation", transportPass);
    rebuildRunways();
}

void rebuildRunways() {
    runProtected("rebuildRunways", [] {
        RunwayDetector detector;
        detector.run();
    });
}

void rebuildWater() {
    runProtected("rebuildWater", waterPass);
    // The hand-over to the boat engines is protected in every build.
    callProtected(
        "updateBoats failed", [] { traffic().updateBoats(); }, Protect::always);
}

void rebuildIsTileLocked() {
    auto& areas = cityRecord.unlockedAreas;
    const int rows = static_cast<int>(areas.size());
    const int mx = lastX(), my = lastY();
    for (int i = 1; i <= rows; ++i) {
        const auto& row = areas[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= rows; ++j) {
            // A missing entry opens its block.
            const bool locked =
                j <= static_cast<int>(row.size()) && row[static_cast<std::size_t>(j - 1)] == 0;
            for (int x = 5 * (i - 1) + 1; x <= std::min(5 * i, mx); ++x)
                for (int y = 5 * (j - 1) + 1; y <= std::min(5 * j, my); ++y)
                    tileStats[x][y].isLocked = locked;
        }
    }
}

void rebuildTileStats() {
    // The source step and the footprint step are protected one by one. When the source step fails
    // part-way, the footprint step still runs over the sums and the large buildings so far.
    CoverageScratch& scratch = coverageScratch();
    runProtected("rebuildTileStats", [&scratch] { coverageSources(scratch); });
    runProtected("rebuildTileStats", [&scratch] { coverageFootprints(scratch); });
}

void initTileStats() {
    resetTileStats();
    validRunways = {};
}

}  // namespace gridmere
