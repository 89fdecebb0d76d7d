#pragma once
// What the city scene does when an overlay begins over it and when one ends: the common steps,
// then the reaction to the overlay's result word with its data (utils/overlayhandback.hpp), and
// the two operations that drop a pending placement.
#include <nlohmann/json.hpp>
#include <string_view>

namespace gridmere {

void overlayBegan();
void overlayEnded();

// Drops the pending charge and, while a building is placed or moved, puts its start tile back and
// leaves the tool.
void cancelMove();

// Starts the tool of a transport picker result: the mode, its action bar, then its tool bar (the
// traffic of the network switched off first).
void startTransportTool(std::string_view toolId);

// The city-map view given back: the bars, the layers it hid, the camera's late update and the
// animations; with data {x, y} the camera is centred on that tile.
void backFromCityMap(const nlohmann::json& data);

// How long the HUD buttons stay inert after an overlay closes, in ms.
inline constexpr double hudPauseAfterOverlayMs = 250;

}  // namespace gridmere
