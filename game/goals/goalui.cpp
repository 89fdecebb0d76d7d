/*
 * Adds a building's picture to a group, scaled to fit a square box, preceded by its border image
 * if there is one, and returns the scale used, or 0 when there is nothing to draw.
 */
#include "goals/goalui.hpp"

#include "engine/runtime.hpp"
#include "engine/tween.hpp"
#include "model/levelfunctions.hpp"
#include "utils/texturebuffer.hpp"

namespace gridmere::goalui {

double fittedBuildingPicture(engine::Group* parent, const std::string& code, double box,
                             double outlineAlpha) {
    const engine::TexturePtr picture = textureBuffer.getTextureFromTextureBuffer(code);
    if (!picture) return 0;
    const PngInfo info = getPngInfo(code);
    const double w = info.width, h = info.height;
    if (w <= 0 || h <= 0) return 0;
    // Width is tried first: a 200 by 300 picture in a box of 100 gives 0.5, which leaves a height
    // of 150, so the scale becomes 100 / 300.
    double scale = box / w;
    if (h * scale > box) scale = box / h;
    if (const engine::TexturePtr border = textureBuffer.getBorderFromTextureBuffer(code)) {
        auto outline = engine::display::newImage(parent, border);
        outline->setSize(w + 16, h + 16);
        outline->setScale(scale, scale);
        outline->setAlpha(outlineAlpha);
    }
    auto image = engine::display::newImage(parent, picture);
    image->setSize(w, h);
    image->setScale(scale, scale);
    return scale;
}

}  // namespace gridmere::goalui
