#pragma once
// What the city scene does when an overlay begins over it and when one ends: the common steps,
// then the reaction to the overlay's result word with its data (utils/overlayhandback.hpp).
namespace gridmere {

void overlayBegan();
void overlayEnded();

// How long the HUD buttons stay inert after an overlay closes, in ms.
inline constexpr double hudPauseAfterOverlayMs = 250;

}  // namespace gridmere
