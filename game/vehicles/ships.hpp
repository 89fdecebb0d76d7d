#pragma once
// Ships: every harbour building on the coast launches one ship of its kind from its berth. A ship
// steps from tile to tile over flat water in the eight headings, one tween a step, each step chained
// from the last one's end. It keeps its course where it can, turns by the smallest angle where it
// must and now and then changes course for no reason (cargo ships never do). From its third step
// away from a berth it docks at the first berth of its own kind that it stands on, pays the city a
// docking fee while the berth is in view, rests 5 to 10 s and sails on. A berth whose ways out have
// been built over pays nothing; its ship waits up to three rests for a way out and then goes. Ships are drawn
// among the buildings in depth order, except beside bridges and overpasses, where they run in the boat layer.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "engine/sheet.hpp"
#include "engine/signal.hpp"
#include "engine/timer.hpp"
#include "model/catalogue_codes.hpp"

namespace gridmere {

// ------------------------------------------------------------------ kinds and berths
struct ShipType {
    std::string type;            // "cargo", "passenger", "military1", "military2", "ferry", ...
    std::vector<int> sequences;  // the sprite sequences "ship<n>" it draws from
    double scale = 1;
    double offsetY = 0;    // map units
    double baseSpeed = 0;  // ms a step
};
// The kind of a type word; nullptr for any other word.
const ShipType* shipType(const std::string& type);

// Whether the water beside a harbour is tested on the tile (flat open water) or on the derived
// grid (ship water).
enum class BerthWater { flat, ship };

struct BerthPlacement {
    int dx = 0, dy = 0;             // the berth from the building's anchor
    std::array<int, 2> headings{};  // departure headings in order of preference
};
struct BerthRow {
    const char* code;
    const char* type;  // the ship it launches
    BerthWater water;
    BerthPlacement normal, mirrored;
};
// Every harbour building with a berth, one row each.
const std::vector<BerthRow>& berthTable();
// The row of a building code; nullptr for a building without a berth.
const BerthRow* berthRow(const BuildingCode& code);
// The placement a row uses for a mirror flag; none for a flat-water harbour mirrored other than 0
// or 1.
std::optional<BerthPlacement> berthPlacement(const BerthRow& row, int mirror);
// Whether a harbour of this row takes ships of `type` (the naval ports take both warships).
bool berthTakesType(const BerthRow& row, const std::string& type);

struct ShipBerth {
    int x = 0, y = 0;
    std::string type;
    int heading = 0;
};
// The berth, ship type and departure heading of the harbour building on (gx, gy): the first
// preferred heading whose next tile passes the harbour's water test. None for a tile without a
// berth or when both headings are blocked. Other ships are not looked at.
std::optional<ShipBerth> getShipSpawnOrientation(int gx, int gy);

// ------------------------------------------------------------------ ships
class Ship {
  public:
    // A ship on tile (gx, gy) of a type word (nullptr for any other word), heading 1 .. 8 at start,
    // launched `delayMs` after `init`; its sprite in the boat layer.
    static std::shared_ptr<Ship> make(int gx, int gy, const std::string& type, int heading = 1,
                                      double delayMs = 5000);
    ~Ship() = default;
    Ship(const Ship&) = delete;
    Ship& operator=(const Ship&) = delete;

    // Places the ship on its tile and arms its launch.
    void init();
    // Stops the frame handler, the tween and the timer, and removes the sprite.
    void destroy();
    // One step: the heading, the tile, the tween to the next drawing position.
    void doMove();
    // For each heading 1 .. 8 whether the ship may step that way from (gx, gy) (index h - 1), and the
    // number of open headings at index 8.
    std::array<int, 9> getExits(int gx, int gy) const;
    // The heading of the next step by the course rule (no step is taken).
    int chooseHeading();
    // The harbour this ship docks at from where it stands: its anchor, or none.
    std::optional<std::pair<int, int>> findBerth() const;

    int gridX = 0, gridY = 0;
    std::string type;
    int startIndex = 1;
    std::optional<int> startDirection;
    std::optional<int> currentDirection;
    int canDockCountdown = 3;
    double timeToSpawn = 5000;
    double baseSpeed = 0;
    double offsetY = 0;
    bool intoBuildingsGroup = true;
    std::shared_ptr<engine::Sprite> graphic;
    double lastX = 0, lastY = 0;
    double drawX = 0, drawY = 0;
    engine::TimerId timerID = 0;
    bool docked = false;
    bool destroyed = false;
    bool handlerRunning() const { return frameListener_ != 0; }

  private:
    Ship() = default;
    void launch();
    void dock(int anchorX, int anchorY);
    void rest(int anchorX, int anchorY, int tries);
    void sailAgain();
    void arrive();
    void bridgeCheck(int heading);
    void onFrame();
    void startHandler();
    void stopHandler();
    void cancelTimer();
    void sortAmongBuildings();
    void intoBoatLayer();
    template <typename Fn>
    void later(double ms, Fn fn);

    engine::ListenerId frameListener_ = 0;
    std::weak_ptr<Ship> self_;
};

using ShipPtr = std::shared_ptr<Ship>;
// The live ships.
extern std::vector<ShipPtr>& ships;

// The grid step of each heading 1 .. 8 (index h - 1) and its screen step in map units.
struct HeadingStep {
    int dx = 0, dy = 0;
    double sx = 0, sy = 0;
};
const std::array<HeadingStep, 8>& headingSteps();

// Whether a building's display name marks a harbour that may launch a ship.
bool isHarbourName(std::string_view displayName);
// A ship for the harbour building on (x, y), launched `delayMs` after the call and appended to
// `ships`; none when the building is no harbour or offers no berth.
ShipPtr launchShipAt(int x, int y, double delayMs);
// Every ship destroyed, last first, and the list emptied.
void destroyAllShips();

// The sprite sequence `stem` of eight frames named <stem><heading>, one per heading in order.
engine::SpriteSequence headingFrames(const engine::ImageSheetPtr& sheet, const std::string& stem);

// The ships' sheet for the chosen look ("day" or "night"), loaded ahead of the first ship.
void loadShipModule(const std::string& look);

}  // namespace gridmere
