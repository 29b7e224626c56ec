#pragma once
// The animation step: advances every enabled animator and simple animation component after the
// frame's routines and delayed calls, firing state behaviours and timed events as states play.
#include "engine/core/Engine.h"
#include "nw/Animation.h"

#include <vector>

namespace nw::anim {

class AnimationService final : public FrameService {
public:
    static AnimationService* Current();

    void Add(Animator* a) { Add(animators_, a); }
    void Remove(Animator* a) { Remove(animators_, a); }
    void Add(Animation* a) { Add(animations_, a); }
    void Remove(Animation* a) { Remove(animations_, a); }

    void AfterUpdate() override;
    void StepAll(float dt);
    size_t animatorCount() const { return animators_.size(); }

private:
    // Events may enable or disable animators mid-step: removal leaves a hole that is closed after
    // the step, so the walk never skips or repeats one.
    template <typename T> void Add(std::vector<T*>& list, T* item) {
        if (item->animSlot >= 0) return;
        item->animSlot = static_cast<int32_t>(list.size());
        list.push_back(item);
    }
    template <typename T> void Remove(std::vector<T*>& list, T* item) {
        if (item->animSlot < 0) return;
        list[static_cast<size_t>(item->animSlot)] = nullptr;
        item->animSlot = -1;
        holes_ = true;
        if (!stepping_) Compact();
    }
    void Compact();

    std::vector<Animator*> animators_;
    std::vector<Animation*> animations_;
    bool stepping_ = false;
    bool holes_ = false;
};

}  // namespace nw::anim
