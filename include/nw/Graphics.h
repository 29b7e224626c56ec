#pragma once
// Drawing one image into another through a material's shader pass, for full-screen effects.
// Headless runs draw nothing but keep a record of the calls.
#include "nw/Material.h"
#include "nw/RenderTexture.h"

#include <memory>
#include <string>
#include <vector>

namespace nw::Graphics {

// Draws `source` (as the material's "_MainTex") over the whole of `destination` with pass `pass`
// of the material's shader; a missing image makes it do nothing.
void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
          const Material& material, int pass);
// A plain copy.
void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination);

// What the last blits drew (the newest 256), for the console and tests.
struct BlitRecord {
    int sourceWidth = 0, sourceHeight = 0, destWidth = 0, destHeight = 0;
    int pass = -1;  // -1 for a plain copy
    std::string shader;
    std::map<int, float> floats;  // the material's floats at the time
};
const std::vector<BlitRecord>& RecentBlits();
void ClearRecentBlits();

}  // namespace nw::Graphics
