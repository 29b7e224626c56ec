#pragma once
// The text face: DejaVu Sans baked once into an alpha atlas with stb_truetype, and text laid out
// into quads (wrapped at the rectangle's width, placed by alignment). CPU only.
#include "engine/gfx/UiLayout.h"
#include "nw/Color.h"
#include "nw/UI.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nw::gfx {

// One textured, coloured rectangle of the 2D pass, in pixels from the top left.
struct UiQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    Color color;
    int texture;  // 0: the font atlas (whose corner is white, for plain fills); else a sprite
    // A turned element's quads: its axes on the screen (y up) and its pivot in pixels (see UiElement).
    Vector2 right{1, 0}, up{0, 1};
    float pivotX = 0, pivotY = 0;
    bool turned = false;

    // A corner, turned about the pivot when the quad is.
    Vector2 Place(float x, float y) const {
        if (!turned) return {x, y};
        const float dx = x - pivotX, dy = pivotY - y;  // y up about the pivot
        return {pivotX + dx * right.x + dy * up.x, pivotY - (dx * right.y + dy * up.y)};
    }
};

class Font {
public:
    // The shipped face, or null with `error` set when it cannot be read.
    static std::unique_ptr<Font> LoadDefault(std::string* error);
    static std::unique_ptr<Font> Load(const std::filesystem::path& ttf, std::string* error);
    ~Font();

    int atlasSize() const { return atlasSize_; }
    // Coverage as RGBA (white, alpha = coverage), rows top-down; its bottom-right texels are solid.
    const std::vector<uint8_t>& atlasRgba() const { return atlas_; }
    // Texture coordinates of a solid texel, for fills drawn with the atlas bound.
    float solidU() const { return (atlasSize_ - 2.0f) / atlasSize_; }
    float solidV() const { return (atlasSize_ - 2.0f) / atlasSize_; }

    // Appends the glyphs of `text` at pixel height `size` inside `rect`. Returns how many quads.
    int Layout(std::string_view text, float size, const ScreenRect& rect, TextAnchor alignment, Color color,
               std::vector<UiQuad>& out) const;
    // The width of one line of text at a pixel height.
    float LineWidth(std::string_view text, float size) const;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int atlasSize_ = 1024;
    std::vector<uint8_t> atlas_;
};

// The file of the shipped face (fonts-dejavu-core).
std::filesystem::path DefaultFontPath();

}  // namespace nw::gfx
