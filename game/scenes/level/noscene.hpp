#pragma once
// What the city scene's ports answer while no city scene exists: the map model and the state on
// their own, and the time before the scene is created or after it is destroyed. The zoom is the
// camera's, floating texts go on the stage, and there is no city on screen to play, lock, fade,
// cull, count, walk or roll back.
#include <string>

#include "ports/ports.hpp"
#include "ports/toolports.hpp"

namespace gridmere {

class NoCityScene final : public CityView, public CameraServices, public CityScene, public MiniGameSwitch {
  public:
    // CityView
    double zoom() const override;
    engine::Group* messageLayer() override { return nullptr; }
    void addMoveToCache(int, int, bool) override {}
    void resetTouch() override {}
    void preRender() override {}
    std::optional<MapLayerCounts> layerCounts() const override { return std::nullopt; }

    // CameraServices
    void resizeDisplay() override {}
    void setAreaOfEffectAlpha() override {}
    void onZoomChanged() override {}
    void enablePeople() override {}
    void disablePeople() override {}
    void takeScreenshot(bool) override {}
    void removeScreenCapture() override {}
    void cancelMove() override {}
    void cancelAction() override {}
    void saveAndClose() override {}

    // CityScene
    void playGameNow(bool) override {}
    void stopCityAndFadeOut() override {}
    void takeOverFailed() override {}
    void beginSocialSync(const std::string&, const std::string&) override {}
    void show_saveIcon(bool) override {}
    void show_NewVisits(int) override {}

    // MiniGameSwitch: no city to still or bring back.
    void startMiniGame() override {}
    void stopMiniGame() override {}
};

}  // namespace gridmere
