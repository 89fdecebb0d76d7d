#pragma once
// The map's pictures as the city store removes a city and the reset starts: the map layers emptied
// but the kept ones, the picture caches dropped, the map faded out; and the loading screens the
// store shows meanwhile (loadingscreens.cpp).
#include "ports/ports.hpp"

namespace gridmere {

// The port's owner, its own default.
class MapPicturesModule final : public MapPictures {
  public:
    void removeMapPictures() override;
    void fadeOutMap(double ms) override;
    void showLoadingMessage(const std::string& text) override;
    void showResetLoadingScreen() override;
};

}  // namespace gridmere
