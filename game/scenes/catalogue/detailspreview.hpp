#pragma once
// The large preview of the catalogue's detail panel: the building in a day layer and a night layer,
// each with its ground, road piece, the vehicles or flag beside it, its moving parts and its
// effects. The preview's own pixels are twice the map's units (a tile is 2 x tileW wide in it),
// which is the space the props table and the doubled animations and emitters are given in.
#include <string_view>

#include "engine/display.hpp"
#include "model/levelfunctions.hpp"

namespace gridmere {

struct BuildingSpec;

inline constexpr double previewArtScale = 2;

// The scale the preview is drawn at for a picture: 150 / (size x tileW), size 2 takes 1, above 1
// becomes 1.25, and no taller than 150 px.
double detailPreviewScale(const PngInfo& png);

struct DetailPreview {
    engine::GroupPtr group;       // scaled by detailPreviewScale, squashed like the map
    engine::GroupPtr day, night;  // only the layer of the current look is visible
};
// Builds the preview inside parent with its base point at (0, 0), showing the night layer when
// night is true.
DetailPreview makeDetailPreview(engine::Group* parent, const BuildingSpec& spec, bool night);

}  // namespace gridmere
