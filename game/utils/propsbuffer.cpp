/*
 * Paints the lamps, trees and stop marks of a street tile onto a small canvas and hands the same
 * canvas out again for later requests with an equal key. A request is turned into its key and
 * looked up in entries_; on a miss, paint draws it with helpers that find positions by piece
 * number and filter them by the request's side bits. Each canvas is also put in the texture store
 * under a serial name. init adds the listener that gives the canvases to the renderer again when
 * the app starts or resumes, and destroy releases them.
 */
#include "utils/propsbuffer.hpp"

#include <array>
#include <span>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"

namespace gridmere {

// Tree sides enter the key only with a style above 0, and lamp sides only for a road, since
// nothing is painted from them otherwise. A road of piece 13 with building p1, style 2, tree sides
// 12 and lamp sides 12 gives 13~p1~2|12~12~road; a path of piece 13 with no building and style 0
// gives 13~~. A new request field that changes the painting must join the key, or two different
// looks would share one canvas.
std::string propsKey(const PropsRequest& r) {
    std::string k = std::to_string(r.piece) + "~" + r.building + "~";
    if (r.style > 0) k += std::to_string(r.style) + "|" + std::to_string(r.treeSides);
    if (r.isRoad) {
        k += "~" + std::to_string(r.lampSides) + "~road";
        if (!r.stopMark.empty()) k += "~" + r.stopMark;
        if (r.isDirt) k += "~dr";
    }
    return k;
}

namespace {

enum Side : char { L = 'l', U = 'u', R = 'r', D = 'd', C = 'c' };

// C has no bit and gives 0, so paint has to test for C before it filters by bit.
int bitOf(char side) {
    switch (side) {
        case U:
            return sideUp;
        case D:
            return sideDown;
        case L:
            return sideLeft;
        case R:
            return sideRight;
        default:
            return 0;
    }
}

// x and y mark the foot of the tree; paint adds 3 to y when it places the frame.
struct Tree {
    char side;
    int x, y;
};

// The lamp sides a road piece has room for, in painting order.
std::string_view lampSidesOf(int piece) {
    switch (piece) {
        case 13:
        case 17:
        case 19:
        case 1:
        case 3:
            return "lr";
        case 14:
        case 18:
        case 20:
        case 2:
        case 4:
            return "ud";
        case 5:
            return "rd";
        case 6:
            return "ld";
        case 7:
            return "lu";
        case 8:
            return "ru";
        case 9:
            return "l";
        case 10:
            return "u";
        case 11:
            return "r";
        case 12:
            return "d";
        default:
            return "";
    }
}

// There are at most two trees a side, in painting order. The building matters for pieces 13 and 14
// alone, where p1 and p2 leave one tree on each side.
std::vector<Tree> roadTrees(int piece, const std::string& building) {
    const bool pavement = building == "p1" || building == "p2";
    switch (piece) {
        case 13:
            if (pavement) return {{L, -41, 8}, {R, 8, 32}};
            return {{L, -41, 8}, {L, -7, -9}, {R, 42, 15}, {R, 8, 32}};
        case 14:
            if (pavement) return {{U, 41, 8}, {D, -8, 32}};
            return {{U, 41, 8}, {U, 7, -9}, {D, -41, 15}, {D, -8, 32}};
        case 17:
            return {{L, -40, 4}, {L, -9, -18}, {R, 38, 7}, {R, 10, 26}};
        case 19:
            return {{L, -41, -2}, {L, -7, -12}, {R, 38, 12}, {R, 8, 22}};
        case 18:
            return {{U, 41, -2}, {U, 7, -12}, {D, -38, 12}, {D, -8, 22}};
        case 20:
            return {{U, 41, 4}, {U, 9, -18}, {D, -38, 7}, {D, -10, 26}};
        case 5:
            return {{R, 42, 14}, {R, 12, 21}, {D, -12, 21}, {D, -42, 14}};
        case 6:
            return {{L, 0, -11}, {L, -13, 0}, {D, -16, 20}, {D, 0, 35}};
        case 7:
            return {{L, -42, 10}, {L, -13, 4}, {U, 13, 4}, {U, 42, 10}};
        case 8:
            return {{U, 0, -11}, {U, 13, 0}, {R, 16, 20}, {R, 0, 35}};
        case 9:
            return {{L, -7, -9}, {L, -41, 8}};
        case 10:
            return {{U, 7, -9}, {U, 41, 8}};
        case 11:
            return {{R, 42, 15}, {R, 8, 32}};
        case 12:
            return {{D, -41, 15}, {D, -8, 32}};
        case 1:
        case 3:
            return {{L, -7, -9}, {L, -41, 8}, {R, 42, 15}, {R, 8, 32}};
        case 2:
        case 4:
            return {{U, 7, -9}, {U, 41, 8}, {D, -41, 15}, {D, -8, 32}};
        default:
            return {};
    }
}

// Unlike the road table, this one has C trees, which are painted whatever the tree sides are:
// piece 9 with tree sides 0 still gets two, and piece 15 has four of them and no others. Several
// pieces come in mirrored pairs, so a change to one usually belongs in both: 14 is 13 with x
// negated, L turned into U and R into D, and 18 and 19 pair up in the same way.
std::vector<Tree> pathTrees(int piece) {
    switch (piece) {
        case 13:
        case 1:
        case 3:
            return {{L, -32, 14}, {L, -4, 0}, {R, 32, 20}, {R, 4, 34}};
        case 14:
        case 2:
        case 4:
            return {{U, 32, 14}, {U, 4, 0}, {D, -32, 20}, {D, -4, 34}};
        case 17:
            return {{L, -32, 8}, {L, -4, -12}, {R, 32, 12}, {R, 4, 32}};
        case 19:
            return {{L, -32, 2}, {L, -4, -5}, {R, 32, 18}, {R, 4, 24}};
        case 18:
            return {{U, 32, 2}, {U, 4, -5}, {D, -32, 18}, {D, -4, 24}};
        case 20:
            return {{U, 32, 8}, {U, 4, -12}, {D, -32, 12}, {D, -4, 32}};
        case 5:
            return {{R, 40, 17}, {R, 14, 24}, {D, -14, 24}, {D, -40, 17}, {C, 0, -8}};
        case 6:
            return {{L, 0, -2}, {L, -10, 10}, {D, -10, 22}, {D, 0, 34}, {C, 42, 16}};
        case 7:
            return {{L, -40, 17}, {L, -14, 11}, {U, 14, 11}, {U, 40, 17}, {C, 0, 36}};
        case 8:
            return {{U, 10, 10}, {U, 0, -2}, {R, 0, 34}, {R, 10, 22}, {C, -42, 16}};
        case 9:
            return {{L, -32, 14}, {L, -4, 0}, {C, 42, 16}, {C, 0, 36}};
        case 10:
            return {{U, 32, 14}, {U, 4, 0}, {C, -42, 16}, {C, 0, 36}};
        case 11:
            return {{R, 32, 20}, {R, 4, 34}, {C, -42, 16}, {C, 0, -8}};
        case 12:
            return {{D, -32, 20}, {D, -4, 34}, {C, 42, 16}, {C, 0, -8}};
        case 15:
            return {{C, -42, 16}, {C, 42, 16}, {C, 0, -8}, {C, 0, 36}};
        default:
            return {};
    }
}

const char* sideName(char side) {
    switch (side) {
        case L:
            return "left";
        case U:
            return "up";
        case R:
            return "right";
        default:
            return "down";
    }
}

// A frame of the shared sheets at its own size, anchored at its bottom centre at (x, y).
std::shared_ptr<engine::Image> put(engine::Group& g, std::string_view frame, double x, double y,
                                   double scale = 1, double anchorY = 1) {
    auto img = assetsManager.getImageUnscaled(frame);
    // A frame that gives no image is left out, so callers test the result before they tint or fade
    // it.
    if (!img) return nullptr;
    img->setAnchor(0.5, anchorY);
    img->setScale(scale, scale);
    img->setPosition(x, y);
    g.insert(img);
    return img;
}

// A lamp needs both room on the piece and its bit in lampSides. Piece 9 has room on the left only,
// so lamp sides 12 (left 4 + right 8) paint a single lamp there.
void paintLamps(engine::Group& g, int piece, int lampSides, bool night) {
    for (char side : lampSidesOf(piece)) {
        if (!(lampSides & bitOf(side))) continue;
        double x = 0, y = 0, px = 0, py = 0;
        switch (side) {
            case L:
                // Pieces 17 and 19 raise the left lamp by 6, from -1 to -7. The light pool is
                // worked out from y, at 3 or -3 here, so y must be set first.
                y = (piece == 17 || piece == 19) ? -7 : -1;
                x = -22, px = -14, py = y + 4;
                break;
            case U:
                y = (piece == 18 || piece == 20) ? -7 : -1;
                x = 22, px = 14, py = y + 4;
                break;
            case R:
                y = (piece == 17 || piece == 19) ? 18 : 24;
                x = 22, px = 14, py = y - 6;
                break;
            default:
                y = (piece == 18 || piece == 20) ? 18 : 24;
                x = -22, px = -14, py = y - 6;
                break;
        }
        // The pool goes in before the lamp, so that the lamp is drawn over its own light.
        if (night) {
            if (auto pool = put(g, "lightonroad", px, py, 0.5, 0.5)) pool->setAlpha(0.3);
        }
        put(g, std::string("streetlight") + sideName(side), x, y);
    }
}

void paint(engine::Group& g, const PropsRequest& r) {
    // Night is read at painting time and is not part of the key, so a canvas keeps the look it was
    // painted with for as long as it stays in the list.
    const bool night = gameStats.isNight;
    // A dirt road gets neither lamps nor a stop mark, but it keeps its trees.
    const int lamps = r.isDirt ? 0 : r.lampSides;
    const std::string stop = r.isDirt ? std::string() : r.stopMark;
    if (r.isRoad) {
        paintLamps(g, r.piece, lamps, night);
        // These two marks go in before the trees, which may cover them; stopup and stopleft go in
        // after the trees and lie over them.
        if (stop == "stopdown") put(g, stop, 46, 10, 0.5);
        if (stop == "stopright") put(g, stop, 0, -13, 0.5);
    }
    if (r.style > 0) {
        const std::string frame = "treeprop" + std::to_string(r.style);
        for (const Tree& t : r.isRoad ? roadTrees(r.piece, r.building) : pathTrees(r.piece)) {
            if (t.side != C && !(r.treeSides & bitOf(t.side))) continue;
            if (auto tree = put(g, frame, t.x, t.y + 3); tree && night) tree->setFillColor(0.7f, 0.7f, 0.7f);
        }
    }
    if (r.isRoad) {
        if (stop == "stopup") put(g, stop, -46, 10, 0.5);
        if (stop == "stopleft") put(g, stop, 0, 33, 0.5);
    }
}

}  // namespace

engine::CanvasPtr PropsBuffer::addTextureToTextureBuffer(const PropsRequest& r) {
    // Read before the canvas exists and again once the store has its texture; the difference is
    // added to memory_ as the cost of this canvas.
    const std::size_t before = engine::textures().memoryInUse();
    auto canvas = engine::newCanvasTexture(120, 80);
    paint(*canvas->canvas(), r);
    canvas->invalidate();
    // Kept in the texture store so that the memory in use counts it and release frees it.
    engine::textures().put("props#" + std::to_string(++canvasSerial_), canvas->texture());
    entries_.push_back({propsKey(r), canvas});
    const std::size_t after = engine::textures().memoryInUse();
    // The sizes are unsigned: if the use fell in between, the difference would wrap to a huge
    // number, so it is not added.
    if (after > before) memory_ += after - before;
    return canvas;
}

engine::CanvasPtr PropsBuffer::getTextureFromTextureBuffer(const PropsRequest& r) {
    const std::string key = propsKey(r);
    // The search runs in the order of adding, so if a key was added twice the first canvas is the
    // one given out.
    for (const PropsEntry& e : entries_)
        if (e.reference == key) return e.texture;
    return addTextureToTextureBuffer(r);
}

void PropsBuffer::rerenderAll() {
    ++rerenders_;
    for (const PropsEntry& e : entries_) {
        if (!e.texture) continue;
        e.texture->invalidate();
        // The pending list only holds canvases waiting for the renderer; hand it again.
        engine::pendingCanvases().push_back(e.texture);
    }
}

void PropsBuffer::init() {
    entries_.clear();
    memory_ = 0;
    // One listener for the run (a runtime reset drops it; init adds it again).
    if (listener_) engine::runtime().system.remove(listener_);
    // The handler captures nothing and works on the global propsBuffer. One resume hands the
    // canvases over three times: at once, after 150 ms and after 1000 ms, each time with the list
    // as it then stands.
    listener_ = engine::runtime().system.add([](const engine::SystemEvent& e) {
        using T = engine::SystemEvent::Type;
        if (e.type != T::ApplicationStart && e.type != T::ApplicationResume) return;
        propsBuffer.rerenderAll();
        for (double ms : {150.0, 1000.0})
            engine::runtime().timers().performWithDelay(
                ms, [](const engine::TimerEvent&) { propsBuffer.rerenderAll(); });
    });
}

void PropsBuffer::destroy() {
    // The entries are needed to reach the canvases, so the release comes before the clearing. The
    // listener stays; with an empty list, rerenderAll merely counts up.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->texture) it->texture->release();
    entries_.clear();
    memory_ = 0;
}

std::string PropsBuffer::debug() const {
    return printCacheUse("props in props buffer", entries_.size(), memory_);
}

void initTextureCaches() {
    textureBuffer.init();
    propsBuffer.init();
}

void destroyTextureCaches() {
    textureBuffer.destroy();
    propsBuffer.destroy();
}

}  // namespace gridmere
