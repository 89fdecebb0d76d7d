/*
 * Runs the heat map screen from opening to closing. showHeatmaps builds the figures once, puts up
 * the panel and shows the first layer; a tab press later goes through showHeatLayer, which
 * computes the layer, writes it into the tiles and redraws the minimap from those tiles. All
 * screen state sits in one HeatMapView, whose panel pointer tells whether the heat map is open.
 * closeHeatmaps undoes the changes to tiles, bars and animations and then replaces that state with
 * a fresh one.
 */
#include "scenes/heatmap/heatmap.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "drawing/levelfunctions_marks.hpp"
#include "drawing/subwayview.hpp"
#include "engine/easing.hpp"
#include "engine/runtime.hpp"
#include "engine/texture.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "scenes/heatmap/heatgrid.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/toolstate.hpp"
#include "utils/motion.hpp"
#include "utils/ui.hpp"
#include "view/animations.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

namespace {

using Phase = engine::TouchEvent::Phase;

constexpr int miniW = 400, miniH = 200;
constexpr double miniScale = 0.8, miniInset = 10;

// A non-null panel means the heat map is open, and the functions below test it before acting. The
// grid is a snapshot taken at opening, so switching layers does not read the city again.
struct HeatMapView {
    engine::GroupPtr panel, miniMap, miniMapLayer;
    std::array<UiTabButtonPtr, heatLayers.size()> tabs;
    engine::DisplayPtr closeButton, eyeButton;
    std::unique_ptr<HeatGrid> grid;
    std::string layer;
    bool computing = false;
    bool buildingsTransparent = false;
};

// The heat map while it is shown, kept with the game.
HeatMapView& view() {
    return gamePart<HeatMapView>();
}

// Returning true from the listener consumes the touch, so a tap on the strip between two tabs does
// not go on to what lies beneath.
bool takeAllTouches(const engine::DisplayPtr& o) {
    if (!o) return false;
    o->setHitTestable(true);
    o->addTouchListener([](engine::TouchEvent&) { return true; });
    return true;
}

// An "ended" touch on the object runs fn; every touch on it is taken.
void onTouchEnded(const engine::DisplayPtr& o, void (*fn)()) {
    if (!o) return;
    o->setHitTestable(true);
    o->addTouchListener([fn](engine::TouchEvent& e) {
        if (e.phase == Phase::Ended) fn();
        return true;
    });
}

void setAlpha(const engine::DisplayPtr& o, double alpha) {
    if (o) o->setAlpha(alpha);
}

// Clamps before scaling so the byte cannot wrap, then rounds: 0.5 becomes 127.5 and is stored as
// 128.
std::uint8_t channel(double c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

// Overwrites two pixels side by side instead of blending. Neighbouring tiles share a pixel, and
// the later one wins: (1, 1) fills columns 199 and 200 of row 1, then (2, 1) takes over column
// 200.
void setPixels(std::vector<std::uint8_t>& px, int x, int y, double r, double g, double b, double a) {
    const auto [col, row] = miniMapPixel(x, y);
    for (int c = col; c <= col + 1 && c < miniW; ++c) {
        // Four bytes per pixel, row by row: column 199 of row 1 starts at byte (400 + 199) * 4 =
        // 2396.
        const std::size_t i = (static_cast<std::size_t>(row) * miniW + static_cast<std::size_t>(c)) * 4;
        px[i] = channel(r);
        px[i + 1] = channel(g);
        px[i + 2] = channel(b);
        px[i + 3] = channel(a);
    }
}

engine::DisplayPtr bitmapImage(engine::Group* parent, std::vector<std::uint8_t> pixels, const char* name) {
    engine::TexturePtr tex = engine::makeTexture(miniW, miniH, std::move(pixels), name);
    // Without linear filtering the single tile pixels stay sharp when the picture is scaled.
    tex->linearFilter = false;
    auto image = engine::display::newImage(parent, tex);
    // Centred on the parent's origin, as are the diamond and the touch area, so the pictures line
    // up with them without offsets.
    image->setAnchor(0.5, 0.5);
    image->setPosition(0, 0);
    return image;
}

// The base picture: buildings dark grey, trees faint, water blue; land clear over the diamond.
std::vector<std::uint8_t> basePixels() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(miniW) * miniH * 4, 0);
    if (buildings.empty()) return px;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            const TileStatsCell* s = getTileStats(x, y);
            // The order of the tests sets the priority: a building or tree standing on water hides
            // the water colour.
            if (s && s->isBuilding && !s->isTree) {
                setPixels(px, x, y, 0.25, 0.25, 0.25, 1);
            } else if (s && s->isBuilding) {
                // A tree writes only the left one of its two pixels and leaves the right one as it
                // was, which keeps woods lighter than buildings.
                const auto [col, row] = miniMapPixel(x, y);
                const std::size_t i =
                    (static_cast<std::size_t>(row) * miniW + static_cast<std::size_t>(col)) * 4;
                px[i] = px[i + 1] = px[i + 2] = channel(0.35);
                px[i + 3] = channel(0.4);
            } else if (buildings[x][y].isWater) {
                setPixels(px, x, y, 0, 0, 0.5, 0.5);
            }
        }
    return px;
}

void onMiniMapTouch(const engine::TouchEvent& e) {
    if (e.phase != Phase::Ended) return;
    const auto [x, y] = miniMapTileAt(e.x, e.y);
    centreOn(x, y);
}

void buildMiniMap() {
    view().miniMap = engine::display::newGroup(view().panel.get());
    view().miniMap->setScale(miniScale, miniScale);
    // The group is positioned by its centre: 10 + 200 * 0.8 = 170 across and 10 + 100 * 0.8 = 90
    // down from the origin. That puts the picture's corner 10 units in, which miniMapTileAt relies
    // on, so change both together.
    view().miniMap->setPosition(originX + miniInset + miniW / 2.0 * miniScale,
                                originY + miniInset + miniH / 2.0 * miniScale);
    auto diamond =
        engine::display::newPolygon(view().miniMap.get(), 0, 0, {{-200, 0}, {0, -100}, {200, 0}, {0, 100}});
    const float grey = gameStats.isNight ? 0.35f : 0.65f;
    diamond->setFillColor(grey, grey, grey, 0.8f);
    bitmapImage(view().miniMap.get(), basePixels(), "heatmap.minimap.base");
    // Not drawn but still hit-testable. It covers the full rectangle, so taps in the corners
    // outside the diamond count too and are clamped to a tile at the edge.
    auto touch = engine::display::newRect(view().miniMap.get(), 0, 0, miniW, miniH);
    touch->setVisible(false);
    touch->setHitTestable(true);
    touch->addTouchListener([](engine::TouchEvent& e) {
        onMiniMapTouch(e);
        return true;  // never reaches the map below
    });
    // The layer picture has its own group so that drawMiniMap can empty it on each change while
    // the base picture and the viewport frame stay.
    view().miniMapLayer = engine::display::newGroup(view().miniMap.get());
    auto viewport = engine::display::newRect(view().miniMap.get(), 0, 0, 1, 1);
    viewport->setAlpha(0.5);
    viewport->setBlendMode(engine::BlendMode::Screen);
    // The frame is shared through levelState, so closeHeatmaps has to clear this handle as well as
    // its own state.
    levelState.miniMapViewport = viewport;
}

void drawMiniMap() {
    if (!view().panel) return;
    // Built on the first draw and reused for the later layers until the heat map closes.
    if (!view().miniMap) buildMiniMap();
    cleanGroup(view().miniMapLayer.get());
    std::vector<std::uint8_t> px(static_cast<std::size_t>(miniW) * miniH * 4, 0);
    if (!buildings.empty())
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y) {
                const TileDetails* d = buildings[x][y].detailsIfAny();
                // Reads the fields that applyLayerToTiles wrote, so it has to run after it.
                // Intensities below 0.1 leave the pixel transparent.
                if (!d || !d->gridView_Colour || d->gridView_Value < 0.1) continue;
                const HeatColour& c = *d->gridView_Colour;
                // Intensity does not shade the minimap: each tile over the threshold gets the
                // layer's colour at full opacity, with channels cut to 0.5, so green 0.75 is drawn
                // as 0.5.
                setPixels(px, x, y, std::min(c.r, 0.5), std::min(c.g, 0.5), std::min(c.b, 0.5), 1);
            }
    auto layer = bitmapImage(view().miniMapLayer.get(), std::move(px), "heatmap.minimap.layer");
    layer->setAlpha(0.6);
}

void pressTab(std::size_t index) {
    // The flag turns away a second press while a layer is still being worked out, and the panel
    // test covers a press that arrives after closing.
    if (view().computing || !view().panel) return;
    view().computing = true;
    for (const UiTabButtonPtr& t : view().tabs)
        if (t) t->setInactive();
    // Reset for each layer and raised only for UPGRADES, before showHeatLayer recolours the tiles,
    // so the setting is in place by then.
    gameStats.gridViewDoNotColourLand = false;
    if (view().tabs[index]) view().tabs[index]->setActive();
    const std::string id = heatLayers[index].id;
    if (id == "UPGRADES") gameStats.gridViewDoNotColourLand = true;
    crumb("Viewing " + id + " heatmap");
    callProtected("showHeatLayer", [&id] { showHeatLayer(id); });
    view().computing = false;
}

void flipBuildingTransparency() {
    view().buildingsTransparent = !view().buildingsTransparent;
    setBuildingTransparency(view().buildingsTransparent ? 0 : 1);
}

// Grows the object to 1.5 while fading it in, then shrinks it back to 1. With a delay of 300 the
// first tween runs from 300 to 450 and the second from 500 to 650, so they do not compete for the
// scale.
void popIn(const engine::DisplayPtr& o, double delay) {
    tweenTo(o, {{"xScale", 1.5}, {"yScale", 1.5}, {"alpha", 1}}, 150, engine::easing::inQuad, delay);
    tweenTo(o, {{"xScale", 1}, {"yScale", 1}}, 150, engine::easing::outQuad, delay + 200);
}

void buildPanel() {
    const double tabW = W / 6 - 10;
    auto strip = engine::display::newRect(view().panel.get(), originX + W / 2, originY + H - 50, W, 100);
    strip->setFillColor(0, 0, 0, 0.2f);
    takeAllTouches(strip);
    for (std::size_t i = 0; i < heatLayers.size(); ++i) {
        // Two rows of six in the order of heatLayers: index 7 becomes column 1 of row 1.
        const std::size_t column = i % 6, row = i / 6;
        TabButtonOptions o;
        o.group = view().panel.get();
        o.x = originX + W / 6 * (static_cast<double>(column) + 0.5);
        // Row centres lie 73 and 27 above the bottom edge, so the 38-high buttons fit inside the
        // 100-high strip with a gap of 8 between them.
        o.y = originY + H - 73 + 46 * static_cast<double>(row);
        o.width = tabW;
        o.height = 38;
        o.text = language.translate(heatLayers[i].tabKey);
        o.size = 13;
        o.font = textFont;
        // The index is captured by value because the handler outlives the loop.
        o.onEvent = [i](const ButtonEvent& e) {
            if (e.phase == "release") pressTab(i);
        };
        view().tabs[i] = newTabButton(o);
        // The first tab starts active to match the ECOLOGY layer that showHeatmaps opens with;
        // reordering heatLayers means changing both.
        if (i == 0)
            view().tabs[i]->setActive();
        else
            view().tabs[i]->setInactive();
    }
    view().closeButton = uiImage(view().panel.get(), "close", 50, 50);
    view().eyeButton = uiImage(view().panel.get(), "eyetool", 40, 40);
    if (view().closeButton) {
        view().closeButton->setPosition(originX + W - 35, originY + 25);
        view().closeButton->setAlpha(0);
        onTouchEnded(view().closeButton, closeHeatmaps);
    }
    if (view().eyeButton) {
        view().eyeButton->setPosition(originX + W - 35, originY + 75);
        view().eyeButton->setAlpha(0);
        onTouchEnded(view().eyeButton, flipBuildingTransparency);
    }
}

// Every tile's heat fields from the records of the layer.
void applyLayerToTiles() {
    if (buildings.empty() || !view().grid) return;
    const HeatGrid& grid = *view().grid;
    for (int x = 1; x <= 200; ++x)
        for (int y = 1; y <= 200; ++y) {
            MapTile& t = buildings[x][y];
            const HeatCell& c = grid.at(x, y);
            // Only coloured tiles go through details(). The rest are cleared just where details
            // exist already, which also removes the tint of the previous layer.
            if (c.colour) {
                TileDetails& d = t.details();
                // The layer computation leaves values over 1 where a maximum was capped, so they
                // are limited here.
                d.gridView_Value = std::clamp(c.value, 0.0, 1.0);
                d.gridView_Colour = c.colour;
            } else if (TileDetails* d = t.detailsIfAny()) {
                d->gridView_Value = 0;
                d->gridView_Colour.reset();
            }
            // Off-screen tiles only get their fields updated, which saves recolouring up to 40000
            // tiles on each switch.
            if (t.isVisible) t.setColour();
        }
}

void clearTile(MapTile& t) {
    if (TileGraphics* g = t.graphicsIfAny(); g && g->graphGraphic) {
        g->graphGraphic->removeSelf();
        g->graphGraphic.reset();
    }
    setTileFillEffect(t, "");
    if (TileDetails* d = t.detailsIfAny()) {
        d->gridView_Value = 0;
        d->gridView_Colour.reset();
    }
}

}  // namespace

void HeatMapModule::showHeatmaps() {
    gridmere::showHeatmaps();
}

void showHeatmaps() {
    if (view().panel) return;  // one heat map at a time
    // Buildings hidden by the eye tool are brought back first, and its button reset, so the heat
    // map starts with its own transparency toggle in a known state.
    if (gameStats.buildingsHidden) {
        mapTools().applyEyeTool(false, "");
        gameStats.buildingsHidden = false;
        gameStats.buildingsHidden_Show.clear();
        cityHud().resetEyeButton();
    }
    gameStats.gridView = true;
    view().panel = engine::display::newGroup(uiDisplayGroup.get());
    setUiMode("heatmap");
    crumb("Getting data for heatmaps");
    // Has to come before the first showHeatLayer, which returns at once without a grid.
    view().grid = std::make_unique<HeatGrid>(buildHeatGrid());
    buildPanel();

    crumb("Viewing ECOLOGY heatmap");
    gameStats.gridViewDoNotColourLand = false;
    callProtected("showHeatLayer", [] { showHeatLayer("ECOLOGY"); });

    hideOverlays();
    disableAllAnimations();
    for (const engine::GroupPtr& bar : {uiBottomButtons, uiTopButtons, levelState.visitingBar})
        setAlpha(bar, 0);
    for (const engine::GroupPtr& g : {cloudDisplayGroup, weatherDisplayGroup})
        if (g) g->setVisible(false);
    setAlpha(view().panel, 1);
    setAlpha(graphDisplayGroup, 1);
    view().panel->toFront();
    popIn(view().closeButton, 300);
    popIn(view().eyeButton, 500);
}

void showHeatLayer(const std::string& layerId) {
    if (!view().grid) return;
    // The three steps pass data along: records get value and colour, tiles copy them, and the
    // minimap is painted from the tiles.
    view().layer = layerId;
    computeHeatLayer(*view().grid, layerId);
    applyLayerToTiles();
    drawMiniMap();
}

void closeHeatmaps() {
    if (!view().panel) return;
    setAlpha(view().panel, 0);
    setAlpha(graphDisplayGroup, 0);
    for (const engine::GroupPtr& g : {cloudDisplayGroup, weatherDisplayGroup})
        if (g) g->setVisible(true);
    // Only the bars that belong to the current mode come back: the two HUD bars in the player's
    // own city, the visit bar elsewhere.
    if (gameStats.myMap) {
        setAlpha(uiBottomButtons, 1);
        setAlpha(uiTopButtons, 1);
    } else {
        setAlpha(levelState.visitingBar, 1);
    }
    // Must happen while the flag still exists, since resetting the view below forgets that the
    // buildings were made transparent.
    if (view().buildingsTransparent) setBuildingTransparency(1);
    if (!buildings.empty())
        for (int x = 1; x <= 200; ++x)
            for (int y = 1; y <= 200; ++y)
                callProtected("heat map tile", [x, y] { clearTile(buildings[x][y]); });
    gameStats.gridView.reset();
    setUiMode("");
    // A quick close can come before popIn has finished; the eye button's last tween ends at 850.
    // The tweens are cancelled here, while the view still holds both buttons.
    engine::runtime().transitions().cancelTarget(view().closeButton.get());
    engine::runtime().transitions().cancelTarget(view().eyeButton.get());
    view().panel->removeSelf();
    if (levelState.miniMapViewport) {
        levelState.miniMapViewport->removeSelf();
        levelState.miniMapViewport.reset();
    }
    // Drops the grid and all handles in one go and makes panel null, so the heat map counts as
    // closed and can be opened again.
    view() = HeatMapView{};
    enableAllAnimations();
}

bool heatMapShown() {
    return view().panel != nullptr;
}

const std::string& shownHeatLayer() {
    return view().layer;
}

const engine::Texture* miniMapLayerPicture() {
    // The group is empty until the first layer has been drawn, and after that its single child is
    // the current picture.
    if (!view().miniMapLayer || view().miniMapLayer->numChildren() == 0) return nullptr;
    auto image = std::dynamic_pointer_cast<engine::Image>(view().miniMapLayer->child(0));
    return image ? image->texture().get() : nullptr;
}

std::pair<int, int> miniMapPixel(int x, int y) {
    // Columns run from 0 at (1, 200) to 398 at (200, 1), leaving room for the second pixel at 399.
    // Only (200, 200) reaches row 200, which is pulled back to 199 to stay inside the picture.
    return {x - y + 199, std::min(miniH - 1, (x + y) / 2)};
}

std::pair<int, int> miniMapTileAt(double sx, double sy) {
    const double px = (sx - originX - miniInset) / miniScale;
    const double py = (sy - originY - miniInset) / miniScale;
    // Uses 200 where miniMapPixel uses 199, because that is the middle of the tile's two pixels.
    // With the origin at 0, a tap at (210, 70) is picture point (250, 75): a = 50, x = (150 + 50)
    // / 2 = 100, y = (150 - 50) / 2 = 50.
    const double a = px - 200;
    const int x = static_cast<int>(std::floor((2 * py + a) / 2));
    const int y = static_cast<int>(std::floor((2 * py - a) / 2));
    return {std::clamp(x, 1, 200), std::clamp(y, 1, 200)};
}

}  // namespace gridmere
