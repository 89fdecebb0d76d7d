// The window platform: an SDL2 window with a GL context (GL 3.3 core, else GLES 3.0), the content
// area scaled to fit with letterbox margins, desktop input, resize and the frame shown by the GL
// renderer. Works under SDL_VIDEODRIVER=offscreen (EGL on Mesa) for screenshots and tests.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/desktop_input.hpp"
#include "engine/fonts.hpp"
#include "engine/gl.hpp"
#include "engine/identity.hpp"
#include "engine/log.hpp"
#include "engine/platform.hpp"
#include "engine/runtime.hpp"
#include "engine/textfield.hpp"
#include "engine/texture.hpp"

namespace engine {

namespace {

class SdlWindowPlatform final : public Platform {
  public:
    SdlWindowPlatform(SDL_Window* w, SDL_GLContext ctx, bool gles, const WindowSettings& s)
        : window_(w),
          context_(ctx),
          gles_(gles),
          settings_(s),
          alive_(std::make_shared<bool>(true)),
          link_(std::make_shared<WindowLink>()) {
        updateViewport();
    }

    ~SdlWindowPlatform() override {
        // GL objects go while the context still exists.
        if (GLRenderer* r = asGL(runtime().renderer()); r && r->drawsFor(link_.get()))
            runtime().setRenderer(nullptr);
        *alive_ = false;
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
    }

    bool pumpEvents(Runtime& rt) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    rt.system.emit(SystemEvent{SystemEvent::Type::ApplicationExit});
                    return false;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        updateViewport();
                        int dw = 0, dh = 0;
                        SDL_GL_GetDrawableSize(window_, &dw, &dh);
                        rt.resize.emit(ResizeEvent{dw, dh});
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        rt.guarded([&] { input_.cancel(rt.input()); });
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        rt.system.emit(SystemEvent{SystemEvent::Type::ApplicationSuspend});
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                        rt.system.emit(SystemEvent{SystemEvent::Type::ApplicationResume});
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                        PointerEvent p;
                        p.type =
                            e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up;
                        p.x = e.button.x;
                        p.y = e.button.y;
                        p.clicks = e.button.clicks;
                        p.twoFinger = (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) != 0;
                        rt.guarded([&] { input_.pointer(p, rt.input()); });
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (input_.buttonDown()) {
                        PointerEvent p;
                        p.type = PointerEvent::Type::Move;
                        p.x = e.motion.x;
                        p.y = e.motion.y;
                        rt.guarded([&] { input_.pointer(p, rt.input()); });
                    }
                    break;
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    PointerEvent p;
                    p.type = PointerEvent::Type::Wheel;
                    p.x = mx;
                    p.y = my;
                    p.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                    rt.guarded([&] { input_.pointer(p, rt.input()); });
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    const Uint16 mod = e.key.keysym.mod;
                    const std::string name = desktopKeyName(e.key.keysym.sym, (mod & KMOD_SHIFT) != 0);
                    const auto phase = e.type == SDL_KEYDOWN ? KeyEvent::Phase::Down : KeyEvent::Phase::Up;
                    rt.guarded([&] {
                        rt.input().key(name, phase, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                                       (mod & KMOD_ALT) != 0);
                    });
                    break;
                }
                case SDL_TEXTINPUT:  // typed text goes to the focused text field
                    rt.guarded([&] { textinput::deliver(e.text.text); });
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    void present() override {
        const auto t0 = std::chrono::steady_clock::now();
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        presentFrame(*link_, dw, dh);
        SDL_GL_SwapWindow(window_);
        waitForFrame();
        runtime().setPresentTime(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }

    const Viewport& viewport() const override { return viewport_; }

    std::unique_ptr<Renderer> createRenderer() override {
        SDL_GL_MakeCurrent(window_, context_);
        // A picture read from a file decodes when GL first takes it, one at a time, and its pixels
        // go once GL holds it: the process never holds every picture decoded at once.
        textures().setDecodeOnDemand(true);
        auto r = std::make_unique<GLRenderer>(alive_, gles_, link_);
        r->setContentSize(settings_.contentWidth, settings_.contentHeight);
        return r;
    }

  private:
    void updateViewport() {
        int dw = 0, dh = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        SDL_GetWindowSize(window_, &ww, &wh);
        viewport_ = fitContent(settings_.contentWidth, settings_.contentHeight, dw, dh);
        setCurrentViewport(viewport_);
        input_.setMapping(ww > 0 ? static_cast<double>(dw) / ww : 1, viewport_);
        // The renderers this window made read the size from the link when they draw.
        link_->pixelsW = std::max(1, dw);
        link_->pixelsH = std::max(1, dh);
        link_->viewport = viewport_;
    }

    // Waits (a second at most) until the GPU has drawn the frame just shown, so that building the
    // next frame never overlaps a queued one: the driver holds no more than one frame's commands,
    // and a software rasteriser (which keeps every queued frame's binned triangles in memory) runs
    // in a fraction of the memory. The loop paces frames itself, so nothing else waits for the GPU.
    static void waitForFrame() {
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (!drawn) return;
        glClientWaitSync(drawn, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(drawn);
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    bool gles_;
    WindowSettings settings_;
    std::shared_ptr<bool> alive_;
    Viewport viewport_;
    DesktopInput input_;
    std::shared_ptr<WindowLink> link_;
};

}  // namespace

std::unique_ptr<Platform> createWindowPlatform(const WindowSettings& s) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        console::print(std::string("Window: no video: ") + SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = s.offscreen || (driver && std::strcmp(driver, "offscreen") == 0);
    int w = s.windowWidth, h = s.windowHeight;
    if (w <= 0 || h <= 0) {
        w = s.contentWidth;
        h = s.contentHeight;
        SDL_Rect usable;
        if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            // As tall as the screen allows, in the content's shape.
            h = std::max(240, usable.h * 9 / 10);
            w = h * s.contentWidth / std::max(1, s.contentHeight);
            if (w > usable.w * 9 / 10) {
                w = std::max(320, usable.w * 9 / 10);
                h = w * s.contentHeight / std::max(1, s.contentWidth);
            }
        }
    }
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                          {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    // The environment variable named by the app identity's GLES setting, set to 1, tries OpenGL ES
    // first (to check that path on a desktop).
    if (const char* es = std::getenv(appIdentity().glesSetting.c_str()); es && std::strcmp(es, "1") == 0)
        std::swap(attempts[0], attempts[1]);
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= s.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        SDL_Window* win = SDL_CreateWindow((s.title.empty() ? appIdentity().name : s.title).c_str(),
                                           SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!win) continue;
        SDL_GLContext ctx = SDL_GL_CreateContext(win);
        if (!ctx) {
            SDL_DestroyWindow(win);
            continue;
        }
        SDL_GL_MakeCurrent(win, ctx);
        SDL_GL_SetSwapInterval(0);  // the loop paces frames itself
        fonts::install();
        return std::make_unique<SdlWindowPlatform>(win, ctx, a.gles, s);
    }
    console::print(std::string("Window: no GL context (GL 3.3 core or GLES 3.0): ") + SDL_GetError());
    return nullptr;
}

}  // namespace engine
