#pragma once
// Timelines: a timeline asset holds a duration and named tracks; a director plays one in game
// time, binding each track to a scene object. Tracks switch their object on inside activation
// ranges, start animator states and animation clips at set times; the director's own signals
// call bound operations at set times.
#include "nw/Asset.h"
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/SceneObject.h"

#include <string>
#include <vector>

namespace nw {

// The object is active from start (included) to end (excluded).
struct TimelineActivation {
    NW_STRUCT(TimelineActivation)
    float start = 0;
    float end = 0;
    static void Bind(ClassBuilder<TimelineActivation>& b);
};

// At `time`, plays `name`: an animator state, or a clip of the simple animation component.
struct TimelineCue {
    NW_STRUCT(TimelineCue)
    float time = 0;
    std::string name;
    static void Bind(ClassBuilder<TimelineCue>& b);
};

struct TimelineTrack {
    NW_STRUCT(TimelineTrack)
    std::string name;
    std::vector<TimelineActivation> activations;  // none: the track never switches its object
    std::vector<TimelineCue> animatorStates;
    std::vector<TimelineCue> animationClips;
    static void Bind(ClassBuilder<TimelineTrack>& b);
};

// File: {"class": "TimelineAsset", "fields": {"duration": 8, "tracks": [...]}}.
class TimelineAsset : public Asset {
    NW_ASSET(TimelineAsset, Asset)
public:
    static void Bind(ClassBuilder<TimelineAsset>& b);
    float duration = 0;  // seconds
    std::vector<TimelineTrack> tracks;
    const TimelineTrack* FindTrack(const std::string& name) const;
};

struct TimelineBinding {
    NW_STRUCT(TimelineBinding)
    std::string track;
    Ref<SceneObject> target;
    static void Bind(ClassBuilder<TimelineBinding>& b);
};

struct TimelineSignal {
    NW_STRUCT(TimelineSignal)
    float time = 0;
    EventList<> calls;
    static void Bind(ClassBuilder<TimelineSignal>& b);
};

enum class DirectorWrapMode : int32_t {
    Hold = 0,  // stays on the last frame, playing, until stopped
    Loop = 1,  // starts over
    None = 2,  // stops at the end (time back to 0)
};

class PlayableDirector : public Component {
    NW_COMPONENT(PlayableDirector, Component)
public:
    static void Bind(ClassBuilder<PlayableDirector>& b);

    Ref<TimelineAsset> playableAsset;
    bool playOnAwake = true;  // plays each time its object is switched on
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    std::vector<TimelineBinding> bindings;
    std::vector<TimelineSignal> signals;
    EventList<> stopped;  // raised whenever playback stops, by Stop or by reaching the end

    void Play();
    // Stops playback; the time goes back to 0. Objects stay as the last evaluation left them.
    void Stop();
    void Pause();
    void Resume();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    // Jumps to a time (clamped to the duration) and applies the activation ranges there; cues and
    // signals passed over by a jump do not fire.
    void SetTime(double seconds);
    double duration() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Evaluate(double from, double to, bool fireCues);
    SceneObject* Bound(const std::string& track) const;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
};

}  // namespace nw
