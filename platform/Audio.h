#pragma once
// Sound: clips (assets that know their length), sources that play them and the listener that
// hears them. Without an audio device the sources still keep their state: a clip that is not
// looping stops playing once its length has passed in real time.
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Vector.h"

#include <string>
#include <vector>

namespace nw {

// File: {"class": "AudioClip", "fields": {"length": 2.5}}; its name is the asset's name.
class AudioClip : public Asset {
    NW_ASSET(AudioClip, Asset)
public:
    static void Bind(ClassBuilder<AudioClip>& b);
    float length = 0;  // seconds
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

private:
    double PlayingFor() const;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;   // real time the clip (re)started, shifted by pauses
    double pausedAt_ = 0;
    std::vector<double> oneShotEnds_;  // real times the one-shots end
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
}  // namespace Audio

}  // namespace nw
