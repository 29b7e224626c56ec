#pragma once
// On an animator state: root motion is off while the state plays, on again when it is left.
#include "nw/Animation.h"

class RootMotionOff : public nw::StateMachineBehaviour {
    NW_STATE_BEHAVIOUR(RootMotionOff, nw::StateMachineBehaviour)
public:
    void OnStateEnter(nw::Animator& animator) override { animator.applyRootMotion = false; }
    void OnStateExit(nw::Animator& animator) override { animator.applyRootMotion = true; }
};
