// The camera's gestures: pan, pinch, glide, double click and the snap back over the map; the
// keyboard zoom and the culling call of the late update.
#include "view/camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/device.hpp"
#include "engine/easing.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/mapseams.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "simulation/tick.hpp"
#include "state/levelconfig.hpp"
#include "utils/scenemanager.hpp"
#include "view/citytimers.hpp"
#include "view/layers.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

constexpr double kMoveThreshold = 5;    // a move counts beyond this many units from its start
constexpr double kClickSlop = 10;       // a click ends closer than this to where it began
constexpr double kDoubleClickMs = 300;  // the second click comes sooner than this
constexpr double kGlideMs = 150;        // a release sooner than this after the last move glides
constexpr double kKeyZoomStep = 0.05;

// The world group that carries the focus listener, and the listener.
struct WorldGroupFocus {
    engine::ListenerId listener = 0;
    engine::GroupPtr group;
    void drop() {
        if (group && listener) group->removeTouchListener(listener);
        group.reset();
        listener = 0;
    }
    ~WorldGroupFocus() { drop(); }
};
WorldGroupFocus& worldFocus() {
    return gamePart<WorldGroupFocus>();
}

// A counted move gives the world group the touch's focus; the rest of that touch then comes to
// the group, whose listener hands it to the map (only while the group holds that focus).
void giveFocusToWorldGroup(int id) {
    WorldGroupFocus& focus = worldFocus();
    if (focus.group != masterDisplayGroup) {
        focus.drop();
        focus.group = masterDisplayGroup;
        focus.listener = focus.group->addTouchListener([](engine::TouchEvent& e) {
            if (engine::runtime().input().focus(e.id) != worldFocus().group.get()) return false;
            return onMapTouch(e);
        });
    }
    engine::runtime().input().setFocus(masterDisplayGroup, id);
}

void zoomSideEffects() {
    callProtected("setAreaOfEffectAlpha", [] { cameraServices().setAreaOfEffectAlpha(); });
    callProtected("onZoomChanged", [] { cameraServices().onZoomChanged(); });
}

// The other stored finger than `id`: the first entry of the table that is not this touch.
const engine::TouchEvent* otherFinger(int id) {
    for (const auto& [fid, ev] : mapGesture.previousTouches)
        if (fid != id) return &ev;
    return nullptr;
}

void store(const engine::TouchEvent& e) {
    if (mapGesture.previousTouches.insert_or_assign(e.id, e).second) ++mapGesture.numPreviousTouches;
}

void touchModeBackLater() {
    cityTimers().performWithDelay(300, [](const engine::TimerEvent&) { touchMode.clear(); });
}

// Windows' double click, on the desktop: two releases close to their starts within 300 ms zoom
// all the way in (or out when already in) on the clicked tile.
void doubleClick(const engine::TouchEvent& e) {
    MapGesture& g = mapGesture;
    if (!(std::abs(e.x - e.xStart) < kClickSlop && std::abs(e.y - e.yStart) < kClickSlop)) return;
    if (!g.tapTime || e.time - *g.tapTime >= kDoubleClickMs) {
        if (g.tapTimer) cityTimers().cancel(g.tapTimer);
        g.tapTime = e.time;
        g.tapTimer = cityTimers().performWithDelay(kDoubleClickMs, [](const engine::TimerEvent&) {
            mapGesture.tapTime.reset();
            mapGesture.tapTimer = 0;
        });
        return;
    }
    if (g.tapTimer) cityTimers().cancel(g.tapTimer);
    g.tapTimer = 0;
    g.tapTime.reset();
    const GridPos tile = screenXYToGrid(e.x, e.y);
    const bool zoomIn = cameraZoom() < levelState.maxZoom - 0.01;
    setCameraZoom(zoomIn ? levelState.maxZoom : levelState.minZoom);
    centreOn(tile.x - 2, tile.y - 2);
    callProtected("refreshEmitters", [] { cityShowing().refreshEmitters(); });
    if (zoomIn)
        cameraServices().enablePeople();
    else
        cameraServices().disablePeople();
    if (cloudDisplayGroup) cloudDisplayGroup->setAlpha(zoomIn ? 0 : 1);
}

void release(const engine::TouchEvent& e) {
    MapGesture& g = mapGesture;
    doubleClick(e);
    engine::Group& cam = *masterDisplayGroup;

    // Keep the camera over the map: the tile under the screen centre, clamped to the map.
    const GridPos centre = screenXYToGrid(originX + centreX, originY + centreY);
    const GridPos clamped{std::clamp(centre.x, 1, maxTilesX), std::clamp(centre.y, 1, maxTilesY)};
    if (!(clamped == centre)) {
        centreOn(clamped.x, clamped.y);
    } else if (touchMode == "move" && e.time - g.firstTouch.time < kGlideMs) {
        engine::TweenParams p;
        p.values = {{"x", cam.x() + (e.x - e.xStart) / 5}, {"y", cam.y() + (e.y - e.yStart) / 5}};
        p.time = 300;
        p.easing = engine::easing::outSine;
        engine::runtime().transitions().to(masterDisplayGroup, std::move(p));
    }

    engine::runtime().input().setFocus(nullptr);
    g.isFocus = false;
    g.distance.reset();
    g.xScaleOriginal.reset();
    g.previousTouches.clear();
    g.numPreviousTouches = 0;
    if (g.needsResize) {
        callProtected("refreshEmitters", [] { cityShowing().refreshEmitters(); });
        g.needsResize = false;
    }
    touchModeBackLater();
}

void countedMove(const engine::TouchEvent& e, int fingers) {
    MapGesture& g = mapGesture;
    engine::Group& cam = *masterDisplayGroup;
    giveFocusToWorldGroup(e.id);
    const bool firstFinger = e.id == g.firstTouch.id;
    if (g.distance) {
        touchMode = "move";
        // Defined for two fingers; with more down the zoom stays as it is.
        const engine::TouchEvent* other = fingers == 2 ? otherFinger(e.id) : nullptr;
        if (other) {
            const double d = std::hypot(e.x - other->x, e.y - other->y);
            const double ratio = d / *g.distance;
            const double midX = std::floor((e.x + other->x) / 2), midY = std::floor((e.y + other->y) / 2);
            const double zoom = *g.xScaleOriginal * ratio;
            // A step that would reach or pass a limit is dropped whole.
            if (zoom > levelState.minZoom && zoom < levelState.maxZoom) {
                setCameraZoom(zoom);
                cam.setPosition(midX - g.x0 * ratio, midY - g.y0 * ratio);
                g.needsResize = true;
                zoomSideEffects();
            }
        }
    } else if (firstFinger) {
        touchMode = "move";
        cam.setPosition(e.x - g.x0, e.y - g.y0);
    }
    if (firstFinger) g.firstTouch = e;
    store(e);
}

}  // namespace

double cameraZoom() {
    return masterDisplayGroup ? masterDisplayGroup->xScale() : 1.0;
}

void setCameraZoom(double zoom) {
    if (masterDisplayGroup) masterDisplayGroup->setScale(zoom, zoom * yScaleOffset);
}

bool onMapTouch(engine::TouchEvent& event) {
    if (!masterDisplayGroup) return true;
    // The map follows 1/0.9 of the finger's vertical travel.
    engine::TouchEvent e = event;
    e.y /= yScaleOffset;
    e.yStart /= yScaleOffset;
    if (touchHasSelection || sceneManager.isOverlay) return true;

    keepDeviceAwake();
    MapGesture& g = mapGesture;
    const int fingers = 1 + g.numPreviousTouches - (g.previousTouches.count(e.id) ? 1 : 0);
    engine::Group& cam = *masterDisplayGroup;
    using Phase = engine::TouchEvent::Phase;

    if (e.phase == Phase::Began) {
        if (!g.isFocus.value_or(false)) {
            g.isFocus = true;
            g.x0 = e.x - cam.x();
            g.y0 = e.y - cam.y();
            g.previousTouches.clear();
            g.numPreviousTouches = 0;
            g.firstTouch = e;
            if (uiMode == "move" || uiMode == "building") callProtected("preRender", [] { preRender(true); });
        } else if (!g.distance && fingers >= 2) {
            if (const engine::TouchEvent* other = otherFinger(e.id)) {
                const double d = std::hypot(e.x - other->x, e.y - other->y);
                const double midX = std::floor((e.x + other->x) / 2), midY = std::floor((e.y + other->y) / 2);
                if (d > 0) {
                    g.distance = d;
                    g.xScaleOriginal = cameraZoom();
                    g.x0 = midX - cam.x();
                    g.y0 = midY - cam.y();
                }
            }
        }
        store(e);
        return true;
    }
    if (!g.isFocus.value_or(false)) return true;
    if (e.phase == Phase::Moved) {
        // The threshold is in screen units on both axes: 5 units up is still a tap.
        if (std::abs(event.x - event.xStart) > kMoveThreshold ||
            std::abs(event.y - event.yStart) > kMoveThreshold)
            countedMove(e, fingers);
        return true;
    }
    release(e);
    return true;
}

void onLateUpdate(const engine::FrameEvent&) {
    if (!gameStats.loaded || !masterDisplayGroup) return;
    if (keyZoomDirection) {
        engine::Group& cam = *masterDisplayGroup;
        const double step = -kKeyZoomStep * *keyZoomDirection;
        const double sx = originX + centreX, sy = originY + centreY;
        // The map point under the screen centre, in whole units.
        auto pointUnderCentre = [&] {
            const double s = cameraZoom();
            return MapPoint{std::floor((sx - cam.x()) / s), std::floor((sy - cam.y()) / (s * yScaleOffset))};
        };
        const MapPoint before = pointUnderCentre();
        setCameraZoom(std::clamp(cameraZoom() + step, levelState.minZoom, levelState.maxZoom));
        const MapPoint after = pointUnderCentre();
        const double s = cameraZoom();
        cam.translate((after.x - before.x) * s, (after.y - before.y) * s * yScaleOffset);
        zoomSideEffects();
    }
    callProtected("preRender", [] { preRender(); });
}

void resetTouch() {
    mapGesture.isFocus.reset();
    mapGesture.numPreviousTouches = 0;
}

void keepDeviceAwake() {
    tickState.idleSeconds = 0;
    if (tickState.idleTimerOn) {
        tickState.idleTimerOn = false;
        engine::device::setIdleTimer(false);
    }
}

}  // namespace gridmere
