/*
 * Turns a list of named pictures into one PNG and a JSON descriptor that says where each frame
 * lies. Both writers work in the same steps: fix a rectangle for each frame, draw the pictures
 * onto one sheet, then hand the rectangles to a shared descriptor writer. The rectangles stay
 * parallel to the caller's list, since the descriptor pairs them by index.
 */
#include "sheet.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>

namespace ag {

namespace {

struct Rect {
    int x, y, w, h;
};

void writeDescriptor(const std::string& stem, const std::vector<Frame>& frames,
                     const std::vector<Rect>& rects, int w, int h) {
    nlohmann::ordered_json d;
    d["sheetContentWidth"] = w;
    d["sheetContentHeight"] = h;
    auto list = nlohmann::ordered_json::array();
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    for (size_t i = 0; i < frames.size(); ++i) {
        nlohmann::ordered_json f;
        if (!frames[i].name.empty()) f["name"] = frames[i].name;
        f["x"] = rects[i].x;
        f["y"] = rects[i].y;
        f["width"] = rects[i].w;
        f["height"] = rects[i].h;
        list.push_back(f);
        // Positions count from 1, so the first frame gets 1. When two frames share a name, the
        // later one's position replaces the earlier.
        if (!frames[i].name.empty()) index[frames[i].name] = i + 1;
    }
    d["frames"] = list;
    d["frameIndex"] = index;
    writeText(stem + ".json", d.dump(1) + "\n");
}

}  // namespace

void writeGridSheet(const std::string& stem, const std::vector<Frame>& frames, int cellW, int cellH, int cols,
                    int sheetW, int sheetH) {
    // Rounds up so that a part-filled last row still gets its cells: 7 frames at 3 per row give (7
    // + 2) / 3 = 3 rows.
    const int rows = int((frames.size() + cols - 1) / cols);
    const int w = sheetW ? sheetW : cols * cellW, h = sheetH ? sheetH : rows * cellH;
    Image sheet(w, h);
    std::vector<Rect> rects;
    for (size_t i = 0; i < frames.size(); ++i) {
        const int cx = int(i % cols) * cellW, cy = int(i / cols) * cellH;
        const Image& f = frames[i].img;
        sheet.draw(f, cx + (cellW - f.width()) / 2, cy + (cellH - f.height()) / 2);
        // The descriptor gets the whole cell, so frames keep one size however small their
        // pictures.
        rects.push_back({cx, cy, cellW, cellH});
    }
    sheet.writePng(stem + ".png");
    writeDescriptor(stem, frames, rects, w, h);
}

void writePackedSheet(const std::string& stem, const std::vector<Frame>& frames, int maxWidth) {
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (frames[a].img.height() != frames[b].img.height())
            return frames[a].img.height() > frames[b].img.height();
        return frames[a].name < frames[b].name;
    });
    int widest = 0;
    for (const auto& f : frames) widest = std::max(widest, f.img.width() + 2);
    maxWidth = std::max(maxWidth, widest);
    std::vector<Rect> rects(frames.size());
    int x = 0, y = 0, shelf = 0, usedW = 0;
    for (size_t i : order) {
        const Image& f = frames[i].img;
        if (x + f.width() > maxWidth) {
            x = 0;
            y += shelf + 2;
            shelf = 0;
        }
        rects[i] = {x, y, f.width(), f.height()};
        x += f.width() + 2;
        usedW = std::max(usedW, x);
        shelf = std::max(shelf, f.height());
    }
    // Drops the 2 px gap after the widest row's last picture; the lower bound of 1 keeps the sheet
    // from having no area when the list is empty.
    const int w = std::max(1, usedW - 2), h = std::max(1, y + shelf);
    Image sheet(w, h);
    for (size_t i = 0; i < frames.size(); ++i) sheet.draw(frames[i].img, rects[i].x, rects[i].y);
    sheet.writePng(stem + ".png");
    writeDescriptor(stem, frames, rects, w, h);
}

}  // namespace ag
