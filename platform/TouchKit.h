#pragma once
// The touch-input kit: its input rig sits inside the on-screen controls; the rig's parent's parent
// is the root the game hides and shows.
#include "platform/Component.h"
#include "platform/Vector.h"

namespace nw::touch {

// The rig that turns touches into the kit's inputs. State the console and tests can read.
class InputRig : public Component {
    NW_COMPONENT(InputRig, Component)
public:
    static void Bind(ClassBuilder<InputRig>& b);

    Vector2 moveAxis{};  // stick, -1..1 on each axis
    Vector2 lookDelta{};  // this frame's swipe
    bool jumpPressed = false;

    // The on-screen controls root (two levels up); null when the rig has no grandparent.
    SceneObject* ControlsRoot() const;
};

// The scene's first input rig among the loaded objects, or null.
InputRig* FindInputRig(bool includeInactive = false);

}  // namespace nw::touch
