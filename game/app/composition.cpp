// The composition root as the game builds it at start-up.
#include "app/startup.hpp"
#include "drawing/tiledrawing.hpp"
#include "levelfunctions_ui.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/level/camera.hpp"

namespace gridmere {

void composeGame() {
    static UiFeedback uiFeedback;
    static UiDialogs uiDialogs;
    static PortBinding feedbackBinding, dialogsBinding;
    feedbackBinding = compositionRoot().feedback.bind(uiFeedback);
    dialogsBinding = compositionRoot().dialogs.bind(uiDialogs);
    static PortBinding tileDrawingBinding;
    tileDrawingBinding = bindTileDrawing();
    bindCameraInput();
}

}  // namespace gridmere
