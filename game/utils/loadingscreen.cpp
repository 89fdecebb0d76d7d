/*
 * Lets go of the start-up picture by handing its path to the engine's texture store.
 */
#include "utils/loadingscreen.hpp"

#include "engine/texture.hpp"

namespace gridmere {

void releaseLoadingPicture() {
    engine::textures().release(loadingPicture);
}

}  // namespace gridmere
