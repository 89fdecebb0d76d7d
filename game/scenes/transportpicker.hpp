#pragma once
// The transport picker: the overlay "addroad" from which the player chooses a network tool. It
// changes nothing on the map; a tapped card hands its tool id back to the city scene through the
// overlay result ("addRoad" with the id as data), closing hands back "".
#include <array>
#include <string>
#include <string_view>

#include "engine/display.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

struct TransportCard {
    std::string_view picture;   // "images/assets/addroad/<picture>[night].png"
    std::string_view labelKey;  // translated under the picture
    std::string_view toolId;    // the tool mode the city scene starts
};

// The cards in the order they are laid out: five in the first row, six in the second.
inline constexpr std::array<TransportCard, 11> transportCards{{
    {"dirtroad", "road", "road2"},
    {"road", "road", "road"},
    {"roadupgrade", "upgrade", "roadUpgrade27"},
    {"roadtunnel", "tunnel", "roadTunnel"},
    {"overpass", "overpass", "overpass"},
    {"path", "path", "path"},
    {"path2", "path", "path2"},
    {"pathupgrade", "upgrade", "pathUpgrade27"},
    {"track", "railway", "railway"},
    {"tracktunnel", "tunnel", "railwayTunnel"},
    {"subway", "subway", "subway"},
}};
inline constexpr int transportCardsInFirstRow = 5;

// Whether the card takes taps: during the first-run tutorial only the two road cards do.
bool transportCardEnabled(const TransportCard& card, int firstLoad);

class TransportPicker final : public Scene {
  public:
    void createScene(const SceneEvent&) override;
};

// What a card carries: its picture the path it shows, its hit rectangle the tool it opens.
struct TransportCardPicture : engine::Component {
    std::string path;
};
struct TransportCardHit : engine::Component {
    std::string toolId;
};

}  // namespace gridmere
