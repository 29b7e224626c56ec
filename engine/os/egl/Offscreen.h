#pragma once
// A GL ES 3.0 context with no window and no display: EGL on Mesa's surfaceless platform (the
// software renderer unless told otherwise), for screenshots and tests.
#include <memory>
#include <string>

namespace nw::gfx {

class Renderer;

class OffscreenContext {
public:
    // Null with `error` set when EGL cannot make such a context here.
    static std::unique_ptr<OffscreenContext> Create(std::string* error);
    ~OffscreenContext();
    void MakeCurrent();

    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

// The renderer that screenshots and id queries use: the window's while one is open, otherwise
// an offscreen one made on first use (and kept for the run). Null with `error` set when there
// is none to be had.
Renderer* SharedRenderer(std::string* error);
// The window registers its renderer while it runs (null when it closes).
void SetWindowRenderer(Renderer* renderer);
bool HasWindowRenderer();

// Writes the current frame as a PNG. With a window, the frame it last showed; headless, the
// scene state drawn now at the screen's size.
bool TakeScreenshot(const std::string& path, std::string* error);

}  // namespace nw::gfx
