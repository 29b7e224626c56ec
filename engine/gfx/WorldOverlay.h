#pragma once
// Lines and 3D text in the world as coloured, textured triangles (the font atlas, whose corner is
// solid white for the lines), built on the CPU each frame for one camera's eye.
#include "engine/gfx/Font.h"
#include "nw/Vector.h"

#include <vector>

namespace nw::gfx {

struct OverlayVertex {
    float x, y, z, u, v, r, g, b, a;
};

// Every active LineRenderer's polyline as camera-facing strips, every active TextMesh's text and
// every ParticleBurst's particles as squares across the camera's right and up.
// A text line is characterSize x 0.1 units tall (scaled by fontSize / 13 when fontSize is set),
// centred on its object, reading along its +x with +y up, facing -z.
void BuildWorldOverlay(Vector3 eye, Vector3 right, Vector3 up, const Font* font, std::vector<OverlayVertex>& out);

}  // namespace nw::gfx
