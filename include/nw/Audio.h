#pragma once
// Sound: clips (assets that know their length), sources that play them and the listener that
// hears them. Without an audio device the sources still keep their state: a clip that is not
// looping stops playing once its length has passed in real time. With one, the engine's mixer
// reads this state every frame and plays it positionally.
#include "nw/Asset.h"
#include "nw/Component.h"
#include "nw/Vector.h"

#include <string>
#include <vector>

namespace nw {

// File: {"class": "AudioClip", "fields": {"length": 2.5, "recipe": "scream"}}; its name is the
// asset's name. The sound comes from `file` (a WAV file under the content folder) or is made
// from the synthesiser's `recipe`; with neither it is silence of that length.
class AudioClip : public Asset {
    NW_ASSET(AudioClip, Asset)
public:
    static void Bind(ClassBuilder<AudioClip>& b);
    float length = 0;  // seconds
    std::string recipe;
    std::string file;
};

class AudioSource : public Component {
    NW_COMPONENT(AudioSource, Component)
public:
    static void Bind(ClassBuilder<AudioSource>& b);

    Ref<AudioClip> clip;
    float volume = 1;  // 0 to 1; values outside are clamped where the sound is played
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;
    // A 3D source plays as loud as authored within this many metres, then falls off with the
    // distance: a sound that has to carry (a scream down a corridor) gets a wider one.
    float minDistance = 1;

    // Playing the clip or any one-shot that has not run out.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    // Restarts the clip from the beginning.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever is playing, without touching `clip`.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;

    // Playback as the mixer reads it.
    struct OneShot {
        Ref<AudioClip> clip;
        float volumeScale = 1;
        double end = 0;       // real time it has played out
        uint64_t serial = 0;  // one number per one-shot of this source
    };
    bool started() const { return playing_; }  // played and not stopped since (may be paused)
    bool paused() const { return paused_; }
    uint64_t playCount() const { return playCount_; }  // each Play restarts the clip
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    uint64_t stopCount() const { return stopCount_; }  // each Stop silences the one-shots too

private:
    double PlayingFor() const;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;   // real time the clip (re)started, shifted by pauses
    double pausedAt_ = 0;
    uint64_t playCount_ = 0;
    uint64_t stopCount_ = 0;
    uint64_t oneShotSerial_ = 0;
    std::vector<OneShot> oneShots_;
};

class AudioListener : public Component {
    NW_COMPONENT(AudioListener, Component)
public:
    static void Bind(ClassBuilder<AudioListener>& b);

    // The master volume every source is heard at, 0 to 1 (clamped).
    static void SetVolume(float volume);
    static float volume();
};

namespace Audio {
// Plays a clip from a temporary object at a position, removed once the clip has played.
void PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume = 1);
// The music switch of the settings: off silences the music source (the audio source on the
// main camera's object) and nothing else.
void SetMusicEnabled(bool enabled);
bool musicEnabled();
}  // namespace Audio

}  // namespace nw
