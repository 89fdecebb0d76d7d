/*
 * Carries a building from the choice of a start tile to yes, no or store. startPlacingBuilding
 * writes the catalogue figures onto the start tile, draws uiMoveObject from it and hangs the
 * buttons around it with addMoveOverlay; dragMoveObject and moveObjectToTile then shift the
 * picture, and canPlace decides its colour through addBorder. The picture's MovingBuilding record
 * holds the state: `start` is the tile to go back to, `shown` the tile under the picture and
 * `grid` the last anchor accepted. Since uiMoveObject and uiOverlay are shared, the functions
 * check them before use.
 */
#include "tools/placing.hpp"

#include <algorithm>
#include <cmath>

#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/placement.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/statistics.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/actionbar.hpp"
#include "tools/areaviews.hpp"
#include "tools/commitplacement.hpp"
#include "tools/deletestore.hpp"
#include "tools/placementlook.hpp"
#include "tools/toolstate.hpp"
#include "tools/toolswitch.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/camera.hpp"
#include "view/citytimers.hpp"
#include "view/editcache.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"
#include "view/screenoffset.hpp"

namespace gridmere {

namespace {

using Phase = engine::TouchEvent::Phase;

// The fraction is cut off before the limits apply: 0.9 becomes 0 and then 1, 200.7 becomes 200.
int clampToMap(double v) {
    return std::clamp(static_cast<int>(v), 1, 200);
}

bool yieldingType(const std::string& type) {
    return type == "commercial" || type == "industrial" || type == "transport" || type == "military" ||
           type == "space" || type == "arcology";
}

// The catalogue figures written onto the start tile: the building counts as supplied and is
// skipped by the statistics while it is placed.
void writeCatalogueFigures(MapTile& t, const BuildingSpec& s, int upgrade) {
    t.building = s.name;
    TileDetails& d = t.details();
    d.residential = s.residential;
    d.jobs = s.jobs;
    d.power = s.power;
    d.water = s.water;
    d.food = s.food;
    d.trash = s.trash;
    d.happiness = s.happiness;
    d.displayName = s.displayName;
    d.useEmitter = s.emitter;
    d.emitterX = s.emitterX;
    d.emitterY = s.emitterY;
    t.timeToYield = s.timeToYield.value_or(0);
    t.yield = s.yield;
    t.yieldGold = s.yieldGold;
    t.pollution = s.pollution;
    t.type = s.type;
    t.xp = s.xp;
    t.radius = s.radius;
    t.cityService = s.cityService;
    t.canPlaceOnRoadRail = s.canPlaceOnRoadRail;
    t.hasSubway = s.hasSubway;
    // Prices are kept as amounts without a sign, whatever sign the catalogue gives.
    t.price = std::abs(s.price);
    t.gold = std::abs(s.gold);
    t.needsRoad = s.needsRoad;
    t.nextToWater = s.nextToWater;
    t.needsRailway = s.needsRailway;
    t.onWater = s.onWater;
    t.onShore = s.onShore;
    t.onRoad = s.onRoad;
    t.isSpecial = s.isSpecial;
    // A negative figure is consumption: a catalogue water of -5 sets needsWater, while 0 or more
    // leaves it off.
    t.needsWater = s.water < 0;
    t.needsPower = s.power < 0;
    t.needsTrash = s.trash < 0;
    t.needsFood = s.food < 0;
    t.upgrade = upgrade;
    // The footprint in tiles follows from the picture's width: 2.5 tiles wide gives 2, and less
    // than one tile still gives 1. startPlacingBuilding works out its own size by the same formula
    // for the search for room, so the two must stay alike.
    t.size = std::max(1, static_cast<int>(std::floor(s.width / tileW)));
    if (yieldingType(s.type)) {
        // One unit before the present game time, so the yield clock runs from the placement and
        // not from zero.
        t.timeLastYield = gameStats.gameTime - 1;
        t.canYield = true;
    } else {
        t.timeLastYield = 0;
    }
    // Copies the value chosen just above and has to stay after it.
    t.timeLastXP = t.timeLastYield;
    t.isCityService = !s.cityService.empty();
    t.hasPower = t.hasWater = t.hasFood = t.hasTrash = t.hasRoad = t.hasRailway = true;
    t.isOnRoad = t.isOnWater = t.isOnShore = true;
    t.activeBuilding = true;
}

// The picture's record when a placement starts.
void setPictureFields(engine::DisplayObject& p, const BuildingSpec& s, int x, int y, int upgrade) {
    p.component<BuildingPictureRecord>().isBuilding = true;
    MovingBuilding& m = movingBuilding(p);
    // Drags, the overlay and the validity checks made during them use this size from the picture
    // data.
    m.size = static_cast<int>(getPngInfo(s.name).size);
    m.isActiveBuilding = true;
    // Until another tile is accepted, the accepted anchor and the start are the same tile.
    m.grid = {x, y};
    m.start = MovingBuilding::Tile{x, y};
    m.startMirrorBuilding = 0;
    m.nextToWater = s.nextToWater;
    m.onWater = s.onWater;
    m.onShore = s.onShore;
    m.onRoad = s.onRoad;
    m.canPlaceOnRoadRail = s.canPlaceOnRoadRail;
    m.displayName = s.displayName;
    m.building = s.name;
    // A catalogue radius of 0 means 6, and two upgrade levels add one: radius 0 at upgrade 5 gives
    // 6 + 2 = 8.
    m.radius = (s.radius != 0 ? s.radius : 6) + upgrade / 2;
}

// The title of the "no space" box: the first need the building has.
struct NoRoomTitle {
    const char* key;
    bool red;
};
// The order decides when a building has several needs: one that wants both water nearby and a
// railway gets the water title.
NoRoomTitle noRoomTitle(const BuildingSpec& s) {
    if (s.nextToWater) return {"must be placed near water", true};
    if (s.onWater) return {"must be placed on water", true};
    if (s.onRoad) return {"must be placed on road", true};
    if (s.needsRailway) return {"must be placed next to railway", true};
    if (s.onShore) return {"must be placed on a shoreline", true};
    return {"no space", false};
}

void saveLater(double ms) {
    cityTimers().performWithDelay(ms, [](const engine::TimerEvent&) { gameStats.saveMap(true); });
}

// z is the inverse of the zoom and scales both size and offset, so the button keeps its size and
// distance on the screen: at zoom 0.5, z is 2 and an offset of -75 becomes -150 on the map.
engine::DisplayPtr makeButton(engine::Group& parent, int frame, double ox, double oy, double z) {
    engine::GroupPtr b = engine::display::newGroup(&parent);
    addSheetIcon(b.get(), frame);
    b->setScale(z, z / 0.9);
    b->setPosition(ox * z, oy * z);
    setScreenOffset(*b, ox, oy);
    return b;
}

MapTile* startTile() {
    if (!uiMoveObject) return nullptr;
    const MovingBuilding::Tile start = movingBuilding(*uiMoveObject).startTile();
    return buildings.at(start.x, start.y);
}

// Places the picture's group on tile (mx, my): at the land graphic of the tile, raised by the mean
// of its top and front corner lifts (shore and water buildings by their own lift). True when the
// group moved.
bool placeGroupOnTile(int mx, int my) {
    engine::DisplayObject* group = uiMoveObject ? uiMoveObject->parent() : nullptr;
    MapTile* t = buildings.at(mx, my);
    if (!group || !t) return false;
    // The tile's own position serves when no land graphic has been drawn for it.
    double px = t->x, py = t->y;
    if (TileGraphics* g = t->graphicsIfAny(); g && g->landGraphic) {
        px = g->landGraphic->x();
        py = g->landGraphic->y();
    }
    const MovingBuilding& m = movingBuilding(*uiMoveObject);
    if (m.onShore)
        py -= tileZ;
    else if (m.onWater)
        py -= tileZ / 2;
    else
        py -= (t->corners[1] + t->corners[3]) / 2;
    // False for an unchanged position lets a drag within one tile skip the placement check and the
    // redraw.
    if (group->x() == px && group->y() == py) return false;
    group->setPosition(px, py);
    return true;
}

// Expects `shown` to be set to the same tile already, because addBorder draws the grid and the
// fades around the shown anchor.
void recolourForShown(int mx, int my) {
    const int n = movingBuilding(*uiMoveObject).size;
    const bool ok = canPlace(mx, my, placementObject(*uiMoveObject), n);
    addBorder(ok ? OutlineColour::Green : OutlineColour::Red, true);
}

}  // namespace

ShownAnchor shownAnchor(const engine::DisplayObject& p) {
    const MovingBuilding* m = movingBuildingIfAny(p);
    const MovingBuilding::Tile at = m ? m->shownTile() : MovingBuilding::Tile{};
    return {at.x, at.y};
}

// Mirroring is not stored as a flag here but read from the sign of the parent group's x scale; a
// picture without a parent counts as unmirrored.
int pictureMirror(const engine::DisplayObject& p) {
    return p.parent() && p.parent()->xScale() < 0 ? 1 : 0;
}

// Starts from one of three places: a given tile, a given screen point, which becomes a drag, or
// the tile in the middle of the screen. An unknown code ends the call before anything is placed.
void startPlacingBuilding(const PlacementStart& st) {
    startEditCache();
    const BuildingSpec* spec = getBuilding(st.code);
    if (!spec) return;
    const BuildingSpec& s = *spec;
    const int n = std::max(1, static_cast<int>(std::floor(s.width / tileW)));

    // A drag leaves these at 0, so its figures go onto buildings[0][0], outside the 1 to 200 that
    // anchors are held to. The picture gets its real tile from the first move.
    int x = 0, y = 0;
    bool startMirrored = false, drag = false;
    if (st.gridX && st.gridY) {
        x = std::clamp(*st.gridX, 1, 200);
        y = std::clamp(*st.gridY, 1, 200);
        startMirrored = buildings[x][y].mirrorBuilding == 1;
    } else if (st.screenX && st.screenY) {
        drag = true;
    } else {
        const GridPos c = screenXYToGrid(W / 2, H / 2);
        x = clampToMap(c.x);
        y = clampToMap(c.y);
        centreOn(x, y);
    }
    // A drag needs no search, as the finger picks the tile. Otherwise a start tile that fails is
    // swapped for a free one, with the building mirrored as it will be drawn.
    if (!drag) {
        PlacementObject obj = placementObject(s);
        obj.mirror = startMirrored ? -1 : 1;
        if (!canPlace(x, y, obj, n, true)) {
            std::tie(x, y) = getFreeTile(x, y, obj, n, true);
            if (x != -1) centreOn(x, y);
        }
    }
    // No room was found. No tile has been written yet, so it is enough to drop the cost and the
    // pending placement and to bring the HUD back.
    if (x == -1) {
        clearMoveCost();
        levelState.warehousePlacement.reset();
        levelState.pendingNotificationId.reset();
        fadeHudBarsIn(150);
        if (!st.quiet) {
            const NoRoomTitle title = noRoomTitle(s);
            msgbox(
                title.key,
                "there is insufficient space to place your building.\n\nyou need to expand your city or make "
                "room for the building to continue.",
                nullptr,
                title.red ? std::optional<engine::Color>(engine::Color{0.8f, 0, 0, 1}) : std::nullopt);
        } else {
            // A quiet placement shows no box; the statistics are recalculated and the map is saved
            // two seconds later.
            reCalculateStats();
            saveLater(2000);
        }
        return;
    }

    // Comes before addMoveOverlay, which reads the mode to choose its buttons and whether to draw
    // the area of effect.
    setUiMode("building");
    if (gameStats.showAoE == 1 && !s.cityService.empty()) showCityServiceCoverage(x, y, s.cityService);
    MapTile& t = buildings[x][y];
    // The picture is drawn from the tile, so the figures must be there before drawGraphic.
    writeCatalogueFigures(t, s, st.upgrade);
    uiMoveObject = t.drawGraphic(true);
    if (!uiMoveObject) {
        // Nothing to drag without a picture: the placement is dropped as no would drop it.
        t.activeBuilding = false;
        t.removeBuilding();
        clearMoveCost();
        setUiMode("");
        return;
    }
    if (engine::DisplayObject* group = uiMoveObject->parent()) {
        group->toFront();
        // The absolute value makes the result negative whichever way the group was drawn.
        if (startMirrored) group->setXScale(-std::abs(group->xScale()));
    }
    setPictureFields(*uiMoveObject, s, x, y, st.upgrade);
    // setPictureFields writes 0 here, so the mirrored start must be noted after it.
    if (startMirrored) movingBuilding(*uiMoveObject).startMirrorBuilding = 1;

    gameStats.currentMoveXP = s.xp;
    // The price falls in one currency and the other is set to 0: a price of 500 in gold gives
    // currentMoveGold 500 and currentMoveCost 0. An uncharged placement clears both, so no older
    // cost remains.
    if (st.charged) {
        const BuildPrice price = getBuildPrice(s.name);
        gameStats.currentMoveGold = price.inGold ? static_cast<double>(price.price) : 0;
        gameStats.currentMoveCost = price.inGold ? 0 : static_cast<double>(price.price);
    } else {
        gameStats.currentMoveGold = gameStats.currentMoveCost = 0;
    }
    showActionBar();
    // The text belongs to the bar just shown, so it cannot be filled in sooner. With no cost it is
    // left as the bar made it.
    if (auto* cost = dynamic_cast<engine::Text*>(levelState.actionCostText.get())) {
        if (gameStats.currentMoveGold > 0)
            cost->setText(comma_value(gameStats.currentMoveGold) + " " + language.translate("gold"));
        else if (gameStats.currentMoveCost > 0)
            cost->setText("$" + comma_value(gameStats.currentMoveCost));
    }

    if (drag) {
        // Provisional: the simulated move below sets the real value once the picture lands on a
        // tile.
        movingBuilding(*uiMoveObject).isValid = true;
        addMoveOverlay(0, 0, false);
        engine::DisplayPtr picture = uiMoveObject;
        // Plays a touch at the given point. Began takes the focus, without which Moved would be
        // refused; Moved then puts the picture on the tile below the point. The target has to be
        // the picture, or dragMoveObject ignores the event.
        for (Phase phase : {Phase::Began, Phase::Moved}) {
            engine::TouchEvent e;
            e.phase = phase;
            e.x = e.xStart = *st.screenX;
            e.y = e.yStart = *st.screenY;
            e.target = picture.get();
            dragMoveObject(e);
        }
    } else {
        const bool valid = canPlace(x, y, placementObject(*uiMoveObject), n, true);
        movingBuilding(*uiMoveObject).isValid = valid;
        addMoveOverlay(x, y, !valid);
    }
    preRender(true);
}

// `invalid` has three states: true gives the red outline, false the green one with grid and faded
// neighbours, and no value the green outline alone. gx and gy name the tile the move starts from.
void addMoveOverlay(int gx, int gy, std::optional<bool> invalid) {
    if (!uiMoveObject) return;
    startEditCache();
    // The overlay is made anew with its buttons, so an earlier one must be taken down or its
    // buttons would stay on the map.
    if (uiOverlay) {
        cleanGroup(uiOverlay.get());
        uiOverlay->removeSelf();
    }
    uiOverlay = engine::display::newGroup(nullptr);
    if (overlayDisplayGroup) cleanGroup(overlayDisplayGroup.get());
    const double zoom = cityView().zoom();
    const double z = zoom > 0 ? 1 / zoom : 1;

    MapTile* t = buildings.at(gx, gy);
    if (!t) return;
    TileGraphics* g = t->graphicsIfAny();
    // Prefers the graphic already on the tile; otherwise the overlay goes where the picture's
    // group stands.
    if (g && g->buildingGraphic) {
        uiOverlay->setPosition(g->buildingGraphic->x(), g->buildingGraphic->y());
        uiOverlaySelectedBuilding = g->buildingGraphic;
    } else if (engine::DisplayObject* group = uiMoveObject->parent()) {
        uiOverlay->setPosition(group->x(), group->y());
    }

    const int size = movingBuilding(*uiMoveObject).size;
    const bool red = invalid.value_or(false);
    getMoveArrows(size, red ? engine::Color{0.6f, 0, 0, 1} : engine::Color{0, 0.8f, 0, 1});

    // Storing is offered for a building already on the map, from level 10 on. The fourth button
    // needs room, so the other three take different places.
    const bool withStore = uiMode != "building" && gameStats.level >= 10;
    yesButton = makeButton(*uiOverlay, 1, withStore ? -75 : 0, 60, z);
    noButton = makeButton(*uiOverlay, 2, withStore ? 75 : 100, withStore ? 60 : 20, z);
    engine::DisplayPtr mirror = makeButton(*uiOverlay, 8, withStore ? -130 : -100, withStore ? 10 : 20, z);
    yesButton->addTouchListener([gx, gy](engine::TouchEvent& e) {
        // isValid is read at the moment of the tap, so a greyed yes does nothing. The captured gx
        // and gy are the tile the overlay was opened on, not the tile shown now.
        if (e.phase == Phase::Ended && uiMoveObject && movingBuilding(*uiMoveObject).isValid)
            commitPlacement(gx, gy);
        return true;
    });
    noButton->addTouchListener([](engine::TouchEvent& e) {
        if (e.phase == Phase::Ended) onMoveNo();
        return true;
    });
    mirror->addTouchListener([](engine::TouchEvent& e) {
        if (e.phase == Phase::Ended) onMoveMirror();
        return true;
    });
    if (withStore) {
        engine::DisplayPtr store = makeButton(*uiOverlay, 29, 130, 10, z);
        store->addTouchListener([](engine::TouchEvent& e) {
            if (e.phase == Phase::Ended) onMoveStore();
            return true;
        });
    }

    if (red) {
        addBorder(OutlineColour::Red);
    } else {
        // Must precede the refresh below, which places the grid and the fades by the shown anchor.
        movingBuilding(*uiMoveObject).shown = MovingBuilding::Tile{gx, gy};
        addBorder(OutlineColour::Green);
        if (invalid.has_value()) addBorder(OutlineColour::Green, true);
    }

    if ((uiMode == "building" || gameStats.showAoE == 1) && !t->cityService.empty()) {
        showCityServiceCoverage(gx, gy, t->cityService.str());
        drawAreaOfEffect(gx, gy, *uiOverlay, uiMode == "building", 0, 0);
    }
    uiOverlay->toFront();

    if (uiMode == "move") {
        showHideLand(gx, gy, t->size, true);
        // Hung on the stage and not in the overlay, so that it keeps its place in the screen's
        // corner while the map moves.
        levelState.centreOnButton = makeButton(engine::runtime().stage(), 31, 0, 0, 1);
        levelState.centreOnButton->setPosition(W - 50, H - 35);
        levelState.centreOnButton->setAlpha(0);
        engine::TweenParams p;
        p.values = {{"alpha", 1.0}};
        p.time = 150;
        engine::runtime().transitions().to(levelState.centreOnButton, std::move(p));
        levelState.centreOnButton->addTouchListener([](engine::TouchEvent& e) {
            if (e.phase == Phase::Ended) onCentreOnButton();
            return true;
        });
    }
    // The HUD bars make way for the placement; a bar that does not exist is skipped.
    for (const engine::GroupPtr& bar : {uiTopButtons, uiBottomButtons}) {
        if (!bar) continue;
        engine::TweenParams p;
        p.values = {{"alpha", 0.0}};
        p.time = 150;
        engine::runtime().transitions().to(bar, std::move(p));
    }
    // The overlay was created without a parent and joins the display here, with its contents
    // complete.
    if (overlayUIDisplayGroup) overlayUIDisplayGroup->insert(uiOverlay);
}

// True means the touch was used. Events for another target are refused, and so are moves and ends
// that come without a focus taken by Began.
bool dragMoveObject(engine::TouchEvent& e) {
    if (!uiMoveObject || e.target != uiMoveObject.get()) return false;
    MovingBuilding& m = movingBuilding(*uiMoveObject);
    const int n = m.size;
    switch (e.phase) {
        case Phase::Began:
            if (m.isActiveBuilding && !m.isFocus) {
                m.isFocus = true;
                engine::runtime().input().setFocus(uiMoveObject, e.id);
                touchHasSelection = true;
                MapTile* t = startTile();
                TileGraphics* g = t ? t->graphicsIfAny() : nullptr;
                // The first drag swaps the separate hit rectangle for the picture itself as the
                // touch target. A listener is added only where a rectangle was removed, so
                // repeated drags do not pile them up.
                if (g && g->buildingGraphic && g->buildingGraphic->numChildren() > 1) {
                    engine::DisplayPtr rect = g->buildingGraphic->children()[1];
                    if (isHitRect(*rect)) {
                        rect->removeSelf();
                        uiMoveObject->setHitTestable(true);
                        uiMoveObject->addTouchListener([](engine::TouchEvent& ev) {
                            // Looks up the building in hand at each touch, since uiMoveObject may
                            // have been cleared or replaced after the listener was added.
                            const MovingBuilding* held =
                                uiMoveObject ? movingBuildingIfAny(*uiMoveObject) : nullptr;
                            const MovingBuilding::Tile start =
                                held ? held->startTile() : MovingBuilding::Tile{};
                            return buildingTools().buildingOnTouch(start.x, start.y, ev);
                        });
                    }
                }
            }
            return true;
        case Phase::Moved: {
            if (!m.isFocus || !m.isActiveBuilding) return false;
            if (engine::DisplayObject* group = uiMoveObject->parent()) group->toFront();
            const GridPos under = screenXYToGrid(e.x, e.y);
            // The footprint reaches from the anchor towards lower x and y, so an anchor of at
            // least n keeps it on the map. With n = 3 and tile (1, 5) under the finger, the anchor
            // is (3, 6) and covers 1 to 3 in x and 4 to 6 in y.
            const int mx = std::clamp(under.x + 1, n, 200), my = std::clamp(under.y + 1, n, 200);
            m.shown = MovingBuilding::Tile{mx, my};
            // The check, the colours and the grid are renewed just when the group has really
            // moved, not for each small motion of the finger.
            if (placeGroupOnTile(mx, my)) {
                if (uiOverlay && uiMoveObject->parent())
                    uiOverlay->setPosition(uiMoveObject->parent()->x(), uiMoveObject->parent()->y());
                recolourForShown(mx, my);
            }
            return true;
        }
        case Phase::Ended:
        case Phase::Cancelled:
            // A lifted and a cancelled touch end alike. The shown tile is taken into `grid` if it
            // passes the rules; if not, `grid` keeps the last accepted tile while the picture
            // stays where it was dropped, outlined in red.
            if (!m.isFocus) return false;
            if (m.shown && canPlace(m.shown->x, m.shown->y, placementObject(*uiMoveObject), n))
                m.grid = *m.shown;
            touchHasSelection = false;
            m.isFocus = false;
            // Gives the touch back, or later touches would still go to the picture.
            engine::runtime().input().setFocus(nullptr, e.id);
            return true;
    }
    return false;
}

// Sets the building on a tile without a drag. Here gx and gy already name the anchor, so unlike a
// drag nothing is added before the limits apply: size 3 at (1, 5) goes to (3, 5).
bool moveObjectToTile(int gx, int gy) {
    if (!uiMoveObject || !onMap(gx, gy)) return false;
    MovingBuilding& m = movingBuilding(*uiMoveObject);
    if (!m.isActiveBuilding) return false;
    if (engine::DisplayObject* group = uiMoveObject->parent()) {
        group->toFront();
        group->setVisible(true);
    }
    const int n = m.size;
    const int mx = std::clamp(gx, n, 200), my = std::clamp(gy, n, 200);
    m.shown = MovingBuilding::Tile{mx, my};
    placeGroupOnTile(mx, my);
    if (uiOverlay && uiMoveObject->parent())
        uiOverlay->setPosition(uiMoveObject->parent()->x(), uiMoveObject->parent()->y());
    const bool ok = canPlace(mx, my, placementObject(*uiMoveObject), n);
    // No end of touch follows, so a valid tile is accepted at once.
    if (ok) m.grid = {mx, my};
    addBorder(ok ? OutlineColour::Green : OutlineColour::Red, true);
    return true;
}

namespace {

// No's first steps, shared with store: the start tile's ground and building back, the placement
// dropped, the counts and the edit cache's tiles restored.
void putBack(int gx, int gy, int n) {
    // The faded original gets its alpha and its place among the buildings back before the move is
    // cancelled.
    if (MapTile* t = buildings.at(gx, gy)) {
        t->drawBackground();
        if (TileGraphics* g = t->graphicsIfAny(); g && g->buildingGraphic) {
            g->buildingGraphic->setAlpha(1);
            insertIntoBuildingsGroup(g->buildingGraphic);
        }
    }
    clearMoveCost();
    cancelMove();
    countBuildings();
    redrawFromCache();
    showHideLand(gx, gy, n, true, true);
    preRender(true);
}

}  // namespace

void onMoveNo() {
    // With no building in hand there is nothing to put back, just the tool to leave.
    if (!uiMoveObject) {
        leaveTool();
        return;
    }
    const MovingBuilding& m = movingBuilding(*uiMoveObject);
    putBack(m.startTile().x, m.startTile().y, m.size);
    if (gameStats.firstLoad == 1)
        cityTimers().performWithDelay(1,
                                      [](const engine::TimerEvent&) { cityTutorial().showTutorialStep(); });
    if (gameStats.rapidBuild == 1) {
        reCalculateStats();
        saveLater(2000);
    }
    // Comes last, because `m` above refers to the record on this picture.
    uiMoveObject.reset();
}

void onMoveMirror() {
    if (!uiMoveObject) return;
    engine::DisplayObject* group = uiMoveObject->parent();
    if (!group) return;
    // Flipped before the check, since the placement object is built from the picture in its new
    // state.
    group->setXScale(-group->xScale());
    MovingBuilding& m = movingBuilding(*uiMoveObject);
    const ShownAnchor a = shownAnchor(*uiMoveObject);
    if (canPlace(a.x, a.y, placementObject(*uiMoveObject), m.size)) {
        m.grid = {a.x, a.y};
        addBorder(OutlineColour::Green, true);
    } else {
        // The mirrored building does not fit here, so the accepted anchor goes back to the start
        // tile.
        m.grid = m.startTile();
        addBorder(OutlineColour::Red, true);
    }
    feedback().playSound("place");
}

void onMoveStore() {
    if (!uiMoveObject) return;
    const MovingBuilding& m = movingBuilding(*uiMoveObject);
    // Tile, size and whether the picture was moved are read first, because putBack cancels the
    // move the record belongs to.
    const int gx = m.startTile().x, gy = m.startTile().y;
    const bool moved = m.shown && *m.shown != m.startTile();
    const int n = m.size;
    putBack(gx, gy, n);
    for (const engine::GroupPtr& bar : {uiTopButtons, uiBottomButtons}) {
        if (!bar) continue;
        // A fade still running on the bar would overwrite the alpha set next.
        engine::runtime().transitions().cancelTarget(bar.get());
        bar->setAlpha(0);
    }
    // If the picture was dragged away, the camera returns to the tile where the building really
    // stands, which is the one marked below.
    if (moved) centreOn(gx, gy);
    setUiMode("warehouse");
    showActionBar();
    showWarehouseToolbar();
    cityView().addMoveToCache(gx, gy, true);
    if (MapTile* t = buildings.at(gx, gy))
        if (TileGraphics* g = t->graphicsIfAny();
            g && g->buildingGraphic && g->buildingGraphic->numChildren() > 0)
            addTint(g->buildingGraphic->children()[0].get(), "yellow");
    showHideLand(gx, gy, n, true);
}

}  // namespace gridmere
