/*
 * Advances a stored angle each frame and writes the whole local rotation from it, so a rotation
 * set elsewhere is overwritten.
 */
#include "demo/Spinner.h"

#include "nw/Time.h"
#include "nw/Transform.h"

#include <cmath>

namespace nw::demo {

void Spinner::Bind(ClassBuilder<Spinner>& b) {
    b.Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("axis", &Spinner::axis)
        .Field("angle", &Spinner::angle)
        .Method<float>("SetSpeed", &Spinner::SetSpeed)
        .Method("Stop", &Spinner::Stop);
}
NW_REGISTER(Spinner)

void Spinner::Update() {
    // Wrapped to [0, 360) so a long run keeps its precision.
    angle = std::fmod(angle + degreesPerSecond * Time::deltaTime(), 360.0f);
    // std::fmod keeps the sign of its input, so turning backwards can give -10, which becomes 350.
    if (angle < 0) angle += 360.0f;
    // The axis scales the Euler angles directly, so its length matters: {0, 2, 0} turns twice as
    // fast.
    transform().SetLocalEulerAngles(axis * angle);
}

}  // namespace nw::demo
