#pragma once
// The canvases' pictures in one texture, so that the 2D pass draws in one batch: the font atlas
// on top, the sprites below it in cells of kCell x kCell texels. Sprites of another size, or
// more than the cells hold, keep a texture of their own (and a batch of their own).
#include "engine/gfx/GlObjects.h"
#include "engine/gfx/Textures.h"

#include <array>
#include <vector>

namespace nw::gfx {

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // A picture's own coordinates (0 to 1) to the texture's.
    float U(float u) const { return u0 + u * (u1 - u0); }
    float V(float v) const { return v0 + v * (v1 - v0); }
};

class UiAtlas {
public:
    static constexpr int kCell = 256, kColumns = 4, kRows = 4;

    // Uploads the font's atlas (or one white texel block without a font).
    void Create(const Pixels& font);
    void Release();
    // Places a kCell-square picture in the next free cell: false when it is not that size or
    // no cell is free.
    bool Add(const Pixels& picture, UvRect* where);

    GLuint texture() const { return texture_; }
    const UvRect& font() const { return font_; }

private:
    GLuint texture_ = 0;
    int width_ = 0, height_ = 0, fontHeight_ = 0, used_ = 0;
    UvRect font_;
};

}  // namespace nw::gfx
