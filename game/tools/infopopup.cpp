/*
 * Builds the pop-up over a tapped building and starts what its buttons lead to. addInfoOverlay
 * makes a new uiOverlay at the building's picture, then addTitle, addButtons and addBars fill it,
 * so the group must exist before they run. The button handlers keep tile coordinates and look the
 * tile up again on a tap, because it may have changed by then. infoBars, infoFigures and the
 * upgrade tests only work out values and draw nothing.
 */
#include "tools/infopopup.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/tileref.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/actionbar.hpp"
#include "tools/areaviews.hpp"
#include "tools/buildingtouch.hpp"
#include "tools/deletestore.hpp"
#include "tools/placementlook.hpp"
#include "tools/placing.hpp"
#include "tools/toolstate.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/scenemanager.hpp"
#include "utils/sheeticon.hpp"
#include "utils/ui.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/screenoffset.hpp"

namespace gridmere {

namespace {

using Phase = engine::TouchEvent::Phase;

// Puts a piece of the pop-up at its offset at zoom 1 (px, py), kept screen-sized at scale s = 1 /
// zoom; the camera re-applies it from its ScreenOffset on every zoom change.
void keepScreenSized(engine::DisplayObject& o, double px, double py, double s) {
    setScreenOffset(o, px, py);
    o.setPosition(px * s, py * s);
    o.setScale(s, s / yScaleOffset);
}

engine::GroupPtr addButton(engine::Group& parent, int frame, double px, double py, double s,
                           std::function<void()> onTap) {
    engine::GroupPtr b = engine::display::newGroup(&parent);
    addSheetIcon(b.get(), frame);
    setSheetIconFrame(*b, frame);
    keepScreenSized(*b, px, py, s);
    b->addTouchListener([onTap = std::move(onTap)](engine::TouchEvent& e) {
        // An empty handler is allowed and does nothing; the greyed upgrade button relies on this.
        if (e.phase == Phase::Ended && onTap) onTap();
        return true;
    });
    return b;
}

// The effect goes on each child, because the button is only a group around its icon.
void greyOut(engine::Group& button) {
    for (const engine::DisplayPtr& c : button.children()) c->setFillEffect("filter.custom.grayscale");
}

void showInspector(int gx, int gy, const std::string& mode) {
    hideOverlays();
    SceneOptions o;
    o.params.set("x", gx);
    o.params.set("y", gy);
    o.params.set("mode", mode);
    sceneManager.showOverlay("buildinginfo", std::move(o));
}

// The order is needed: addDeleteButtons adds nothing when there is no action bar, so the bar is
// shown first. The building then enters the edit cache as the selection that yes will read.
void startDeleteTool(int gx, int gy) {
    hideOverlays();
    setUiMode("delete");
    showActionBar();
    addDeleteButtons();
    cityView().addMoveToCache(gx, gy, true);
    if (MapTile* t = buildings.at(gx, gy))
        if (engine::DisplayObject* p = pictureOf(*t)) addTint(p, "red");
}

void addTitle(MapTile& t, double s) {
    engine::GroupPtr block = engine::display::newGroup(uiOverlay.get());
    block->setAlpha(0);
    const TileDetails* d = t.detailsIfAny();
    const std::string name = language.translate(d ? d->displayName.str() : std::string());
    const ShadowedText title =
        addText(block.get(), 0, 0, name, infoTitleSize(name.size()), {1, 1, 1, 1}, 300);
    // Names in languages other than English are narrowed to 90 percent, the shadow with the text
    // so that the two stay aligned.
    if (gameStats.language != "en" && title) {
        title.text->setXScale(0.9);
        title.shadow->setXScale(0.9);
    }
    if (const std::string figures = infoFigures(t); !figures.empty())
        addText(block.get(), 0, 12, figures, 11, {1, 1, 1, 1}, 200, "center", "top");

    const engine::Bounds b = block->subtreeBounds();
    // Measured before the bands are added, so they do not count towards their own height. An empty
    // block still gives 10.
    const double h = (b.empty() ? 0 : b.yMax - b.yMin) + 10;
    // Two bands 100 wide, centred at -50 and 50, meet in the middle; their gradients run in
    // opposite directions, so the backing is symmetrical.
    for (double side : {-1.0, 1.0}) {
        auto band = engine::display::newRect(block.get(), side * 50, h / 2 - 18, 100, h);
        band->setGradient(engine::Gradient{
            {0, 0, 0, 1},
            {0, 0, 0, 0},
            side < 0 ? engine::Gradient::Direction::Left : engine::Gradient::Direction::Right});
        band->toBack();
    }
    keepScreenSized(*block, 0, 10, s);
    engine::TweenParams p;
    p.values = {{"alpha", 1.0}};
    p.time = 150;
    engine::runtime().transitions().to(block, std::move(p));
}

void addButtons(MapTile& t, int gx, int gy, double s) {
    engine::Group& o = *uiOverlay;
    addButton(o, 12, -130, 10, s, [gx, gy] { showInspector(gx, gy, ""); });
    // One place at (-75, 60) serves three uses, tested in this order: the mini game, the flight,
    // the upgrade. A building with a flight that is already animating falls through to the upgrade
    // button, live or greyed.
    if (t.building == "d30") {
        addButton(o, 30, -75, 60, s, [] {
            hideOverlays();
            miniGameSwitch().startMiniGame();
        });
    } else if (t.hasFlight() && !t.isAnimating) {
        addButton(o, 30, -75, 60, s, [gx, gy] {
            hideOverlays();
            if (MapTile* b = buildings.at(gx, gy)) b->runEmitter();
        });
    } else if (upgradable(t)) {
        addButton(o, 13, -75, 60, s, [gx, gy] { showInspector(gx, gy, "upgrade"); });
    } else {
        greyOut(*addButton(o, 13, -75, 60, s, nullptr));
    }
    addButton(o, 5, 75, 60, s, [gx, gy] { startDeleteTool(gx, gy); });
    addButton(o, 3, 130, 10, s, [gx, gy] { copyBuilding(gx, gy); });
}

void addBars(const MapTile& t, double s) {
    engine::GroupPtr group = engine::display::newGroup(uiOverlay.get());
    keepScreenSized(*group, 0, -95, s);
    const std::array<InfoBar, 6> bars = infoBars(t);
    struct Place {
        double x, y;
    };
    // Listed in the order infoBars returns: two bars in the left column, the four service bars in
    // the right. The three arrays must stay in step.
    static constexpr Place places[6] = {{-195, 24}, {-195, 48}, {65, -24}, {65, 0}, {65, 24}, {65, 48}};
    static const engine::Color colours[6] = {{1, 1, 1, 1},    {1, 1, 1, 1},    {0, 0, 0.6f, 1},
                                             {0.6f, 0, 0, 1}, {0, 0.6f, 0, 1}, {0.6f, 0.6f, 0, 1}};
    const double pollutionFactor = t.detailsIfAny() ? t.detailsIfAny()->pollutionFactor : 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        BarOptions b;
        b.group = group.get();
        b.x = places[i].x;
        b.y = places[i].y;
        b.width = 140;
        b.height = 18;
        b.text = bars[i].text;
        b.size = 12;
        b.font = textFont;
        b.scale = bars[i].scale;
        b.strokeWidth = 0;
        b.time = 250;
        b.transparent = true;
        b.disabled = bars[i].greyed;
        if (i == 0) {
            newHappinessBar(b);
            continue;
        }
        if (i == 1) {
            // The sign runs the other way from the footprint's: here a factor below 0 is red,
            // while there a pollution below 0 is green.
            if (pollutionFactor >= 0) {
                b.fromColour = engine::Color{0, 0.1f, 0, 1};
                b.toColour = engine::Color{0, 0.4f, 0, 1};
            } else {
                b.fromColour = engine::Color{0.1f, 0, 0, 1};
                b.toColour = engine::Color{0.5f, 0, 0, 1};
            }
        } else {
            b.color = colours[i];
        }
        newCoverageBar(b);
    }
}

// The building's pollution spread drawn on the ground: a diamond on every tile of its spread
// window, as strong as the spread's weight there and the building's pollution (red) or ecology
// (green). Tiles of weight 0 would be invisible and are left out.
void addPollutionFootprint(const MapTile& t, int gx, int gy) {
    if (!advancedModeDisplayGroup) return;
    // The old footprint is removed before the table is looked up, so it also goes when this size
    // has no table.
    cleanGroup(advancedModeDisplayGroup.get());
    const int n = t.size;
    const Grid* table = radiationFor(n);
    if (!table) return;
    // Halved, held between 40 and 80 and divided by 80, so the strength lies between 0.5 and 1: a
    // pollution of 100 gives 50 / 80 = 0.625, and 160 or more gives 1.
    const double f = std::clamp(std::abs(t.pollution) / 2, 40.0, 80.0) / 80;
    const engine::Color colour =
        t.pollution < 0 ? engine::Color{0, 0.3f, 0, 1} : engine::Color{0.4f, 0, 0, 1};
    // The window is n + 8 tiles wide and ends at gx + 4: size 2 at gx 50 covers 45 to 54. The
    // table needs as many rows and columns.
    const int x0 = gx - n - 3, y0 = gy - n - 3;
    for (int i = 0; i < n + 8; ++i) {
        for (int j = 0; j < n + 8; ++j) {
            const int x = x0 + i, y = y0 + j;
            // Near the edge part of the window lies off the map. Those tiles are skipped without
            // shifting i and j, so the weights stay on their tiles.
            if (!onMap(x, y)) continue;
            const double weight = (*table)[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (weight <= 0) continue;
            const MapTile& c = buildings[x][y];
            const double lift = c.landHeight * tileZ;
            const std::vector<engine::Point> pts = {{c.x - 30, c.y - lift - 15 - c.corners[0]},
                                                    {c.x, c.y - lift - 30 - c.corners[1]},
                                                    {c.x + 30, c.y - lift - 15 - c.corners[2]},
                                                    {c.x, c.y - lift - c.corners[3]}};
            double minY = pts[0].y, maxY = pts[0].y;
            for (const engine::Point& p : pts) {
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            // The left and right points are always 30 from c.x, so only the vertical middle has to
            // be worked out from the lifted corners.
            auto diamond =
                engine::display::newPolygon(advancedModeDisplayGroup.get(), c.x, (minY + maxY) / 2, pts);
            diamond->setFillColor(colour);
            diamond->setAlpha(weight * f);
            setTileRef(*diamond, x, y);
        }
    }
    // The layer fades in as a whole, while each diamond keeps its own alpha inside it.
    advancedModeDisplayGroup->setAlpha(0);
    engine::TweenParams p;
    p.values = {{"alpha", 1.0}};
    p.time = 500;
    engine::runtime().transitions().to(advancedModeDisplayGroup, std::move(p));
}

// Rounds to whole percent: 0.456 gives 46%.
std::string percent(double scale) {
    return std::to_string(static_cast<long long>(std::round(scale * 100))) + "%";
}

bool servedType(const InternedText& type) {
    return type == "residential" || type == "community" || type == "industrial" || type == "commercial";
}

}  // namespace

// A requirement blocks only when the building has it and it is not met; nextToWater and needsWater
// are both met by hasWater. Level 10 is the last, and a timeLastYield still ahead of the game time
// blocks as well.
bool upgradeBlocked(const MapTile& t) {
    return t.upgrade >= 10 || (t.needsRoad && !t.hasRoad) || (t.onRoad && !t.isOnRoad) ||
           (t.needsRailway && !t.hasRailway) || (t.onWater && !t.isOnWater) || (t.onShore && !t.isOnShore) ||
           ((t.nextToWater || t.needsWater) && !t.hasWater) || (t.needsPower && !t.hasPower) ||
           (t.needsFood && !t.hasFood) || (t.needsTrash && !t.hasTrash) ||
           t.timeLastYield > gameStats.gameTime;
}

bool upgradable(const MapTile& t) {
    // The cost is asked for only when nothing else blocks, and having exactly the cost is enough.
    return !upgradeBlocked(t) && gameStats.getMoney() >= t.getUpgradeCost();
}

// The length is in bytes, not letters, so a translated name in UTF-8 shrinks sooner: 12 two-byte
// letters count as 24 and give size 13, while 12 plain letters give 16.
double infoTitleSize(std::size_t bytes) {
    if (bytes >= 23) return 13;
    if (bytes >= 18) return 14;
    if (bytes >= 13) return 15;
    return 16;
}

// Each figure above 0 gets its own line and the last line break is trimmed. With no figure the
// result is empty, and addTitle then adds no text.
std::string infoFigures(const MapTile& t) {
    const TileDetails* d = t.detailsIfAny();
    std::string text;
    if (d && d->rt_residential > 0)
        text += language.translate("residents") + " " + comma_value(d->rt_residential) + "\n";
    if (d && d->rt_jobs > 0) text += language.translate("employs") + " " + comma_value(d->rt_jobs) + "\n";
    if (t.upgrade > 0) text += language.translate("level <>", t.upgrade) + "\n";
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::array<InfoBar, 6> infoBars(const MapTile& t) {
    const TileDetails* d = t.detailsIfAny();
    const double happiness = d ? d->happinessFactor : 0, pollution = d ? d->pollutionFactor : 0;
    // A tile without a statistics cell shows 0 for all four services.
    const TileStatsCell* cell = getTileStats(t.gridX, t.gridY);
    const double police = cell ? cell->police : 0, fire = cell ? cell->fire : 0,
                 health = cell ? cell->health : 0, education = cell ? cell->education : 0;
    const bool servicesOff = !servedType(t.type) || t.onWater;
    const bool educationOff = t.type != "residential" || t.onWater;

    std::array<InfoBar, 6> bars;
    // Happiness is shown around 100%: a factor of 0.2 gives 120%, and -1 stops at 10%, so the bar
    // is never empty.
    bars[0].scale = std::clamp(1 + happiness, 0.1, 1.5);
    bars[0].text = percent(bars[0].scale);
    // The bar is full at a factor of 0.4 either way. -0.1 fills a quarter and reads -25%, the sign
    // being kept in the text only.
    bars[1].scale = std::clamp(std::abs(pollution) / 0.4, 0.0, 1.0);
    bars[1].text = (pollution < 0 ? "-" : "") + percent(bars[1].scale);
    const double coverage[4] = {police, fire, health, education};
    for (std::size_t i = 0; i < 4; ++i) {
        InfoBar& b = bars[i + 2];
        b.scale = std::clamp(coverage[i], 0.0, 1.0);
        b.text = percent(b.scale);
        // Index 3 is education, greyed for more types than the other three. Greyed bars still get
        // their scale and text.
        b.greyed = i == 3 ? educationOff : servicesOff;
    }
    return bars;
}

// Checks the funds in the currency of the price before placing starts. Having exactly the price is
// enough; a price of 500 with 420 held reports 80 missing.
void copyBuilding(int gx, int gy) {
    hideOverlays();
    MapTile* t = buildings.at(gx, gy);
    if (!t || t->building.empty()) return;
    const std::string code = t->building.str();
    const BuildPrice price = getBuildPrice(code);
    const std::int64_t held = price.inGold ? gameStats.getGold() : gameStats.getMoney();
    if (price.price > held) {
        const std::int64_t missing = price.price - held;
        dialogs().showMessage(
            "low funds",
            price.inGold
                ? language.translate("you do not have enough gold to do this.  you need another <> gold",
                                     comma_value(static_cast<double>(missing)))
                : language.translate("you do not have enough money to do this.  you need another $<>",
                                     comma_value(static_cast<double>(missing))));
        return;
    }
    // One of the two is the price and the other 0, so an amount left by an earlier move in the
    // other currency cannot remain.
    gameStats.currentMoveGold = price.inGold ? static_cast<double>(price.price) : 0;
    gameStats.currentMoveCost = price.inGold ? 0 : static_cast<double>(price.price);
    levelState.warehousePlacement.reset();
    PlacementStart start;
    start.charged = true;
    start.code = code;
    start.gridX = gx;
    start.gridY = gy;
    startPlacingBuilding(start);
}

void addInfoOverlay(int gx, int gy) {
    startEditCache();
    if (uiOverlay) {
        cleanGroup(uiOverlay.get());
        uiOverlay->removeSelf();
    }
    // Built without a parent and inserted into the overlay layer as the last step, so the layer
    // never holds a half-filled pop-up.
    uiOverlay = engine::display::newGroup(nullptr);
    const double zoom = cityView().zoom();
    const double s = zoom > 0 ? 1 / zoom : 1;

    MapTile* t = buildings.at(gx, gy);
    // A tile without a building picture gives no position to hang the pop-up on, so nothing is
    // added.
    if (!t || !pictureOf(*t)) return;
    TileGraphics& g = t->graphics();
    uiOverlay->setPosition(g.buildingGraphic->x(), g.buildingGraphic->y());

    addTitle(*t, s);
    // addTitle returns nothing, so its block is taken as the last child; this must come before
    // anything else is added to the group.
    engine::DisplayPtr title = uiOverlay->children().back();

    // The outline, move arrows and buttons appear only when myMap is set; the title, and the bars
    // of advanced mode, do not depend on it.
    if (gameStats.myMap) {
        if (gameStats.showAoE == 1 && isCityService(t->building.str())) {
            showCityServiceCoverage(gx, gy, t->cityService.str(), true);
            if (overlayDisplayGroup) drawAreaOfEffect(gx, gy, *overlayDisplayGroup, true);
        }
        const MovingBuilding* moving = uiMoveObject ? movingBuildingIfAny(*uiMoveObject) : nullptr;
        // A building held as the moving picture sets the size of the arrows; otherwise the tile's
        // own size does.
        const int size = moving ? moving->size : t->size;
        getMoveArrows(size, engine::Color{1, 1, 1, 1});
        if (uiMoveObject) addBorder(OutlineColour::White, false, gx, gy);
        // Raises the title above what the arrows and outline may have added to the group; the
        // buttons come after it and lie on top.
        title->toFront();
        addButtons(*t, gx, gy, s);
        for (const engine::DisplayPtr& a : {g.buildingAnimation, g.buildingAnimation2}) {
            if (!a) continue;
            a->setAlpha(0);
            // Objects at alpha 0 normally receive no touches, so the hidden animations are made
            // touchable explicitly.
            a->setHitTestable(true);
        }
        uiOverlaySelectedBuilding = g.buildingGraphic;
    }

    if (gameStats.advancedMode == 1) {
        addBars(*t, s);
        addPollutionFootprint(*t, gx, gy);
    }
    if (t->detailsIfAny() && t->detailsIfAny()->displayName == "runway") highlightValidRunways();

    cityView().resetTouch();
    if (overlayUIDisplayGroup) overlayUIDisplayGroup->insert(uiOverlay);
}

}  // namespace gridmere
