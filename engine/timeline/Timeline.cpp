/*
 * Plays a timeline over scene objects: Update moves the director's time forward by the frame's
 * delta and applies the step just covered. Play, Update and SetTime all go through Evaluate, which
 * switches bound objects on or off by the time reached and, except after a SetTime, fires the
 * animator states, animation clips and signals crossed on the way. Tracks find their objects by
 * name through the director's bindings, so the asset itself holds no scene objects. Stop rewinds
 * to 0 and then tells the listeners.
 */
#include "nw/Timeline.h"

#include "nw/Animation.h"
#include "nw/Log.h"
#include "nw/Time.h"

#include <algorithm>

namespace nw {

void TimelineActivation::Bind(ClassBuilder<TimelineActivation>& b) {
    b.Field("start", &TimelineActivation::start).Field("end", &TimelineActivation::end);
}
void TimelineCue::Bind(ClassBuilder<TimelineCue>& b) { b.Field("time", &TimelineCue::time).Field("name", &TimelineCue::name); }
void TimelineTrack::Bind(ClassBuilder<TimelineTrack>& b) {
    b.Field("name", &TimelineTrack::name)
        .Field("activations", &TimelineTrack::activations)
        .Field("animatorStates", &TimelineTrack::animatorStates)
        .Field("animationClips", &TimelineTrack::animationClips);
}
void TimelineAsset::Bind(ClassBuilder<TimelineAsset>& b) {
    b.Field("duration", &TimelineAsset::duration).Field("tracks", &TimelineAsset::tracks);
}
void TimelineBinding::Bind(ClassBuilder<TimelineBinding>& b) {
    b.Field("track", &TimelineBinding::track).Field("target", &TimelineBinding::target);
}
void TimelineSignal::Bind(ClassBuilder<TimelineSignal>& b) {
    b.Field("time", &TimelineSignal::time).Field("calls", &TimelineSignal::calls);
}
NW_REGISTER(TimelineActivation)
NW_REGISTER(TimelineCue)
NW_REGISTER(TimelineTrack)
NW_REGISTER(TimelineAsset)
NW_REGISTER(TimelineBinding)
NW_REGISTER(TimelineSignal)

void PlayableDirector::Bind(ClassBuilder<PlayableDirector>& b) {
    // Writing "time" goes through SetTime, so a value set by name is clamped and applied at once
    // like one set from code.
    b.Field("playableAsset", &PlayableDirector::playableAsset)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("extrapolationMode", &PlayableDirector::extrapolationMode)
        .Field("bindings", &PlayableDirector::bindings)
        .Field("signals", &PlayableDirector::signals)
        .Field("stopped", &PlayableDirector::stopped)
        .Property("isPlaying", &PlayableDirector::isPlaying)
        .Property("isPaused", &PlayableDirector::isPaused)
        .Property("time", &PlayableDirector::time, &PlayableDirector::SetTime)
        .Property("duration", &PlayableDirector::duration)
        .Method("Play", &PlayableDirector::Play)
        .Method("Stop", &PlayableDirector::Stop)
        .Method("Pause", &PlayableDirector::Pause)
        .Method("Resume", &PlayableDirector::Resume);
}
NW_REGISTER(PlayableDirector)

const TimelineTrack* TimelineAsset::FindTrack(const std::string& name) const {
    for (const TimelineTrack& t : tracks)
        if (t.name == name) return &t;
    return nullptr;
}

double PlayableDirector::duration() const { return playableAsset ? std::max(0.0f, playableAsset->duration) : 0.0; }

// The first binding of that name wins; null makes Evaluate skip the track.
SceneObject* PlayableDirector::Bound(const std::string& track) const {
    for (const TimelineBinding& binding : bindings)
        if (binding.track == track) return binding.target.Get();
    return nullptr;
}

void PlayableDirector::OnEnable() {
    if (playOnAwake) Play();
}

void PlayableDirector::OnDisable() {
    // A timeline whose object goes away stops with it, as an object's routines do.
    if (playing_) Stop();
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Log::Warning("PlayableDirector on " + sceneObject()->name() + ": no timeline to play");
        return;
    }
    if (playing_ && !paused_) return;
    // Leaving a pause needs no Evaluate, as the objects still stand as they were; only a start
    // from stopped applies the state at time_, which SetTime may have moved from 0.
    const bool fromStart = !playing_;
    playing_ = true;
    paused_ = false;
    // The first frame applies what holds at the start, cues at time 0 included.
    if (fromStart) Evaluate(-1, time_, true);
}

void PlayableDirector::Pause() {
    if (playing_) paused_ = true;
}

void PlayableDirector::Resume() {
    if (playing_) paused_ = false;
}

void PlayableDirector::Stop() {
    const bool was = playing_;
    playing_ = false;
    paused_ = false;
    time_ = 0;
    // Invoked last, with the director already stopped and rewound, so a listener may call Play and
    // start again from 0.
    if (was) stopped.Invoke();
}

void PlayableDirector::SetTime(double seconds) {
    if (!(seconds >= 0)) seconds = 0;  // negative or NaN
    time_ = std::min(seconds, duration());
    // An empty step without cues: a jump sets the activations for the new time but fires nothing
    // it passed over.
    Evaluate(time_, time_, false);
}

void PlayableDirector::Update() {
    if (!playing_ || paused_) return;
    const double length = duration();
    const double from = time_;
    double to = from + Time::deltaTime();
    if (to >= length) {
        switch (extrapolationMode) {
            case DirectorWrapMode::Hold:
                // Later frames step from length to length, an empty range, so cues at the end fire
                // once while the activations stay applied.
                Evaluate(from, length, true);
                time_ = length;
                return;
            case DirectorWrapMode::Loop:
                Evaluate(from, length, true);
                // With length 10, from 9.9 and a delta of 0.3, to is 10.2 and wraps to 0.2: cues
                // in (9.9, 10] fire first, then those from 0 to 0.2. A zero length skips fmod,
                // which would give NaN.
                to = length > 0 ? std::fmod(to - length, length) : 0;
                time_ = to;
                Evaluate(-1, to, true);
                return;
            case DirectorWrapMode::None:
                Evaluate(from, length, true);
                Stop();
                return;
        }
    }
    // Set before Evaluate, so a signal reads the new time and its own Stop or SetTime is not
    // overwritten.
    time_ = to;
    Evaluate(from, to, true);
}

void PlayableDirector::Evaluate(double from, double to, bool fireCues) {
    const TimelineAsset* timeline = playableAsset.Get();
    if (!timeline) return;
    // Cues in (from, to]; a start from -1 takes the ones at 0.
    auto crossed = [&](float at) { return fireCues && at > from && at <= to; };
    for (const TimelineTrack& track : timeline->tracks) {
        SceneObject* target = Bound(track.name);
        if (!target) continue;
        if (!track.activations.empty()) {
            bool inside = false;
            // The end is exclusive: with spans 1 to 2 and 2 to 3, time 2 lies only in the second,
            // and the object stays on across the join.
            for (const TimelineActivation& a : track.activations) inside |= to >= a.start && to < a.end;
            if (target->activeSelf() != inside) target->SetActive(inside);
        }
        for (const TimelineCue& cue : track.animatorStates)
            if (crossed(cue.time))
                if (auto* animator = target->GetComponent<Animator>()) animator->Play(cue.name);
        for (const TimelineCue& cue : track.animationClips)
            if (crossed(cue.time))
                if (auto* animation = target->GetComponent<Animation>()) animation->Play(cue.name);
    }
    // Signals come after every track, so their calls find the objects already switched for this
    // time.
    for (const TimelineSignal& signal : signals)
        if (crossed(signal.time)) signal.calls.Invoke();
}

}  // namespace nw
