/*
 * Forwards the zoom query to the camera and stores nothing itself.
 */
#include "scenes/level/noscene.hpp"

#include "view/camera.hpp"

namespace gridmere {

double NoCityScene::zoom() const {
    return cameraZoom();
}

}  // namespace gridmere
