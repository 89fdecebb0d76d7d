/*
 * Holds the active tool and the moved building, and resets both.
 */
#include "seams/mapseams.hpp"

namespace gridmere {

std::string uiMode;
std::optional<MoveObject> uiMoveObject;

void resetMapSeams() {
    resetLayerStack();
    uiMode.clear();
    uiMoveObject.reset();
}

}  // namespace gridmere
