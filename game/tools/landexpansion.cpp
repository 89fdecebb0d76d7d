/*
 * Sells locked land in blocks. `landBlock` turns a block's coordinates into tile bounds, and the
 * other functions work from those bounds. `addExpandOverlay` lights and outlines the block and
 * builds the offer in the shared `uiOverlay`; its two buttons lead to `buyLandBlock` and
 * `declineLandBlock`. The price is worked out from `gameStats.citySize` when the offer is drawn
 * and again when the purchase is made, so the amount charged doesn't depend on the text on screen.
 */
#include "tools/landexpansion.hpp"

#include <algorithm>
#include <string>

#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/toolstate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"
#include "view/screenoffset.hpp"

namespace gridmere {

namespace {

constexpr double kExpansionCost = 50000;

// Looks only at the block's corner tile (x2, y2). Null when that tile has no graphics or no
// building picture, so callers test the result before changing its alpha.
engine::DisplayPtr padlockPicture(const LandBlock& b) {
    MapTile* t = buildings.at(b.x2, b.y2);
    TileGraphics* g = t ? t->graphicsIfAny() : nullptr;
    return g ? g->buildingGraphic : nullptr;
}

// A vertex of tile (x, y) on the ground (0 left, 1 top, 2 right, 3 front).
engine::Point groundVertex(int x, int y, int v) {
    const MapTile& t = buildings[x][y];
    // The tile's own position is its front vertex, so vertex 3 has no offset; the diamond is 60
    // wide and 30 high, with the top vertex 30 above the front one.
    static constexpr double ox[] = {-30, 0, 30, 0}, oy[] = {-15, -30, -15, 0};
    // Smaller y is higher on screen, so both the land height and the vertex's own corner lift are
    // subtracted.
    return {t.x + ox[v], t.y - t.landHeight * tileZ + oy[v] - t.corners[static_cast<std::size_t>(v)]};
}

void lightBlock(const LandBlock& b) {
    const bool night = gameStats.dayOrNight == "night";
    for (int x = b.x1; x <= b.x2; ++x)
        for (int y = b.y1; y <= b.y2; ++y) {
            MapTile& t = buildings[x][y];
            TileGraphics* g = t.graphicsIfAny();
            if (!g) continue;
            for (const engine::DisplayPtr& o : {g->landGraphic, g->waterGraphic}) {
                if (!o) continue;
                o->setFillEffect("filter.brightness");
                o->setEffectParam("intensity", 0.2);
            }
            // The padlock is left out of the recolouring; `addExpandOverlay` hides its picture
            // through alpha instead.
            if (g->buildingGraphic && t.building != "padlock")
                for (const engine::DisplayPtr& c : g->buildingGraphic->children()) {
                    if (night)
                        c->setFillColor(0.6f, 0.6f, 0.7f);
                    else
                        c->setFillColor(1, 1, 1);
                }
        }
}

// Walks once round the block's edge, taking from each border tile the vertex that lies on the
// outside, so the line follows slopes. It starts and ends at the front vertex of (x2, y2), which
// closes the shape: a full block gives 1 + 4 * 5 = 21 points.
void outlineBlock(const LandBlock& b) {
    if (!landHighlightDisplayGroup) return;
    std::vector<engine::Point> pts{groundVertex(b.x2, b.y2, 3)};
    for (int x = b.x2; x >= b.x1; --x) pts.push_back(groundVertex(x, b.y2, 0));
    for (int y = b.y2; y >= b.y1; --y) pts.push_back(groundVertex(b.x1, y, 1));
    for (int x = b.x1; x <= b.x2; ++x) pts.push_back(groundVertex(x, b.y1, 2));
    for (int y = b.y1; y <= b.y2; ++y) pts.push_back(groundVertex(b.x2, y, 3));
    auto line = engine::display::newLine(landHighlightDisplayGroup.get(), pts);
    line->setStrokeWidth(2);
    line->setStrokeColor(static_cast<float>(textColour.r), static_cast<float>(textColour.g),
                         static_cast<float>(textColour.b), 1);
    uiOverlayPolygon = line;
}

// x and y are distances on screen, turned into map units by z, the inverse of the zoom. At zoom 2,
// z is 0.5, so an x of -60 is placed at -30. The unscaled pair goes to `setScreenOffset`.
void addButton(engine::Group* parent, int frame, double x, double y, double z, std::function<void()> onTap) {
    engine::GroupPtr button = engine::display::newGroup(parent);
    button->setPosition(x * z, y * z);
    button->setScale(z, z / yScaleOffset);
    setScreenOffset(*button, x, y);
    addSheetIcon(button.get(), frame);
    button->setHitTestable(true);
    // A purchase takes the offer down with its buttons, so a yes buys once.
    button->addTouchListener([onTap = std::move(onTap)](engine::TouchEvent& e) {
        if (e.phase == engine::TouchEvent::Phase::Ended) onTap();
        return true;
    });
}

void addPopupText(engine::Group* parent, const std::string& text, double y, double z,
                  const engine::Color& c) {
    auto t = engine::display::newText(parent, text, 0, y * z, textFont, 18, 0, engine::TextAlign::Center);
    t->setScale(z, z);
    t->setFillColor(c);
    setScreenOffset(*t, 0, y);
}

}  // namespace

// Block 3 covers tiles 11 to 15 and block 40 covers 196 to 200. Only the far edge is clamped to
// the map, so a caller with unchecked coordinates must test (x1, y1) itself, as `addExpandOverlay`
// does.
LandBlock landBlock(int areaX, int areaY) {
    LandBlock b{areaX, areaY};
    b.x1 = (areaX - 1) * 5 + 1;
    b.y1 = (areaY - 1) * 5 + 1;
    b.x2 = std::clamp(b.x1 + 4, 1, 200);
    b.y2 = std::clamp(b.y1 + 4, 1, 200);
    return b;
}

// With a `citySize` of 3 the price is 50,000 + 3 * 4,500 = 63,500.
std::int64_t expansionPrice() {
    return static_cast<std::int64_t>(kExpansionCost + gameStats.citySize * kExpansionCost * 0.09);
}

void addExpandOverlay(int areaX, int areaY) {
    if (gameStats.firstLoad == 1) return;
    const LandBlock b = landBlock(areaX, areaY);
    // Leaves before the current pop-up or any tile is touched.
    if (!onMap(b.x1, b.y1)) return;
    callProtected("addExpandOverlay", [&] {
        if (uiOverlay) {
            uiOverlay->removeSelf();
            uiOverlay.reset();
        }
        uiOverlay = engine::display::newGroup(overlayUIDisplayGroup.get());
        const double zoom = masterDisplayGroup ? masterDisplayGroup->xScale() : 1;
        // A zoom of zero or less counts as 1, which keeps the division valid.
        const double z = 1 / (zoom > 0 ? zoom : 1);
        lightBlock(b);
        outlineBlock(b);
        LandOfferBlock& block = uiOverlay->component<LandOfferBlock>();
        block.minX = b.x1;
        block.maxX = b.x2;
        block.minY = b.y1;
        block.maxY = b.y2;
        // The pop-up's origin, near the block's middle: for tiles 11 to 15 it is the front vertex
        // of tile (12, 12). Texts and buttons are placed relative to it.
        const engine::Point at = groundVertex(std::min(b.x1 + 1, 200), std::min(b.y1 + 1, 200), 3);
        uiOverlay->setPosition(at.x, at.y);
        if (engine::DisplayPtr padlock = padlockPicture(b)) padlock->setAlpha(0);
        const std::int64_t price = expansionPrice();
        const engine::Color white{1, 1, 1, 1}, red{0.8f, 0, 0, 1};
        addPopupText(uiOverlay.get(), std::string(language.translate("expand into this area?")), 0, z, white);
        // Too little money only turns the price red; the yes button is still there, and
        // `buyLandBlock` does the refusing.
        addPopupText(
            uiOverlay.get(),
            std::string(language.translate("cost")) + ": $" + comma_value(static_cast<double>(price)), 30, z,
            gameStats.getMoney() >= price ? white : red);
        addButton(uiOverlay.get(), 1, -60, 75, z, [areaX, areaY] { buyLandBlock(areaX, areaY); });
        addButton(uiOverlay.get(), 2, 60, 75, z, [areaX, areaY] { declineLandBlock(areaX, areaY); });
    });
}

bool buyLandBlock(int areaX, int areaY) {
    const LandBlock b = landBlock(areaX, areaY);
    // Fixed before the purchase, so the check, the charge and the message over the land all use
    // the same amount.
    const std::int64_t price = expansionPrice();
    if (gameStats.getMoney() < price) {
        animateText(b.x1 + 2, b.y1 + 2, std::string(language.translate("you need more money")));
        return false;
    }
    hideOverlays();
    gameStats.buyLandBlock(areaX, areaY, price);
    animateText(b.x1 + 2, b.y1 + 2, "-$" + comma_value(static_cast<double>(price)), 1000.0);
    for (int x = b.x1; x <= b.x2; ++x)
        for (int y = b.y1; y <= b.y2; ++y) {
            // The lock is recorded both in the stats cell and in the tile, so both must be cleared
            // together.
            if (TileStatsCell* cell = getTileStats(x, y)) cell->isLocked = false;
            buildings[x][y].unlock();
        }
    // The name is tested first, so a corner tile holding something else keeps its building.
    if (buildings[b.x2][b.y2].building == "padlock") buildings[b.x2][b.y2].removeBuilding();
    preRender(true);
    callProtected("recalculateAchievements", [] { goalRecalculations().recalculateAchievements(); });
    // Saving comes last, after the tiles are unlocked and the padlock is gone.
    gameStats.saveMap(true);
    return true;
}

void declineLandBlock(int areaX, int areaY) {
    // Undoes the alpha of 0 set by `addExpandOverlay`, since the block stays locked.
    if (engine::DisplayPtr padlock = padlockPicture(landBlock(areaX, areaY))) padlock->setAlpha(1);
    hideOverlays();
    clearMoveCost();
}

}  // namespace gridmere
