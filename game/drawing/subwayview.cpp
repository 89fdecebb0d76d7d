/*
 * Switches the map between its surface and the subway view. Opening hides the surface layers, dims
 * the buildings, draws a flat grid with ghosts of roads and railways, and fades the subway layers
 * in. Tiles in view take a greyed, lowered look at once, and others take it later through
 * applySubwayLookOnce. The table of taken looks and the oldY kept with each lowered building tell
 * closing what to undo. The table must therefore be sized before tiles are drawn and cleared only
 * after they are restored.
 */
#include "drawing/subwayview.hpp"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_marks.hpp"
#include "drawing/tiledrawing.hpp"
#include "drawing/tilesheets.hpp"
#include "engine/runtime.hpp"
#include "engine/tween.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/protectedcall.hpp"
#include "model/tileref.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/shaders.hpp"
#include "utils/texturebuffer.hpp"
#include "utils/ui.hpp"
#include "view/animations.hpp"
#include "view/layers.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

constexpr double kFadeMs = 150;

// The tiles that have taken the view's look since it opened, by grid position. A tile off screen
// takes it when the culling pass first shows it, so opening and closing touch the tiles in view
// and those seen since, not every picture of the map.
struct Looks {
    // Empty while the view is closed; hasLook then answers false for every tile.
    std::vector<bool> taken;
};
std::vector<bool>& lookTaken() {
    return gamePart<Looks>().taken;
}
// Each x takes maxTilesY + 2 entries, which leaves room for a border on both ends. If maxTilesY
// were 100, tile (2, 3) would have index 207.
std::size_t lookIndex(const MapTile& t) {
    return static_cast<std::size_t>(t.gridX) * static_cast<std::size_t>(maxTilesY + 2) +
           static_cast<std::size_t>(t.gridY);
}
bool hasLook(const MapTile& t) {
    const std::size_t i = lookIndex(t);
    const std::vector<bool>& taken = lookTaken();
    return i < taken.size() && taken[i];
}

void setVisible(const engine::GroupPtr& g, bool visible) {
    if (g) g->setVisible(visible);
}
void setAlpha(const engine::GroupPtr& g, double alpha) {
    if (g) g->setAlpha(alpha);
}

// The layers the surface is drawn in: hidden while the view is shown.
const engine::GroupPtr* const kSurfaceLayers[] = {&display_waterDisplayGroup, &display_landDisplayGroup,
                                                  &display_pathDisplayGroup,  &display_roadDisplayGroup,
                                                  &display_trackDisplayGroup, &display_overpassDisplayGroup};

bool isStation(const MapTile& t) {
    return t.hasSubway && !t.building.empty();
}
bool isRunway(const MapTile& t) {
    const TileDetails* d = t.detailsIfAny();
    return d && d->displayName == "runway";
}

// For a group, only its direct children take the effect; groups nested inside it are passed over.
void setEffectOn(engine::DisplayObject& o, const std::string& effect) {
    const auto kind = o.kind();
    if (kind != engine::DisplayObject::Kind::Group && kind != engine::DisplayObject::Kind::Container) {
        o.setFillEffect(effect);
        return;
    }
    for (const engine::DisplayPtr& c : static_cast<engine::Group&>(o).children()) {
        const auto k = c->kind();
        if (k != engine::DisplayObject::Kind::Group && k != engine::DisplayObject::Kind::Container)
            c->setFillEffect(effect);
    }
}

// The tile's building on flat ground: the group moves down by the land's height, and its surface
// y is kept in its record's oldY until the view ends.
void lowerBuilding(const MapTile& t, TileGraphics& g) {
    const engine::GroupPtr& group = g.buildingGraphic;
    if (!group) return;
    BuildingGroupRecord& r = group->component<BuildingGroupRecord>();
    // A stored oldY means the group is already lowered. Without this check a second call would
    // lower it again and lose the surface position.
    if (r.oldY) return;
    r.oldY = group->y();
    group->setY(group->y() + t.landHeight * tileZ);
}

// A ghost of a surface piece on the grid layer, standing on the tile's flat diamond.
void addGhost(const engine::ImageSheetPtr& sheet, int frame, double x, double y) {
    // Ghosts are owned by the grid layer and not recorded on the tile, so emptying that layer is
    // all it takes to remove them.
    if (!subwayGridDisplayGroup) return;
    auto img = grounddraw::sheetImage(sheet, frame, 60, 40);
    if (!img) return;
    img->setPosition(x, y);
    img->setAlpha(0.7);
    if (gameStats.isNight) img->setFillColor(0.8f, 0.8f, 0.8f, 1);
    subwayGridDisplayGroup->insert(img);
}

// The same choice of images as in drawTunnel, so the two have to be kept in step.
const char* tunnelMouthImage(int indexTunnel) {
    switch (indexTunnel) {
        case 1:
            return "tunnel2";
        case 3:
            return "tunnel4";
        case 4:
            return "tunnel3";
        case 6:
            return "tunnel1";
        default:
            return nullptr;
    }
}

// A station or a runway drawn again over the grid from its catalogue picture.
void addOverPicture(const MapTile& t, double alpha) {
    if (!subwayOverlayDisplayGroup) return;
    const std::string code = t.building.str();
    engine::TexturePtr tex = textureBuffer.getTextureFromTextureBuffer(code);
    if (!tex) return;
    const PngInfo png = getPngInfo(code);
    auto picture = std::make_shared<engine::Image>(tex);
    picture->setSize(png.width, png.height);
    picture->setAnchor(0.5, 1);
    // The picture's bottom centre stands on the tile's flat point, without the land height, to
    // match the lowered buildings.
    picture->setPosition(t.x, t.y);
    if (t.mirrorBuilding == 1) picture->setXScale(-1);
    picture->setAlpha(alpha);
    subwayOverlayDisplayGroup->insert(picture);
}

// Everything the view draws for one tile when it opens.
void drawTileInView(MapTile& t) {
    // Ghosts and overlay pictures are made for the whole map on opening, but the touch diamond and
    // the look only for tiles in view.
    if (t.isVisible) addSubwayTouchDiamond(t);
    const double sx = t.x, sy = t.y;
    // A ghost piece of 0 means there is nothing to draw for this tile.
    if (t.isRoad)
        if (const int piece = subwayGhostPiece(t.indexRoad, false))
            addGhost(tileSheets().roads, piece, sx, sy);
    if (t.isOverpass && t.indexOverpass > 0) addGhost(tileSheets().roads, t.indexOverpass + 26, sx, sy);
    if (t.isRailway)
        if (const int piece = subwayGhostPiece(t.indexRailway, true)) {
            // Only railways can reach this range, since subwayGhostPiece turns the same road
            // pieces into 13 or 14. Their ghosts stand about 6.7 pixels lower.
            const bool bridge = piece >= 21 && piece <= 26;
            addGhost(tileSheets().railway, piece, sx, bridge ? sy + 6.666664 : sy);
        }
    if (t.isTunnel && subwayOverlayDisplayGroup)
        if (const char* name = tunnelMouthImage(t.indexTunnel))
            if (engine::DisplayPtr mouth =
                    uiImage(subwayOverlayDisplayGroup.get(), name, std::nullopt, std::nullopt)) {
                mouth->setAnchor(0.5, 1);
                mouth->setPosition(sx, sy);
                mouth->setScale(0.5, 0.5);
                mouth->setFillColor(0.5f, 0.5f, 0.5f, 1);
            }
    // A station is drawn at full strength and a runway faintly; a tile that is both counts as a
    // station.
    if (isStation(t))
        addOverPicture(t, 1);
    else if (isRunway(t))
        addOverPicture(t, 0.3);
    if (t.isVisible) applySubwayLook(t);
}

// The surface look of one tile again.
void restoreTile(MapTile& t) {
    TileGraphics* g = t.graphicsIfAny();
    if (!g) return;
    // Only tiles marked in the table had their effect changed, so this has to run before
    // hideSubwayView clears it.
    if (hasLook(t)) setTileFillEffect(t, "");
    if (BuildingGroupRecord* r =
            g->buildingGraphic ? g->buildingGraphic->findComponent<BuildingGroupRecord>() : nullptr;
        r && r->oldY) {
        // Buildings that were never lowered have no oldY and stay where they are.
        g->buildingGraphic->setY(*r->oldY);
        r->oldY.reset();
    }
    // Visibility follows the tile's own flag, so that pictures of tiles out of view are not
    // switched on by closing.
    for (const engine::DisplayPtr& o : {g->streetLightGraphic, g->tunnelGraphic, g->landGraphicSide})
        if (o) o->setVisible(t.isVisible);
    if (g->bridgeGraphic) {
        // These are the arch offsets of drawRoad: code 30 ends up at t.y + 2.5.
        double y = t.y;
        if (t.indexBridge > 15) y -= 1;
        if (t.indexBridge == 30) y += 3.5;
        g->bridgeGraphic->setY(y);
    }
    // The diamonds go with the grid layer's contents.
    g->subwayTouchRect.reset();
}

// The fade starts from whatever alpha the group has now, so the caller must have set it to 0 for
// the fade to be seen.
void fadeIn(const engine::GroupPtr& g) {
    if (!g) return;
    engine::TweenParams p;
    p.values = {{"alpha", 1}};
    p.time = kFadeMs;
    engine::runtime().transitions().to(g, std::move(p));
}

void forEachTile(void (*fn)(MapTile&), const char* what) {
    if (buildings.empty()) return;
    for (int x = 1; x <= maxTilesX; ++x)
        for (int y = 1; y <= maxTilesY; ++y) {
            MapTile& t = buildings[x][y];
            // Each tile is guarded on its own, so outside debug runs a failure in one does not
            // keep the rest from being drawn or restored.
            callProtected(what, [&] { fn(t); });
        }
}

}  // namespace

// Pieces that only make sense on uneven ground or water are not needed on the flat grid, so many
// fold into 13 or 14. Piece 22 becomes 13 for a road but stays 22 for a railway.
int subwayGhostPiece(int piece, bool railway) {
    switch (piece) {
        case 28:
        case 29:
            return 0;
        case 17:
        case 19:
        case 27:
            return 13;
        case 18:
        case 20:
        case 30:
            return 14;
        case 21:
        case 22:
        case 23:
            return railway ? piece : 13;
        case 24:
        case 25:
        case 26:
            return railway ? piece : 14;
        default:
            return piece;
    }
}

bool subwayViewShown() {
    return gameStats.subwayViewShown;
}

void setTileFillEffect(MapTile& t, const std::string& effect) {
    TileGraphics* g = t.graphicsIfAny();
    if (!g) return;
    engine::DisplayObject* const pictures[] = {
        g->landGraphic.get(),      g->landGraphicSide.get(),    g->waterGraphic.get(),
        g->waterGraphicSide.get(), g->roadGraphic.get(),        g->pathGraphic.get(),
        g->trackGraphic.get(),     g->bridgeGraphic.get(),      g->overpassGraphic.get(),
        g->tunnelGraphic.get(),    g->streetLightGraphic.get(), g->aeroplaneGraphic.get(),
        g->buildingGraphic.get(),  g->balloonGraphic.get(),     g->balloonGraphic2.get()};
    // Each picture has its own guard, so one that rejects the effect does not stop the others from
    // taking it.
    for (engine::DisplayObject* o : pictures)
        if (o) callProtected("setTileFillEffect", [&] { setEffectOn(*o, effect); });
}

void addSubwayTouchDiamond(MapTile& t) {
    TileGraphics& g = t.graphics();
    // A diamond left from an earlier view went with the grid layer's contents.
    engine::Group* layer = grounddraw::layer(subwayGridDisplayGroup);
    // A diamond that still has a parent is in use and is kept; one without a parent is replaced.
    if ((g.subwayTouchRect && g.subwayTouchRect->parent()) || !layer) return;
    auto d = std::make_shared<engine::Polygon>(
        std::vector<engine::Point>{{-30, -15}, {0, -30}, {30, -15}, {0, 0}});
    d->setPosition(t.x, t.y - 15);  // polygons stand on the centre of their points
    d->setFillColor(0, 0, 0, 1);
    // Locked tiles show as a faint dark diamond, all others are invisible. The hit-test flag set
    // next lets the invisible ones still receive touches.
    d->setAlpha(isTileLocked(t.gridX, t.gridY) ? 0.2 : 0);
    d->setHitTestable(true);
    setTileRef(*d, t.gridX, t.gridY);
    // The listener captures the grid position by value, so it holds no reference to the tile.
    d->addTouchListener(
        [x = t.gridX, y = t.gridY](engine::TouchEvent& e) { return buildingTools().landOnTouch(x, y, e); });
    grounddraw::insertInto(layer, d);
    g.subwayTouchRect = d;
}

// For repeated calls while the view is open. It does not check that itself: with the view closed
// the table is empty and the look would be applied.
void applySubwayLookOnce(MapTile& t) {
    if (!hasLook(t)) applySubwayLook(t);
}

void applySubwayLook(MapTile& t) {
    TileGraphics* g = t.graphicsIfAny();
    // A tile without graphics returns before it is marked, so it can still take the look once it
    // has some.
    if (!g) return;
    std::vector<bool>& taken = lookTaken();
    if (const std::size_t i = lookIndex(t); i < taken.size()) taken[i] = true;
    if (g->streetLightGraphic) g->streetLightGraphic->setVisible(false);
    if (g->tunnelGraphic) g->tunnelGraphic->setVisible(false);
    // The position is set from t.y and not shifted, so applying the look twice does no harm.
    if (g->bridgeGraphic) g->bridgeGraphic->setY(t.y + 7.5);
    // Stations and runways keep their colours, so they stand out from the greyed buildings.
    if (!isStation(t) && !isRunway(t)) setTileFillEffect(t, shaders::colourise);
    lowerBuilding(t, *g);
}

void showSubwayView() {
    // The greying filter (registered once; idempotent).
    shaders::load();
    for (const engine::GroupPtr* layer : kSurfaceLayers) setVisible(*layer, false);
    for (const engine::GroupPtr* layer :
         {&weatherDisplayGroup, &balloonDisplayGroup, &cloudDisplayGroup, &landNormalMap})
        setVisible(*layer, false);
    // The alpha is set on the whole layer, which leaves the alpha of each building picture as it
    // was.
    setAlpha(display_buildingDisplayGroup, 0.3);
    disableAllAnimations();
    gameStats.subwayViewShown = true;
    // The table needs its full size before the tiles are drawn, because applySubwayLook silently
    // skips the mark for an index outside it.
    lookTaken().assign(static_cast<std::size_t>(maxTilesX + 2) * static_cast<std::size_t>(maxTilesY + 2),
                       false);

    if (subwayGridDisplayGroup) {
        // Emptying the layer first keeps a second opening from stacking another grid and more
        // ghosts on the old ones.
        cleanGroup(subwayGridDisplayGroup.get());
        // The grid: 201 lines along each axis, 30 px above the projected points.
        for (int i = 1; i <= 201; ++i) {
            // The first pair holds x fixed and the second holds y fixed, which makes 402 lines in
            // all.
            const MapPoint a = gridToScreenXY(i, 1), b = gridToScreenXY(i, 201);
            const MapPoint c = gridToScreenXY(1, i), d = gridToScreenXY(201, i);
            for (auto [p, q] : {std::pair{a, b}, std::pair{c, d}}) {
                auto line = engine::display::newLine(subwayGridDisplayGroup.get(),
                                                     {{p.x, p.y - 30}, {q.x, q.y - 30}});
                line->setStrokeColor(0.3f, 0.3f, 0.3f, 1);
                line->setAlpha(0.3);
            }
        }
    }
    if (subwayOverlayDisplayGroup) cleanGroup(subwayOverlayDisplayGroup.get());
    forEachTile(drawTileInView, "subwayViewTile");
    preRender(true);

    setAlpha(subwayDisplayGroup, 0);
    for (const engine::GroupPtr& g :
         {subwayDisplayGroup, subwayGridDisplayGroup, subwayOverlayDisplayGroup}) {
        if (!g) continue;
        // A tween left from an earlier switch would compete with the new fade for the same alpha.
        engine::runtime().transitions().cancelTarget(g.get());
        fadeIn(g);
    }
}

void hideSubwayView() {
    gameStats.subwayViewShown = false;
    // A fade still running would raise the alpha again after it is set to 0 below.
    for (const engine::GroupPtr& g : {subwayDisplayGroup, subwayGridDisplayGroup, subwayOverlayDisplayGroup})
        if (g) engine::runtime().transitions().cancelTarget(g.get());
    setAlpha(graphDisplayGroup, 0);
    setVisible(graphDisplayGroup, true);
    for (const engine::GroupPtr& g : {subwayDisplayGroup, subwayGridDisplayGroup, subwayOverlayDisplayGroup})
        setAlpha(g, 0);

    for (const engine::GroupPtr* layer :
         {&weatherDisplayGroup, &balloonDisplayGroup, &cloudDisplayGroup, &landNormalMap})
        setVisible(*layer, true);
    setAlpha(display_buildingDisplayGroup, 1);
    for (const engine::GroupPtr* layer : kSurfaceLayers) setVisible(*layer, true);
    if (gameStats.raining) setAlpha(weatherDisplayGroup, 1);

    enableAllAnimations();
    buildingTools().clearMoveCost();
    buildingTools().hideOverlays();

    // Restoring reads the table of looks, so the table is cleared after it. The grid and overlay
    // contents go last, when no tile holds a diamond any more.
    forEachTile(restoreTile, "subwayViewRestore");
    lookTaken().clear();
    for (const engine::GroupPtr& g : {subwayGridDisplayGroup, subwayOverlayDisplayGroup})
        if (g) cleanGroup(g.get());
}

}  // namespace gridmere
