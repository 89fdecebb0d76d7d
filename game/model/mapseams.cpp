#include "model/mapseams.hpp"

#include "view/layers.hpp"

namespace gridmere {

std::string uiMode;
engine::DisplayPtr uiMoveObject;

void resetMapSeams() {
    resetLayerStack();
    uiMode.clear();
    uiMoveObject.reset();
}

}  // namespace gridmere
