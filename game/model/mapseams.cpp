#include "model/mapseams.hpp"

#include <utility>

#include "view/layers.hpp"

namespace gridmere {

void setUiMode(std::string mode) {
    toolModeState().uiMode = std::move(mode);
}

void resetMapSeams() {
    resetLayerStack();
    setUiMode("");
    uiMoveObject.reset();
}

}  // namespace gridmere
