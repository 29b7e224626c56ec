#include "engine/os/sdl/Window.h"

#include "engine/core/Engine.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiLayout.h"
#include "engine/os/Device.h"
#include "engine/os/FrameLoop.h"
#include "engine/os/egl/Offscreen.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputRecording.h"
#include "engine/input/PlayStatus.h"
#include "engine/os/sdl/SdlInput.h"
#include "nw/Input.h"
#include "nw/Log.h"
#include "nw/UI.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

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

// The window, its context and the renderer drawing into it; closed in the reverse order.
struct WindowParts {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gfx::Renderer> renderer;

    ~WindowParts() {
        gfx::SetWindowRenderer(nullptr);
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

bool OpenWindow(const WindowOptions& o, WindowParts& parts, std::string* error) {
    // GL ES through EGL on X11 as well, so the same libraries serve window and offscreen.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // The click that brings the window back is a click on the game, not only on the window.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    parts.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!parts.window) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    parts.context = SDL_GL_CreateContext(parts.window);
    if (!parts.context) {
        *error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    parts.renderer = gfx::Renderer::Create(error);
    if (!parts.renderer) return false;
    gfx::SetWindowRenderer(parts.renderer.get());
    return true;
}

void ToggleFullscreen(SDL_Window* window) {
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// On a phone's sideways screen (844x390 points) the 1920x1080 layouts would be fitted at 0.36 points
// a unit, their most used text (30 units) 10.8 points high and the smallest (24) 8.7. At 0.4 the
// menus' content (975 units high) still fits, and no text is drawn below 12 points, the usual
// least for body text on phones.
constexpr float kLeastScale = 0.4f, kLeastTextPoints = 12;

// One run of frames in an open window: pump the events, run the frame, present it.
class WindowLoop {
public:
    WindowLoop(Engine& engine, WindowParts& parts, const WindowOptions& o) : engine_(engine), parts_(parts), o_(o) {}

    bool StartRecording(std::string* error) { return o_.record.empty() || recorder_.Open(o_.record, error); }

    void Run() {
        SyncSize();
        if (os::HasTouchScreen()) Input::Current().SetTouchScreen(true);
        auto next = std::chrono::steady_clock::now();
        os::RunFrames([this, next]() mutable {
            if (engine_.quitRequested() || !PumpEvents()) return false;
            engine_.Step();
            Present();
            AnswerStatusRequest();
            if (engine_.clock().isVirtual()) next = Pace(next);
            return true;
        });
        recorder_.Close(engine_.clock().frameCount);
        if (!o_.status.empty()) WritePlayStatus(engine_, o_.status);
    }

private:
    // Every event since the last frame into the engine; false when the window closes. Presses
    // run the game's handlers, so a scene load one asks for waits until the pump is done.
    bool PumpEvents() {
        input::BeginFrame();
        Engine::HandlerScope handler(engine_);
        SDL_Event e;
        std::vector<InputEvent> events;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return false;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncSize();
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                ToggleFullscreen(parts_.window);
                SyncSize();
            }
            events.clear();
            input::TranslateSdlEvent(e, PixelsPerUnit(), events);
            for (const InputEvent& ev : events) Take(ev);
        }
        return true;
    }

    void Take(const InputEvent& e) {
        recorder_.Record(engine_.clock().frameCount, e);
        feed_.Apply(e);
    }

    void Present() {
        parts_.renderer->Present(Screen::width(), Screen::height());
        SDL_GL_SwapWindow(parts_.window);
    }

    // The screen is the drawable's size; the layouts follow it at once (and a replay with them).
    void SyncSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(parts_.window, &w, &h);
        if (w == Screen::width() && h == Screen::height() && recorded_) return;
        Screen::SetResolution(w, h, (SDL_GetWindowFlags(parts_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
        const float density = PixelsPerUnit().y;
        gfx::SetLegibility(kLeastScale * density, kLeastTextPoints * density);
        InputEvent resize;
        resize.kind = InputEvent::Kind::Resize;
        resize.x = static_cast<float>(Screen::width());
        resize.y = static_cast<float>(Screen::height());
        recorder_.Record(engine_.clock().frameCount, resize);
        recorded_ = true;
    }

    // Window coordinates to drawable pixels (they differ on high-density screens).
    Vector2 PixelsPerUnit() const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(parts_.window, &ww, &wh);
        return {static_cast<float>(Screen::width()) / std::max(ww, 1), static_cast<float>(Screen::height()) / std::max(wh, 1)};
    }

    void AnswerStatusRequest() {
        if (o_.status.empty()) return;
        const std::string request = o_.status + ".request";
        std::error_code ec;
        if (!std::filesystem::exists(request, ec)) return;
        if (!WritePlayStatus(engine_, o_.status)) Log::Warning("cannot write the play status to {}", o_.status);
        std::filesystem::remove(request, ec);
    }

    // The fixed clock advances a frame's time each frame; the loop waits so that it keeps to
    // the wall clock, and a recorded play feels as it plays.
    std::chrono::steady_clock::time_point Pace(std::chrono::steady_clock::time_point next) {
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / engine_.options().fps));
        const auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else if (now - next > std::chrono::milliseconds(250)) next = now;  // fell behind: do not rush
        return next;
    }

    Engine& engine_;
    WindowParts& parts_;
    const WindowOptions& o_;
    InputFeed feed_;
    InputRecorder recorder_;
    bool recorded_ = false;
};

}  // namespace

bool DisplayAvailable(std::string* why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    return true;  // the page's canvas
#endif
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    return true;
}

int RunWindow(Engine& engine, const WindowOptions& o, std::string* error) {
    WindowParts parts;
    if (!OpenWindow(o, parts, error)) return 2;
    WindowLoop loop(engine, parts, o);
    if (!loop.StartRecording(error)) return 2;
    WindowRenderService service(*parts.renderer);
    engine.AddService(&service);
    loop.Run();
    engine.RemoveService(&service);
    return 0;
}

}  // namespace nw
