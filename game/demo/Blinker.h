#pragma once
// Demo component: switches a target object (usually a child) off and on every `interval` scaled
// seconds with a routine, logging each switch ("Blinker Flame off").
#include "nw/Component.h"
#include "nw/SceneObject.h"

namespace nw::demo {

class Blinker : public Component {
    NW_COMPONENT(Blinker, Component)
public:
    static void Bind(ClassBuilder<Blinker>& b);

    Ref<SceneObject> target;
    float interval = 0.5f;
    int blinks = 0;  // switches made so far

    // The routine ends when this object is switched off; switching it on again restarts it.
    void OnEnable() override;
    // Stops blinking and leaves the target on.
    void Halt();

private:
    Routine Blink();
};

}  // namespace nw::demo
