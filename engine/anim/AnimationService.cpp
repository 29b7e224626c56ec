/*
 * Registers the animation service with the engine and steps its two lists once a frame, simple
 * animations before animators. Removal during a step leaves null slots, and Compact closes them
 * when the step ends.
 */
#include "engine/anim/AnimationService.h"

#include <memory>

namespace nw::anim {

namespace {
const bool kRegistered = [] {
    Engine::RegisterStandardService(
        [](Engine&) -> std::unique_ptr<FrameService> { return std::make_unique<AnimationService>(); });
    return true;
}();

// Renumbers as it closes holes, because Remove finds an item by its animSlot: [A, null, B] becomes
// [A, B] with slots 0 and 1.
template <typename T> void CompactList(std::vector<T*>& list) {
    size_t out = 0;
    for (T* item : list) {
        if (!item) continue;
        item->animSlot = static_cast<int32_t>(out);
        list[out++] = item;
    }
    list.resize(out);
}
}  // namespace

AnimationService* AnimationService::Current() {
    (void)kRegistered;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<AnimationService>() : nullptr;
}

void AnimationService::Compact() {
    if (!holes_) return;
    holes_ = false;
    CompactList(animators_);
    CompactList(animations_);
}

void AnimationService::AfterUpdate() { StepAll(Engine::Current().clock().deltaTime); }

void AnimationService::StepAll(float dt) {
    stepping_ = true;
    // By index: animators enabled by an event join the end and step this frame too.
    for (size_t i = 0; i < animations_.size(); ++i)
        if (Animation* a = animations_[i]) a->StepAnimation(dt);
    // A simple animation enabled from here on waits for the next frame, as its list is already
    // done.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->StepAnimator(dt);
    stepping_ = false;
    Compact();
}

}  // namespace nw::anim
