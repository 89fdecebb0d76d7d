// The network pictures of a tile's ground: path, road (with bridge arches, traffic light and
// street props), railway, subway piece, tunnel mouth and overpass deck with its lamp.
#include <algorithm>

#include "drawing/buildingpicture.hpp"
#include "drawing/tiledrawing.hpp"
#include "drawing/tilesheets.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/propsbuffer.hpp"
#include "view/layers.hpp"

namespace gridmere::grounddraw {

namespace {

constexpr double nightGrey = 0.8;

// By day the fill colour is not touched at all, so this suits freshly made pictures and does not
// undo an earlier shading.
void nightShade(engine::DisplayObject& o) {
    if (gameStats.isNight)
        o.setFillColor(static_cast<float>(nightGrey), static_cast<float>(nightGrey),
                       static_cast<float>(nightGrey), 1);
}

// The result is null where the grid has no such tile; the three tests below accept null and answer
// false for it.
const MapTile* neighbour(const MapTile& t, int dx, int dy) {
    return buildings.at(t.gridX + dx, t.gridY + dy);
}
bool isDirt(const MapTile* n) {
    return n && n->isRoad && n->isDirtRoad;
}
bool isPaved(const MapTile* n) {
    return n && n->isRoad && !n->isDirtRoad;
}
bool roadPiece(const MapTile* n, int piece) {
    return n && n->isRoad && n->indexRoad == piece;
}

// The depth-keyed pictures of a tile go into the building pool.
void putKeyed(MapTile& t, const engine::DisplayPtr& o, engine::DisplayPtr& slot) {
    TileModule::setDrawOrder(*o, t.gridX, t.gridY);
    insertInto(layer(buildingDisplayGroup), o);
    // Storing here only replaces the pointer. A picture the slot held before is not taken out of
    // its layer.
    slot = o;
}

std::shared_ptr<engine::Image> sharedImage(std::string_view name) {
    return assetsManager.getImageUnscaled(name);
}

// The y given is the bottom edge of the 60 by 40 picture, because its anchor is at the bottom
// centre. Without a canvas the tile simply gets no props.
void drawPropsCanvas(MapTile& t, const PropsRequest& r, double y) {
    engine::CanvasPtr canvas = propsBuffer.getTextureFromTextureBuffer(r);
    if (!canvas) return;
    auto img = std::make_shared<engine::Image>(canvas->texture());
    img->setSize(60, 40);
    img->setAnchor(0.5, 1);
    img->setPosition(t.x, y);
    // The key ties the picture to the request its texture was drawn from.
    img->component<PropsKeyRecord>().key = propsKey(r);
    putKeyed(t, img, t.graphics().streetLightGraphic);
}

void drawPath(MapTile& t, double h) {
    const TileSheets& sheets = tileSheets();
    TileGraphics& g = t.graphics();
    // Paths with a level above 0 use a second run of frames 26 further on: piece 5 shows frame 5
    // at level 0 and frame 31 at level 1.
    const int frame = t.indexPath + (t.pathLevel > 0 ? 26 : 0);
    if (auto img = sheetImage(sheets.paths, frame, 60, 30)) {
        // Pieces above 16 are raised by 3 pixels; 18 and 19 are raised by tileZ on top of that.
        double lift = t.indexPath > 16 ? 3 : 0;
        if (t.indexPath == 18 || t.indexPath == 19) lift += tileZ;
        img->setPosition(t.x, t.y - h - lift);
        nightShade(*img);
        insertInto(layer(pathDisplayGroup), img);
        g.pathGraphic = img;
    }
    if (t.indexBridge > 0 && t.indexBridge < 6) {
        if (auto b = sheetImage(sheets.pathBridge, t.indexBridge, 60, 50)) {
            b->setPosition(t.x, t.y - h - 4);
            if (t.indexPath >= 24) b->setXScale(-1);
            putKeyed(t, b, g.bridgeGraphic);
        }
    }
    // Props appear only where the path has the ground to itself. On road tiles the same
    // streetLightGraphic slot belongs to the road's props or lamp.
    if (!t.isRoad && !t.isRailway && t.indexBridge == 0 && t.pathUpgrade > 2 && t.building.empty()) {
        PropsRequest r;
        r.piece = t.indexPath;
        r.style = t.pathUpgrade;
        r.treeSides = 15;
        drawPropsCanvas(t, r, t.y - h - 2.5);
    }
}

// The frame of roads.png a road tile shows (0: none).
int roadFrame(const MapTile& t) {
    int f = t.indexRoad;
    // Folding 27 and 30 first lets the dirt checks below treat them as 13 and 14.
    if (f == 27) f = 13;
    if (f == 30) f = 14;
    // A result of 0 makes drawRoad skip the ground picture, but it still goes on to the bridge
    // arch and the props.
    if (f == 28 || f == 29) return 0;
    if (!t.isDirtRoad) return f;
    const MapTile *n = neighbour(t, 0, -1), *s = neighbour(t, 0, 1), *w = neighbour(t, -1, 0),
                  *e = neighbour(t, 1, 0);
    // Frames 67 to 70 show dirt meeting paving, and need dirt on one side and paving on the
    // opposite one. Piece 13 with dirt above and paving below gives 67; with dirt on both sides it
    // falls through to the plain dirt frame.
    if (f == 13) {
        if (isDirt(n) && isPaved(s)) return 67;
        if (isDirt(s) && isPaved(n)) return 69;
    } else if (f == 14) {
        if (isDirt(e) && isPaved(w)) return 68;
        if (isDirt(w) && isPaved(e)) return 70;
    }
    // Dirt frames sit 40 after the paved ones, so piece 13 becomes 53 and 18 becomes 58. This is
    // why drawRoad tests 58 and 59 beside 18 and 19.
    return f < 50 ? f + 40 : f;
}

// The sides a road-side building on the tile closes.
int closedByBuilding(const MapTile& t) {
    if (t.building.empty()) return 0;
    const std::string& b = t.building.str();
    const int m = t.mirrorBuilding;
    if (b == "p5") return m == 0 ? sideLeft : m == 1 ? sideUp : 0;
    if (b == "p6") return m == 0 ? sideDown : m == 1 ? sideRight : 0;
    // A mirrored "p4" closes the same sides as an unmirrored "p3", and the other way round.
    if ((b == "p3" && m == 0) || (b == "p4" && m == 1)) return sideLeft | sideRight;
    if ((b == "p3" && m == 1) || (b == "p4" && m == 0)) return sideUp | sideDown;
    return t.canPlaceOnRoadRail ? 15 : 0;
}

// Works out three sets of side bits: open sides, the lamp sides within them and the tree sides
// within them. They go into one request together with the stop mark, and drawPropsCanvas turns
// that request into a single picture.
void drawRoadProps(MapTile& t, double h) {
    struct SideOf {
        int bit, dx, dy;
    };
    static constexpr SideOf sides[4] = {
        {sideUp, 0, -1}, {sideDown, 0, 1}, {sideLeft, -1, 0}, {sideRight, 1, 0}};
    int open = 0, lamps = 0;
    for (const SideOf& s : sides) {
        const MapTile* n = neighbour(t, s.dx, s.dy);
        // An overpass closes all four sides at once, while a railway closes only the sides where
        // the next tile has a railway too.
        const bool closed = t.isOverpass || (t.isRailway && n && n->isRailway);
        if (!closed) open |= s.bit;
    }
    open &= ~closedByBuilding(t);
    for (const SideOf& s : sides) {
        const MapTile* n = neighbour(t, s.dx, s.dy);
        // A path that runs across the edge on both tiles takes the lamp from that side. The trees
        // start from the open sides, so they are not affected.
        if ((open & s.bit) && !(t.isPath && n && n->isPath)) lamps |= s.bit;
    }
    int trees = open;
    if (t.isAvenue) {
        auto closeUnlessAvenue = [&](int bit, int dx, int dy) {
            const MapTile* n = neighbour(t, dx, dy);
            if (!(n && n->isAvenue)) trees &= ~bit;
        };
        // An avenue of piece 13 keeps trees on its left or right only where the tile on that side
        // is an avenue as well; piece 14 has the same rule for up and down.
        if (t.indexRoad == 13) closeUnlessAvenue(sideLeft, -1, 0), closeUnlessAvenue(sideRight, 1, 0);
        if (t.indexRoad == 14) closeUnlessAvenue(sideUp, 0, -1), closeUnlessAvenue(sideDown, 0, 1);
    }
    std::string stop;
    if (!t.isDirtRoad && !t.isOverpass && t.building.empty() && !t.isTunnel) {
        // The tests are not exclusive and the last match wins: with piece 10 above and piece 11 to
        // the right, the mark is "stopleft".
        if (roadPiece(neighbour(t, 0, -1), 10)) stop = "stopdown";
        if (roadPiece(neighbour(t, 0, 1), 12)) stop = "stopup";
        if (roadPiece(neighbour(t, -1, 0), 9)) stop = "stopright";
        if (roadPiece(neighbour(t, 1, 0), 11)) stop = "stopleft";
    }
    // A paved road needs at least one lamp side to get props; a dirt road needs a level above 0,
    // whatever its lamp sides are.
    if (!((!t.isDirtRoad && lamps != 0) || (t.isDirtRoad && t.roadLevel > 0))) return;
    PropsRequest r;
    r.piece = t.indexRoad;
    // Levels below 3 share style 0, so they ask for the same picture when everything else is
    // equal.
    r.style = t.roadLevel < 3 ? 0 : t.roadLevel;
    r.isRoad = true;
    r.building = t.building.str();
    r.lampSides = lamps;
    r.treeSides = trees;
    r.stopMark = stop;
    r.isDirt = t.isDirtRoad;
    drawPropsCanvas(t, r, t.y - h);
}

void drawRoad(MapTile& t, double h) {
    const TileSheets& sheets = tileSheets();
    TileGraphics& g = t.graphics();
    if (const int frame = roadFrame(t)) {
        if (auto img = sheetImage(sheets.roads, frame, 60, roadH)) {
            // These pieces are drawn one tileZ above the tile's own height.
            const bool raised = frame == 18 || frame == 19 || frame == 58 || frame == 59;
            img->setPosition(t.x, t.y - h - (raised ? tileZ : 0));
            nightShade(*img);
            insertInto(layer(roadDisplayGroup), img);
            g.roadGraphic = img;
        }
    }
    if (t.indexBridge > 0 && !t.isDirtRoad) {
        const int code = t.indexBridge;
        // Codes below 16 are frame numbers of the first sheet. Higher ones are counted from 17 in
        // the taller sheet, so code 30 asks for frame 13.
        auto arch = code < 16 ? sheetImage(sheets.bridges, code, 60, 100)
                              : sheetImage(sheets.bridges2, code - 17, 60, 150);
        if (arch) {
            // The arch starts from t.y and leaves out the land height h. The subway view's
            // restoreTile repeats these offsets, so both places have to change together.
            double y = t.y;
            if (code > 15) y -= 1;
            if (code == 30) y += 3.5;
            arch->setPosition(t.x, y);
            if (t.indexRoad >= 24) arch->setXScale(-1);
            putKeyed(t, arch, g.bridgeGraphic);
        }
    }
    // Under an overpass the deck's lamp is the tile's one prop picture.
    if (t.isOverpass) return;
    if (t.indexBridge == 0) {
        // Piece 15 gets a traffic light in place of the props, as both are kept in the tile's one
        // streetLightGraphic slot.
        if (t.indexRoad == 15) {
            if (sheets.trafficLights) {
                auto light = std::make_shared<engine::Sprite>(
                    sheets.trafficLights,
                    std::vector<engine::SpriteSequence>{{"trafficlight", {0, 1}, 1000, 0, false}});
                light->setScale(0.5, 0.5);
                light->setAnchor(0.5, 1);
                light->setPosition(t.x, t.y - h - 1.5);
                light->setFrame(0);
                putKeyed(t, light, g.streetLightGraphic);
            }
        } else {
            drawRoadProps(t, h);
        }
    } else if (t.indexBridge == -1 && !t.isDirtRoad) {
        const std::string name = std::string("streetlightoverpass3") + (gameStats.isNight ? "night" : "");
        if (auto lamp = sharedImage(name)) {
            // The negative scale mirrors the lamp for the same pieces whose arch is mirrored
            // above.
            lamp->setScale(t.indexRoad >= 24 ? -0.5 : 0.5, 0.5);
            lamp->setPosition(t.x, t.y - h - 24);
            putKeyed(t, lamp, g.streetLightGraphic);
        }
    }
}

void drawRailway(MapTile& t, double h) {
    int frame = t.indexRailway;
    if (frame == 27) frame = 13;
    if (frame == 30) frame = 14;
    auto img = sheetImage(tileSheets().railway, frame, 60, 40);
    if (!img) return;
    double lift = (frame == 18 || frame == 19) ? tileZ : 0;
    // Pieces above 20 get an extra eighth of a pixel of lift.
    if (frame > 20) lift += 0.125;
    img->setPosition(t.x, t.y - h - lift);
    nightShade(*img);
    // On a tile shared with a road, the track is slightly see-through.
    if (t.isRoad) img->setAlpha(0.8);
    insertInto(layer(trackDisplayGroup), img);
    t.graphics().trackGraphic = img;
}

void drawTunnel(MapTile& t, double h) {
    const char* name = nullptr;
    // The index and the number in the image name do not match, and only these four indices have a
    // picture. Any other index draws nothing.
    switch (t.indexTunnel) {
        case 1:
            name = "tunnel2";
            break;
        case 3:
            name = "tunnel4";
            break;
        case 4:
            name = "tunnel3";
            break;
        case 6:
            name = "tunnel1";
            break;
        default:
            return;
    }
    auto img = sharedImage(name);
    if (!img) return;
    img->setScale(0.5, 0.5);
    img->setAnchor(0.5, 1);
    img->setPosition(t.x, t.y - h);
    nightShade(*img);
    putKeyed(t, img, t.graphics().tunnelGraphic);
}

void drawOverpass(MapTile& t, double h) {
    TileGraphics& g = t.graphics();
    if (auto deck = sheetImage(tileSheets().roads, t.indexOverpass + 26, 60, 40)) {
        // At land height 0 the deck is still lifted by one tileZ, so heights 0 and 1 put it at the
        // same place. The clamp in the lamp's position below follows the same rule.
        deck->setPosition(t.x, t.y - h - (t.landHeight == 0 ? tileZ : 0));
        nightShade(*deck);
        insertInto(layer(overpassDisplayGroup), deck);
        g.overpassGraphic = deck;
    }
    const int d = t.indexOverpass;
    const char* lamp = nullptr;
    bool mirror = false;
    if (d >= 1 && d <= 3)
        lamp = "streetlightoverpass3", mirror = true;
    else if (d >= 4 && d <= 6)
        lamp = "streetlightoverpass3";
    else if (d == 7 || d == 8)
        lamp = "streetlightoverpass1", mirror = d == 8;
    else if (d == 9 || d == 10)
        lamp = "streetlightoverpass2", mirror = d == 10;
    if (!lamp) return;
    auto img = sharedImage(std::string(lamp) + (gameStats.isNight ? "night" : ""));
    if (!img) return;
    img->setScale(mirror ? -0.5 : 0.5, 0.5);
    // Pieces 1, 3, 4 and 6 carry the lamp 3 pixels lower, since y grows downwards. At land height
    // 2, piece 1 puts it at t.y - 2 * tileZ - 21.
    const bool ramp = d == 1 || d == 3 || d == 4 || d == 6;
    img->setPosition(t.x, t.y - std::clamp(t.landHeight, 1, 5) * tileZ - 24 + (ramp ? 3 : 0));
    putKeyed(t, img, g.streetLightGraphic);
}

}  // namespace

// The flags are independent, so one tile can draw several networks. On an overpass tile drawRoad
// returns before its lamps and props, which leaves the streetLightGraphic slot for drawOverpass to
// fill.
void drawNetworks(MapTile& t) {
    const double h = t.landHeight * tileZ;
    if (t.isPath) drawPath(t, h);
    if (t.isRoad) drawRoad(t, h);
    if (t.isRailway) drawRailway(t, h);
    if (t.isSubway) {
        if (auto img = sheetImage(tileSheets().subway, t.indexSubway, 60, 40)) {
            img->setAnchor(0.5, 0.5);
            // The land height is left out here, because subway pieces lie on the flat grid.
            img->setPosition(t.x, t.y);
            TileModule::setDrawOrder(*img, t.gridX, t.gridY);
            insertInto(layer(subwayDisplayGroup), img);
            t.graphics().subwayGraphic = img;
        }
    }
    if (t.isTunnel) drawTunnel(t, h);
    if (t.isOverpass) drawOverpass(t, h);
}

}  // namespace gridmere::grounddraw
