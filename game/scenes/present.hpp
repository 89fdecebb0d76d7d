#pragma once
// The seasonal present: from 25 December to 6 January a wrapped present with a sparkle waits on a
// random free, flat tile of the player's own city, and a tap on it pays a little gold. At most one
// present is placed in a run of the app; after a collection the next one needs a full day of game
// time to pass.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/display.hpp"
#include "ports/ports.hpp"
#include "ports/sceneports.hpp"

namespace gridmere {

class Present : public std::enable_shared_from_this<Present> {
  public:
    // Looks for a tile; the present has presentIsInvalid set when none was found.
    static std::shared_ptr<Present> make();
    ~Present();

    // Draws the present, makes it tappable and starts sizing its sparkle to the zoom every frame.
    void init();
    // Stops the per-frame sizing and removes the sparkle and the picture.
    void destroy();
    // Pays the present out, once: 5 to 20 gold.
    void onTap();
    // (Re)draws it in the visible building layer, standing in the middle of its tile.
    void drawGraphic();

    int gridX = 0, gridY = 0;
    bool presentIsInvalid = false;
    bool canTap = false;
    engine::GroupPtr graphic;
    engine::DisplayPtr image;
    EmitterPtr emitter;

  private:
    void sizeSparkle();
    std::uint64_t frameListener_ = 0;
};

namespace present {

inline constexpr int maxTries = 1000;
inline constexpr double seasonSeconds = 1036800;  // twelve days
inline constexpr int minGold = 5, maxGold = 20;

// Whether gameTime lies in the season: 25 December 00:00:00 local time of its year (of the year
// before in January) and the twelve days after it, both ends included.
bool inSeason(std::int64_t gameTime);
// Whether the pop-up check should make a present now: the first-run tutorial is over, the game
// time is in the season and more than a day past the last collection, and the player's own city
// is shown. (At most one present a run: the caller also asks the slot.)
bool isDue();
// Whether tile (x, y) may take a present: an open, flat, empty tile without road, path, rail,
// water or tunnel.
bool isFreeTile(int x, int y);

// The present placed in this run (null before one was placed); it stays after its collection.
std::shared_ptr<Present> placed();
bool hasPresent();
// Makes a present and places it; false, and nothing kept, when it found no tile.
bool makePresent();

// Tile draws and the payout draw whole numbers from lo to hi from this source (by default the
// game's random draws); tests set their own.
using RandomWhole = std::function<long long(long long lo, long long hi)>;
void setRandomSource(RandomWhole source);

// Tests: no present placed, the game's random source.
void reset();

}  // namespace present

}  // namespace gridmere
