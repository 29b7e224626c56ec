#pragma once
// Drawing in tests: the shared offscreen renderer (tests skip, saying why, only where EGL can make
// no context at all), pixel reads, and the shipped game driven through the console.
#include "engine/ads/AdNetworks.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/os/egl/Offscreen.h"
#include "engine/gfx/Renderer.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "nw/Rendering.h"
#include "nw/UI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace nw::test {

// Sets `r` to the offscreen renderer, or skips the test when none can be made.
// A context that cannot build the renderer's programs is a fault of ours, not of the machine.
#define NW_REQUIRE_RENDERER(r)                                                                              \
    do {                                                                                                    \
        std::string why_;                                                                                   \
        r = ::nw::gfx::SharedRenderer(&why_);                                                               \
        if (!r && why_.find("shader") != std::string::npos) FAIL() << why_;                                 \
        if (!r) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here, so nothing is drawn: " << why_; \
    } while (0)

// Luminance of a pixel (0-255) from the top left.
inline float Luma(const gfx::Pixels& p, int x, int y) {
    const uint8_t* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
}

// Mean luminance over a rectangle of pixels.
inline float MeanLuma(const gfx::Pixels& p, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x, ++n) sum += Luma(p, x, y);
    return n ? static_cast<float>(sum / n) : 0;
}

// How many pixels of a rectangle differ between two pictures by more than `threshold` in any channel.
inline int DifferingPixels(const gfx::Pixels& a, const gfx::Pixels& b, const gfx::ScreenRect& r, int threshold = 24) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.height, static_cast<int>(r.y + r.h)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.width, static_cast<int>(r.x + r.w)); ++x) {
            const uint8_t* p = &a.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
            const uint8_t* q = &b.rgba[(static_cast<size_t>(y) * b.width + x) * 4];
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - q[c]) > threshold) {
                    ++n;
                    break;
                }
        }
    return n;
}

// A world point's pixel (from the top left) in the main camera's view of the current screen.
inline std::pair<int, int> PixelOf(Vector3 world) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y)};
}

// The shipped game in an engine of its own, with in-memory preferences and the simulated ads.
class ShippedGame {
public:
    ShippedGame() { engine.SetPrefs(&prefs); }
    // Runs console lines; fails the test on a bad line or a failed expectation.
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        int status = console.Run(in, "test");
        ASSERT_EQ(status, kConsoleOk) << err.str();
    }

    MemoryPreferenceStore prefs;
    Engine engine{EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR}};
    std::ostringstream out, err;
    Console console{engine, out, err};
    ads::AdNetworks adNetworks{engine};
};

// The shipped game drawn offscreen: a test opens it on a screen of its picture's size, at the
// highest quality, and draws; the screen size goes back to the default afterwards.
class ShippedPictureTest : public ::testing::Test {
protected:
    gfx::Renderer* renderer = nullptr;
    std::unique_ptr<ShippedGame> game;
    int width = 0, height = 0;

    // For SetUp: skips the test when nothing can be drawn; else starts the game on a w x h screen
    // and runs the console lines.
    void Open(int w, int h, const std::string& lines) {
        std::string why;
        renderer = gfx::SharedRenderer(&why);
        if (!renderer && why.find("shader") != std::string::npos) FAIL() << why;
        if (!renderer) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here, so nothing is drawn: " << why;
        width = w, height = h;
        Screen::SetResolution(w, h);
        QualitySettings::SetQualityLevel(4);
        game = std::make_unique<ShippedGame>();
        game->Run(lines);
    }
    void TearDown() override { Screen::SetResolution(1920, 1080); }

    gfx::Pixels Draw() {
        renderer->RenderFrame(width, height);
        return renderer->ReadPixels();
    }
};

}  // namespace nw::test
