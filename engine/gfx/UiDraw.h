#pragma once
// The 2D pass's geometry: quads for every image, text, slider and toggle of the laid-out
// canvases, in drawing order. CPU only; the renderer batches them by texture.
#include "engine/gfx/Font.h"
#include "engine/gfx/UiLayout.h"

#include <functional>
#include <string>
#include <vector>

namespace nw::gfx {

// Texture id for a sprite name (0: none, draw a plain fill).
using SpriteLookup = std::function<int(const std::string& sprite)>;

std::vector<UiQuad> BuildUiQuads(const std::vector<UiElement>& layout, const Font* font, const SpriteLookup& sprites);

}  // namespace nw::gfx
