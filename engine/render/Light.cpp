/*
 * Binds the light's settings under the names by which scene data and the console reach them.
 */
#include "nw/Rendering.h"

namespace nw {

void Light::Bind(ClassBuilder<Light>& b) {
    b.Field("type", &Light::type)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("color", &Light::color)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}
NW_REGISTER(Light)

}  // namespace nw
