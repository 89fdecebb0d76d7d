#pragma once
// The city scene's input port on the camera's handlers (view/camera.hpp). It needs nothing
// but the camera, so it is the port's own default from the start.
#include "ports/sceneports.hpp"

namespace gridmere {

class CameraInput final : public CityInput {
  public:
    void onLateUpdate(const engine::FrameEvent& e) override;
    bool onMapTouch(engine::TouchEvent& e) override;
    void onSystemEvent(const engine::SystemEvent& e) override;
    bool onKey(const engine::KeyEvent& e) override;
    void resetTouch() override;
};

}  // namespace gridmere
