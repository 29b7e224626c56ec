#pragma once
// The toolkit's mode holder. Its mode is separate from the difficulty level and unused.
#include "menus/ModeType.h"
#include "nw/Component.h"

class ModeManager : public nw::Component {
    NW_COMPONENT(ModeManager, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ModeManager>& b);

    ModeType currentMode = ModeType::Story;

    virtual void SetCurrentMode(ModeType modeType);
};
