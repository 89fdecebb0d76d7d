#include "app/levelstandin.hpp"

#include "app/citystart.hpp"
#include "app/startup.hpp"
#include "config.hpp"
#include "constants.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "levelconfig.hpp"

namespace gridmere {

void LevelStandIn::createScene(const SceneEvent&) {
    // A plain backdrop where the map will be.
    auto back = engine::display::newRect(view.get(), originX + centreX, originY + centreY, W, H);
    back->setFillColor(0.22f, 0.45f, 0.2f, 1);

    // Debug builds measure themselves: the profiler when asked for, else the frame-rate meter.
    // On the desktop every debug run stands for the simulator.
    if (_debug) {
        if (_profile && engine::runtime().renderer()) {
            ProfilerOptions o;
            o.frames = 30;
            o.alpha = 0.8;
            o.hideGraph = true;
            profiler = Profiler::create(o, originX + 10, originY + centreY, view.get());
            std::weak_ptr<Profiler> weak = profiler;
            keyListener_ = engine::runtime().key().add([weak](const engine::KeyEvent& k) {
                if (k.keyName == "p" && k.phase == engine::KeyEvent::Phase::Up)
                    if (auto p = weak.lock()) p->onTap();
            });
        } else {
            fpsMeter = FpsMeter::create(originX + 20, originY + H - 140, view.get());
        }
    }
}

void LevelStandIn::enterScene(const SceneEvent&) {
    engine::console::print("city scene entered");
    waitForData();
}

void LevelStandIn::waitForData() {
    std::weak_ptr<Scene> weak = weak_from_this();
    pollTimer_ = startCityWhenDataReady(
        [weak] {
            auto self = weak.lock();
            return self && self->view;
        },
        [weak] {
            auto scene = std::static_pointer_cast<LevelStandIn>(weak.lock());
            if (scene) scene->playing_ = true;
            // This scene has no first-run tutorial: it ends at once, as the city scene ends it.
            endFirstRun();
        });
}

void LevelStandIn::destroyScene(const SceneEvent&) {
    if (pollTimer_) engine::runtime().timers().cancel(pollTimer_);
    if (keyListener_) engine::runtime().key().remove(keyListener_);
    fpsMeter.reset();
    profiler.reset();
}

void LevelStandIn::overlayBegan(const SceneEvent&) {
    cityOverlayBegan();
}

void LevelStandIn::overlayEnded(const SceneEvent&) {
    cityOverlayEnded();
}

}  // namespace gridmere
