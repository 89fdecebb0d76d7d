/*
 * Shows whether the building in hand may stand where it is shown, through an outline, a footprint
 * grid and faded neighbours. addBorder is the way in: the full form rebuilds the outline group
 * inside uiOverlay and leaves weak references to its border and image, which the refresh form then
 * recolours. Red and green also write isValid on the moving building and set the look of the yes
 * button, so picture and rule change together. The faded neighbours are listed in
 * moveBuildingsHidden, which is undone before a new fade.
 */
#include "tools/placementlook.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "drawing/levelfunctions_marks.hpp"
#include "drawing/outlinepiece.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "state/levelconfig.hpp"
#include "tools/areaviews.hpp"
#include "tools/placing.hpp"
#include "tools/toolstate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/shaders.hpp"
#include "utils/texturebuffer.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

namespace {

constexpr engine::Color borderRed{0.6f, 0, 0, 1}, borderRedRefresh{0.4f, 0, 0, 1}, green{0, 0.8f, 0, 1},
    white{1, 1, 1, 1}, gridRed{0.8f, 0, 0, 1};

// Takes red, green and blue from the colour; its alpha is ignored.
void colourise(engine::DisplayObject& o, const engine::Color& c) {
    o.setFillEffect(shaders::colourise);
    o.setEffectParam("r", c.r);
    o.setEffectParam("g", c.g);
    o.setEffectParam("b", c.b);
}

// Changes the look alone: the button's own listener decides by isValid whether a tap acts. The
// children are set as well, because the button is a group with its icon inside.
void setYesActive(bool active) {
    if (!yesButton) return;
    yesButton->setFillEffect(active ? "" : "filter.custom.grayscale");
    if (auto* g = dynamic_cast<engine::Group*>(yesButton.get()))
        for (const engine::DisplayPtr& c : g->children())
            c->setFillEffect(active ? "" : "filter.custom.grayscale");
}

// Goes down through groups even when the group itself is not marked, so marked pieces are found at
// any depth.
void recolourMarked(engine::DisplayObject& o, const engine::Color& c) {
    if (recoloursWithOutline(o)) o.setFillColor(c);
    if (auto* g = dynamic_cast<engine::Group*>(&o))
        for (const engine::DisplayPtr& child : g->children()) recolourMarked(*child, c);
}

// A building is mirrored by a negative x scale on its picture's parent group. The outline lies in
// another group and has to copy the sign.
double mirrorScale() {
    engine::DisplayObject* group = uiMoveObject ? uiMoveObject->parent() : nullptr;
    return group && group->xScale() < 0 ? -1 : 1;
}

engine::Group* outlineGroup() {
    return dynamic_cast<engine::Group*>(uiOverlayOutline.lock().get());
}

void fullForm(OutlineColour colour, std::optional<int> gx, std::optional<int> gy) {
    // The old group goes first, or two outlines would lie on top of each other.
    if (auto old = uiOverlayOutline.lock()) old->removeSelf();
    engine::GroupPtr g = engine::display::newGroup(uiOverlay.get());
    uiOverlayOutline = g;
    MovingBuilding& m = movingBuilding(*uiMoveObject);
    const std::string code = m.building;
    const PngInfo png = getPngInfo(code);
    const std::string name = getBuildingPNGName(code);
    std::shared_ptr<engine::Image> image;
    // Tree pictures are loaded as assets; other buildings come from the texture buffer. Without a
    // picture the outline can still consist of the border.
    if (isBuildingATree(code)) {
        image = assetsManager.getImage(nullptr, name, png.width, png.height).image;
        if (image && gameStats.isNight) image->setFillColor(0.6f, 0.5f, 0.7f);
    } else if (engine::TexturePtr tex = textureBuffer.getTextureFromTextureBuffer(name)) {
        image = engine::display::newImage(nullptr, tex);
        image->setSize(png.width, png.height);
    }
    if (engine::TexturePtr tex = textureBuffer.getBorderFromTextureBuffer(name)) {
        auto border = engine::display::newImage(g.get(), tex);
        // The border is 8 larger on each side. For a picture of 120 by 100 it measures 136 by 116;
        // anchored at the bottom centre and lowered by 8 it spans -68 to 68 across and -108 to 8
        // down, around the picture's -60 to 60 and -100 to 0.
        border->setSize(png.width + 16, png.height + 16);
        border->setAnchor(0.5, 1);
        border->setY(8);
        border->setFillEffect("filter.saturate");
        border->setEffectParam("intensity", 2);
        uiOverlayBorder = border;
    }
    if (image) {
        image->setAnchor(0.5, 1);
        // Inserted after the border, so that the picture covers its middle and just the rim shows.
        g->insert(image);
        uiOverlayImage = image;
    }
    g->setXScale(mirrorScale());
    auto border = uiOverlayBorder.lock();
    // Red and green settle validity and the yes button; white marks a selection and leaves both
    // alone.
    switch (colour) {
        case OutlineColour::Red:
            m.isValid = false;
            if (border) border->setFillColor(borderRed);
            setYesActive(false);
            break;
        case OutlineColour::Green:
            m.isValid = true;
            if (border) border->setFillColor(green);
            setYesActive(true);
            break;
        case OutlineColour::White:
            if (border) border->setFillColor(white);
            // The tint for the city service needs the selected tile, so without gx and gy the
            // picture keeps its colours.
            if (gameStats.advancedMode == 1 && gx && gy && image) {
                if (MapTile* t = buildings.at(*gx, *gy))
                    if (auto c = serviceColourOf(t->cityService.str())) colourise(*image, *c);
            }
            break;
    }
    if (m.displayName == "country flag") {
        if (auto flag = assetsManager.getImage(g.get(), code).image) {
            addNightFilter(flag.get());
            flag->setAnchor(0, 0.5);
            flag->setScale(0.4, 0.4);
            flag->setPosition(0, -40);
        }
    }
}

// Undoes the last fade. It must run before the next one, or buildings now out of range would stay
// faded and others would be listed twice.
void restoreFaded() {
    for (HiddenNeighbour& n : moveBuildingsHidden) {
        showHideLand(n.x, n.y, n.size, false);
        if (n.buildingGraphic) n.buildingGraphic->setAlpha(1);
    }
    moveBuildingsHidden.clear();
}

// Walks outward in rings from the footprint, which reaches from the anchor towards lower x and y:
// size 2 at (50, 50) covers 49 to 50. Going nearest first, a large building takes its fade from
// its closest tile, and `seen` skips its other tiles.
void fadeNeighbours(int ax, int ay, int size) {
    std::set<std::pair<int, int>> seen;
    for (int d = 0; d <= 8; ++d) {
        const int x0 = std::max(1, ax - size + 1 - d), x1 = std::min(200, ax + d);
        const int y0 = std::max(1, ay - size + 1 - d), y1 = std::min(200, ay + d);
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y) {
                // The tile's distance from the footprint, 0 inside it: with the footprint 49 to
                // 50, a tile at x = 53 in the same row has 3. The scanned square also holds the
                // inner rings, which earlier rounds have dealt with.
                const int ring = std::max({ax - size + 1 - x, x - ax, ay - size + 1 - y, y - ay, 0});
                if (ring != d) continue;
                const TileStatsCell* cell = getTileStats(x, y);
                if (!cell || !cell->isBuilding || isTileLocked(x, y)) continue;
                const int bx = cell->buildingX, by = cell->buildingY;
                if (!seen.insert({bx, by}).second) continue;
                MapTile* b = buildings.at(bx, by);
                TileGraphics* g = b ? b->graphicsIfAny() : nullptr;
                if (!b || b->notDrawn != 0 || !g || !g->buildingGraphic) continue;
                g->buildingGraphic->setAlpha(neighbourFade(d));
                moveBuildingsHidden.push_back({g->buildingGraphic, bx, by, b->size});
                showHideLand(bx, by, b->size, true, false, true);
            }
        }
    }
}

void drawGrid(int ax, int ay, int size, OutlineColour colour) {
    // Loops over a copy, because removeSelf changes the list of children during the walk.
    for (const engine::DisplayPtr& c : std::vector<engine::DisplayPtr>(uiOverlay->children()))
        if (isGridPiece(*c)) c->removeSelf();
    const MapTile* a = buildings.at(ax, ay);
    if (!a) return;
    const MovingBuilding& m = movingBuilding(*uiMoveObject);
    const bool onWater = m.onWater, onShore = m.onShore;
    // For water and shore buildings no grid is drawn when the anchor lies on high or sloping
    // ground.
    if ((onWater || onShore) && (a->landHeight > 1 || (a->landHeight == 1 && !a->isFlat))) return;
    // The overlay stands where the building's group stands, and that was raised above its tile.
    // The lift lowers the diamonds again; on land it is the same mean of corners 1 and 3 that
    // placeGroupOnTile subtracts.
    double lift = 0;
    if (onWater)
        lift = a->isWater ? tileZ / 2 : -tileZ / 2;
    else if (onShore)
        lift = a->isWater ? tileZ : 0;
    else
        lift = (a->corners[1] + a->corners[3]) / 2;
    // Covers the footprint and two rings around it: for size 2, dx runs from -3 to 2 and the
    // footprint is -1 to 0.
    for (int x = ax - size - 1; x <= ax + 2; ++x) {
        for (int y = ay - size - 1; y <= ay + 2; ++y) {
            const MapTile* t = buildings.at(x, y);
            if (!t || !onMap(x, y)) continue;
            const int dx = x - ax, dy = y - ay;
            auto diamond = assetsManager.getImage(uiOverlay.get(), "grid", 60, 30).image;
            // One tile in x moves 30 right and 15 down, one in y 30 left and 15 down, so (1, -1)
            // lies 60 to the right at the same height. A tile standing higher than the anchor is
            // drawn tileZ higher per level.
            const double px = (dx - dy) * 30,
                         py = (dx + dy) * 15 + lift - (t->landHeight - a->landHeight) * tileZ;
            if (!diamond) {
                // Without the grid picture: a plain diamond of the tile's shape.
                const auto& c = t->corners;
                auto shape =
                    engine::display::newPolygon(uiOverlay.get(), px, py - 15,
                                                {{-30, -c[0]}, {0, -15 - c[1]}, {30, -c[2]}, {0, 15 - c[3]}});
                shape->component<OutlinePiece>().isGrid = true;
                shape->component<OutlinePiece>().recolours = true;
                shape->setScale(1.02, 1.02);
                shape->setAlpha(gridDiamondAlpha(dx, dy, size));
                shape->setFillColor(colour == OutlineColour::Red ? gridRed : green);
                // Sent behind the outline, which was added to the same overlay earlier.
                shape->toBack();
                continue;
            }
            // The picture is a diamond already: its rectangle's corners take the lifts of the
            // tile's vertices beside them.
            const auto& c = t->corners;
            diamond->setAnchor(0.5, 1);
            diamond->setCornerOffsets(
                {0, -(c[0] + c[1]) / 2, 0, -(c[0] + c[3]) / 2, 0, -(c[2] + c[3]) / 2, 0, -(c[1] + c[2]) / 2});
            diamond->setScale(1.02, 1.02);
            diamond->component<OutlinePiece>().isGrid = true;
            diamond->component<OutlinePiece>().recolours = true;
            diamond->setPosition((dx - dy) * 30,
                                 (dx + dy) * 15 + lift - (t->landHeight - a->landHeight) * tileZ);
            diamond->setAlpha(gridDiamondAlpha(dx, dy, size));
            diamond->setFillColor(colour == OutlineColour::Red ? gridRed : green);
            diamond->toBack();
        }
    }
}

// Works on what the full form left behind; pieces that no longer exist are skipped.
void refreshForm(OutlineColour colour) {
    const bool red = colour == OutlineColour::Red;
    callProtected("addBorder", [&] {
        movingBuilding(*uiMoveObject).isValid = !red;
        if (auto border = uiOverlayBorder.lock()) border->setFillColor(red ? borderRedRefresh : green);
        setYesActive(!red);
        recolourMarked(*uiOverlay, red ? borderRed : green);
        if (auto image = uiOverlayImage.lock()) {
            if (red)
                colourise(*image, engine::Color{0.6f, 0, 0, 1});
            else
                image->setFillEffect("");
        }
    });
    // The building may have been mirrored since the outline was made.
    if (engine::Group* g = outlineGroup()) g->setXScale(mirrorScale());
    // With the buildings hidden, or while firstLoad is 1, just the outline is refreshed: no fading
    // and no grid.
    if (gameStats.buildingsHidden || gameStats.firstLoad == 1) return;
    restoreFaded();
    const MovingBuilding& m = movingBuilding(*uiMoveObject);
    const ShownAnchor a = shownAnchor(*uiMoveObject);
    const int size = m.size;
    fadeNeighbours(a.x, a.y, size);
    showHideLand(m.startTile().x, m.startTile().y, size, true);
    drawGrid(a.x, a.y, size, colour);
}

}  // namespace

double gridDiamondAlpha(int dx, int dy, int size) {
    // Distance beyond the footprint on each axis (0 inside it).
    const int ox = dx > 0 ? dx : (dx < -(size - 1) ? -(size - 1) - dx : 0);
    // Equal overshoot on both axes makes a corner. For size 2, (1, 0) overshoots by 1 and 0 and
    // gets 0.75; (-3, 2) overshoots by 2 and 2 and gets 0.25; (2, 1) overshoots by 2 and 1 and
    // gets 0.375.
    const int oy = dy > 0 ? dy : (dy < -(size - 1) ? -(size - 1) - dy : 0);
    const int ring = std::max(ox, oy);
    if (ring == 0) return 1;
    const bool corner = ox == oy;
    if (ring == 1) return corner ? 0.5 : 0.75;
    return corner ? 0.25 : 0.375;
}

double neighbourFade(int distance) {
    // Full strength at distance 8, 0.5 at 4; from 3 inward the floor of 0.4 holds.
    return std::max(0.4, distance / 8.0);
}

void addBorder(OutlineColour colour, bool refreshOnly, std::optional<int> gx, std::optional<int> gy) {
    if (!uiOverlay || !uiMoveObject) return;
    // White takes the full form even when a refresh is asked for, because the refresh form treats
    // whatever is not red as green.
    if (refreshOnly && colour != OutlineColour::White)
        refreshForm(colour);
    else
        callProtected("addBorder", [&] { fullForm(colour, gx, gy); });
}

}  // namespace gridmere
