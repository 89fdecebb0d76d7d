#pragma once
// The one-line status banner of the city scene and the entry to the rating dialog.
//
// `addMessage` shows a short text on a translucent band 100 px above the bottom of the screen, in
// the scene's UI layer, for a given time, then fades it out over 1000 ms. There is one banner at
// a time: a new message replaces the shown one at once, back at full opacity. A warning kind adds
// its icon; a building code shows the building's picture with a "+" instead. The six shortage
// kinds make the banner tappable: a tap brings the camera, at its default zoom, over the first
// building (column by column, x then y) that suffers from that shortage. Every message goes into
// the player's message log, shown or not: without the city scene (the model alone) a message is
// only logged.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "utils/levelfunctions_ui.hpp"

namespace gridmere {

struct MapTile;

// Shows `text` (a translation key or a translated text) in `colour` for `ms`, then fades it.
// iconBuilding: a building code whose picture is shown, or "". warningKind: "noroad", "norail",
// "nopower", "nowater", "nofood", "notrash" (tappable), "happiness" (its icon only), or "".
void addMessage(const std::string& text, const std::string& iconBuilding = "",
                const std::string& warningKind = "", engine::Color colour = {1, 1, 1, 1}, double ms = 2000);

// Shows the "do you enjoy playing" rating dialog.
void promptRateApp();

// Whether the tile's building suffers from the shortage of a warning kind (false for any other
// kind).
bool tileHasShortage(const MapTile& tile, const std::string& warningKind);

// The first tile (x from 1 to maxTilesX, within it y from 1 to maxTilesY) that suffers from the
// shortage; nothing when none does or the kind is not a shortage.
struct TilePosition {
    int x = 0, y = 0;
    bool operator==(const TilePosition&) const = default;
};
std::optional<TilePosition> firstTileWithShortage(const std::string& warningKind);

// The banner while it is shown (module state of the city scene).
struct MessageBanner {
    engine::GroupPtr dg;                   // in uiDisplayGroup
    engine::DisplayPtr tap;                // invisible, takes the touches
    engine::DisplayPtr band;               // black at alpha 0.5
    ShadowedText text;                     // the message and its shadow
    engine::DisplayPtr icon;               // warning icon or building picture
    ShadowedText plus;                     // "+" beside a building picture
    std::string warning;                   // warning kind of the shown message
    bool tapListening = false;             // the tap area's one listener is in place
    std::optional<std::uint64_t> timerID;  // pending start of the fade
    std::optional<std::uint64_t> tranID;   // running fade
};
// The shown banner; nullptr while none is (also while it has faded out).
const MessageBanner* messageBanner();

// Drops the banner at once (the scene has gone; tests).
void resetMessageBanner();

}  // namespace gridmere
