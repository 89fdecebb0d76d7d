#pragma once
// The city scene's input port: the camera's handlers (view/camera.hpp) and the scene's keys and
// system events (input.cpp). It is the port's own default from the start.
#include "ports/sceneports.hpp"

namespace gridmere {

// Keys: "escape"/"back", "space" (screenshot), "up"/"+" and "down"/"-" (zoom). True when consumed.
bool onKey(const engine::KeyEvent& event);
// Resume and suspend.
void onSystemEvent(const engine::SystemEvent& event);

class CameraInput final : public CityInput {
  public:
    void onLateUpdate(const engine::FrameEvent& e) override;
    bool onMapTouch(engine::TouchEvent& e) override;
    void onSystemEvent(const engine::SystemEvent& e) override;
    bool onKey(const engine::KeyEvent& e) override;
    void resetTouch() override;
};

}  // namespace gridmere
