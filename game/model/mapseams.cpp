/*
 * Swaps the active tool's name in the shared tool state for the given one.
 */
#include "model/mapseams.hpp"

#include <utility>

namespace gridmere {

void setUiMode(std::string mode) {
    toolModeState().uiMode = std::move(mode);
}

}  // namespace gridmere
