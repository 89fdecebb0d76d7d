#pragma once
// Image sheets: a packed picture plus a frame descriptor (JSON).
//
// Descriptor (the form tools/assetgen writes):
//   { "sheetContentWidth": W, "sheetContentHeight": H,
//     "frames": [ { "name": "close", "x": 0, "y": 0, "width": 40, "height": 40 }, ... ],
//     "frameIndex": { "close": 1, ... } }
// Frame names are optional; "frameIndex" maps names to 1-based positions in "frames" and wins over
// the per-frame "name" where both exist. Trimmed frames may also carry "sourceX", "sourceY",
// "sourceWidth", "sourceHeight". When the picture's real size differs from sheetContentWidth/Height
// (a picture made at another resolution) the rectangles are scaled to the real size.
#include <string>

#include "engine/texture.hpp"

namespace engine {

// Parses a descriptor into a sheet (without its texture). False with a message on malformed data.
bool parseSheetDescriptor(const std::string& jsonText, ImageSheet& out, std::string& error);

// Loads the picture (through the texture store) and its descriptor file; relative paths are resolved
// against the resource directory. nullptr with one console line when either cannot be read.
ImageSheetPtr loadImageSheet(const std::string& picturePath, const std::string& descriptorPath);
// Same, with the descriptor beside the picture: "images/ui.png" reads "images/ui.json".
ImageSheetPtr loadImageSheet(const std::string& picturePath);

// A sheet of equal frames laid out left to right, top to bottom (frames of width x height, `count`
// frames, 0 = as many as fit). nullptr when the picture cannot be read.
ImageSheetPtr loadGridSheet(const std::string& picturePath, int frameWidth, int frameHeight, int count = 0);
ImageSheetPtr makeGridSheet(TexturePtr texture, int frameWidth, int frameHeight, int count = 0);

// One frame's pixels as a texture of its own (to fill a polygon or rectangle with a sheet frame).
// nullptr for a frame that does not exist or a sheet whose pixels are gone.
TexturePtr frameTexture(const ImageSheet& sheet, int frame);

}  // namespace engine
