// The renderer that screenshots and id queries share: the window's, or one offscreen context
// made on first use. The context itself is the OS layer's (engine/os/).
#include "engine/gfx/Renderer.h"
#include "engine/os/egl/Offscreen.h"
#include "nw/UI.h"

namespace nw::gfx {

namespace {
Renderer* g_window = nullptr;

struct Offscreen {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<Renderer> renderer;
    std::string error;
    bool tried = false;
};
Offscreen& TheOffscreen() {
    // Kept for the run: Mesa's context is costly to make and its teardown at exit is not ordered
    // with ours, so it is left to the process's end.
    static Offscreen* o = new Offscreen();
    return *o;
}
}  // namespace

void SetWindowRenderer(Renderer* renderer) { g_window = renderer; }
bool HasWindowRenderer() { return g_window != nullptr; }

Renderer* SharedRenderer(std::string* error) {
    if (g_window) return g_window;
    Offscreen& o = TheOffscreen();
    if (!o.tried) {
        o.tried = true;
        o.context = OffscreenContext::Create(&o.error);
        if (o.context) {
            o.renderer = Renderer::Create(&o.error);
            if (!o.renderer) o.context.reset();
        }
    }
    if (o.context) o.context->MakeCurrent();
    if (!o.renderer && error) *error = o.error;
    return o.renderer.get();
}

bool TakeScreenshot(const std::string& path, std::string* error) {
    Renderer* r = SharedRenderer(error);
    if (!r) return false;
    if (!g_window) r->RenderFrame(Screen::width(), Screen::height());
    return WritePng(path, r->ReadPixels(), error);
}

}  // namespace nw::gfx
