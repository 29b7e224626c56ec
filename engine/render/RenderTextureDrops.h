#pragma once
// Render textures released or destroyed since the last call, by id: the renderer frees their GPU
// images.
#include <cstdint>
#include <vector>

namespace nw::gfx {
std::vector<uint64_t> TakeDroppedRenderTextures();
}
