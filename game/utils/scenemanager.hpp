#pragma once
// The scene manager: the screens of the game as named scenes. One scene is entered with gotoScene
// (the city scene "level", once, at the end of start-up); every other screen is an overlay shown
// over it with showOverlay and removed with hideOverlay, one at a time. Each showing of an overlay
// makes its scene afresh from its module and hiding it destroys it, so nothing of an overlay
// survives between showings. The fade of an overlay is always 100 ms.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/signal.hpp"
#include "engine/timerscope.hpp"

namespace gridmere {

struct SceneEvent {
    std::string name;       // "createScene", "willEnterScene", "enterScene", "exitScene", ...
    std::string sceneName;  // overlayBegan / overlayEnded: the overlay's name
    engine::PropertyBag params;
};

// A scene: an event dispatcher whose own handlers are the virtual functions below. Listeners added
// by name are called too (after the scene's own handler).
class Scene : public std::enable_shared_from_this<Scene> {
  public:
    virtual ~Scene() = default;

    engine::GroupPtr view;  // made by the manager before createScene
    std::string name;       // the name the scene was shown under (overlays)
    // The scene's own timers and tweens: the manager cancels them when it removes the scene, so
    // nothing the scene started fires once it is gone.
    engine::TimerScope timers;

    virtual void createScene(const SceneEvent&) {}
    virtual void willEnterScene(const SceneEvent&) {}
    virtual void enterScene(const SceneEvent&) {}
    virtual void exitScene(const SceneEvent&) {}
    virtual void didExitScene(const SceneEvent&) {}
    virtual void destroyScene(const SceneEvent&) {}
    virtual void overlayBegan(const SceneEvent&) {}
    virtual void overlayEnded(const SceneEvent&) {}

    using Listener = std::function<void(const SceneEvent&)>;
    void addEventListener(const std::string& event, Listener fn) {
        listeners_[event].push_back(std::move(fn));
    }
    void dispatchEvent(const SceneEvent& e);

  private:
    std::map<std::string, std::vector<Listener>> listeners_;
};
using ScenePtr = std::shared_ptr<Scene>;

// Options of gotoScene and showOverlay. showOverlay reads only params.
struct SceneOptions {
    std::string effect;  // gotoScene: "fade", "crossFade", "slideLeft", "slideRight", "slideUp", "slideDown"
    std::optional<double> time;  // ms
    engine::PropertyBag params;
    bool isModal = false;  // ignored: an overlay always blocks the scene under it
};

class SceneManager {
  public:
    // A scene module: makes a fresh scene each time it is loaded.
    using Module = std::function<ScenePtr()>;
    void registerModule(const std::string& name, Module make);
    bool hasModule(const std::string& name) const { return modules_.count(name) != 0; }

    // A new plain scene; registered under the name when one is given and none is registered yet.
    ScenePtr newScene(const std::string& name = {});

    // Enters a scene. Without an effect the transition is "crossFade" over 0 ms.
    bool gotoScene(const std::string& name, SceneOptions options = {});
    bool gotoScene(const std::string& name, const std::string& effect, std::optional<double> time = {});
    // Shows an overlay over the entered scene (always a 100 ms fade). False when there is no module
    // of that name (one console line, nothing else changes), and with an unhandled error naming
    // the module when its module gives no scene.
    bool showOverlay(const std::string& name, SceneOptions options = {});
    // Hides the shown overlay; delayed keeps its scene alive 1000 ms more (canOverlay comes back then).
    void hideOverlay(bool delayed = false);

    // Shared fields.
    bool isOverlay = false;
    bool canOverlay = true;
    std::optional<std::string> activeScene;

    // Flags of the manager.
    bool disableAutoPurge = false;
    bool purgeOnSceneChange = false;

    // Look-ups.
    ScenePtr getScene(const std::string& name) const;
    const std::string& getCurrentSceneName() const { return currentSceneName_; }
    const std::string& getPrevious() const { return previousSceneName_; }
    const ScenePtr& shownOverlay() const { return overlay_; }
    const std::vector<std::string>& loadedSceneMods() const { return loadedSceneMods_; }
    engine::Group& stage();
    // The blockers (tests look at them).
    const std::shared_ptr<engine::RectShape>& overlayBlocker() const { return overlayBlocker_; }
    const std::shared_ptr<engine::RectShape>& transitionBlocker() const { return transitionBlocker_; }
    bool transitionBlockerActive() const { return blockTouches_; }

    // Purges the oldest entered scene on a memory warning (see onMemoryWarning).
    void listenForMemoryWarnings();
    void onMemoryWarning();
    void purgeScene(const std::string& name);

    // The group scenes live in (default: the runtime's stage).
    void setStage(engine::GroupPtr stage) { stage_ = std::move(stage); }
    // Back to the launch state: no scenes, no modules kept, no blockers (tests).
    void reset(bool keepModules = false);

  private:
    ScenePtr load(const std::string& name, const engine::PropertyBag& params);
    void removeScene(const ScenePtr& scene);
    void send(const ScenePtr& scene, const char* event, const engine::PropertyBag* params = nullptr,
              const std::string& sceneName = {});
    std::shared_ptr<engine::RectShape> makeBlocker();
    void placeBlocker(engine::RectShape& r);
    void reenter(const engine::PropertyBag& params);

    std::map<std::string, Module> modules_;
    std::map<std::string, ScenePtr> scenes_;
    std::vector<std::string> loadedSceneMods_;
    std::string currentSceneName_, previousSceneName_;
    ScenePtr current_;
    ScenePtr overlay_;
    std::shared_ptr<engine::RectShape> overlayBlocker_;
    std::shared_ptr<engine::RectShape> transitionBlocker_;
    bool blockTouches_ = false;
    engine::GroupPtr stage_;
    engine::ListenerId memoryListener_ = 0;
    bool listening_ = false;
};

extern SceneManager& sceneManager;

}  // namespace gridmere
