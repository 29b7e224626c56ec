#include "nw/UI.h"

#include <algorithm>

namespace nw::Screen {
namespace {
// Headless runs have no display to ask; this is the size the game's layouts are authored for.
int g_width = 1920;
int g_height = 1080;
bool g_fullScreen = true;
}  // namespace

int width() { return g_width; }
int height() { return g_height; }
bool fullScreen() { return g_fullScreen; }

void SetResolution(int w, int h, bool fullscreen) {
    // A zero-sized screen would divide by zero in every projection and layout.
    g_width = std::max(w, 1);
    g_height = std::max(h, 1);
    g_fullScreen = fullscreen;
}

}  // namespace nw::Screen
