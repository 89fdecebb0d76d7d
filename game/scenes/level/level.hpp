#pragma once
// The city scene "level": the scene that start-up enters and that lies under every overlay. It
// builds the layer stack, waits for the game data, starts play on every city that is shown
// (playGameNow), keeps the screen metrics (resizeDisplay), begins the take-over of a city found
// through sign-in (beginSocialSync) and runs the timers of the pop-ups. It is the city view of the
// map model.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime.hpp"
#include "ports/compositionroot.hpp"
#include "utils/fps.hpp"
#include "utils/profiler.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

class LevelScene : public Scene,
                   public CityView,
                   public CameraServices,
                   public CityScene,
                   public MiniGameSwitch {
  public:
    // The city's timers go with the scene, also when it is dropped without its destroy event.
    ~LevelScene() override;
    void createScene(const SceneEvent& e) override;
    void enterScene(const SceneEvent& e) override;
    void destroyScene(const SceneEvent& e) override;
    void overlayBegan(const SceneEvent& e) override;
    void overlayEnded(const SceneEvent& e) override;

    // CityView
    double zoom() const override;
    engine::Group* messageLayer() override;
    void addMoveToCache(int x, int y, bool added) override;
    void resetTouch() override;
    void preRender() override;
    std::optional<MapLayerCounts> layerCounts() const override;

    // CityScene
    void playGameNow(bool afterSync) override;
    void stopCityAndFadeOut() override;
    void takeOverFailed() override;
    void beginSocialSync(const std::string& provider, const std::string& deviceId) override;
    void show_saveIcon(bool on) override;
    void show_NewVisits(int n) override;

    // CameraServices (the walkers, the zoom's side effects, the screenshot and the tools' roll-back
    // come with their owners)
    void resizeDisplay() override;
    void removeScreenCapture() override;
    void saveAndClose() override;
    void setAreaOfEffectAlpha() override;
    void onZoomChanged() override;
    void enablePeople() override;
    void disablePeople() override;
    void takeScreenshot(bool withClouds) override;
    void cancelMove() override;
    void cancelAction() override;

    // MiniGameSwitch (minigameswitch.cpp): the city goes still and silent behind the mini-game's
    // overlay, and comes back when it ends.
    void startMiniGame() override;
    void stopMiniGame() override;

    // The developer overlay of a debug build (one of the two).
    std::shared_ptr<FpsMeter> fpsMeter;
    std::shared_ptr<Profiler> profiler;

  private:
    void registerListeners();
    // The resize and key listeners on or off (the system listener stays).
    void listenForKeysAndResize(bool listen);
    void waitForData();
    void dataReady();
    void dataWaitTimedOut();
    void checkVersion();
    void popupCheck();
    void startTimers();
    std::weak_ptr<LevelScene> weakSelf();

    PortBinding cityViewBinding_, cameraServicesBinding_, citySceneBinding_, miniGameSwitchBinding_;
    double dataWaitStart_ = 0;
    engine::ListenerId systemListener_ = 0, resizeListener_ = 0, keyListener_ = 0, profilerKey_ = 0;
};

// How long the scene waits for the game data before it plays offline.
inline constexpr double dataWaitLimitMs = 30000;

// Start of play on the city just loaded; afterSync after a take-over.
void playGameNow(bool afterSync);
// The screen metrics from the current viewport, the HUD bars placed, a forced culling pass.
void resizeDisplay();
// The take-over of the city `deviceId` found under the sign-in of `provider`.
void beginSocialSync(const std::string& provider, const std::string& deviceId);
// The take-over's two ends on screen: the city stops and fades out; a failed take-over gives the
// city back.
void stopCityAndFadeOut();
void takeOverFailed();

// Puts the land's shading picture under the screen centre (the map layer moves under it).
void centreLandNormalMap();
// Debug builds: the frame-rate meter and the profiler back to their screen corners.
void placeDeveloperOverlays();

// The run's first-start marks back to their first values (tests).
void resetLevelRun();

}  // namespace gridmere
