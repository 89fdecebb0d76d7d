#pragma once
// The global map functions: the isometric projection and its inverses, the depth key and the
// place of a key in a layer kept in depth order, the camera shift to a tile, the deferred loading
// of the ship and air vehicles, and the catalogue queries and price rules. What uses the city
// scene's layers (the tile under a screen point with the camera, the insertion into the visible
// building layer, the camera move to a tile) is the view's (view/layers.hpp).
//
// The derived-grid functions of this module (tileStats and its passes) live in
// levelfunctions_tiles.cpp and are declared in their own section below.
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display.hpp"
#include "model/catalogue.hpp"

namespace gridmere {

// The terrain noise of new tiles (the engine's shared noise), reseeded by the map generator.
void reseedTerrainNoise(std::uint64_t seed);

// =================================================================== grid geometry and projection
// Grid: tiles 1 .. 200 (0 and 201: the border ring). Map: units of the map group, the projected
// point of a tile is the front vertex of its diamond. Screen: content coordinates.

struct MapPoint {
    double x = 0, y = 0;
};
struct GridPos {
    int x = 0, y = 0;
    bool operator==(const GridPos&) const = default;
};

// wx = (gx - gy) * 30, wy = (gx + gy) * 15 - 3000. Any numbers.
MapPoint gridToScreenXY(double gx, double gy);
// The tile whose projected point is nearest (halves round up). May lie outside the map.
GridPos worldXYToGrid(double wx, double wy);
// The tile under a screen point, with the map group at (mx, my) and zoom s (land height ignored).
GridPos screenXYToGrid(double sx, double sy, double mx, double my, double s);

// The tiles covered by a building of size n anchored at (gx, gy): gx - n + 1 .. gx by
// gy - n + 1 .. gy. The anchor is the footprint's highest x and y, its frontmost tile.
struct Footprint {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool contains(int x, int y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};
Footprint buildingFootprint(int gx, int gy, int n);

// The depth key of a picture of tile (gx, gy) standing for a footprint of size n:
// wy - 15 (n - 1) + wx / 12000.
double depthKey(double gx, double gy, double n = 1);
// The key of the lock marker of a locked block: wy - 120 + wx / 12000.
double lockMarkerDepthKey(double gx, double gy);
// The depth key a picture carries: its place among the pictures of its layer, which are kept in
// ascending key order.
struct DepthKey : engine::Component {
    double z = 0;
};
void setDepthKeyOf(engine::DisplayObject& object, double z);
// The key carried by a display object; absent (or 0 for depthKeyOf) when it has none.
std::optional<double> depthKeyIfAny(const engine::DisplayObject& object);
double depthKeyOf(const engine::DisplayObject& object);

// Where key k goes in a layer kept in ascending key order (children without a key count 0), as a
// 1-based position: below all when k is at most the first key, on top when the last key is at
// most k, else by binary search (a key equal to a child's goes directly below it). `found` is
// false when the search ended without a place (a layer out of order); `low` is where it ended.
struct DepthPlace {
    std::size_t position = 1;
    bool found = true;
    long low = 1;
};
DepthPlace depthPlace(const engine::Group& layer, double k);

// The camera shift that brings tile (gx, gy) to the screen centre (centreOn, view/layers.hpp), for
// a camera at (mx, my) with zoom s and the screen centre at (cx, cy).
struct CameraShift {
    double x = 0, y = 0;
    bool moves = false;  // |x| > 60 or |y| > 30
};
CameraShift centreOnShift(double gx, double gy, double extraShift, bool hasExtra, double mx, double my,
                          double s, double cx, double cy);

// Waits (1 ms polls) until the record has chosen day or night, then loads the ship and air
// vehicle modules once for that look.
void setDayOrNight();
// Whether the look is chosen: `dayOrNight` of the run state is not empty.
bool dayOrNightChosen();
void resetDayOrNightForTests();

// =================================================================== catalogue queries and prices
// The catalogue record of a code; nullptr for "" and for a code the catalogue does not hold.
const BuildingSpec* getBuilding(std::string_view code);

struct PngInfo {
    double width = 60, height = 30, size = 1;
};
// Picture width and height and size in tiles; 60, 30, 1 for a code the catalogue does not hold.
PngInfo getPngInfo(std::string_view code);
// The picture name: animated codes take "full"; a record with a baseBuilding gives that code.
std::string getBuildingPNGName(std::string_view code);
// True for the 27 animated codes whose still picture is their full frame.
bool isAnimatedBuildingCode(std::string_view code);

bool isBuildingATree(std::string_view code);  // "t..."
// The same on an interned code, reading no text.
template <std::same_as<BuildingCode> Code>
inline bool isBuildingATree(const Code& code) {
    return code.initial() == 't';
}
bool isBuildingALandscape(std::string_view code);  // "l..."
template <std::same_as<BuildingCode> Code>
inline bool isBuildingALandscape(const Code& code) {
    return code.initial() == 'l';
}
bool isBuildingADecoration(std::string_view code);  // "t..." or "d..."
bool isBuildingACarpark(std::string_view code);     // the seven car parks
// The same on an interned code: every car park's code begins with 'g', so the text is read only
// for those (the footprint walks of the statistics ask this of most tiles around every building).
template <std::same_as<BuildingCode> Code>
inline bool isBuildingACarpark(const Code& code) {
    return code.initial() == 'g' && isBuildingACarpark(code.str());
}
bool isBuildingTransportation(std::string_view code);
// The code has a catalogue record with a city service.
bool isCityService(std::string_view code);

struct BuildPrice {
    std::int64_t price = 0;
    bool inGold = false;
};
// The price of one more copy: rises with the copies placed and stored (see the rules in the source).
BuildPrice getBuildPrice(std::string_view code);

double getRadius(double x1, double y1, double x2, double y2);
// floor(pi (radius + 1)^2): the tiles shown as a service's area.
int getAreaOfEffectByRadius(double radius);

// The translation key of a power station's kind ("wind power", "nuclear" ...), "" for other codes.
std::string getPowerType(std::string_view code);

// =================================================================== derived tile grid
// (tileStats, its passes and queries: levelfunctions_tiles.cpp)

}  // namespace gridmere
