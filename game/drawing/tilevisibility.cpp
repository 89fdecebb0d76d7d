/*
 * Shows and hides a tile's pictures and lays the eye tool, the heat map and fire over them.
 * showHide draws what is still pending, switches the pictures, adjusts the emitters to the open
 * view and then applies that view to a tile that comes on screen. The views work on the pictures
 * held in the tile's graphics record and change their alpha, fill effect and touch state, so a
 * normal look has to undo each of these. The public methods check or prepare, and their helpers
 * run inside callProtected.
 */
#include "drawing/tilevisibility.hpp"

#include <string>
#include <vector>

#include "drawing/buildingpicture.hpp"
#include "drawing/subwayview.hpp"
#include "drawing/tiledrawing.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "model/tileref.hpp"
#include "model/tilestats.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/scenemanager.hpp"
#include "utils/shaders.hpp"
#include "view/camera.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"

namespace gridmere {

// The tree flag matters for decorations only. A type that is not listed gets a middle grey.
EyeToolColour eyeToolColour(std::string_view type, bool tree) {
    if (type == "residential") return {0, 1, 0};
    if (type == "commercial") return {0, 0, 1};
    if (type == "industrial") return {0.8, 0.8, 0};
    if (type == "community") return {1, 0.4, 0};
    if (type == "decorations") return tree ? EyeToolColour{0, 0.45, 0} : EyeToolColour{0, 0.3, 0};
    if (type == "utilities") return {0.5, 0, 0.5};
    if (type == "transport") return {1, 0, 0};
    if (type == "military") return {0.5, 0.25, 0};
    if (type == "farming") return {0.5, 0.5, 1};
    if (type == "arcology") return {0.2, 0.2, 0.2};
    return {0.5, 0.5, 0.5};
}

// True means the building keeps its own look under the filter instead of a grey mark. An arcology
// whose employment is "commercial" shows under "commercial" and "residential" but is marked under
// "community". The caller handles an empty filter and "all" beforehand.
bool eyeToolShowsNormally(const MapTile& t, std::string_view filter) {
    if (isBuildingATree(t.building)) return true;
    if (const TileDetails* d = t.detailsIfAny();
        d && (d->displayName == "runway" || d->displayName == "taxiway"))
        return true;
    if (t.type == "arcology") {
        if (filter == "residential") return true;
        if (filter == "commercial" || filter == "industrial") {
            const BuildingSpec* record = specOf(t.building);
            if (record && record->employment == filter) return true;
        }
    }
    if (t.type == filter) return true;
    return t.isSpecial && filter == "special";
}

namespace {

using grounddraw::insertInto;
using grounddraw::layer;

bool eyeToolOn() {
    return gameStats.buildingsHidden;
}
bool heatMapOn() {
    return gameStats.gridView.value_or(false);
}
bool subwayViewOpen() {
    return subwayViewShown();
}

void show(const engine::DisplayPtr& o, bool visible) {
    if (o) o->setVisible(visible);
}

void removeSlot(engine::DisplayPtr& slot) {
    if (!slot) return;
    slot->removeSelf();
    slot.reset();
}

// The colourise filter; without a colour it shows the picture in a dull grey.
void colourise(engine::DisplayObject& o, double r = 0, double g = 0, double b = 0) {
    o.setFillEffect(shaders::colourise);
    o.setEffectParam("r", r);
    o.setEffectParam("g", g);
    o.setEffectParam("b", b);
}

// The building group's hit rectangle (its second child; the padlock has none).
engine::DisplayPtr hitRectangle(const engine::Group& group) {
    if (group.numChildren() < 2) return nullptr;
    const engine::DisplayPtr& c = group.child(1);
    // The second child may be something else, so its own mark decides.
    return isHitRect(*c) ? c : nullptr;
}

// The parked plane's picture, or the rocket of a launch pad (the last child of its group).
engine::DisplayPtr planePicture(const TileGraphics& g) {
    if (!g.aeroplaneGraphic) return nullptr;
    if (g.aeroplaneGraphic->numChildren() == 0) return g.aeroplaneGraphic;
    return g.aeroplaneGraphic->children().back();
}

std::vector<engine::DisplayPtr> balloonPictures(const TileGraphics& g) {
    std::vector<engine::DisplayPtr> out;
    for (const engine::GroupPtr& b : {g.balloonGraphic, g.balloonGraphic2})
        if (b)
            if (engine::DisplayPtr image = balloonImage(*b)) out.push_back(image);
    return out;
}

// Particle sizes for the current zoom from the emitter's designed sizes (remembered on first use).
void sizeToZoom(ParticleEmitter& e) {
    // Two zeros mean that the designed sizes are not recorded yet, and the first scaling is left
    // to scaleEmitterToZoom.
    if (e.startSize == 0 && e.endSize == 0) {
        TileModule::scaleEmitterToZoom(e);
        return;
    }
    const double zoom = cityView().zoom();
    // The sizes come from the designed values, not from the current ones, so repeated calls do not
    // add up: a designed size of 40 at zoom 0.5 gives 20 however often this runs.
    e.setParticleSizes(e.startSize * zoom, e.endSize * zoom);
}

// The zoom may have changed while the emitter was paused, so it is sized before it starts. The
// display is shown again because an eye tool mark hides it.
void restart(ParticleEmitter& e) {
    sizeToZoom(e);
    e.start();
    if (e.display) e.display->setVisible(true);
}

// The order matters: pending pictures are drawn first, then switched, then corrected for the
// subway view, and only after the emitters are settled do fire, heat map and eye tool come on top.
void showHideNow(TileDrawingModule& self, MapTile& t, bool visible, bool noEmitter) {
    // Whatever was not drawn yet, drawn on first sight.
    if (visible) {
        // A tile at 2 passes both steps in one call: its ground is drawn here, then its building
        // below. The counter drops before each drawing, and it must reach 0 before setColour and
        // showEyeTool accept the tile.
        if (t.notDrawn == 2) {
            t.notDrawn = 1;
            t.drawBackground();
        }
        if (t.notDrawn > 0) {
            t.notDrawn = 0;
            t.drawGraphic();
            if (subwayViewOpen()) applySubwayLook(t);
        }
    }
    TileGraphics* gp = t.graphicsIfAny();
    // A tile without a graphics record has nothing to switch, so only its state is noted.
    if (!gp) {
        t.isVisible = visible;
        return;
    }
    TileGraphics& g = *gp;

    // The pictures; the land quad only where no building hides it.
    for (const engine::DisplayPtr& o :
         {g.waterGraphic, g.waterGraphicSide, g.landGraphicSide, g.roadGraphic, g.pathGraphic, g.trackGraphic,
          g.tunnelGraphic, g.overlayGraphic, g.bridgeGraphic, g.streetLightGraphic})
        show(o, visible);
    if (g.buildingGraphic) g.buildingGraphic->setVisible(visible);
    // Land marked hidden when it was drawn stays invisible. For the rest the test is made again at
    // each showing, since the building or the ui mode may have changed since then.
    if (g.landGraphic && !isLandHidden(*g.landGraphic)) {
        g.landGraphic->setVisible(visible && grounddraw::landShowsUnderBuilding(t));
    }

    // The rocket's launch or the balloons' flight, which looks at the tile when it is due (a
    // building without a flight needs no timer).
    if (visible && g.buildingGraphic && !noEmitter && !t.activeBuilding && t.hasFlight()) {
        const int gx = t.gridX, gy = t.gridY;
        // Only the coordinates are captured. The tile is looked up again after 500 ms, and nothing
        // happens if none is found.
        cityTimers().performWithDelay(500, [gx, gy](const engine::TimerEvent&) {
            if (MapTile* m = buildings.at(gx, gy)) m->runEmitter();
        });
    }

    // The subway view.
    if (subwayViewOpen()) {
        if (visible) {
            addSubwayTouchDiamond(t);
            applySubwayLookOnce(t);
        }
        // The loop over the pictures has just made these two visible, so this has to come after
        // it.
        show(g.streetLightGraphic, false);
        show(g.tunnelGraphic, false);
    }

    // The building's own emitters run only while no view is open.
    const bool plainView = !eyeToolOn() && !heatMapOn() && !subwayViewOpen();
    // With a view open the emitters are stopped on and off screen alike. In the plain view they
    // restart on a shown tile and pause on a hidden one.
    for (const EmitterPtr& e : {g.emitter, g.emitter2}) {
        if (!e) continue;
        if (!plainView)
            e->stop();
        else if (visible)
            restart(*e);
        else
            e->pause();
    }

    // The fire: restarted while the heat map is closed, paused off screen whatever view is open
    // (nothing off screen keeps emitting).
    if (g.emitterGroup)
        for (const EmitterPtr& e : g.emitterGroup->emitters) {
            if (!e) continue;
            // While the heat map is open, the fire of a shown tile is left in the state it has.
            if (!visible)
                e->pause();
            else if (!heatMapOn())
                restart(*e);
        }

    t.isVisible = visible;

    if (visible) {
        // The views and the fire applied to the tile as it comes back.
        const bool burning = g.emitterGroup && !g.emitterGroup->emitters.empty();
        // A tile can be marked as burning without having emitters, for instance when its pictures
        // were only just drawn. The burning test keeps a fire that already exists from being built
        // again.
        if (t.isOnFire && !burning && !heatMapOn()) self.startFire(t);
        if (heatMapOn()) self.setColour(t);
        // Passing false for clearFirst lets an existing coloured mark stay instead of being
        // rebuilt.
        if (!t.building.empty() && eyeToolOn() && !t.activeBuilding)
            self.showEyeTool(t, gameStats.buildingsHidden, gameStats.buildingsHidden_Show, false);
        return;
    }
    // The view quads exist only while the tile is shown.
    removeSlot(g.graphGraphic);
    removeSlot(g.subwayTouchRect);
}

// ------------------------------------------------------------------ eye tool

void removeMarks(TileGraphics& g) {
    removeSlot(g.eyeToolGraphic);
    removeSlot(g.eyeToolUpgradeLevelGraphic);
}

// This undoes what mark does to the building: it removes the quad and the digit, clears the grey
// effect, restores alpha and touch, and brings the emitters back.
void normalLook(MapTile& t) {
    TileGraphics* g = t.graphicsIfAny();
    if (!g) return;
    removeMarks(*g);
    if (const engine::GroupPtr& group = g->buildingGraphic) {
        const engine::DisplayPtr rect = hitRectangle(*group);
        for (const engine::DisplayPtr& c : group->children()) {
            c->setFillEffect("");
            // The hit rectangle keeps the alpha it was given, as mark does not change it either.
            if (c != rect) c->setAlpha(1);
        }
        if (rect) rect->setHitTestable(true);
    }
    if (g->overlayGraphic) g->overlayGraphic->setAlpha(1);
    for (const EmitterPtr& e : {g->emitter, g->emitter2}) {
        if (!e) continue;
        if (e->display) e->display->setVisible(true);
        e->start();
    }
}

// Opens the building inspector on a tap of a mark, while no tool is active and no gesture runs.
bool onMarkTouch(engine::TouchEvent& e) {
    if (e.phase != engine::TouchEvent::Phase::Ended || !uiMode.empty() || !touchMode.empty() || !e.target)
        return false;
    // The building is found through the reference that mark stored on the tapped quad.
    const TileRef* tile = tileRefIfAny(*e.target);
    SceneOptions options;
    options.time = 250;
    options.params.set("x", tile ? tile->gridX : 0);
    options.params.set("y", tile ? tile->gridY : 0);
    cityView().resetTouch();
    buildingTools().hideOverlays();
    sceneManager.showOverlay("buildinginfo", options);
    return true;
}

// The footprint mark of a building: coloured by its type, or grey for one the category leaves out.
void mark(MapTile& t, bool coloured) {
    TileGraphics& g = t.graphics();
    // Old marks go first, so a change of filter cannot leave two on one building.
    removeMarks(g);
    const int size = std::max(1, t.size);
    const bool tree = isBuildingATree(t.building);
    // Mark pictures are named up to size 3. A larger building uses that one stretched: size 4
    // gives eyetoolgrid3 at 240 x 120.
    const std::string name = "eyetoolgrid" + std::to_string(std::min(size, 3));
    std::shared_ptr<engine::Image> quad =
        assetsManager.getImage(nullptr, name, 60.0 * size, 30.0 * size).image;
    if (!quad) return;
    quad->setSize(60.0 * size, 30.0 * size);
    quad->setAnchor(0.5, 1);
    double y = t.y - t.landHeight * tileZ;
    // Both lifts can apply to one tile, which raises the mark by about 10.
    if (t.onWater) y -= 3.333332;
    if (t.onShore) y -= 6.666664;
    quad->setPosition(t.x, y);
    const double s = size;
    // A tree's mark bends with the corner heights just as the land quad does. Other marks are flat
    // diamonds over the whole footprint: at size 2 the top left corner of the 120 x 60 quad moves
    // down 30 and the bottom left one moves right 60.
    if (tree) {
        const auto& c = t.corners;
        quad->setCornerOffsets({0, 15 - c[0], 30, -c[3], 0, -15 - c[2], -30, -c[1]});
    } else {
        quad->setCornerOffsets({0, 15 * s, 30 * s, 0, 0, -15 * s, -30 * s, 0});
    }
    setTileRef(*quad, t.gridX, t.gridY);
    quad->addTouchListener(onMarkTouch);
    if (coloured) {
        const EyeToolColour c = eyeToolColour(t.type.str(), tree);
        quad->setFillColor(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1);
    } else {
        quad->setFillColor(0.5f, 0.5f, 0.5f, 1);
        // On water, or where the building needs its base, the grey mark is faint so that what lies
        // beneath shows through.
        const TileStatsCell* cell = getTileStats(t.gridX, t.gridY);
        if (t.isWater || (cell && cell->needsABase)) quad->setAlpha(0.2);
    }
    insertInto(layer(eyeToolDisplayGroup), quad);
    // Tree marks go behind the other marks in the layer.
    if (tree) quad->toBack();
    g.eyeToolGraphic = quad;

    const engine::GroupPtr& group = g.buildingGraphic;
    // Only coloured marks carry the upgrade level, and level 0 shows no digit. It sits 15 units up
    // per tile of size, half the height of the footprint.
    if (coloured && t.upgrade > 0) {
        std::shared_ptr<engine::Image> digit =
            assetsManager.getImage(layer(eyeToolLevelDisplayGroup), std::to_string(t.upgrade)).image;
        if (digit) {
            digit->setScale(0.225, 0.225);
            digit->setPosition(group ? group->x() : t.x, (group ? group->y() : t.y) - 15 * s);
            g.eyeToolUpgradeLevelGraphic = digit;
        }
    }

    if (group) {
        const engine::DisplayPtr rect = hitRectangle(*group);
        // Under a coloured mark the building turns fully transparent; under a grey one it stays at
        // half alpha in dull grey. The overlay is left out and keeps full alpha.
        for (const engine::DisplayPtr& c : group->children()) {
            if (c == rect || c == g.overlayGraphic) continue;
            c->setAlpha(coloured ? 0 : 0.5);
            if (!coloured) colourise(*c);
        }
        // Touch is switched off here so that a tap goes to the mark and not to the building;
        // normalLook switches it on again.
        if (rect) rect->setHitTestable(false);
    }
    if (g.overlayGraphic) g.overlayGraphic->setAlpha(1);
    // The emitters are only hidden here. normalLook and restart make their displays visible again.
    for (const EmitterPtr& e : {g.emitter, g.emitter2})
        if (e && e->display) e->display->setVisible(false);
}

void showEyeToolNow(MapTile& t, bool on, const std::string& filter, bool clearFirst) {
    if (!on) {
        normalLook(t);
        return;
    }
    // This matters when no filter is set: an existing mark is otherwise kept further down.
    if (clearFirst)
        if (TileGraphics* g = t.graphicsIfAny()) removeMarks(*g);
    if (t.building.empty()) return;
    // With a category chosen nothing is coloured: a matching building looks normal and the others
    // get the grey mark.
    if (!filter.empty() && filter != "all") {
        if (eyeToolShowsNormally(t, filter))
            normalLook(t);
        else
            mark(t, false);
        return;
    }
    const TileGraphics* g = t.graphicsIfAny();
    // Without a filter, building codes that begin with "p" get no mark, and a tile that has one
    // already is not marked twice.
    if (!(g && g->eyeToolGraphic) && !t.building.starts_with("p")) mark(t, true);
}

// ------------------------------------------------------------------ heat map

void setColourNow(MapTile& t) {
    TileGraphics& g = t.graphics();
    const TileDetails* d = t.detailsIfAny();
    const bool coloured = d && d->gridView_Colour;
    const HeatColour colour = coloured ? *d->gridView_Colour : HeatColour{};
    const double value = d ? d->gridView_Value : 0;

    // The quad is made once and afterwards only recoloured. Its alpha is half the value, so 0.8
    // gives 0.4.
    if (coloured && !gameStats.gridViewDoNotColourLand) {
        if (!g.graphGraphic) {
            auto quad = std::make_shared<engine::RectShape>(60, 30);
            quad->setAnchor(0.5, 1);
            quad->setPosition(t.x, t.y - t.landHeight * tileZ);
            const auto& c = t.corners;
            // These are the land quad's own offsets, so the colour lies exactly on the slope.
            quad->setCornerOffsets({0, 15 - c[0], 30, -c[3], 0, -15 - c[2], -30, -c[1]});
            insertInto(layer(graphDisplayGroup), quad);
            g.graphGraphic = quad;
        }
        g.graphGraphic->setFillColor(static_cast<float>(colour.r), static_cast<float>(colour.g),
                                     static_cast<float>(colour.b), static_cast<float>(value / 2));
    } else {
        // A tile that has lost its colour must lose its quad too, or the old colour would stay on
        // the map.
        removeSlot(g.graphGraphic);
    }

    // The ground and the networks in grey; what stands on them in the tile's colour.
    for (const engine::DisplayPtr& o :
         {g.landGraphic, g.waterGraphic, g.pathGraphic, g.roadGraphic, g.trackGraphic, g.overpassGraphic})
        if (o) colourise(*o);
    // The value scales each channel: a red of 1 at value 0.5 becomes 0.5. Without a colour, or
    // when grey is asked for, the picture turns dull grey.
    auto tint = [&](engine::DisplayObject& o, bool grey) {
        if (coloured && !grey)
            colourise(o, colour.r * value, colour.g * value, colour.b * value);
        else
            colourise(o);
    };
    for (const engine::DisplayPtr& o :
         {g.tunnelGraphic, g.bridgeGraphic, g.streetLightGraphic, planePicture(g)})
        if (o) tint(*o, false);
    for (const engine::DisplayPtr& b : balloonPictures(g)) tint(*b, false);
    if (g.buildingGraphic) {
        // A padlock stays grey even when its tile has a colour.
        const bool padlock = t.building == codes::padlock;
        for (const engine::DisplayPtr& c : g.buildingGraphic->children())
            if (c != g.overlayGraphic) tint(*c, padlock);
    }
}

// ------------------------------------------------------------------ fire and bursts

void putOutFireEmitters(TileGraphics& g) {
    if (!g.emitterGroup) return;
    auto& list = g.emitterGroup->emitters;
    for (auto e = list.rbegin(); e != list.rend(); ++e) {
        if (!*e) continue;
        (*e)->pause();
        if ((*e)->display) (*e)->display->removeSelf();
    }
    // Emptying the record is what tells showHide that no fire is running on the tile.
    g.emitterGroup.reset();
}

void startFireNow(MapTile& t) {
    TileGraphics& g = t.graphics();
    const engine::GroupPtr group = g.buildingGraphic;
    // Without a building picture nothing is lit, and isOnFire keeps its value.
    if (t.building.empty() || !group) return;
    FireEmitters fire;
    const int size = std::max(1, t.size);
    // Both indices run from 2 - size to 1, one pair per footprint tile. At size 2 that is four
    // tiles with two emitters each. The anchor tile lies at (0, -15), and i = 0, j = 1 lies at
    // (-30, -30).
    for (int i = 2 - size; i <= 1; ++i)
        for (int j = 2 - size; j <= 1; ++j) {
            // The centre of that footprint tile's diamond; i = j = 1 is the anchor tile.
            const double x = (i - j) * 30.0, y = (i + j) * 15.0 - 45;
            for (const char* file : {"effects/firesmoke.json", "effects/fire.json"}) {
                // The emitters are made in the building's group, so the positions are relative to
                // it.
                EmitterPtr e = particleEffects().newEmitter(file, group.get());
                if (!e) continue;
                if (e->display) e->display->setPosition(x, y);
                TileModule::scaleEmitterToZoom(*e);
                fire.emitters.push_back(e);
            }
        }
    // This replaces the list without removing older displays, so startFire has to put out the
    // previous fire first.
    g.emitterGroup = std::move(fire);
    if (group->numChildren() > 0) group->child(0)->setFillColor(0.5f, 0.5f, 0.5f, 1);
    for (const engine::DisplayPtr& a : {g.buildingAnimation, g.buildingAnimation2})
        if (a) a->setFillColor(0.5f, 0.5f, 0.5f, 1);
    t.isOnFire = true;
}

void burst(const std::string& file, double x, double y, double gravityY, double z) {
    EmitterPtr e = particleEffects().newEmitter(file, layer(display_buildingDisplayGroup));
    if (!e) return;
    if (e->display) {
        e->display->setPosition(x, y);
        setDepthKeyOf(*e->display, z);
    }
    // Zero leaves the gravity of the effect file as it is.
    if (gravityY != 0 && e->emitter) e->emitter->params().gravityY = gravityY;
    TileModule::scaleEmitterToZoom(*e);
    // No tile slot holds the burst, so its end depends on this call.
    particleEffects().killEmitter(e, 10000);
}

}  // namespace

// ------------------------------------------------------------------ the port's operations

void TileDrawingModule::showHide(MapTile& t, bool visible, bool noEmitter) {
    callProtected("showHide", [&] { showHideNow(*this, t, visible, noEmitter); });
}

void TileDrawingModule::showEyeTool(MapTile& t, bool on, const std::string& filter, bool clearFirst) {
    // This applies to switching off as well: locked, pending and padlocked tiles are never marked,
    // so there is nothing to undo.
    if (isTileLocked(t.gridX, t.gridY) || t.notDrawn > 0 || t.building == codes::padlock) return;
    callProtected("showEyeTool", [&] { showEyeToolNow(t, on, filter, clearFirst); });
}

void TileDrawingModule::setColour(MapTile& t) {
    // A pending tile is skipped here and gets its colour from showHide, once it has been drawn and
    // comes on screen.
    if (t.notDrawn != 0) return;
    callProtected("setColour", [&] { setColourNow(t); });
}

void TileDrawingModule::startFire(MapTile& t) {
    // The old fire goes first and outside the protected call, so a second call does not stack
    // emitters.
    if (TileGraphics* g = t.graphicsIfAny()) putOutFireEmitters(*g);
    callProtected("startFire", [&] { startFireNow(t); });
}

void TileDrawingModule::animate(MapTile& t, const std::string& kind) {
    // Any kind other than "build" plays the removal effect.
    const std::string file = kind == "build" ? "effects/addbuilding.json" : "effects/removebuilding.json";
    const int size = std::max(1, t.size);
    const double lift = 30 + t.landHeight * tileZ;
    const double height = t.detailsIfAny() ? t.details().height : 0;
    // Taller buildings throw their particles higher.
    const double gravityY = height > 60 ? -100 - height / 2 : 0;
    const double z = depthKey(t.gridX, t.gridY, 1);
    int k = 0;
    // The footprint reaches from the anchor towards lower coordinates. Size 2 at (10, 7) covers x
    // 9 to 10 and y 6 to 7, with bursts after 0, 16, 32 and 48 ms.
    for (int x = t.gridX - (size - 1); x <= t.gridX; ++x)
        for (int y = t.gridY - (size - 1); y <= t.gridY; ++y, ++k) {
            const MapPoint p = gridToScreenXY(x, y);
            // Everything is captured by value, because the delayed bursts run after this method
            // has returned and the tile may have changed.
            auto one = [file, px = p.x, py = p.y - lift, gravityY, z] {
                callProtected(
                    "animate", [&] { burst(file, px, py, gravityY, z); }, Protect::always);
            };
            if (k == 0)
                one();
            else
                cityTimers().performWithDelay(k * 16.0, [one](const engine::TimerEvent&) { one(); });
        }
}

}  // namespace gridmere
