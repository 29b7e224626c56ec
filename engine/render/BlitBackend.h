#pragma once
// Where Graphics::Blit draws: the renderer installs itself while it has a GL context; without one
// blits are only recorded.
#include "nw/Graphics.h"

namespace nw::gfx {

class BlitBackend {
public:
    virtual ~BlitBackend() = default;
    // material is null for a plain copy.
    virtual void Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
                      int pass) = 0;
};

// Null to stop drawing blits.
void SetBlitBackend(BlitBackend* backend);

}  // namespace nw::gfx
