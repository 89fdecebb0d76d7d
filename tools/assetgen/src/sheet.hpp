// Image sheets with frame descriptors (format described in tools/assetgen/README.md).
#pragma once

#include <string>
#include <vector>

#include "canvas.hpp"

namespace ag {

struct Frame {
    std::string name;
    Image img;
};

// Frames laid out left to right, top to bottom in cells of cellW x cellH, `cols` per row;
// each picture is centred in its cell. Frame names may be empty (numbered frames only).
// Writes <stem>.png and <stem>.json.
void writeGridSheet(const std::string& stem, const std::vector<Frame>& frames, int cellW, int cellH, int cols,
                    int sheetW = 0, int sheetH = 0);

// Frames packed in shelves (tallest first, ties by name), 2 px apart; descriptor keeps the
// caller's order for the 1-based frame positions.
void writePackedSheet(const std::string& stem, const std::vector<Frame>& frames, int maxWidth = 1024);

}  // namespace ag
