#pragma once
// The window the game runs in: events in, frames out. The headless platform has no window.
#include <memory>
#include <string>

namespace engine {

class Runtime;
class Renderer;

struct WindowSettings {
    std::string title;       // empty: the app identity's name
    int contentWidth = 540;  // the fixed content area the game lays out in
    int contentHeight = 960;
    int windowWidth = 0;  // 0: chosen from the display
    int windowHeight = 0;
    bool offscreen = false;  // draw without showing a window (screenshots in CI)
};

// The content area inside the window: scaled to fit, centred, with letterbox margins.
struct Viewport {
    double scale = 1;                 // window pixels per content unit
    double originX = 0, originY = 0;  // where content (0,0) lies, in window pixels
    // The visible area in content units (wider or taller than the content when letterboxed).
    double screenOriginX = 0, screenOriginY = 0, actualWidth = 540, actualHeight = 960;
};
Viewport fitContent(int contentW, int contentH, int windowW, int windowH);

class Platform {
  public:
    virtual ~Platform() = default;
    // Reads pending window events into the runtime (touches, keys, resize, quit); false on quit.
    virtual bool pumpEvents(Runtime& rt) = 0;
    // Shows the frame the renderer drew.
    virtual void present() = 0;
    virtual const Viewport& viewport() const = 0;
    virtual std::unique_ptr<Renderer> createRenderer() = 0;
};

// The window platform (SDL2 and GL); nullptr with a console line when no window can be made.
std::unique_ptr<Platform> createWindowPlatform(const WindowSettings& settings);
// No window, no pixels: the null renderer.
std::unique_ptr<Platform> createHeadlessPlatform(const WindowSettings& settings);

// The viewport of the running platform (the content metrics the game reads), and its change.
const Viewport& currentViewport();
void setCurrentViewport(const Viewport& v);

}  // namespace engine
