#pragma once
// Stand-in for the city scene "level" until the city scene itself lands. It does only what the
// rest of the frame relies on: it waits for the game data, then fades the loading screen out and
// removes it (so touches reach the screen again), and it keeps the scene manager's overlay fields
// and the overlay hand-back fields of gameStats as the city scene would.
#include "utils/fps.hpp"
#include "utils/profiler.hpp"
#include "utils/scenemanager.hpp"

namespace gridmere {

class LevelStandIn : public Scene {
  public:
    void createScene(const SceneEvent& e) override;
    void enterScene(const SceneEvent& e) override;
    void destroyScene(const SceneEvent& e) override;
    void overlayBegan(const SceneEvent& e) override;
    void overlayEnded(const SceneEvent& e) override;

    bool playing() const { return playing_; }
    // The developer overlay of a debug build (one of the two).
    std::shared_ptr<FpsMeter> fpsMeter;
    std::shared_ptr<Profiler> profiler;

  private:
    void waitForData();
    std::uint64_t pollTimer_ = 0;
    bool playing_ = false;
    std::uint64_t keyListener_ = 0;
};

}  // namespace gridmere
