/*
 * Empties the groups directly under masterDisplayGroup one at a time, drops the texture caches
 * afterwards, and on request fades the whole group to alpha 0.
 */
#include "view/mappictures.hpp"

#include <exception>
#include <memory>
#include <string>

#include "engine/log.hpp"
#include "model/keptlayer.hpp"
#include "utils/motion.hpp"
#include "utils/propsbuffer.hpp"
#include "view/layers.hpp"

namespace gridmere {

void MapPicturesModule::removeMapPictures() {
    if (masterDisplayGroup) {
        for (const auto& child : masterDisplayGroup->children()) {
            auto layer = std::dynamic_pointer_cast<engine::Group>(child);
            if (!layer || isKeptLayer(*layer)) continue;
            // A layer that throws is logged and passed over, so the remaining layers and the
            // caches are still cleared.
            try {
                layer->removeAll();
            } catch (const std::exception& e) {
                engine::console::print(std::string("remove map: ") + e.what());
            }
        }
    }
    destroyTextureCaches();
}

void MapPicturesModule::fadeOutMap(double ms) {
    if (masterDisplayGroup) tweenTo(masterDisplayGroup, {{"alpha", 0}}, ms);
}

}  // namespace gridmere
