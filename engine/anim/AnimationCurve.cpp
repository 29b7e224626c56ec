/*
 * Registers the keyframe and curve types with the class registry.
 */
#include "nw/AnimationCurve.h"

namespace nw {

NW_REGISTER(Keyframe)
NW_REGISTER(AnimationCurve)

}  // namespace nw
