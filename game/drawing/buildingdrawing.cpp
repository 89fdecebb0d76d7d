/*
 * Builds a tile's building as a display group and keeps it in step with the tile's state. The
 * TileDrawingModule methods pass each call on to buildingdraw. There drawBuilding drops the old
 * pictures, assembles a new group, stores it in the tile's TileGraphics and ends with
 * updateBuilding, which can also run alone but returns at once while no group exists. The slots of
 * TileGraphics are the shared state: updateBuilding adds emitters, rocket, balloons and animations
 * only where their slots are empty, so repeated calls do not stack them. The picture has to stay
 * the group's first child, because the grey-out and the bubble find it by that position.
 */
#include "drawing/buildingdrawing.hpp"

#include <cstdlib>

#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_art.hpp"
#include "drawing/tiledrawing.hpp"
#include "drawing/tilesheets.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/catalogue.hpp"
#include "model/constants.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/protectedcall.hpp"
#include "model/tileref.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "utils/helper.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "utils/multipackmanager.hpp"
#include "utils/texturebuffer.hpp"
#include "view/layers.hpp"

namespace gridmere {

// ------------------------------------------------------------------ the port's building operations

engine::DisplayPtr TileDrawingModule::drawGraphic(MapTile& tile, bool keepVisible) {
    return buildingdraw::drawBuilding(tile, keepVisible);
}
void TileDrawingModule::updateGraphic(MapTile& tile, bool keepVisible) {
    buildingdraw::updateBuilding(tile, keepVisible);
}
void TileDrawingModule::removeGraphic(MapTile& tile, std::optional<double> delayMs) {
    buildingdraw::removeBuilding(tile, delayMs);
}
void TileDrawingModule::addBubble(MapTile& tile, const std::string& imageName, bool alreadyShown) {
    buildingdraw::addBubble(tile, imageName, alreadyShown);
}
void TileDrawingModule::unlock(MapTile& tile, bool shadeOnly) {
    buildingdraw::unlockTile(tile, shadeOnly);
}

namespace buildingdraw {

namespace {

engine::TweenManager& tweens() {
    return engine::runtime().transitions();
}

bool viewsHideEmitters() {
    // An unset gridView counts as off.
    return gameStats.buildingsHidden || gameStats.gridView.value_or(false);
}

void tint(engine::DisplayObject& o, float r, float g, float b) {
    // The alpha already on the object is kept, so a tint never changes how transparent it is.
    o.setFillColor(r, g, b, o.fillColor().a);
}

// The fill of an object tweened to grey g after `delay` over 500 ms.
engine::TweenId tweenFill(const engine::DisplayPtr& o, double g, double delay,
                          std::function<void()> onComplete = nullptr) {
    engine::TweenParams p;
    p.values = {{"fill.r", g}, {"fill.g", g}, {"fill.b", g}};
    p.time = 500;
    p.delay = delay;
    p.onComplete = std::move(onComplete);
    return tweens().to(o, std::move(p));
}

// Takes the slot itself by reference and leaves it null, so a later updateBuilding sees an empty
// slot and can make the emitter again.
void dropEmitter(EmitterPtr& e) {
    if (!e) return;
    e->stop();
    if (e->display) e->display->removeSelf();
    e.reset();
}

// The sizes of an emitter for the zoom of the moment, from the sizes it was made with.
void sizeToZoom(ParticleEmitter& e) {
    const double zoom = cityView().zoom();
    e.setParticleSizes(e.startSize * zoom, e.endSize * zoom);
}

// The picture of a tree code: its frame of the trees sheet at w x h, tinted at night.
std::shared_ptr<engine::Image> treePicture(const std::string& code, double w, double h) {
    std::shared_ptr<engine::Image> img = namedFrame(treesSheet(), code);
    // Null tells drawBuilding that the sheet gave no frame; it then falls back to "t1", and after
    // that to an empty picture.
    if (!img) return nullptr;
    img->setSize(w, h);
    if (gameStats.isNight) tint(*img, 0.6f, 0.6f, 0.7f);
    return img;
}

// The extras of a building, the first that applies.
void addExtras(MapTile& t, TileGraphics& g, engine::Group& group, const std::string& code,
               const std::string& displayName) {
    // Each branch returns once its condition holds, even if its picture could not be found, so a
    // building gets at most one extra. By day "i2" falls through to the tests below.
    if (code == "i2" && gameStats.isNight) {
        // The glow only where the sheets have it (never the missing-picture placeholder).
        if (assetsManager.sheetOf("i2") < 0) return;
        if (auto glow = assetsManager.getImage(&group, "i2", 200, 100).image) {
            glow->setPosition(-2, -40);
            glow->setBlendMode(engine::BlendMode::Screen);
        }
        return;
    }
    if (t.hasSubway) {
        // The station piece goes into the subway layer, not into the building's group, so it does
        // not go away with the group and the previous one is taken out here first. For the same
        // reason it is placed at the tile's own x and y instead of at an offset within the group.
        if (g.subwayGraphic) g.subwayGraphic->removeSelf();
        g.subwayGraphic.reset();
        if (auto piece = grounddraw::sheetImage(tileSheets().subway, 15, 60, 40)) {
            piece->setAnchor(0.5, 0.5);
            piece->setPosition(t.x, t.y);
            TileModule::setDrawOrder(*piece, t.gridX, t.gridY);
            grounddraw::insertInto(grounddraw::layer(subwayDisplayGroup), piece);
            g.subwayGraphic = piece;
        }
        t.indexSubway = 0;
        t.isSubway = false;
        return;
    }
    if (displayName == "static plane") {
        if (auto plane = parkedPlaneOf(code, t.mirrorBuilding)) {
            auto holder = engine::display::newGroup(&group);
            // The holder carries the offset and the image inside it carries the scale. The holder
            // is stored even when the sheet has no such frame, so the slot is then filled by an
            // empty group.
            holder->setPosition(plane->x, plane->y);
            if (auto img = namedFrame(planesSheet(), plane->frame)) {
                img->setScale(plane->xScale, plane->yScale);
                addNightFilter(img.get());
                holder->insert(img);
            }
            g.aeroplaneGraphic = holder;
        }
        return;
    }
    if (displayName == "country flag") {
        if (auto flag = assetsManager.getImageUnscaled(code)) {
            // Anchored at its left edge, the flag starts at the group's centre line and extends to
            // one side of it.
            flag->setAnchorX(0);
            flag->setPosition(0, -40);
            flag->setScale(0.4, 0.4);
            addNightFilter(flag.get());
            group.insert(flag);
        }
    }
}

// The rocket of a launch pad: its group at the pad holding the trail (stopped, hidden) and the
// rocket picture, which the launch flies.
void addRocket(MapTile& t, TileGraphics& g, engine::Group& group) {
    // The two launch pads differ only in the rocket's frame and in the offsets of trail and
    // picture; any code other than m97 gets the m96 values.
    const bool m97 = t.building == codes::m97;
    auto rocket = engine::display::newGroup(&group);
    EmitterPtr trail = particleEffects().newEmitter("effects/rockettrail.json", rocket.get());
    if (trail && trail->display) {
        trail->stop();
        trail->display->setVisible(false);
        trail->display->setPosition(m97 ? 2 : 7, m97 ? -40 : -33);
        TileModule::scaleEmitterToZoom(*trail);
    }
    if (auto img = namedFrame(vehicleSheet(), m97 ? "m97" : "m96")) {
        img->setScale(0.5, 0.5);
        img->setPosition(m97 ? 2 : 7, m97 ? -105.25 : -88.5);
        rocket->insert(img);
    }
    // Filling aeroplaneGraphic is what keeps the next updateBuilding from adding a second rocket.
    // The trail has its own slot so that removeBuilding can stop it; it may be null if the effect
    // could not be made.
    g.aeroplaneGraphic = rocket;
    g.rocketTrail = trail;
}

// The two balloons of the balloon field, each a half-size group with a shadow by day.
void addBalloons(TileGraphics& g, engine::Group& group) {
    // Each row names the TileGraphics member its balloon is stored in, as a pointer to member, so
    // one loop body can fill both slots.
    const struct {
        const char* frame;
        double x, y;
        engine::GroupPtr TileGraphics::*slot;
    } balloons[] = {{"balloon1", 0, -75, &TileGraphics::balloonGraphic},
                    {"balloon2", -31.5, -58.75, &TileGraphics::balloonGraphic2}};
    for (const auto& b : balloons) {
        auto balloon = engine::display::newGroup(&group);
        if (!gameStats.isNight) {
            // Inserted before the balloon's image, so it is drawn beneath it. The group's half
            // scale applies to it as well: the offset of 50 becomes 25 below the balloon's origin,
            // and the radius of 35 becomes 17.5 across and 8.75 down.
            auto shadow = std::make_shared<engine::Circle>(35);
            shadow->setPosition(0, 50);
            shadow->setFillColor(0, 0, 0, 0.1f);
            shadow->setYScale(0.5);
            balloon->insert(shadow);
        }
        if (auto img = namedFrame(vehicleSheet(), b.frame)) {
            img->setName("image");
            balloon->insert(img);
        }
        balloon->setScale(0.5, 0.5);
        balloon->setPosition(b.x, b.y);
        // The start position is recorded on the balloon itself, so it can be put back there after
        // a flight has moved it.
        FlightStart& start = balloon->component<FlightStart>();
        start.x = b.x;
        start.y = b.y;
        g.*b.slot = balloon;
    }
}

// The picture and the animations whose fill can be tinted.
std::vector<engine::DisplayPtr> fills(const TileGraphics& g, const engine::DisplayPtr& picture) {
    // The picture is always the first entry; an animation is added only if it exists and its fill
    // can be set.
    std::vector<engine::DisplayPtr> out = {picture};
    for (const auto& a : {g.buildingAnimation, g.buildingAnimation2})
        if (a && canSetFillColour(a)) out.push_back(a);
    return out;
}

// The tile at (gx, gy) while its building group is still `group`.
MapTile* tileShowing(int gx, int gy, const engine::DisplayObject* group) {
    // The group pointer is only compared, never followed, so a callback may hold it after the
    // group is gone. A tile that has been redrawn meanwhile has another group and yields null.
    MapTile* t = buildings.at(gx, gy);
    if (!t || !group) return nullptr;
    const TileGraphics* g = t->graphicsIfAny();
    return g && g->buildingGraphic.get() == group ? t : nullptr;
}

void greyOut(MapTile& t, TileGraphics& g, bool warned) {
    // Needs a group with at least one child, which updateBuilding checks before it calls.
    // drawBuilding inserts the picture first, so the front child is the picture and not an extra.
    const engine::DisplayPtr& picture = g.buildingGraphic->children().front();
    const int gx = t.gridX, gy = t.gridY;
    const engine::DisplayObject* group = g.buildingGraphic.get();
    // Captures grid coordinates instead of the tile, and looks the tile up again when the fade
    // ends. If the building was replaced during the fade, the flag of the new one is left alone.
    std::function<void()> done = [gx, gy, group] {
        if (MapTile* shown = tileShowing(gx, gy, group)) shown->isAnimating = false;
    };
    BuildingPictureRecord& record = picture->component<BuildingPictureRecord>();
    const engine::TweenId running = record.greyTween;
    // The stored id is not cleared when a fade finishes, so a positive id alone does not prove
    // that one is running; the tween manager has to be asked.
    const bool tweening = running > 0 && tweens().exists(running);
    // Three cases act. A new warning fades to grey, finishing 1000 ms from now (500 delay plus 500
    // fade). A tile already marked grey with no fade running, such as one whose picture was just
    // rebuilt, is tinted at once. A warning that has ended fades back to 1 within 750 ms. A fade
    // to grey still under way is left to finish.
    if (warned && !t.isGrayed) {
        for (const auto& o : fills(g, picture)) {
            // Only the picture's tween carries the callback and has its id recorded; the
            // animations run the same timing beside it, so isAnimating is cleared once per fade.
            const engine::TweenId id =
                tweenFill(o, greyedOut, 500, o == picture ? done : std::function<void()>{});
            if (o == picture) record.greyTween = id;
        }
        t.isAnimating = true;
        t.isGrayed = true;
    } else if (warned && !tweening) {
        for (const auto& o : fills(g, picture)) tint(*o, greyedOut, greyedOut, greyedOut);
    } else if (!warned && t.isGrayed) {
        for (const auto& o : fills(g, picture)) {
            const engine::TweenId id = tweenFill(o, 1, 250, o == picture ? done : std::function<void()>{});
            if (o == picture) record.greyTween = id;
        }
        t.isAnimating = true;
        t.isGrayed = false;
    }
}

void removeBubble(TileGraphics& g) {
    if (!g.overlayGraphic) return;
    // The fade-in may still be running, so it is cancelled before its target leaves the display.
    tweens().cancelTarget(g.overlayGraphic.get());
    g.overlayGraphic->removeSelf();
    g.overlayGraphic.reset();
}

}  // namespace

std::string warningBubbleOf(const MapTile& t) {
    // The order of the tests is the priority: a building lacking both road and power shows
    // "popupnoroad" until the road is there, and only then "popupnopower".
    if ((t.needsRoad && !t.hasRoad) || (t.onRoad && !t.isOnRoad)) return "popupnoroad";
    if (t.needsRailway && !t.hasRailway) return "popupnorail";
    if (t.needsPower && !t.hasPower) return "popupnopower";
    // These three are demands on where the building stands, and they share one bubble; the supply
    // of water is tested separately below.
    if ((t.nextToWater && !t.hasWater) || (t.onWater && !t.isOnWater) || (t.onShore && !t.isOnShore))
        return "popupnofreshwater";
    if (t.needsWater && !t.hasWater) return "popupnowater";
    if (t.needsFood && !t.hasFood) return "popupnofood";
    if (t.needsTrash && !t.hasTrash) return "popupnotrash";
    return "";
}

std::optional<ParkedPlane> parkedPlaneOf(const std::string& code, int mirror) {
    // At least one character must follow the first, which is skipped without being checked. If no
    // digits follow, atoi gives 0, n becomes -124 and the range test below rejects it.
    if (code.size() < 2) return std::nullopt;
    const int n = std::atoi(code.c_str() + 1) - 124;
    if (n < 1 || n > 12) return std::nullopt;
    // Codes 125 to 130 are the near position and 131 to 136 the far one, each with planes 1 to 6.
    // For example "p126" mirrored gives n = 2, so frame "plane23" at (-2, -15) with the default
    // scale of 0.4.
    const bool far = n > 6;
    const int plane = far ? n - 6 : n;
    ParkedPlane p;
    p.frame = "plane" + std::to_string(plane) + (far ? (mirror ? "7" : "5") : (mirror ? "3" : "1"));
    // drawBuilding flips the whole group when mirrorBuilding is 1. A mirrored plane keeps +0.4
    // here and ends at -0.4 through the group, the same as one that is not mirrored; the frame is
    // what tells them apart.
    if (!mirror) p.xScale = -0.4;
    p.x = far ? 4 : -2;
    p.y = far ? -18 : -15;
    return p;
}

engine::DisplayPtr drawBuilding(MapTile& t, bool keepVisible) {
    // Off the map nothing changes, not even notDrawn and needsRedraw. The result is the picture,
    // not its group, and is null for a tile without a building.
    if (t.gridX < 0 || t.gridY < 0 || t.gridX > maxTilesX || t.gridY > maxTilesY) return nullptr;
    engine::DisplayPtr result;
    if (!t.building.empty()) {
        // Read before the removal below, which drops the old group and its record, and copied to
        // the new group so that its surface y is not lost in a redraw.
        std::optional<double> oldY;
        if (const TileGraphics* old = t.graphicsIfAny(); old && old->buildingGraphic) {
            if (const auto* r = old->buildingGraphic->findComponent<BuildingGroupRecord>()) oldY = r->oldY;
        }
        removeBuilding(t, std::nullopt);
        TileGraphics& g = t.graphics();
        auto group = std::make_shared<engine::Group>();

        // The picture; a code without one shows the tree "t1", which then stands for it.
        std::string code = t.building.str();
        PngInfo png = getPngInfo(code);
        std::shared_ptr<engine::Image> picture;
        if (isBuildingATree(code)) {
            picture = treePicture(code, png.width, png.height);
        } else if (engine::TexturePtr tex = textureBuffer.getTextureFromTextureBuffer(code)) {
            picture = std::make_shared<engine::Image>(tex);
            picture->setSize(png.width, png.height);
        }
        if (!picture) {
            // From here on code is the tree's, so the size, spec, lift, mask and group record all
            // follow what is shown, while t.building keeps the real code. updateBuilding tests for
            // "t1" because of this difference.
            code = "t1";
            png = getPngInfo(code);
            picture = treePicture(code, png.width, png.height);
            // Not even the trees sheet: an empty picture of the size keeps the group's layout.
            if (!picture) picture = std::make_shared<engine::Image>(engine::TexturePtr{});
            picture->setSize(png.width, png.height);
        }
        const bool tree = isBuildingATree(code);
        const bool padlock = code == "padlock";
        const BuildingSpec* spec = getBuilding(code);
        // The catalogue's name comes first; the tile's own is used only when the catalogue has no
        // entry for the code.
        const std::string displayName = spec ? spec->displayName : std::string(t.details().displayName.str());

        BuildingGroupRecord& groupRecord = group->component<BuildingGroupRecord>();
        groupRecord.size = t.size;
        if (t.mirrorBuilding == 1) group->setXScale(-1);
        // The bottom centre of the picture sits on the group's origin, so raising the building is
        // just a negative y on the picture.
        picture->setAnchor(0.5, 1);
        // Goes in before the hit rectangle and the extras, because greyOut and addBubble take the
        // group's first child as the picture.
        group->insert(picture);
        group->setPosition(t.x, t.y);
        if (oldY) groupRecord.oldY = *oldY;
        // addBubble reads this height to find the top of the picture, so it has to be set before
        // updateBuilding runs.
        t.details().height = png.height;
        groupRecord.building = code;
        BuildingPictureRecord& pictureRecord = picture->component<BuildingPictureRecord>();
        pictureRecord.building = code;
        pictureRecord.isBuilding = true;
        pictureRecord.gridX = t.gridX;
        pictureRecord.gridY = t.gridY;

        // With buildings hidden, trees and padlocks still show at the current building alpha.
        // Other buildings are hidden as a whole group unless keepVisible asks for them.
        if (gameStats.buildingsHidden) {
            if (tree || padlock)
                group->setAlpha(gameStats.buildingAlpha);
            else if (!keepVisible)
                group->setVisible(false);
        } else {
            group->setAlpha(gameStats.buildingAlpha);
        }

        // Lifts: water and shore buildings, the land's height (the padlock always one step), and a
        // tree half the raise of its tile's top and front vertices.
        double lift = 0;
        // The parts add up: a shore building on land of height 1 gets tileZ for the shore and
        // tileZ for the land, so its picture's y is -2 * tileZ.
        if (t.onWater) lift += tileZ / 2;
        if (t.onShore) lift += tileZ;
        lift += padlock ? tileZ : t.landHeight * tileZ;
        if (tree) lift += (t.corners[1] + t.corners[3]) / 2;
        picture->setY(-lift);

        std::shared_ptr<engine::RectShape> rect;
        if (padlock) {
            group->setAlpha(1);
        } else {
            rect = std::make_shared<engine::RectShape>(png.width, png.height);
            // Hidden objects take no touches by default, so hit testing is switched on explicitly.
            // A padlock gets no rectangle and therefore no touch listener.
            rect->setVisible(false);
            rect->setHitTestable(true);
            BuildingPictureRecord& rectRecord = rect->component<BuildingPictureRecord>();
            rectRecord.isRect = true;
            rectRecord.gridX = t.gridX;
            rectRecord.gridY = t.gridY;
            // Copies the picture's anchor, scale and lifted y, so it has to come after the
            // picture's setY. The mask is fitted to the rectangle afterwards, once its geometry is
            // final.
            rect->setAnchor(picture->anchorX(), picture->anchorY());
            rect->setScale(picture->xScale(), picture->yScale());
            rect->setY(picture->y());
            if (engine::TexturePtr mask = textureBuffer.getMaskFromTextureBuffer(code)) {
                const double s = displayName == "city wall" ? 0.8333 : 1;
                rect->setMask(maskOverPicture(mask, *rect, s));
            }
            group->insert(rect);
        }

        // On the own map a building on a locked tile is darkened and gets no listener, so touches
        // on it do not reach the building tools.
        if (gameStats.myMap && !padlock && isTileLocked(t.gridX, t.gridY)) {
            if (gameStats.isNight)
                tint(*picture, 0.45f, 0.45f, 0.45f);
            else
                tint(*picture, 0.7f, 0.7f, 0.8f);
        } else if (rect) {
            // The listener keeps the coordinates, not a reference to the tile, so it does not
            // depend on the tile object's lifetime.
            const int gx = t.gridX, gy = t.gridY;
            rect->addTouchListener(
                [gx, gy](engine::TouchEvent& e) { return buildingTools().buildingOnTouch(gx, gy, e); });
        }

        // updateBuilding makes animations only while both slots are empty. Left filled, they would
        // still refer to parts of the old picture and the new group would get none.
        g.buildingAnimation.reset();
        g.buildingAnimation2.reset();
        addExtras(t, g, *group, code, displayName);

        if (padlock) {
            // The padlock is sorted by a depth key of its own instead of the draw order that
            // buildings get from their position and size.
            setDepthKeyOf(*group, lockMarkerDepthKey(t.gridX, t.gridY));
            group->setAlpha(1);
        } else {
            TileModule::setDrawOrder(*group, t.gridX, t.gridY, t.size);
        }
        // A runway is placed in the road layer, all others in the building layer.
        grounddraw::insertInto(
            grounddraw::layer(displayName == "runway" ? roadDisplayGroup : buildingDisplayGroup), group);
        // Has to precede updateBuilding, which returns early while this slot is empty.
        g.buildingGraphic = group;
        updateBuilding(t, keepVisible);

        t.isVisible = false;
        // The box has a fixed width of 60 and a height that follows the picture. At (100, 200)
        // with a height of 80 it runs from (70, 120) to (130, 215).
        t.setContentBounds({t.x - 30, t.y - png.height, t.x + 30, t.y + 15});
        result = picture;
    }
    // Also reached for a tile without a building, so an empty tile does not stay marked for
    // redrawing.
    t.notDrawn = 0;
    t.needsRedraw = false;
    return result;
}

void updateBuilding(MapTile& t, bool keepVisible) {
    TileGraphics* gp = t.graphicsIfAny();
    if (!gp || !gp->buildingGraphic || gp->buildingGraphic->numChildren() == 0) return;
    TileGraphics& g = *gp;
    engine::Group& group = *g.buildingGraphic;
    const BuildingGroupRecord* groupRecord = group.findComponent<BuildingGroupRecord>();
    // A group the drawing did not make (a cloud's) carries no code: the tile's then.
    const std::string code =
        groupRecord && !groupRecord->building.empty() ? groupRecord->building : t.building.str();

    // 1. The bubble of the first unmet need, on the own map, not on the building being placed.
    if (gameStats.myMap && !t.activeBuilding) {
        const std::string bubble = warningBubbleOf(t);
        if (!bubble.empty()) {
            // The old value of warningDisplayed is passed before it is set, so only the first
            // bubble of a warning fades in. Later updates rebuild the bubble at full alpha, with
            // the image of whichever need now comes first.
            addBubble(t, bubble, t.warningDisplayed);
            t.warningDisplayed = true;
        } else {
            removeBubble(g);
            t.warningDisplayed = false;
        }
    }

    // 2. The art's particle effects, stopped under the eye tool or the heat map (dropped on a
    // visited city).
    const TileDetails* details = t.detailsIfAny();
    // Made only while the first slot is empty, so an emitter kept from an earlier update is not
    // replaced.
    if (details && !details->useEmitter.empty() && !g.emitter) {
        BuildingEmitters made = getBuildingEmitter(code, &group, t.size, t.mirrorBuilding);
        g.emitter = made.first;
        g.emitter2 = made.second;
        for (const EmitterPtr& e : {g.emitter, g.emitter2})
            if (e) sizeToZoom(*e);
    }
    if (viewsHideEmitters()) {
        // On the own map the stopped emitters stay in their slots. On a visited city the slots are
        // emptied, so a later update makes new ones.
        if (gameStats.myMap) {
            for (const EmitterPtr& e : {g.emitter, g.emitter2})
                if (e) e->stop();
        } else {
            dropEmitter(g.emitter);
            dropEmitter(g.emitter2);
        }
    }

    // 3. The rocket on its pad and 4. the two balloons on their field (once per picture).
    if ((t.building == codes::m96 || t.building == codes::m97) && code != "t1" && !g.aeroplaneGraphic &&
        !(g.emitter && g.emitter->running))
        addRocket(t, g, group);
    // Both slots must be empty, so the pair is added together and not again on the next update.
    if (t.building == codes::c173 && code != "t1" && !g.balloonGraphic && !g.balloonGraphic2)
        addBalloons(g, group);

    // 5. The moving parts, playing.
    if (!t.activeBuilding && !g.buildingAnimation && !g.buildingAnimation2) {
        BuildingAnimation anim = getBuildingAnimation(code, &group);
        for (const auto& s : {anim.first, anim.second}) {
            if (!s) continue;
            s->play();
            // The parts are made and played even when buildings are hidden, only at alpha 0.
            if (gameStats.buildingsHidden && !keepVisible) s->setAlpha(0);
        }
        // Stored before the grey-out at the end, which reads these slots to fade the moving parts
        // along with the picture.
        g.buildingAnimation = anim.first;
        g.buildingAnimation2 = anim.second;
    }
    // Parts added above come after the bubble in the group and would cover it, so it is raised
    // again.
    if (g.overlayGraphic) g.overlayGraphic->toFront();

    // 6. Grey while a warning is up; a visited city never greys.
    greyOut(t, g, gameStats.myMap && t.warningDisplayed);
}

void addBubble(MapTile& t, const std::string& imageName, bool alreadyShown) {
    TileGraphics* g = t.graphicsIfAny();
    if (!g) return;
    // The old bubble goes even when no new one can follow, as on a visited city or on a tile
    // without a picture.
    removeBubble(*g);
    if (!gameStats.myMap || !g->buildingGraphic || g->buildingGraphic->numChildren() == 0) return;
    engine::Group& group = *g->buildingGraphic;
    auto bubble = engine::display::newGroup(&group);
    assetsManager.getImage(bubble.get(), imageName, 46, 46);
    // The group's scale undoes a mirrored building's, so the bubble always reads the right way.
    bubble->setXScale(group.xScale());
    // 15 above the top of the picture as drawn (lifted with its land).
    const double top = group.children().front()->y() - t.details().height;
    // With the picture at y -20 and a height of 80, the top is at -100 and the bubble at -115.
    bubble->setY(top - 15);
    setTileRef(*bubble, t.gridX, t.gridY);
    // A new bubble stays unseen for 500 ms and then fades in over another 500.
    if (!alreadyShown) {
        bubble->setAlpha(0);
        engine::TweenParams p;
        p.values = {{"alpha", 1}};
        p.time = 500;
        p.delay = 500;
        p.easing = engine::easing::inSine;
        tweens().to(bubble, std::move(p));
    }
    // The slot is how removeBubble later finds both the bubble and its running fade.
    g->overlayGraphic = bubble;
}

void removeBuilding(MapTile& t, std::optional<double> delayMs) {
    // The pictures are taken from the tile now; a delayed removal drops these, never a picture the
    // tile has been given meanwhile.
    if (TileGraphics* g = t.graphicsIfAny()) {
        if (g->overlayGraphic) tweens().cancelTarget(g->overlayGraphic.get());
        // An absent, zero or negative delay means now, so the emitters are stopped straight away.
        // With a positive delay they are not stopped here; only the bubble's fade is cancelled
        // early.
        if (!delayMs || *delayMs <= 0) {
            for (const EmitterPtr& e : {g->emitter, g->emitter2, g->rocketTrail})
                if (e) e->stop();
        }
    }
    callProtected("removeGraphic", [&] { dropTilePictures(t, delayMs); });
}

void unlockTile(MapTile& t, bool shadeOnly) {
    if (!shadeOnly) {
        callProtected(
            "unlock",
            [&] {
                engine::Group* layer = grounddraw::layer(display_buildingDisplayGroup);
                // The early returns leave only this lambda: without a layer or an effect the puff
                // is skipped, but the ground and the building below are still redrawn.
                if (!layer) return;
                EmitterPtr puff = particleEffects().newEmitter("effects/tile.json", layer);
                if (!puff || !puff->display) return;
                puff->display->setPosition(t.x, t.y);
                const double zoom = cityView().zoom();
                puff->setParticleSizes(puff->startParticleSize * zoom, puff->finishParticleSize * zoom);
                if (puff->emitter) {
                    engine::EmitterParams& p = puff->emitter->params();
                    // Recolours the puff yellow at both ends of a particle's life and keeps the
                    // alphas of the effect, so it fades as designed.
                    p.startColour = {1, 1, 0.25f, p.startColour.a};
                    p.finishColour = {1, 1, 0.25f, p.finishColour.a};
                }
                TileModule::setDrawOrder(*puff->display, t.gridX, t.gridY);
                if (display_buildingDisplayGroup) insertIntoBuildingsGroup(puff->display);
                // The puff is held in no tile slot, so its end is arranged here, with 2000 as the
                // delay.
                particleEffects().killEmitter(puff, 2000);
            },
            Protect::always);
    }
    // The ground is redrawn in either case; the building follows only for a full unlock of a tile
    // that has one.
    t.drawBackground();
    if (!shadeOnly && !t.building.empty()) t.drawGraphic(true);
}

}  // namespace buildingdraw

}  // namespace gridmere
