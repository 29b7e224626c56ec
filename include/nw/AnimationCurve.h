#pragma once
// A curve of keyframes, carried by components for configuration. Nothing here evaluates it yet.
#include "nw/Class.h"

#include <vector>

namespace nw {

struct Keyframe {
    NW_STRUCT(Keyframe)
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    static void Bind(ClassBuilder<Keyframe>& b) {
        b.Field("time", &Keyframe::time)
            .Field("value", &Keyframe::value)
            .Field("inTangent", &Keyframe::inTangent)
            .Field("outTangent", &Keyframe::outTangent);
    }
};

struct AnimationCurve {
    NW_STRUCT(AnimationCurve)
    std::vector<Keyframe> keys;
    static void Bind(ClassBuilder<AnimationCurve>& b) { b.Field("keys", &AnimationCurve::keys); }
};

}  // namespace nw
