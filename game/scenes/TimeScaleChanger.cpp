/*
 * Lets a bound control set the global time scale, so that 1.5 arrives as 1 and -1 as 0.
 */
#include "scenes/TimeScaleChanger.h"

#include "nw/Mathf.h"
#include "nw/Time.h"

namespace RAZUDIZ::Utils::MiniComponents::Misc {

void TimeScaleChanger::Bind(nw::ClassBuilder<TimeScaleChanger>& b) {
    b.Method<float>("SetTimeScale", &TimeScaleChanger::SetTimeScale);
}
NW_REGISTER(TimeScaleChanger)

void TimeScaleChanger::SetTimeScale(float value) { nw::Time::SetTimeScale(nw::Mathf::Clamp01(value)); }

}  // namespace RAZUDIZ::Utils::MiniComponents::Misc
