#pragma once
// Four start-up steps, each on its module's call by default: the stopwatch of the drawing
// utilities (startTimer), the renderer's fill filters (shaders::load) and the two texture caches
// (initTextureCaches). The ads manager's step does nothing until installOnlineServices()
// (utils/connection.hpp) sets it. Start-up (app/startup.cpp) runs them and gives a game its
// defaults (defaultStartupHooks).
#include <functional>

namespace gridmere {

struct StartupHooks {
    std::function<void()> startTimer;
    std::function<void()> loadAdManager;
    std::function<void()> loadRenderer;
    std::function<void()> initTextureCaches;
};
extern StartupHooks& startupHooks;

}  // namespace gridmere
