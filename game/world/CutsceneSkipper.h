#pragma once
// Moves the timeline on its own object to a set time: a cutscene's skip button.
#include "nw/Component.h"

class CutsceneSkipper : public nw::Component {
    NW_COMPONENT(CutsceneSkipper, nw::Component)
public:
    static void Bind(nw::ClassBuilder<CutsceneSkipper>& b);

    void Skip(float SkipTime);
};
