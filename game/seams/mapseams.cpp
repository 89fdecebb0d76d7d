#include "seams/mapseams.hpp"

namespace gridmere {

std::string uiMode;

void resetMapSeams() {
    resetLayerStack();
    uiMode.clear();
}

}  // namespace gridmere
