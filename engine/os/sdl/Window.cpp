#include "engine/os/sdl/Window.h"

#include "engine/core/Engine.h"
#include "engine/os/egl/Offscreen.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiLayout.h"
#include "engine/os/sdl/SdlInput.h"
#include "engine/input/PointerPresses.h"
#include "nw/Log.h"
#include "nw/UI.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace nw {
namespace {

// Draws in the frame loop's render step, so after-render hooks and the end of the frame see
// the frame already drawn.
class WindowRenderService : public FrameService {
public:
    explicit WindowRenderService(gfx::Renderer& r) : renderer_(r) {}
    void Render() override { renderer_.RenderFrame(Screen::width(), Screen::height()); }

private:
    gfx::Renderer& renderer_;
};

void ToggleFullscreen(SDL_Window* window) {
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

bool DisplayAvailable(std::string* why) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    return true;
}

int RunWindow(Engine& engine, const WindowOptions& o, std::string* error) {
    // GL ES through EGL on X11 as well, so the same libraries serve window and offscreen.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 2;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        *error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 2;
    }
    SDL_GL_SetSwapInterval(1);
    std::unique_ptr<gfx::Renderer> renderer = gfx::Renderer::Create(error);
    if (!renderer) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 2;
    }
    gfx::SetWindowRenderer(renderer.get());
    auto service = std::make_unique<WindowRenderService>(*renderer);
    engine.AddService(service.get());

    auto syncSize = [&] {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetResolution(w, h, (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
    };
    syncSize();
    // Window coordinates to drawable pixels (they differ on high-density screens).
    auto toPixels = [&](int x, int y, float* px, float* py) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        *px = x * static_cast<float>(Screen::width()) / std::max(ww, 1);
        *py = y * static_cast<float>(Screen::height()) / std::max(wh, 1);
    };

    PointerPresses presses;
    bool running = true;
    while (running && !engine.quitRequested()) {
        input::BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            float x = 0, y = 0;
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncSize();
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                          (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                        ToggleFullscreen(window);
                        syncSize();
                    }
                    break;
                // Touch presses arrive as fingers; the mouse events SDL makes from them are skipped,
                // and so are clicks while the pointer is locked to look around (it is not on the UI).
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                        !SDL_GetRelativeMouseMode()) {
                        toPixels(e.button.x, e.button.y, &x, &y);
                        presses.Down(renderer->uiLayout(), x, y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK) &&
                        !SDL_GetRelativeMouseMode()) {
                        toPixels(e.motion.x, e.motion.y, &x, &y);
                        presses.Move(renderer->uiLayout(), x, y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
                        !SDL_GetRelativeMouseMode()) {
                        toPixels(e.button.x, e.button.y, &x, &y);
                        presses.Up(renderer->uiLayout(), x, y);
                    }
                    break;
                case SDL_FINGERDOWN:
                    presses.Down(renderer->uiLayout(), e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height());
                    break;
                case SDL_FINGERMOTION:
                    presses.Move(renderer->uiLayout(), e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height());
                    break;
                case SDL_FINGERUP:
                    presses.Up(renderer->uiLayout(), e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height());
                    break;
                default:
                    break;
            }
            input::HandleSdlEvent(e);
        }
        if (!running) break;
        engine.Step();
        renderer->Present(Screen::width(), Screen::height());
        SDL_GL_SwapWindow(window);
    }

    engine.RemoveService(service.get());
    gfx::SetWindowRenderer(nullptr);
    renderer.reset();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace nw
