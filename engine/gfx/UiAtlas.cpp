#include "engine/gfx/UiAtlas.h"

#include <algorithm>

namespace nw::gfx {

void UiAtlas::Create(const Pixels& font) {
    Release();
    width_ = std::max(font.width, kCell * kColumns);
    fontHeight_ = font.height;
    height_ = fontHeight_ + kCell * kRows;
    // Transparent white round the pictures: a filtered read across a cell's edge blends in nothing.
    Pixels all{width_, height_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4, 255)};
    for (size_t i = 3; i < all.rgba.size(); i += 4) all.rgba[i] = 0;
    for (int y = 0; y < font.height; ++y)
        std::copy_n(&font.rgba[static_cast<size_t>(y) * font.width * 4], static_cast<size_t>(font.width) * 4,
                    &all.rgba[static_cast<size_t>(y) * width_ * 4]);
    texture_ = UploadTexture(all, false);
    font_ = {0, 0, static_cast<float>(font.width) / width_, static_cast<float>(font.height) / height_};
    used_ = 0;
}

void UiAtlas::Release() {
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
}

bool UiAtlas::Add(const Pixels& picture, UvRect* where) {
    if (!texture_ || picture.width != kCell || picture.height != kCell || used_ >= kColumns * kRows) return false;
    const int x = (used_ % kColumns) * kCell, y = fontHeight_ + (used_ / kColumns) * kCell;
    ++used_;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, kCell, kCell, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // The cell exactly, texel for texel as the picture on its own; only a picture opaque at its
    // very edge shows the difference (its outermost half texel fades into the clear round it).
    *where = {static_cast<float>(x) / width_, static_cast<float>(y) / height_, static_cast<float>(x + kCell) / width_,
              static_cast<float>(y + kCell) / height_};
    return true;
}

}  // namespace nw::gfx
