/*
 * Attaches the map's touch and the camera's frame update to the engine runtime, detaches them, and
 * brings the city back after the city-map view. The listener ids sit in one game part, so on and
 * off calls from different screens act on the same pair. Both callbacks look up cityInput() at
 * each event.
 */
#include "view/livecity.hpp"

#include <utility>

#include "engine/easing.hpp"
#include "engine/json.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"
#include "model/gameparts.hpp"
#include "model/levelfunctions.hpp"
#include "model/protectedcall.hpp"
#include "ports/compositionroot.hpp"
#include "utils/motion.hpp"
#include "view/animations.hpp"
#include "view/layers.hpp"
#include "view/levelstate.hpp"
#include "view/renderer.hpp"

namespace gridmere {

namespace {

// The map's touch and the camera's late update listeners on the runtime.
struct LiveCityListeners {
    // Zero means that no listener is held; the switching functions test for it before they remove
    // one.
    engine::ListenerId lateUpdate = 0, mapTouch = 0;
};
LiveCityListeners& listeners() {
    return gamePart<LiveCityListeners>();
}

engine::Runtime& rt() {
    return engine::runtime();
}

}  // namespace

void listenForMapTouch(bool listen) {
    engine::ListenerId& mapTouch = listeners().mapTouch;
    // Without this check a second call would overwrite the stored id, and the first listener could
    // no longer be removed through it.
    if (listen && !levelState.mapTouchListening) {
        mapTouch = rt().touch().add([](engine::TouchEvent& e) { return cityInput().onMapTouch(e); });
        levelState.mapTouchListening = true;
    } else if (!listen) {
        // The exchange clears the stored id while handing it to remove, so a repeated off call
        // removes nothing.
        if (mapTouch) rt().touch().remove(std::exchange(mapTouch, 0));
        levelState.mapTouchListening = false;
    }
}

void listenForLateUpdate(bool listen) {
    engine::ListenerId& lateUpdate = listeners().lateUpdate;
    if (listen && !lateUpdate)
        lateUpdate = rt().lateUpdate.add([](const engine::FrameEvent& e) { cityInput().onLateUpdate(e); });
    else if (!listen && lateUpdate)
        rt().lateUpdate.remove(std::exchange(lateUpdate, 0));
}

void backFromCityMap(const nlohmann::json& data) {
    if (levelState.visitingBar) {
        tweenTo(levelState.visitingBar, {{"alpha", 1}}, 100);
    } else {
        tweenTo(uiBottomButtons, {{"alpha", 1}}, 150, engine::easing::inQuad);
        tweenTo(uiTopButtons, {{"alpha", 1}}, 100, engine::easing::inQuad);
    }
    // The zoom is set before centreOn runs below, because the shift is worked out from the group's
    // current scale.
    if (masterDisplayGroup)
        masterDisplayGroup->setScale(levelState.defaultZoom, levelState.defaultZoom * yScaleOffset);
    for (const engine::GroupPtr& g : {weatherDisplayGroup, landNormalMap, cloudDisplayGroup})
        if (g) g->setVisible(true);
    if (screenCaptureDisplayGroup) screenCaptureDisplayGroup->removeAll();
    // Both values must be present and numeric; otherwise the camera keeps its position and the
    // rest of the return still runs.
    const nlohmann::json *x = engine::json::find(data, "x"), *y = engine::json::find(data, "y");
    if (x && y && x->is_number() && y->is_number()) centreOn(x->get<double>(), y->get<double>());
    callProtected("fullRenderEnd", [] { fullRenderEnd(); });
    listenForLateUpdate(true);
    enableAllAnimations();
}

}  // namespace gridmere
