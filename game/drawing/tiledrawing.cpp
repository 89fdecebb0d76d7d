/*
 * Builds the ground pictures of one map tile from its fields and keeps them in the slots of the
 * tile's graphics record. drawBackground is the way in: it empties the old slots, settles the
 * tile's state, draws land, edge walls and water, and then the networks. Each picture goes into a
 * scene layer, or into one registered group while the scene has none. removeBackground finds the
 * pictures again through the slots, so a picture that is drawn but not stored there would stay
 * behind at the next redraw.
 */
#include "drawing/tiledrawing.hpp"

#include <algorithm>

#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_draw.hpp"
#include "drawing/tilesheets.hpp"
#include "engine/random.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/tileref.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {
// A bare pointer that owns nothing: whoever registers the group keeps it alive for as long as it
// may be drawn into.
struct Fallback {
    engine::Group* group = nullptr;
};
}  // namespace

void setGroundDrawingFallback(engine::Group* group) {
    gamePart<Fallback>().group = group;
}

namespace grounddraw {

// The result is null when there is neither a layer nor a fallback. insertInto ignores a null
// parent, and drawBackground asks for the land layer before it draws at all.
engine::Group* layer(const engine::GroupPtr& pool) {
    return pool ? pool.get() : gamePart<Fallback>().group;
}

void insertInto(engine::Group* parent, const engine::DisplayPtr& object) {
    if (parent && object) parent->insert(object);
}

// Frame numbers count from 1 but the image takes an index from 0: in a sheet of 20 frames, frame
// 20 becomes index 19, while 0 and 21 give null. Callers have to test the result.
std::shared_ptr<engine::Image> sheetImage(const engine::ImageSheetPtr& sheet, int frame, double w, double h) {
    if (!sheet || frame < 1 || frame > static_cast<int>(sheet->frames.size())) return nullptr;
    auto img = std::make_shared<engine::Image>(sheet, frame - 1);
    img->setSize(w, h);
    img->setAnchor(0.5, 1);
    return img;
}

bool landShowsUnderBuilding(const MapTile& t) {
    if (!uiMode.empty() || (t.isWater && !t.isFlat)) return true;
    // A tile without a statistics cell counts as having no building, so its land shows.
    const TileStatsCell* cell = getTileStats(t.gridX, t.gridY);
    return !cell || !cell->isBuilding || cell->needsABase;
}

// The numbers fall into groups: 1 to 4, 13 and 14 for two raised corners, 9 to 12 for one, 5 to 8
// for three. For example, one raised corner at corners[2] gives 10, and three raised corners with
// corners[1] low fall through to 8.
int waterMaskOf(const MapTile& t) {
    if (t.isFlat) return 0;
    if (t.isTwoCornersUp) {
        if (t.upIsUp) return 1;
        if (t.downIsUp) return 2;
        if (t.leftIsUp) return 3;
        if (t.rightIsUp) return 4;
        if (t.topDown) return 13;
        if (t.leftRight) return 14;
        return 0;
    }
    // The corners run left, top, right, front, the same order that the land quad's offsets rely
    // on.
    const bool v1 = t.corners[0] > 0, v2 = t.corners[1] > 0, v3 = t.corners[2] > 0, v4 = t.corners[3] > 0;
    if (t.isOneCornerUp) return v1 ? 9 : v3 ? 10 : v4 ? 11 : 12;
    if (v1 && v2 && v3 && v4) return 0;
    // From here the tile is taken to have three raised corners, and the low one chooses the mask.
    if (!v1) return 5;
    if (!v3) return 6;
    if (!v4) return 7;
    return 8;
}

namespace {

void grey(engine::DisplayObject& o, double g) {
    const auto v = static_cast<float>(g);
    o.setFillColor(v, v, v, 1);
}

// The points are relative to the side group, whose origin is the tile's position.
std::shared_ptr<engine::Polygon> wall(engine::Group& side, const engine::TexturePtr& fill,
                                      std::vector<engine::Point> points, double xScale) {
    // Polygons are centred on their bounds: place the centre where the points' centre lies.
    engine::Bounds b;
    for (const auto& p : points) b.add(p.x, p.y);
    auto poly = std::make_shared<engine::Polygon>(points);
    poly->fillTexture = fill;
    // The centre is scaled along with the shape, so the edge at x = 0 stays there. Points from x 0
    // to 30 at scale 0.99 have their centre at 14.85 and a half width of 14.85.
    poly->setPosition((b.xMin + b.xMax) / 2 * xScale, (b.yMin + b.yMax) / 2);
    poly->setScale(xScale, 1);
    side.insert(poly);
    return poly;
}

// The group is made with the first wall, so a tile without walls has none, and the tile in the
// corner of the map puts both its walls into one group. The slot must hold nothing but a group,
// because the cast is not checked.
engine::GroupPtr sideGroup(engine::DisplayPtr& slot, engine::Group* parent, const MapTile& t) {
    if (!slot) {
        auto g = std::make_shared<engine::Group>();
        g->setPosition(t.x, t.y);
        insertInto(parent, g);
        slot = g;
    }
    return std::static_pointer_cast<engine::Group>(slot);
}

void drawLandWalls(MapTile& t, TileGraphics& g, double h) {
    const bool lastX = t.gridX == maxTilesX, lastY = t.gridY == maxTilesY;
    if (!lastX && !lastY) return;
    const auto& c = t.corners;
    const TileSheets& sheets = tileSheets();
    const bool night = gameStats.isNight;
    // With both corners of this edge at height 0 the wall would be a strip one unit high, so it is
    // left out.
    if (lastX && (h + c[2] > 0 || h + c[3] > 0)) {
        auto side = sideGroup(g.landGraphicSide, layer(landDisplayGroup), t);
        auto q =
            wall(*side, sheets.landWall, {{30, -15 - h - c[2]}, {0, -h - c[3]}, {0, 1}, {30, -14}}, 0.99);
        if (night) grey(*q, 0.6);
    }
    if (lastY && (h + c[0] > 0 || h + c[3] > 0)) {
        auto side = sideGroup(g.landGraphicSide, layer(landDisplayGroup), t);
        auto q =
            wall(*side, sheets.landWall, {{-30, -15 - h - c[0]}, {0, -h - c[3]}, {0, 1}, {-30, -14}}, 0.99);
        // This side is darker than the other one by day and by night: 0.7 against full brightness,
        // and 0.4 against 0.6.
        grey(*q, night ? 0.4 : 0.7);
    }
}

void drawWaterWalls(MapTile& t, TileGraphics& g, int mask) {
    const bool lastX = t.gridX == maxTilesX, lastY = t.gridY == maxTilesY;
    if (!lastX && !lastY) return;
    const TileSheets& sheets = tileSheets();
    const bool night = gameStats.isNight;
    // The wall follows the slope mask: a full quad where the water reaches along the whole edge, a
    // triangle over half of it where only one end is low. With mask 7 only the front corner is
    // low, so each far edge gets the triangle next to that corner.
    auto one = [&](std::vector<engine::Point> pts, double shade) {
        auto side = sideGroup(g.waterGraphicSide, layer(waterDisplayGroup), t);
        auto q = wall(*side, sheets.waterWall, std::move(pts), 1);
        if (shade < 1) grey(*q, shade);
    };
    if (lastX) {
        const double shade = night ? 0.6 : 1;
        if (mask == 1 || mask == 7)
            one({{0, 1}, {0, -4}, {15, -11}}, shade);
        else if (mask == 3 || mask == 9 || mask == 12 || mask == 0)
            one({{0, 1}, {0, -4}, {30, -19}, {30, -14}}, shade);
        else if (mask == 2 || mask == 6)
            one({{30, -14}, {30, -19}, {15, -11}}, shade);
    }
    if (lastY) {
        const double shade = night ? 0.4 : 0.7;
        if (mask == 3 || mask == 7)
            one({{0, 1}, {0, -4}, {-15, -11}}, shade);
        else if (mask == 1 || mask == 10 || mask == 12 || mask == 0)
            one({{0, 1}, {0, -4}, {-30, -19}, {-30, -14}}, shade);
        else if (mask == 4 || mask == 5)
            one({{-30, -14}, {-30, -19}, {-15, -11}}, shade);
    }
}

void drawWater(MapTile& t, TileGraphics& g) {
    const engine::ImageSheetPtr& sheet = tileSheets().water;
    if (!sheet) return;
    std::vector<int> frames;
    for (int f = 0; f < 56; ++f) frames.push_back(f);
    auto s = std::make_shared<engine::Sprite>(
        sheet, std::vector<engine::SpriteSequence>{{"water", frames, 3000, 0, true}});
    // Half scale brings the 120 x 60 frame to the 60 x 30 size of a tile.
    s->setScale(0.5, 0.5);
    s->setAnchor(0.5, 1);
    // The surface lies 4 units above the tile's base, level with the upper edge of the water
    // walls.
    s->setPosition(t.x, t.y - 4);
    // Tiles start at different frames, so neighbours do not all show the same picture. The sprite
    // is left paused.
    s->setFrame(static_cast<int>(engine::randomInt(1, 50)) - 1);
    s->pause();
    double b = 1;
    // Brightness is 1 by day, 0.85 on a locked tile, 0.5 at night and 0.35 on a locked tile at
    // night.
    if (gameStats.myMap && isTileLocked(t.gridX, t.gridY)) b -= 0.15;
    if (gameStats.isNight) b = std::clamp(b - 0.5, 0.0, 0.75);
    grey(*s, b);
    const int mask = waterMaskOf(t);
    if (mask > 0) {
        // The mask covers the 120 x 60 frame; the sprite's origin is its bottom centre.
        if (auto m = waterMaskTexture(mask)) s->setMask(engine::Mask{m, 0, -30, 1, 1});
    }
    s->component<WaterMaskRecord>().mask = mask;
    insertInto(layer(waterDisplayGroup), s);
    g.waterGraphic = s;
    drawWaterWalls(t, g, mask);
}

}  // namespace

// This has to run before the drawing, which reads isWater to choose the sand texture, the land's
// visibility and the water sprite.
void applyGroundState(MapTile& t) {
    // Land above height 0 is never water.
    if (t.landHeight > 0 && t.isWater) t.isWater = false;
    // A road bridge's arch reaches high above its tile.
    if (t.isRoad && t.indexBridge > 0 && !t.isDirtRoad)
        t.setContentBounds({t.x - 30, t.y - 150, t.x + 30, t.y + 15});
}

engine::DisplayPtr drawLandAndWater(MapTile& t) {
    TileGraphics& g = t.graphics();
    bool show = landShowsUnderBuilding(t);
    // Flat water covers its land completely, so this overrides even a ui mode that would show the
    // land.
    if (t.isWater && t.isFlat) show = false;
    // A bank: the raised corners of a water tile slope down into the water as sand, whatever
    // ground the tile was given.
    constexpr int sandGround = 3;
    const bool bank = t.isWater && !t.isFlat;

    const double h = t.landHeight * tileZ;
    const std::string texture = "texture" + std::to_string(bank ? sandGround : t.groundType);
    std::shared_ptr<engine::Image> land = assetsManager.getImage(nullptr, texture, 60, 30).image;
    // If the tile's own texture is missing, texture0 is tried and then an image without a texture,
    // so land is never null below.
    if (!land) land = assetsManager.getImage(nullptr, "texture0", 60, 30).image;
    if (!land) land = std::make_shared<engine::Image>(engine::TexturePtr{});
    land->setSize(60, 30);
    land->setAnchor(0.5, 1);
    land->setPosition(t.x, t.y - h);
    // The offsets bend the 60 x 30 rectangle into a diamond. On flat land the top left corner at
    // (-30, -30) moves down 15 to the left vertex (-30, -15), and the bottom left one moves right
    // 30 to (0, 0). A raised corner moves its vertex up by its height.
    const auto& c = t.corners;
    // Top left to the left vertex, bottom left to the front, bottom right to the right, top right
    // to the top.
    land->setCornerOffsets({0, 15 - c[0], 30, -c[3], 0, -15 - c[2], -30, -c[1]});
    land->setScale(0.996, 0.996);
    land->setHitTestable(true);
    setTileRef(*land, t.gridX, t.gridY);
    // The listener keeps copies of the coordinates and no reference to the tile.
    land->addTouchListener(
        [x = t.gridX, y = t.gridY](engine::TouchEvent& e) { return buildingTools().landOnTouch(x, y, e); });
    shadeTile(*land, t.landHeight, t.isFlat, isTileLocked(t.gridX, t.gridY), texture);
    TileModule::setDrawOrder(*land, t.gridX, t.gridY);
    insertInto(layer(landDisplayGroup), land);
    g.landGraphic = land;

    drawLandWalls(t, g, h);
    // The land is drawn even when covered. The hidden mark makes showHide leave it invisible when
    // the tile comes on screen.
    if (!show) {
        land->setVisible(false);
        setLandHidden(*land, true);
    }
    if (t.isWater) drawWater(t, g);
    return land;
}

}  // namespace grounddraw

// ------------------------------------------------------------------ the port's ground operations

engine::DisplayPtr TileDrawingModule::drawBackground(MapTile& t) {
    if (!onMap(t.gridX, t.gridY)) return nullptr;
    // The slots must be empty before drawing: sideGroup reuses a group it finds, and new walls
    // would be added to the old ones.
    removeBackground(t);
    t.setTileDimensions();
    grounddraw::applyGroundState(t);
    // Without the scene's layers (and no group given instead) there is nowhere to draw.
    engine::DisplayPtr land;
    if (grounddraw::layer(landDisplayGroup)) {
        land = grounddraw::drawLandAndWater(t);
        grounddraw::drawNetworks(t);
    }
    // notDrawn is 2 while ground and building are both pending and 1 while only the building is.
    // Drawing the ground settles the first step and leaves 1 and 0 as they are.
    if (t.notDrawn == 2) t.notDrawn = 1;
    t.isVisible = false;
    return land;
}

void TileDrawingModule::removeBackground(MapTile& t) {
    // graphicsIfAny is used so that clearing a tile that was never drawn does not create a record
    // for it.
    TileGraphics* g = t.graphicsIfAny();
    if (!g) return;
    for (engine::DisplayPtr* slot :
         {&g->subwayGraphic, &g->landGraphic, &g->landGraphicSide, &g->waterGraphic, &g->waterGraphicSide,
          &g->pathGraphic, &g->roadGraphic, &g->streetLightGraphic, &g->trackGraphic, &g->bridgeGraphic,
          &g->tunnelGraphic, &g->overpassGraphic}) {
        if (*slot) (*slot)->removeSelf();
        slot->reset();
    }
}

void TileDrawingModule::drawSubway(MapTile& t) {
    if (!onMap(t.gridX, t.gridY)) return;
    TileGraphics* g = t.graphicsIfAny();
    // The old piece goes before isSubway is tested, so calling this after the flag was cleared
    // erases the piece.
    if (g && g->subwayGraphic) {
        g->subwayGraphic->removeSelf();
        g->subwayGraphic.reset();
    }
    if (!t.isSubway) return;
    auto img = grounddraw::sheetImage(tileSheets().subway, t.indexSubway, 60, 40);
    if (!img) return;
    // The piece is centred on the tile's position, unlike other sheet images, and the land height
    // is not added.
    img->setAnchor(0.5, 0.5);
    img->setPosition(t.x, t.y);
    TileModule::setDrawOrder(*img, t.gridX, t.gridY);
    grounddraw::insertInto(grounddraw::layer(subwayDisplayGroup), img);
    t.graphics().subwayGraphic = img;
}

}  // namespace gridmere
