#pragma once
// Pause (0) and resume (1) controls. Values are clamped to 0..1: nothing speeds the game up.
#include "nw/Component.h"

namespace RAZUDIZ::Utils::MiniComponents::Misc {

class TimeScaleChanger : public nw::Component {
    NW_COMPONENT(TimeScaleChanger, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TimeScaleChanger>& b);
    void SetTimeScale(float value);
};

}  // namespace RAZUDIZ::Utils::MiniComponents::Misc
