// The descriptions of the engine's value types, made here once so nw/Type.h need not include them.
#include "nw/Color.h"
#include "nw/Quaternion.h"
#include "nw/Type.h"
#include "nw/Vector.h"

namespace nw {

template <typename T>
static const TypeDesc& Described() {
    static const TypeDesc desc = detail::Describe<T>();
    return desc;
}

template <> const TypeDesc& TypeOf<Vector2>() { return Described<Vector2>(); }
template <> const TypeDesc& TypeOf<Vector3>() { return Described<Vector3>(); }
template <> const TypeDesc& TypeOf<Quaternion>() { return Described<Quaternion>(); }
template <> const TypeDesc& TypeOf<Color>() { return Described<Color>(); }
template <> const TypeDesc& TypeOf<Color32>() { return Described<Color32>(); }

}  // namespace nw
