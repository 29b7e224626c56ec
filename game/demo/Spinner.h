#pragma once
// Demo component: turns its object about an axis at a steady rate of scaled time, so a paused
// game (time scale 0) stands still. Used by the demonstration scene and the console tests.
#include "nw/Component.h"
#include "nw/Vector.h"

namespace nw::demo {

class Spinner : public Component {
    NW_COMPONENT(Spinner, Component)
public:
    static void Bind(ClassBuilder<Spinner>& b);

    float degreesPerSecond = 90;
    Vector3 axis{0, 1, 0};
    // The angle turned so far, kept apart from the transform so it reads back exactly.
    float angle = 0;

    void Update() override;
    void SetSpeed(float degrees) { degreesPerSecond = degrees; }
    void Stop() { degreesPerSecond = 0; }
};

}  // namespace nw::demo
