#pragma once
// The live city under the screens: the map's touch listener and the camera's late update, which
// the city scene, the HUD and the screens over the city turn off and on, and the city-map view
// given back.
#include <nlohmann/json.hpp>

namespace gridmere {

// The map's touch listener and the camera's late update on or off (each at most once).
void listenForMapTouch(bool listen);
void listenForLateUpdate(bool listen);

// The city-map view given back: the bars, the layers it hid, the camera's late update and the
// animations; with data {x, y} the camera is centred on that tile.
void backFromCityMap(const nlohmann::json& data);

}  // namespace gridmere
