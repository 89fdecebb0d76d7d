#include "model/mapseams.hpp"

#include "view/layers.hpp"

namespace gridmere {

void resetMapSeams() {
    resetLayerStack();
    uiMode.clear();
    uiMoveObject.reset();
}

}  // namespace gridmere
