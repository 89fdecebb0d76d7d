// The composition root as the game builds it at start-up.
#include "app/startup.hpp"
#include "drawing/tiledrawing.hpp"
#include "levelfunctions_ui.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/camera.hpp"

namespace gridmere {

void composeGame() {
    static UiFeedback uiFeedback;
    static PortBinding feedbackBinding;
    feedbackBinding = compositionRoot().feedback.bind(uiFeedback);
    static PortBinding tileDrawingBinding;
    tileDrawingBinding = bindTileDrawing();
    bindCameraInput();
}

}  // namespace gridmere
