/*
 * Plays a named clip as a timer: Play picks the clip and zeroes the time, StepAnimation advances
 * it, and Stop clears both. OnEnable and OnDisable add the component to the animation step and
 * take it out. The clip's length and loop flag decide when it ends by itself.
 */
#include "engine/anim/AnimationService.h"
#include "nw/Log.h"
#include "nw/SceneObject.h"

namespace nw {

void AnimationClipData::Bind(ClassBuilder<AnimationClipData>& b) {
    b.Field("name", &AnimationClipData::name)
        .Field("length", &AnimationClipData::length)
        .Field("loop", &AnimationClipData::loop);
}
NW_REGISTER(AnimationClipData)

void Animation::Bind(ClassBuilder<Animation>& b) {
    b.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Property("isPlaying", &Animation::isPlaying)
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method<std::string>("Play", static_cast<bool (Animation::*)(std::string)>(&Animation::Play))
        .Method("Stop", &Animation::Stop);
}
NW_REGISTER(Animation)

Animation::~Animation() {
    // A negative slot means the component is not listed.
    if (animSlot >= 0)
        if (auto* s = anim::AnimationService::Current()) s->Remove(this);
}

void Animation::OnEnable() {
    if (auto* s = anim::AnimationService::Current()) s->Add(this);
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() {
    if (auto* s = anim::AnimationService::Current()) s->Remove(this);
    Stop();
}

bool Animation::Play() {
    if (clip.empty()) return false;
    return Play(clip);
}

bool Animation::Play(std::string name) {
    for (const AnimationClipData& c : clips) {
        if (c.name != name) continue;
        // Points into clips, so the list must not be changed while a clip plays.
        playing_ = &c;
        time_ = 0;
        return true;
    }
    // An unknown name leaves the current clip playing.
    Log::Warning("Animation on '{}': no clip \"{}\"", sceneObject()->Path(), name);
    return false;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0;
}

void Animation::StepAnimation(float dt) {
    if (!playing_) return;
    time_ += dt;
    // A clip of length 1 at 0.98 stepped by 0.05 reaches 1.03 and stops; a looping one keeps
    // counting without wrapping.
    if (!playing_->loop && time_ >= playing_->length) Stop();
}

}  // namespace nw
