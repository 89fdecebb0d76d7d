/*
 * Draws the reach of city services and the marks of usable runways as display objects over the
 * map. Each object gets an AreaMark component, which later calls use to find it again: service
 * coverage removes its old ellipses by kind, and runway marking looks for a tile's existing
 * diamond. Ellipses take their size from the building's radius and upgrade and their alpha from
 * the camera zoom at the moment of drawing. The coverage and runway views do nothing while their
 * layer doesn't exist.
 */
#include "tools/areaviews.hpp"

#include <algorithm>
#include <cmath>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/shaders.hpp"
#include "utils/texturebuffer.hpp"
#include "view/layers.hpp"

namespace gridmere {

namespace {

double cameraZoom() {
    return masterDisplayGroup ? masterDisplayGroup->xScale() : 1;
}

// Marks one tile of one runway. Where two runways cross, the tile is visited twice: the second
// visit finds the diamond and adds only its arrow. A second diamond would brighten the tile again,
// since they blend additively.
void marksRunwayTile(int x, int y, const std::string& orientation) {
    MapTile* t = buildings.at(x, y);
    if (!t || !runwayHighlightDisplayGroup) return;
    engine::Group& layer = *runwayHighlightDisplayGroup;
    const double raise = t->landHeight * tileZ;
    bool exists = false;
    for (const engine::DisplayPtr& c : layer.children())
        if (isAreaMarkOn(*c, AreaMark::Kind::Diamond, x, y)) exists = true;
    if (!exists) {
        // The vertices run left, top, right, bottom, each lifted by its corner height. With all
        // corners 0 this is a flat diamond 60 px wide and 30 px high; a c[0] of 15 moves the left
        // vertex up by 15.
        const auto& c = t->corners;
        auto diamond = engine::display::newPolygon(
            &layer, t->x, t->y - raise, {{-30, -c[0]}, {0, -15 - c[1]}, {30, -c[2]}, {0, 15 - c[3]}});
        diamond->setFillColor(1, 1, 1, 1);
        diamond->setAlpha(0.3);
        diamond->setBlendMode(engine::BlendMode::Add);
        markAs(*diamond, AreaMark::Kind::Diamond, x, y);
    }
    const char* arrow = orientation == "-x"   ? "arrowtopleft"
                        : orientation == "-y" ? "arrowtopright"
                        : orientation == "+x" ? "arrowbottomright"
                        : orientation == "+y" ? "arrowbottomleft"
                                              : nullptr;
    // Any other direction leaves the tile with its diamond alone.
    if (!arrow) return;
    auto image = assetsManager.getImage(&layer, arrow, 20, 10).image;
    engine::DisplayPtr mark = image;
    // A plain rectangle of the same size stands in when the image can't be had, so the arrow mark
    // exists either way.
    if (!mark) mark = engine::display::newRect(&layer, 0, 0, 20, 10);
    mark->setPosition(t->x, t->y - 15 - raise - (t->isFlat ? 0 : tileZ / 2));
    mark->setAlpha(0.4);
    markAs(*mark, AreaMark::Kind::Arrow, x, y);
    mark->toBack();
}

}  // namespace

std::optional<engine::Color> serviceColourOf(const std::string& service) {
    if (service == "police") return engine::Color{0, 0, 0.6f, 1};
    if (service == "fire") return engine::Color{0.6f, 0, 0, 1};
    if (service == "health") return engine::Color{0, 0.6f, 0, 1};
    if (service == "education") return engine::Color{0.6f, 0.6f, 0, 1};
    if (service == "emergency") return engine::Color{0.6f, 0.3f, 0, 1};
    return std::nullopt;
}

// Only every second upgrade widens the reach: with radius 3, upgrades 2 and 3 both give 30 + (3 +
// 1) x 41.6 = 196.4.
double areaOfEffectRadius(double radius, int upgrade) {
    return 30 + (radius + std::floor(upgrade / 2.0)) * 41.6;
}

double areaOfEffectAlpha(double zoom) {
    // The closer the camera, the fainter the ellipse: zoom 0.75 gives 0.5, and from 1.35 on it
    // stays at 0.1. The halving comes after the clamp, so it can go down to 0.05.
    double a = std::clamp(1 - zoom / 1.5, 0.1, 1.0);
    if (uiMode == "building" && gameStats.showAoE == 0) a /= 2;
    return a;
}

engine::DisplayPtr drawAreaOfEffect(int gx, int gy, engine::Group& group, bool animate,
                                    std::optional<double> x, std::optional<double> y) {
    MapTile* t = buildings.at(gx, gy);
    if (!t) return nullptr;
    double px = 0, py = 0;
    // Both coordinates have to be given; a single one is ignored and the position comes from the
    // building's graphic or the grid.
    if (x && y) {
        px = *x;
        py = *y;
    } else if (TileGraphics* g = t->graphicsIfAny(); g && g->buildingGraphic) {
        px = g->buildingGraphic->x();
        py = g->buildingGraphic->y();
    } else {
        const MapPoint p = gridToScreenXY(gx, gy);
        px = p.x;
        py = p.y;
    }
    // A tile's diamond is 30 px high, so this moves up by half the footprint's height, 30 px for
    // size 2. It applies to a position passed in as well.
    py -= t->size * 15;
    auto circle = engine::display::newCircle(&group, px, py, areaOfEffectRadius(t->radius, t->upgrade));
    circle->setAlpha(areaOfEffectAlpha(cameraZoom()));
    markAs(*circle, AreaMark::Kind::Circle);
    circle->fillTexture = engine::textures().load("images/aoe.png");
    circle->setBlendMode(engine::BlendMode::Screen);
    circle->toBack();
    if (animate) {
        // The vertical scale is half the horizontal one from start to end, so the circle keeps the
        // 2:1 shape of the ground tiles while it grows.
        circle->setScale(0.01, 0.005);
        engine::TweenParams p;
        p.values = {{"xScale", 1.0}, {"yScale", 0.5}};
        p.time = 400;
        p.easing = engine::easing::outSine;
        p.tag = "AoE";
        engine::runtime().transitions().to(circle, std::move(p));
    } else {
        circle->setScale(1, 0.5);
    }
    return circle;
}

void showCityServiceCoverage(int gx, int gy, const std::string& service, bool animate) {
    if (!overlayDisplayGroup) return;
    callProtected("showCityServiceCoverage", [&] {
        engine::Group& layer = *overlayDisplayGroup;
        // Works on a copy of the list, because removeSelf changes the group's children during the
        // loop.
        std::vector<engine::DisplayPtr> children = layer.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (isAreaMark(**it, AreaMark::Kind::Circle)) (*it)->removeSelf();
        const std::optional<engine::Color> colour = serviceColourOf(service);
        // An unknown service still clears the old ellipses, then draws nothing.
        if (!colour) return;
        // Map coordinates run from 1 to 200, and each call visits all 40,000 tiles.
        for (int x = 1; x <= 200; ++x) {
            for (int y = 1; y <= 200; ++y) {
                if (x == gx && y == gy) continue;
                MapTile& t = buildings[x][y];
                if (t.cityService.empty() || t.cityService.str() != service) continue;
                drawAreaOfEffect(x, y, layer, animate);
                engine::GroupPtr silhouette = engine::display::newGroup(&layer);
                silhouette->setPosition(t.x, t.y - t.landHeight * tileZ);
                markAs(*silhouette, AreaMark::Kind::Silhouette);
                const std::string code = t.building.str();
                const PngInfo png = getPngInfo(code);
                const std::string name = getBuildingPNGName(code);
                if (engine::TexturePtr tex = textureBuffer.getBorderFromTextureBuffer(name)) {
                    auto border = engine::display::newImage(silhouette.get(), tex);
                    // The border is 8 px larger on each side. Both images stand on their bottom
                    // edge, so the border is moved down 8 px to surround the building evenly; it
                    // is added first to lie behind it.
                    border->setSize(png.width + 16, png.height + 16);
                    border->setAnchor(0.5, 1);
                    border->setY(8);
                    border->setFillEffect("filter.saturate");
                    border->setEffectParam("intensity", 2);
                }
                if (engine::TexturePtr tex = textureBuffer.getTextureFromTextureBuffer(name)) {
                    auto image = engine::display::newImage(silhouette.get(), tex);
                    image->setSize(png.width, png.height);
                    image->setAnchor(0.5, 1);
                    image->setFillEffect(shaders::colourise);
                    image->setEffectParam("r", colour->r);
                    image->setEffectParam("g", colour->g);
                    image->setEffectParam("b", colour->b);
                }
            }
        }
    });
}

void highlightValidRunways() {
    if (!runwayHighlightDisplayGroup) return;
    for (const RunwayEntry& r : validRunways) {
        if (r.whichOne != "civil" && r.whichOne != "military") continue;
        // A runway with both y ends runs along y at a fixed x; otherwise both x ends are needed.
        // Ends are inclusive: 4 to 7 marks four tiles, and a start beyond its end marks none.
        if (r.sY && r.eY) {
            for (int y = *r.sY; y <= *r.eY; ++y)
                callProtected("highlightRunway", [&] { marksRunwayTile(r.x, y, r.orientation); });
        } else if (r.sX && r.eX) {
            for (int x = *r.sX; x <= *r.eX; ++x)
                callProtected("highlightRunway", [&] { marksRunwayTile(x, r.y, r.orientation); });
        }
    }
    // The fade works on the whole layer, so the marks keep their own alphas of 0.3 and 0.4
    // relative to each other.
    runwayHighlightDisplayGroup->setAlpha(0);
    engine::TweenParams p;
    p.values = {{"alpha", 1.0}};
    p.time = 500;
    engine::runtime().transitions().to(runwayHighlightDisplayGroup, std::move(p));
}

}  // namespace gridmere
