#include "scenes/level/noscene.hpp"

#include "scenes/level/camera.hpp"

namespace gridmere {

double NoCityScene::zoom() const {
    return cameraZoom();
}

}  // namespace gridmere
