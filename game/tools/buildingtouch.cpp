#include "tools/buildingtouch.hpp"

#include <algorithm>

#include "drawing/buildingpicture.hpp"
#include "drawing/levelfunctions_marks.hpp"
#include "engine/runtime.hpp"
#include "model/building.hpp"
#include "model/levelfunctions.hpp"
#include "model/levelfunctions_tiles.hpp"
#include "model/mapseams.hpp"
#include "model/movingbuilding.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "state/levelconfig.hpp"
#include "text/translate.hpp"
#include "tools/infopopup.hpp"
#include "tools/landtouch.hpp"
#include "tools/placing.hpp"
#include "tools/toolstate.hpp"
#include "utils/levelfunctions_ui.hpp"
#include "view/camera.hpp"
#include "view/citytimers.hpp"
#include "view/editcache.hpp"
#include "view/levelstate.hpp"

namespace gridmere {

namespace {

using Phase = engine::TouchEvent::Phase;

bool isMarked(int x, int y) {
    if (!uiMoves) return false;
    return std::any_of(uiMoves->begin(), uiMoves->end(),
                       [&](const EditCacheEntry& e) { return e.x == x && e.y == y && e.added; });
}

bool mark(MapTile& b, engine::DisplayObject& picture, const char* tint) {
    if (!b.building.empty() && !isTileLocked(b.gridX, b.gridY)) {
        if (!isMarked(b.gridX, b.gridY)) {
            cityView().addMoveToCache(b.gridX, b.gridY, true);
            addTint(&picture, tint);
        } else {
            removeMoveFromCache(b.gridX, b.gridY);
            addTint(&picture, "clear");
        }
    }
    cityView().resetTouch();
    return true;
}

void putOutFire(MapTile& b) {
    b.isOnFire = false;
    callProtected("putOutFire", [&] {
        TileGraphics* g = b.graphicsIfAny();
        if (!g) return;
        if (g->emitterGroup) {
            g->emitterGroup->isActive = false;
            auto& list = g->emitterGroup->emitters;
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (!*it) continue;
                (*it)->pause();
                std::weak_ptr<engine::DisplayObject> shown = (*it)->display;
                cityTimers().performWithDelay(3500, [shown](const engine::TimerEvent&) {
                    if (auto d = shown.lock()) d->removeSelf();
                });
            }
            const int x = b.gridX, y = b.gridY;
            cityTimers().performWithDelay(4000, [x, y](const engine::TimerEvent&) {
                MapTile* t = buildings.at(x, y);
                TileGraphics* tg = t ? t->graphicsIfAny() : nullptr;
                if (tg && tg->emitterGroup && !tg->emitterGroup->isActive) tg->emitterGroup.reset();
            });
        }
        for (engine::DisplayObject* o :
             {pictureOf(b), g->buildingAnimation.get(), g->buildingAnimation2.get()}) {
            if (!o) continue;
            engine::TweenParams p;
            p.values = {{"fill.r", 1.0}, {"fill.g", 1.0}, {"fill.b", 1.0}};
            p.time = 3000;
            engine::runtime().transitions().to(o->shared_from_this(), std::move(p));
        }
    });
    feedback().playSound("extinguish");
    const auto today = static_cast<long long>(gameStats.countOtherCityFire());
    if (today % 5 == 0) {
        feedback().floatText("1 " + std::string(language.translate("gold")), b.gridX - 1, b.gridY - 1);
        gameStats.addGold(1);
    } else {
        feedback().floatText("$10,000", b.gridX - 1, b.gridY - 1);
        gameStats.addMoney(static_cast<std::int64_t>(fireRewardMoney));
    }
    cityTimers().performWithDelay(0, [](const engine::TimerEvent&) { feedback().playSound("collect"); });
    cityView().resetTouch();
}

void select(MapTile& b, engine::DisplayObject& picture) {
    cityView().resetTouch();
    if (uiMoveObject.get() == &picture) return;
    hideOverlays();
    uiMoveObject = picture.shared_from_this();
    MovingBuilding& m = movingBuilding(*uiMoveObject);
    m.size = b.size;
    m.start = MovingBuilding::Tile{b.gridX, b.gridY};
    m.displayName = b.detailsIfAny() ? b.detailsIfAny()->displayName.str() : std::string();
    m.building = b.building.str();
    addInfoOverlay(b.gridX, b.gridY);
}

void startMove(MapTile& b, engine::DisplayObject& picture, engine::TouchEvent& e) {
    cityView().resetTouch();
    if (!gameStats.myMap) return;
    if (uiOverlay) {
        cleanGroup(uiOverlay.get());
        uiOverlay->removeSelf();
        uiOverlay.reset();
    }
    setUiMode("move");
    MovingBuilding& m = movingBuilding(picture);
    m.isFocus = true;
    m.size = b.size;
    m.start = MovingBuilding::Tile{b.gridX, b.gridY};
    m.grid = {b.gridX, b.gridY};
    m.startMirrorBuilding = b.mirrorBuilding;
    m.isActiveBuilding = true;
    m.building = b.building.str();
    m.nextToWater = static_cast<bool>(b.nextToWater);
    m.onWater = static_cast<bool>(b.onWater);
    m.onShore = static_cast<bool>(b.onShore);
    m.onRoad = static_cast<bool>(b.onRoad);
    m.canPlaceOnRoadRail = static_cast<bool>(b.canPlaceOnRoadRail);
    m.isValid = true;
    m.radius = b.radius + b.upgrade / 2;
    engine::runtime().input().setFocus(uiMoveObject, e.id);
    if (TileGraphics* g = b.graphicsIfAny(); g && g->overlayGraphic) {
        g->overlayGraphic->removeSelf();
        g->overlayGraphic.reset();
    }
    addMoveOverlay(b.gridX, b.gridY, std::nullopt);
    touchHasSelection = true;
    if (TileGraphics* g = b.graphicsIfAny();
        g && g->buildingGraphic && g->buildingGraphic->numChildren() > 1) {
        engine::DisplayPtr rect = g->buildingGraphic->children()[1];
        if (isHitRect(*rect)) {
            rect->removeSelf();
            const int gx = b.gridX, gy = b.gridY;
            picture.setHitTestable(true);
            picture.addTouchListener(
                [gx, gy](engine::TouchEvent& ev) { return buildingTools().buildingOnTouch(gx, gy, ev); });
        }
    }
}

}  // namespace

engine::DisplayObject* pictureOf(MapTile& t) {
    TileGraphics* g = t.graphicsIfAny();
    if (!g || !g->buildingGraphic || g->buildingGraphic->numChildren() == 0) return nullptr;
    const engine::DisplayPtr& p = g->buildingGraphic->children()[0];
    return p && !p->isRemoved() ? p.get() : nullptr;
}

bool buildingOnTouch(int gx, int gy, engine::TouchEvent& e) {
    if (uiMode == "landup" || uiMode == "landdown") return false;
    MapTile* b = buildings.at(gx, gy);
    if (!b) return false;
    // A hit rectangle stands for its tile's picture.
    engine::DisplayObject* picture = e.target;
    if (!picture || !isBuildingPicture(*picture) || isHitRect(*picture)) {
        picture = pictureOf(*b);
        if (!picture) return false;
        e.target = picture;
    }
    if (!touchMode.empty()) return false;
    if (uiMode == "building" || uiMode == "move") return dragMoveObject(e);
    if (uiMode == "delete" && e.phase == Phase::Ended) return mark(*b, *picture, "red");
    if (uiMode == "warehouse" && e.phase == Phase::Ended) return mark(*b, *picture, "yellow");
    if (!uiMode.empty()) return false;
    if (e.phase == Phase::Began) {
        if (!gameStats.myMap && b->isOnFire) {
            putOutFire(*b);
            return true;
        }
        if (uiMoveObject.get() == picture) startMove(*b, *picture, e);
        return false;
    }
    if (e.phase == Phase::Ended) {
        if (!b->building.empty()) {
            select(*b, *picture);
            return true;
        }
        cityView().resetTouch();
        hideOverlays();
    }
    return false;
}

bool BuildingTouch::landOnTouch(int gx, int gy, engine::TouchEvent& e) {
    return gridmere::landOnTouch(e, gx, gy);
}

void BuildingTouch::hideOverlays() {
    gridmere::hideOverlays();
}

void BuildingTouch::clearMoveCost() {
    gridmere::clearMoveCost();
}

}  // namespace gridmere
