#pragma once
// The map tile `MapTile` and the global grid `buildings` [0..201][0..201] (tiles 1 .. 200, the
// ring 0 and 201 is water that is never drawn or saved).
//
// A tile is its plain fields, its display objects and its operations. The plain fields
// (`TileFields`: land, networks, the building with its catalogue figures, income timers, view
// state) are packed into a 256-byte record that the sweeps and passes read; the fields they never
// read (`TileDetails`) and the display objects (`TileGraphics`) live in blocks of their own, each
// made when first written, so drawing adds nothing to the record. Building codes and the few
// catalogue texts a tile keeps are interned ids (catalogue_codes.hpp).
// The edit cache of a tool action copies and restores the plain fields (the details block with
// them) only, by slicing to `TileFields`. The drawing operations go through the tile drawing port
// (`tileDrawing()`), which the map model itself never needs: tiles, yields and moves run on a grid
// with no renderer.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "model/catalogue_codes.hpp"
#include "ports/ports.hpp"

namespace gridmere {

struct TileRecord;

struct ContentBounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool operator==(const ContentBounds&) const = default;
};

struct HeatColour {
    double r = 0, g = 0, b = 0;
};

// The fields of a tile that the passes and sweeps never read (the catalogue figures of the
// statistics, the emitter, the heat map, the run-time figures and the scratch values of the
// tools). They live in a block of their own, made when one of them is first written; a tile
// without the block reads them all as their defaults.
struct TileDetails {
    InternedText displayName;
    double residential = 0, jobs = 0, power = 0, water = 0, food = 0, trash = 0, happiness = 0;
    double height = 0;        // picture height in map units
    InternedText useEmitter;  // "" when none
    double emitterX = 0, emitterY = 0;
    double rt_residential = 0, rt_jobs = 0, rt_power = 0, rt_water = 0, rt_food = 0, rt_trash = 0,
           rt_happiness = 0, rt_pollution = 0, rt_price = 0, rt_utilities = 0;
    double pollutionFactor = 0, happinessFactor = 0;
    int mirrorPath = 0;
    int groundType_Cache = 0;
    int tmp_landHeight = 0;
    bool tmp_isFlat = false, tmp_isOneCornerUp = false, tmp_isTwoCornersUp = false,
         tmp_isThreeCornersUp = false, tmp_cornersChanged = false;
    int newlandHeight = 0;
    bool hasChanged = false;
    double gridView_Value = 0;
    std::optional<HeatColour> gridView_Colour;
    // Absent: the plain tile diamond around (x, y) (see TileFields::contentBounds).
    std::optional<ContentBounds> contentBounds;
};

// A block owned by value: copying a tile copies its block.
template <typename Block>
class OwnedBlock {
  public:
    OwnedBlock() = default;
    OwnedBlock(const OwnedBlock& o) : p_(o.p_ ? std::make_unique<Block>(*o.p_) : nullptr) {}
    OwnedBlock(OwnedBlock&&) noexcept = default;
    OwnedBlock& operator=(const OwnedBlock& o) {
        if (this != &o) p_ = o.p_ ? std::make_unique<Block>(*o.p_) : nullptr;
        return *this;
    }
    OwnedBlock& operator=(OwnedBlock&&) noexcept = default;
    ~OwnedBlock() = default;

    Block& get() {
        if (!p_) p_ = std::make_unique<Block>();
        return *p_;
    }
    Block* ifAny() { return p_.get(); }
    const Block* ifAny() const { return p_.get(); }
    void reset() { p_.reset(); }

  private:
    std::unique_ptr<Block> p_;
};

// The plain fields of a tile, packed for the sweeps: the income sweep's fields first, then the
// flags (one bit each), then the building figures the statistics sweeps read besides them, then
// what the derived-grid passes, the loaders and the slope pass read.
struct TileFields {
    // ------------------------------------------------------------ what the income sweep reads
    BuildingCode building;                           // building code on the anchor tile, "" for none
    InternedText type;                               // catalogue type
    double yield = 0, yieldGold = 0;                 // money and gold per period
    double timeToYield = 0;                          // period in seconds; 0 when never set
    std::int64_t timeLastYield = 0, timeLastXP = 0;  // game seconds, 0 = none
    double xp = 0;
    int upgrade = 0;  // 0 .. 10
    bool canYield : 1 = false;
    bool warningDisplayed : 1 = false;
    bool isVisible : 1 = false;  // the tile's pictures are in the visible layers
    bool isSpecial : 1 = false;

    // ------------------------------------------------------------ terrain
    bool isWater : 1 = false;
    bool isFlat : 1 = false, isOneCornerUp : 1 = false, isTwoCornersUp : 1 = false,
                  isThreeCornersUp : 1 = false;
    bool leftIsUp : 1 = false, upIsUp : 1 = false, rightIsUp : 1 = false, downIsUp : 1 = false,
                    topDown : 1 = false, leftRight : 1 = false;

    // ------------------------------------------------------------ transport flags
    bool isRoad : 1 = false, isDirtRoad : 1 = false, isPath : 1 = false, isRailway : 1 = false,
                  isSubway : 1 = false, isOverpass : 1 = false, isTunnel : 1 = false;
    bool isAvenue : 1 = false;

    // ------------------------------------------------------------ building rules (on the anchor)
    bool needsRoad : 1 = false, nextToWater : 1 = false, needsRailway : 1 = false, onWater : 1 = false,
                     onShore : 1 = false, onRoad : 1 = false, canPlaceOnRoadRail : 1 = false,
                     hasSubway : 1 = false;
    bool needsWater : 1 = false, needsPower : 1 = false, needsTrash : 1 = false, needsFood : 1 = false;

    // ------------------------------------------------------------ written by other modules
    bool hasPower : 1 = false, hasWater : 1 = false, hasFood : 1 = false, hasTrash : 1 = false,
                    hasRoad : 1 = false, hasRailway : 1 = false, isOnWater : 1 = false, isOnShore : 1 = false,
                    isOnRoad : 1 = false;
    bool hasYield : 1 = false, needsRedraw : 1 = false;
    bool activeBuilding : 1 = false, isCityService : 1 = false;
    bool isOnFire : 1 = false;
    bool isGrayed : 1 = false, isAnimating : 1 = false;
    bool boundsAroundTile : 1 = false;  // contentBounds is the tile diamond (set when placed)

    // ------------------------------------------------------------ building figures the statistics
    // sweeps read with the flags (these and the fields above hold all that the access sweep
    // and the coverage pass read of a building's tile)
    int size = 1;  // footprint side in tiles

  private:
    OwnedBlock<TileDetails> details_;

  public:
    InternedText cityService;  // "" when the building gives no service
    int mirrorBuilding = 0;

    // ------------------------------------------------------------ position
    int gridX = 0, gridY = 0;
    double x = 0, y = 0;  // gridToScreenXY(gridX, gridY)

    // ------------------------------------------------------------ terrain
    int landHeight = 0;  // 0 .. 5, 0 is water level
    int groundType = 0;  // land texture "texture" + number
    double noise = 0;    // 0 .. 0.5, two decimals
    // Raise of the left, top, right and front vertex (px) and the slope class (setTileDimensions).
    std::array<double, 4> corners{};

    // ------------------------------------------------------------ transport
    int indexRoad = 0, indexPath = 0, indexRailway = 0, indexSubway = 0;
    int indexBridge = 0, indexTunnel = 0, indexOverpass = 0;
    int roadLevel = 0, pathLevel = 0, pathUpgrade = 0;

    // ------------------------------------------------------------ building (on the anchor tile)
    double pollution = 0;
    double price = 0, gold = 0;
    double radius = 0;

    // ------------------------------------------------------------ view state
    int notDrawn = 2;  // 2 nothing drawn, 1 the ground, 0 all

    // The rarely used fields, made on first use; read-only, a tile without them reads defaults.
    TileDetails& details() { return details_.get(); }
    const TileDetails& details() const;
    TileDetails* detailsIfAny() { return details_.ifAny(); }
    const TileDetails* detailsIfAny() const { return details_.ifAny(); }
    // The extent of the tile's pictures (all 0 on a tile never placed; the plain tile diamond around
    // (x, y) once placed, until set otherwise).
    ContentBounds contentBounds() const;
    void setContentBounds(const ContentBounds& b);
    // Back to the plain tile diamond around (x, y).
    void resetContentBounds() {
        boundsAroundTile = true;
        if (TileDetails* d = details_.ifAny()) d->contentBounds.reset();
    }
};

// The fire of a burning building: a smoke and a fire emitter for each tile of the footprint,
// alternating, all inside the building group.
struct FireEmitters {
    bool isActive = true;
    std::vector<EmitterPtr> emitters;
};

// The display objects of a tile (absent while not drawn). They live in a block of their own that
// the tile makes when it is first drawn, so the plain fields the passes sweep stay compact.
struct TileGraphics {
    engine::DisplayPtr landGraphic, landGraphicSide, waterGraphic, waterGraphicSide, pathGraphic, roadGraphic,
        streetLightGraphic, trackGraphic, bridgeGraphic, tunnelGraphic, overpassGraphic, subwayGraphic;
    // The building's picture group: the picture first, the hit rectangle second.
    engine::GroupPtr buildingGraphic;
    engine::DisplayPtr overlayGraphic, buildingAnimation, buildingAnimation2;
    engine::GroupPtr aeroplaneGraphic;  // the rocket group (its emitter: rocketTrail)
    EmitterPtr rocketTrail;
    engine::GroupPtr balloonGraphic, balloonGraphic2;  // the two balloon groups of "c173"
    engine::DisplayPtr eyeToolGraphic, eyeToolUpgradeLevelGraphic, graphGraphic, subwayTouchRect, cloud;
    EmitterPtr emitter, emitter2;
    std::optional<FireEmitters> emitterGroup;  // absent while the building does not burn

    // Takes the building's display objects and its emitters' objects out of the tile (the ground,
    // water and network pictures stay), in the order removeGraphic drops them.
    std::vector<engine::DisplayPtr> takeBuildingPictures();
};

// What a collection hands back: money and gold collected (the list {money, gold, 0, 0}).
struct Collected {
    double money = 0, gold = 0;
    bool operator==(const Collected&) const = default;
};

struct CurrentYield {
    double accrued = 0;
    double secondsLeft = 0;
    double perPeriod = 0;
    double period = 0;
};

struct MapTile : TileFields {
    MapTile() = default;

    // The tile's display objects, made empty on first use.
    TileGraphics& graphics() { return graphics_.get(); }
    // The same without making them: nullptr while the tile has never held a display object.
    TileGraphics* graphicsIfAny() { return graphics_.ifAny(); }
    const TileGraphics* graphicsIfAny() const { return graphics_.ifAny(); }
    // Drops every display object reference of the tile.
    void dropGraphics() { graphics_.reset(); }

    // --- networks (transport module)
    bool addRoad(bool fromLine = false, const std::string& axis = "");
    void upgradeRoad(int style);
    bool addPath(bool fromLine = false, const std::string& axis = "");
    void upgradePath(int style);
    bool addRailway(bool fromLine = false, const std::string& axis = "");
    void addTunnel();
    void addOverpass();
    // --- moving and removing
    void removeBuilding(std::optional<double> delayMs = std::nullopt);
    void moveBuildingFrom(int fromX, int fromY);
    // --- yields and upgrades
    std::optional<Collected> onFrame(bool activate = false);
    CurrentYield getCurrentYield() const;
    std::int64_t getUpgradeCost() const;
    std::int64_t getUpgradeMaxCost() const;
    // --- drawing (drawing module)
    void removeGraphic(std::optional<double> delayMs = std::nullopt);
    void removeBackground();
    engine::DisplayPtr drawGraphic(bool keepVisible = false);
    engine::DisplayPtr drawBackground();
    void unlock(bool shadeOnly = false);
    void updateGraphic(bool keepVisible = false);
    void showHide(bool visible, bool noEmitter = false);
    void showEyeTool(bool on, const std::string& filter = "", bool clearFirst = false);
    void setColour();
    void addBubble(const std::string& imageName, bool alreadyShown = false);
    void startFire();
    // --- slope
    void setTileDimensions();
    // The same from a given height look-up (x, y) -> land height; a full-map pass uses a snapshot.
    template <typename HeightAt>
    void setTileDimensionsWith(HeightAt&& heightAt);
    void animate(const std::string& kind);
    bool addSubway();
    void drawSubway();
    // --- flights
    void runEmitter();
    // The building has a flight that runEmitter starts (the balloon field's balloons, a rocket).
    bool hasFlight() const;

    // The plain fields (what the edit cache copies).
    TileFields& fields() { return *this; }
    const TileFields& fields() const { return *this; }

  private:
    OwnedBlock<TileGraphics> graphics_;
};

// The sweeps read the grid at this stride: keep the record within four cache lines. (Aligning
// the tiles on cache-line boundaries measured no faster, and the cold sweep slower.)
static_assert(sizeof(MapTile) <= 256);

// The balloon picture of a balloon group: its child named "image", else its last child.
engine::DisplayPtr balloonImage(const engine::Group& balloon);

// Drops the tile's pictures, emitters and animations (at once, or after the delay) and ends a
// running flight: what removeGraphic does while no drawing module is bound.
void dropTilePictures(MapTile& tile, std::optional<double> delayMs);

// The three other tiles sharing each vertex of a tile (dx, dy): its left, top (back), right and
// front vertex. A vertex is lifted by the highest of the four tiles above the tile's own height.
inline constexpr int vertexNeighbours[4][3][2] = {
    {{0, 1}, {-1, 1}, {-1, 0}},
    {{-1, 0}, {-1, -1}, {0, -1}},
    {{0, -1}, {1, -1}, {1, 0}},
    {{1, 0}, {1, 1}, {0, 1}},
};

// ------------------------------------------------------------------ the grid
inline constexpr int gridSize = 202;  // 0 .. 201

// buildings[x][y], x and y 0 .. 201. Out-of-range access is the caller's fault (use at()).
class BuildingGrid {
  public:
    BuildingGrid();
    MapTile* operator[](int x) { return &cells_[static_cast<std::size_t>(x) * gridSize]; }
    const MapTile* operator[](int x) const { return &cells_[static_cast<std::size_t>(x) * gridSize]; }
    // The tile at (x, y), or nullptr outside 0 .. 201.
    MapTile* at(int x, int y);
    const MapTile* at(int x, int y) const;
    bool empty() const { return empty_; }
    // Lays the border ring (x or y 0 or 201) of fresh water tiles made by newTile.
    void makeBorderRing();
    // Marks the grid as built (a city is in it) or empties it (removeMap).
    void setBuilt(bool built) { empty_ = !built; }
    void clear();

  private:
    std::vector<MapTile> cells_;
    bool empty_ = true;
};
extern BuildingGrid& buildings;

// ------------------------------------------------------------------ the tile module
// The tile constructors: `newTile` (the module's "new": land from terrain noise) and `init` (from
// a saved tile record), the tile test of the transport tools, and the local helpers.
struct TileModule {
    // A fresh tile holding `code` with no catalogue figures; land from terrain noise on the map,
    // a water border tile (pollution -20) outside it.
    static MapTile newTile(int gx, int gy, const std::string& code = "");
    // A tile rebuilt from its saved record (absent or not a text: "1"), with the catalogue figures.
    static MapTile init(int gx, int gy, std::optional<std::string_view> record);
    static MapTile init(int gx, int gy, const TileRecord& record);
    // No railway, road, path or overpass, not locked, not covered by a building other than a tree.
    static bool isTileClear(int x, int y);
    // The same constructors building into a tile of the grid in place (the loaders' form: no
    // temporary tile for each of the 40,804). The tile's old pictures are dropped from it.
    static void newTileInto(MapTile& tile, int gx, int gy, const std::string& code = "");
    static void initInto(MapTile& tile, int gx, int gy, std::optional<std::string_view> record);
    static void initInto(MapTile& tile, int gx, int gy, const TileRecord& record);

    // Sets the depth key (DepthKey) of a display object of tile (gx, gy) for a footprint of size n.
    static void setDrawOrder(engine::DisplayObject& object, double gx, double gy, double n = 1);
    // Emitter sizes for the zoom: keeps the designed sizes and scales the current ones.
    static void scaleEmitterToZoom(ParticleEmitter& emitter);
    static std::optional<Collected> collectMoneyYield(MapTile& tile);
    static Collected collectGoldYield(MapTile& tile);
    static void launchRocket(MapTile& tile);
    static void flyBalloons(MapTile& tile);
};
extern TileModule& building;

// The noise value of a new tile: the noise clamped to 0 .. 0.5 and rounded to two decimals.
double tileNoiseValue(double rawNoise);

// Corner heights and slope classes of every map tile 1..side x 1..side, column by column, the
// same as calling setTileDimensions on each in that order, but reading the heights from one
// compact copy of the grid (kept up to date as pits rise) instead of from the tiles themselves.
void setAllTileDimensions(int side);

}  // namespace gridmere
