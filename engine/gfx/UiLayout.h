#pragma once
// Lays the canvases out on the screen: every active object under a canvas gets a rectangle in
// pixels, in drawing order (canvases by sorting order, then depth first). The reference
// resolution is the root's own size (the size the layout was authored at); the canvas is scaled
// to fit the screen and centred, and its root then spans the whole screen. An element whose position
// code has set (its local position is not zero) has its pivot at its world position, in screen pixels from the
// bottom left, as on a screen-space canvas.
#include "nw/UI.h"

#include <vector>

namespace nw {
class SceneObject;
}

namespace nw::gfx {

// Pixels from the top left, y down.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct UiElement {
    SceneObject* object = nullptr;
    ScreenRect rect;
    float scale = 1;  // pixels per canvas unit
    // How the element turns on the screen: its rectangle transforms' rotations (its own and its
    // parents') seen face on, as the images of the canvas's x and y axes (y up), about its pivot in
    // pixels. Unturned: right (1, 0), up (0, 1). Hit-testing uses the unturned rectangle.
    Vector2 right{1, 0}, up{0, 1};
    float pivotX = 0, pivotY = 0;
    bool Turned() const { return right != Vector2{1, 0} || up != Vector2{0, 1}; }
};

// The reference size when a root canvas has none of its own.
inline constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;

std::vector<UiElement> LayOutCanvases(int screenWidth, int screenHeight);

// Legibility on small screens (a phone's, sideways): the least scale the canvases are laid out
// at, and the least pixel height text is drawn at, whatever the screen (0: none, the default).
// Fitting the authored layout to such a screen would shrink its text below what can be read; the
// window sets both from the screen's pixel density (os/sdl/Window.cpp). Laid out larger than it
// fits, an authored element that would cross the screen's edge (the HUD's top row) is moved in.
void SetLegibility(float minimumScale, float minimumTextHeight);
float MinimumScale();
float MinimumTextHeight();

// What a press at a pixel (from the top left) reaches: the topmost image or control there, and
// from it the nearest Button, Toggle or Slider above it (itself included). Null when nothing
// there takes presses or something without a control covers the point.
Component* ControlAt(const std::vector<UiElement>& layout, float x, float y);

// Delivers a press there to the control through the same operations the console's `press`
// uses (a slider takes the value under the pointer). Returns whether a control reacted.
bool PressAt(const std::vector<UiElement>& layout, float x, float y);

}  // namespace nw::gfx
