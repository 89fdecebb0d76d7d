/*
 * Shows one current scene, with an overlay above it when asked, and tells scenes what happens to
 * them through named events. gotoScene closes the overlay, has load find or make the new scene and
 * tweens the views; showOverlay and hideOverlay do the same for an overlay. In a change between
 * two scenes the old one gets exitScene, the new one createScene, then the old one didExitScene
 * and the new one willEnterScene and, when its tween ends, enterScene. blockTouches_ is shared by
 * these paths and decides whether the transition blocker takes touches.
 */
#include "utils/scenemanager.hpp"

#include "engine/crashreporter.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "model/constants.hpp"

namespace gridmere {

namespace {
// The crash reporter exists only on the Google store build.
void breadcrumb(const std::string& text) {
    if (isGoogle) engine::crashreporter::breadcrumb(text);
}
}  // namespace

// The scene's own method runs first, then the listeners added for the same name. A name that
// matches no method reaches the listeners only.
void Scene::dispatchEvent(const SceneEvent& e) {
    const std::string& n = e.name;
    if (n == "createScene")
        createScene(e);
    else if (n == "willEnterScene")
        willEnterScene(e);
    else if (n == "enterScene")
        enterScene(e);
    else if (n == "exitScene")
        exitScene(e);
    else if (n == "didExitScene")
        didExitScene(e);
    else if (n == "destroyScene")
        destroyScene(e);
    else if (n == "overlayBegan")
        overlayBegan(e);
    else if (n == "overlayEnded")
        overlayEnded(e);
    auto it = listeners_.find(n);
    if (it == listeners_.end()) return;
    auto copy = it->second;  // a listener may add listeners
    for (auto& fn : copy) fn(e);
}

namespace {
struct Effect {
    bool concurrent = true;
    bool sceneAbove = false;
    // Start and end of the incoming view, end of the outgoing one (x and y in screen widths/heights).
    double fromX = 0, fromY = 0, fromAlpha = 0;
    double toAlpha = 1;
    double outX = 0, outY = 0, outAlpha = 0;
};

Effect effectNamed(const std::string& name) {
    Effect e;
    if (name == "fade") {
        // The old view fades out completely before the new one starts, so a time of 500 ms is
        // spent twice.
        e.concurrent = false;
    } else if (name == "slideLeft") {
        // The values go by field position, so the order of the fields in Effect must not change.
        // Here the new view starts one screen width to the right and moves to 0 while the old one
        // moves to one width left; both stay opaque.
        e = {true, true, 1, 0, 1, 1, -1, 0, 1};
    } else if (name == "slideRight") {
        e = {true, true, -1, 0, 1, 1, 1, 0, 1};
    } else if (name == "slideUp") {
        e = {true, true, 0, 1, 1, 1, 0, -1, 1};
    } else if (name == "slideDown") {
        e = {true, true, 0, -1, 1, 1, 0, 1, 1};
    }
    // "crossFade" and anything unknown: both views fade at once.
    return e;
}
}  // namespace

// Fetched on first use, and again after reset has dropped it.
engine::Group& SceneManager::stage() {
    if (!stage_) stage_ = engine::runtime().stagePtr();
    return *stage_;
}

void SceneManager::registerModule(const std::string& name, Module make) {
    modules_[name] = std::move(make);
}

// Registers the scene only under a name that is not empty and not yet taken. With a taken name the
// caller still gets a new scene, but getScene goes on giving the earlier one.
ScenePtr SceneManager::newScene(const std::string& name) {
    auto s = std::make_shared<Scene>();
    if (!name.empty() && !scenes_.count(name)) scenes_[name] = s;
    return s;
}

ScenePtr SceneManager::getScene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second;
}

void SceneManager::send(const ScenePtr& scene, const char* event, const engine::PropertyBag* params,
                        const std::string& sceneName) {
    // Callers can pass the result of a weak lock() without testing it.
    if (!scene) return;
    SceneEvent e;
    e.name = event;
    e.sceneName = sceneName;
    if (params) e.params = *params;
    scene->dispatchEvent(e);
}

// Twice the screen's size around its centre, which leaves half a screen to spare beyond every
// edge.
void SceneManager::placeBlocker(engine::RectShape& r) {
    r.setPosition(originX + centreX, originY + centreY);
    r.setSize(W * 2, H * 2);
}

std::shared_ptr<engine::RectShape> SceneManager::makeBlocker() {
    auto r = std::make_shared<engine::RectShape>(W * 2, H * 2);
    placeBlocker(*r);
    r->setVisible(false);
    // Nothing is drawn, yet the shape has to catch touches, so it is made hit-testable while
    // hidden.
    r->setHitTestable(true);
    r->setName("sceneManager blocker");
    return r;
}

// The module is called only when no scene is known under the name. createScene goes out on every
// load, also to a scene that still has its view from an earlier showing.
ScenePtr SceneManager::load(const std::string& name, const engine::PropertyBag& params) {
    ScenePtr scene = getScene(name);
    if (!scene) {
        auto it = modules_.find(name);
        if (it != modules_.end() && it->second) scene = it->second();
        if (!scene) return nullptr;
        scenes_[name] = scene;
    }
    if (!scene->view) scene->view = std::make_shared<engine::Group>();
    send(scene, "createScene", &params);
    return scene;
}

bool SceneManager::showOverlay(const std::string& name, SceneOptions options) {
    // A screen this build does not have: nothing is shown and nothing else changes.
    if (!getScene(name) && !hasModule(name)) {
        engine::console::print("overlay " + name + ": not in this build");
        return false;
    }
    if (overlayBlocker_) {
        overlayBlocker_->removeSelf();
        overlayBlocker_.reset();
    }
    canOverlay = false;
    breadcrumb("Loading overlay - " + name);
    const engine::PropertyBag params = std::move(options.params);  // the caller's effect and time are ignored

    ScenePtr scene = load(name, params);
    if (!scene) {
        canOverlay = true;
        engine::runtime().reportError("scene module '" + name + "' does not give a scene");
        return false;
    }
    // Sent after load has succeeded, so the current scene does not hear of an overlay that fails
    // to load.
    if (current_) send(current_, "overlayBegan", &params, name);
    send(scene, "willEnterScene", &params);

    blockTouches_ = true;
    engine::Group& view = *scene->view;
    view.setPosition(0, 0);
    view.setAlpha(0);
    view.setScale(1, 1);
    view.setRotation(0);
    view.setVisible(true);
    engine::TweenParams tp;
    tp.values = {{"alpha", 1}};
    tp.time = 100;
    // Held weakly so that the tween does not keep a closed overlay alive; enterScene is sent only
    // if the scene still exists when the 100 ms are over.
    std::weak_ptr<Scene> weak = scene;
    tp.onComplete = [this, weak, params] {
        if (auto s = weak.lock()) send(s, "enterScene", &params);
        blockTouches_ = false;
    };
    engine::runtime().transitions().to(scene->view, std::move(tp));

    overlay_ = scene;
    // hideOverlay and removeScene later take the name from the scene itself.
    scene->name = name;

    overlayBlocker_ = makeBlocker();
    auto swallow = [](engine::TouchEvent&) { return true; };
    overlayBlocker_->addTouchListener(swallow);
    overlayBlocker_->addTapListener(swallow);
    // The order of the two inserts matters: the blocker ends up above the current scene and below
    // the overlay's view.
    stage().insert(overlayBlocker_);
    stage().insert(scene->view);
    return true;
}

void SceneManager::removeScene(const ScenePtr& scene) {
    if (!scene) return;
    if (scene->view) {
        // Sent while the view is still in place, so a handler can still reach it. A scene without
        // a view gets no destroyScene.
        send(scene, "destroyScene");
        std::erase(loadedSceneMods_, scene->name);
        scene->view->removeSelf();
        scene->view.reset();
    }
    scene->timers.cancelAll();
    // Forget the scene: the next showing loads the module afresh.
    for (auto it = scenes_.begin(); it != scenes_.end();) {
        if (it->second == scene)
            it = scenes_.erase(it);
        else
            ++it;
    }
}

void SceneManager::hideOverlay(bool delayed) {
    if (overlayBlocker_) {
        overlayBlocker_->removeSelf();
        overlayBlocker_.reset();
    }
    // overlay_ is emptied before the events go out, so a handler that calls hideOverlay again
    // finds nothing left to close.
    ScenePtr scene = std::move(overlay_);
    overlay_.reset();
    if (!scene) return;
    const std::string name = scene->name;
    send(scene, "exitScene");
    send(scene, "didExitScene");
    if (!delayed) {
        removeScene(scene);
        canOverlay = true;
    } else {
        // The view disappears now, but the scene is removed a second later. The timer's copy of
        // the pointer keeps it alive until then.
        if (scene->view) scene->view->setVisible(false);
        engine::runtime().timers().performWithDelay(1000, [this, scene](const engine::TimerEvent&) {
            // Another overlay shown in the meantime keeps canOverlay as it has it.
            if (!overlay_) canOverlay = true;
            removeScene(scene);
        });
    }
    if (current_) send(current_, "overlayEnded", nullptr, name);
    breadcrumb("Closing overlay - " + name);
    blockTouches_ = false;
}

// Runs the current scene through its exit and entry again, without a tween or a call to load. Each
// event after the first waits for a zero-delay timer set by the step before, which keeps them in
// order: exitScene, didExitScene, willEnterScene, enterScene.
void SceneManager::reenter(const engine::PropertyBag& params) {
    ScenePtr scene = current_;
    auto& timers = engine::runtime().timers();
    send(scene, "exitScene");
    timers.performWithDelay(0, [this, scene, params, &timers](const engine::TimerEvent&) {
        send(scene, "didExitScene");
        timers.performWithDelay(0, [this, scene, params, &timers](const engine::TimerEvent&) {
            // createScene is sent only if the view is gone by now; otherwise the scene carries on
            // with the view it has.
            if (!scene->view) {
                scene->view = std::make_shared<engine::Group>();
                stage().insert(0, scene->view);
                send(scene, "createScene", &params);
            }
            timers.performWithDelay(0, [this, scene, params, &timers](const engine::TimerEvent&) {
                send(scene, "willEnterScene", &params);
                timers.performWithDelay(0, [this, scene, params](const engine::TimerEvent&) {
                    send(scene, "enterScene", &params);
                });
            });
        });
    });
}

bool SceneManager::gotoScene(const std::string& name, const std::string& effect, std::optional<double> time) {
    SceneOptions o;
    o.effect = effect;
    o.time = time;
    return gotoScene(name, std::move(o));
}

bool SceneManager::gotoScene(const std::string& name, SceneOptions options) {
    hideOverlay(false);
    std::string effectName = options.effect;
    double time = options.time.value_or(500);
    // With no effect named the change takes 0 ms unless a time is given; with one it takes 500 ms
    // unless a time is given.
    if (effectName.empty()) {
        effectName = "crossFade";
        time = options.time.value_or(0);
    }
    const Effect fx = effectNamed(effectName);
    const engine::PropertyBag params = options.params;

    if (current_ && name == currentSceneName_) {
        reenter(params);
        return true;
    }
    ScenePtr old = current_;
    if (old) {
        previousSceneName_ = currentSceneName_;
        send(old, "exitScene");
        if (old->view) old->view->toFront();
    }

    // Made once and kept for later changes. Its listeners return blockTouches_, so the same shape
    // takes touches during a change and lets them through otherwise.
    if (!transitionBlocker_) {
        transitionBlocker_ = makeBlocker();
        auto take = [this](engine::TouchEvent&) { return blockTouches_; };
        transitionBlocker_->addTouchListener(take);
        transitionBlocker_->addTapListener(take);
        stage().insert(transitionBlocker_);
    }
    blockTouches_ = true;

    ScenePtr scene = load(name, params);
    if (!scene) {
        blockTouches_ = false;
        engine::runtime().reportError("scene module '" + name + "' does not give a scene");
        return false;
    }
    current_ = scene;
    currentSceneName_ = name;
    scene->name = name;

    engine::GroupPtr view = scene->view;
    // A slide lays the new view on top. The fades put it at the bottom, so the old view fades away
    // above it.
    if (fx.sceneAbove)
        stage().insert(view);
    else
        stage().insert(0, view);
    transitionBlocker_->toFront();
    // Stays hidden until the lambda below runs, which for "fade" is after the old view's tween.
    view->setVisible(false);
    view->setPosition(fx.fromX * W, fx.fromY * H);
    view->setAlpha(fx.fromAlpha);
    view->setScale(1, 1);
    view->setRotation(0);

    std::weak_ptr<Scene> weakNew = scene;
    std::weak_ptr<Scene> weakOld = old;
    engine::GroupPtr oldView = old ? old->view : nullptr;
    auto in = [this, weakNew, weakOld, oldView, params, time, fx, name] {
        ScenePtr s = weakNew.lock();
        if (!s || !s->view) return;
        send(weakOld.lock(), "didExitScene");
        send(s, "willEnterScene", &params);
        s->view->setVisible(true);
        engine::TweenParams tp;
        tp.values = {{"x", 0}, {"y", 0}, {"alpha", fx.toAlpha}};
        tp.time = time;
        tp.onComplete = [this, weakNew, oldView, params, name] {
            blockTouches_ = false;
            // The old view is hidden, not removed, and its scene stays loaded until it is purged
            // or removed.
            if (oldView) oldView->setVisible(false);
            // The list is in order of arrival, which onMemoryWarning relies on. Going back to a
            // scene adds its name once more; the erases drop all its entries together.
            loadedSceneMods_.push_back(name);
            if (auto s2 = weakNew.lock()) send(s2, "enterScene", &params);
        };
        engine::runtime().transitions().to(s->view, std::move(tp));
    };

    if (oldView) {
        engine::TweenParams out;
        out.values = {{"x", fx.outX * W}, {"y", fx.outY * H}, {"alpha", fx.outAlpha}};
        out.time = time;
        out.delay = 1;
        // For "fade" the new view waits for the end of this tween; for the other effects both
        // tweens are started in this same call.
        if (!fx.concurrent) out.onComplete = in;
        engine::runtime().transitions().to(oldView, std::move(out));
        if (fx.concurrent) in();
    } else {
        in();
    }
    return true;
}

void SceneManager::listenForMemoryWarnings() {
    // Keeps a second call from adding a second listener.
    if (listening_) return;
    listening_ = true;
    memoryListener_ = engine::runtime().memoryWarning.add([this] { onMemoryWarning(); });
}

void SceneManager::onMemoryWarning() {
    // One warning purges at most one scene. With three scenes loaded and the last one showing, the
    // first goes; with two entries in the list nothing does.
    if (disableAutoPurge || loadedSceneMods_.size() <= 2) return;
    // A copy, not a reference: purgeScene erases this name from the very list it comes from.
    const std::string oldest = loadedSceneMods_.front();
    if (oldest != currentSceneName_) purgeScene(oldest);
}

// Unlike removeScene, this leaves the scene in scenes_, so the next load reuses the object, gives
// it a new view and sends createScene. The current scene is refused.
void SceneManager::purgeScene(const std::string& name) {
    ScenePtr s = getScene(name);
    if (!s || !s->view || s == current_) return;
    send(s, "destroyScene");
    std::erase(loadedSceneMods_, name);
    s->view->removeSelf();
    s->view.reset();
    s->timers.cancelAll();
}

void SceneManager::reset(bool keepModules) {
    if (!keepModules) modules_.clear();
    // Views and timers are dropped without sending the scenes any exit or destroy event.
    for (auto& [n, s] : scenes_) {
        if (!s) continue;
        if (s->view) s->view->removeSelf();
        s->timers.cancelAll();
    }
    // The current scene or the overlay may no longer be listed in scenes_, so their timers are
    // cancelled here as well.
    for (const ScenePtr* s : {&current_, &overlay_})
        if (*s) (*s)->timers.cancelAll();
    scenes_.clear();
    loadedSceneMods_.clear();
    currentSceneName_.clear();
    previousSceneName_.clear();
    current_.reset();
    overlay_.reset();
    if (overlayBlocker_) overlayBlocker_->removeSelf();
    if (transitionBlocker_) transitionBlocker_->removeSelf();
    overlayBlocker_.reset();
    transitionBlocker_.reset();
    blockTouches_ = false;
    isOverlay = false;
    canOverlay = true;
    activeScene.reset();
    disableAutoPurge = false;
    purgeOnSceneChange = false;
    stage_.reset();
    listening_ = false;  // the runtime's reset drops its listeners
}

}  // namespace gridmere
