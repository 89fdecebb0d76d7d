#pragma once
// Stand-in for the city scene "level" until the city scene itself lands. It shows a backdrop and
// the debug meters and calls what the city scene will call (app/citystart.hpp): start of play once
// the data is in, the end of the first run at once (it has no tutorial), and the overlay
// bookkeeping.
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
