#include "model/mapseams.hpp"

#include "view/layers.hpp"

namespace gridmere {

namespace {
std::string activeUiMode;
}  // namespace
const std::string& uiMode = activeUiMode;
engine::DisplayPtr uiMoveObject;

void setUiMode(std::string mode) {
    activeUiMode = std::move(mode);
}

void resetMapSeams() {
    resetLayerStack();
    setUiMode("");
    uiMoveObject.reset();
}

}  // namespace gridmere
