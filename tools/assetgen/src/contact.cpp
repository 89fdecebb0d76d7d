// Contact sheet: a grid of building pictures, road and railway pieces and vehicles in one PNG,
// for looking over the art at a glance.
#include <algorithm>

#include "families.hpp"

namespace ag {

// Gathers the pictures into one list in a fixed order, then lays them out 16 to a row. The row
// heights are found in a pass of their own, because the sheet's size must be known before anything
// is drawn on it.
void writeContactSheet(const Context& c, const std::string& path) {
    std::vector<Image> cells;
    for (const auto& rec : c.catalogue) {
        const std::string code = rec.value("name", "");
        if (code.empty() || rec.contains("baseBuilding")) continue;
        // Codes beginning with t are drawn as trees, with 60 used for a missing width or height.
        if (code[0] == 't')
            cells.push_back(treePicture(code, rec.value("width", 60), rec.value("height", 60), false));
        else
            cells.push_back(buildingPicture(rec, false, true));
    }
    const size_t buildings = cells.size();
    for (const auto& rec : c.catalogue)
        if (rec.value("name", "") == "r12" || rec.value("name", "") == "c43" || rec.value("name", "") == "u8")
            cells.push_back(buildingPicture(rec, true, true));
    for (int piece = 1; piece <= 26; ++piece) cells.push_back(roadPiece(piece, false));
    for (int piece = 1; piece <= 16; ++piece) cells.push_back(railPiece(piece));
    for (int type = 1; type <= 24; type += 2)
        for (int h = 1; h <= 8; h += 3) cells.push_back(carFrame(type, h));
    for (int type = 1; type <= 12; type += 3) cells.push_back(shipFrame(type, 2, false));
    for (int type = 1; type <= 6; type += 2) cells.push_back(planeFrame(type, 2));
    for (int n = 0; n < 40; n += 3) cells.push_back(landTexture(n));
    (void)buildings;
    // rows of fixed cell width; each row as tall as its tallest picture
    constexpr int kCell = 128, kCols = 16;
    std::vector<int> rowH;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i % kCols == 0) rowH.push_back(0);
        rowH.back() = std::max(rowH.back(), std::min(cells[i].height(), 300) + 6);
    }
    int total = 0;
    for (int h : rowH) total += h;
    Image sheet(kCell * kCols, total);
    sheet.fillRect(0, 0, float(sheet.width()), float(total), rgb(0xdfe6ea));
    int y = 0;
    for (size_t r = 0; r < rowH.size(); ++r) {
        for (size_t k = 0; k < size_t(kCols); ++k) {
            const size_t i = r * kCols + k;
            if (i >= cells.size()) break;
            const Image& img = cells[i];
            // Pictures shrink to fit 124 x 300 and are never enlarged. One of 300 x 600 gets s =
            // 124 / 300 = 0.413 and is drawn 124 x 248, while its row reserves at least 306.
            const float s = std::min({1.f, float(kCell - 4) / img.width(), 300.f / img.height()});
            const float w = img.width() * s, h = img.height() * s;
            // Pictures stand 3 pixels above the bottom of their row, so those of different heights
            // share a ground line.
            sheet.drawScaled(img, k * kCell + (kCell - w) / 2, y + rowH[r] - 3 - h, w, h);
        }
        y += rowH[r];
    }
    sheet.writePng(path);
}

}  // namespace ag
