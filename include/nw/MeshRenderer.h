#pragma once
// Visible geometry: a primitive mesh with a material. Headless runs keep the state and draw
// nothing; the renderer reads it each frame.
#include "nw/Color.h"
#include "nw/Component.h"
#include "nw/Material.h"
#include "nw/Rendering.h"
#include "nw/Vector.h"

#include <string>

namespace nw {

// Unit-sized shapes centred on the origin: a 1x1x1 box, a 1x1 plane facing up (+y), a 1x1 quad
// facing back (-z, towards a camera looking along +z), a cylinder, sphere and capsule of
// diameter 1 along y (cylinder and sphere 1 high, capsule 2).
enum class PrimitiveType { Box, Plane, Quad, Cylinder, Sphere, Capsule };
template <>
struct EnumNames<PrimitiveType> {
    static constexpr std::array<const char*, 6> names{"box", "plane", "quad", "cylinder", "sphere", "capsule"};
};

class MeshRenderer : public Component {
    NW_COMPONENT(MeshRenderer, Component)
public:
    static void Bind(ClassBuilder<MeshRenderer>& b);

    PrimitiveType mesh = PrimitiveType::Box;
    // The mesh is stretched to `size` and moved by `center` in the object's own space (as a box
    // collider describes its box), then placed by the transform.
    Vector3 center{};
    Vector3 size{1, 1, 1};
    Material material;
    bool castShadows = true;
};

}  // namespace nw
