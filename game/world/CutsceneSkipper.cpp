/*
 * Looks the director up on each call and hands it SkipTime unchanged; an object without one
 * ignores the skip.
 */
#include "world/CutsceneSkipper.h"

#include "nw/Timeline.h"

void CutsceneSkipper::Bind(nw::ClassBuilder<CutsceneSkipper>& b) { b.Method<float>("Skip", &CutsceneSkipper::Skip); }
NW_REGISTER(CutsceneSkipper)

void CutsceneSkipper::Skip(float SkipTime) {
    if (auto* director = GetComponent<nw::PlayableDirector>()) director->SetTime(SkipTime);
}
