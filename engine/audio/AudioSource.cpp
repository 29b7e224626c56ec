/*
 * Keeps a source's playback state as plain bookkeeping on the real-time clock; no samples are
 * handled here. Play stamps a start time, and isPlaying and time work out the rest from it through
 * PlayingFor, so a clip that runs out needs no event to end it. One shots sit in a separate list
 * with their own end times. Enabling may start the clip, and disabling stops it along with the one
 * shots.
 */
#include "nw/Audio.h"
#include "nw/Time.h"

#include <algorithm>
#include <cmath>

namespace nw {

void AudioSource::Bind(ClassBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::time)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}
NW_REGISTER(AudioSource)

namespace {
// Sound plays in real time: pausing the game (time scale 0) does not freeze it.
double Now() { return Time::realtimeSinceStartup(); }
}  // namespace

double AudioSource::PlayingFor() const { return (paused_ ? pausedAt_ : Now()) - startedAt_; }

bool AudioSource::isPlaying() const {
    double now = Now();
    // One shots are tested first because Pause does not hold them: they count as playing while the
    // main clip is paused.
    for (const OneShot& o : oneShots_)
        if (o.end > now) return true;
    if (!playing_ || paused_) return false;
    const AudioClip* c = clip.Get();
    if (!c) return false;
    return loop || PlayingFor() < c->length;
}

float AudioSource::time() const {
    const AudioClip* c = clip.Get();
    if (!playing_ || !c || c->length <= 0) return 0;
    double t = PlayingFor();
    if (loop) return static_cast<float>(std::fmod(t, static_cast<double>(c->length)));
    return static_cast<float>(std::min(t, static_cast<double>(c->length)));
}

void AudioSource::Play() {
    // A source on an inactive object or switched off makes no sound.
    if (!isActiveAndEnabled() || !clip) return;
    playing_ = true;
    paused_ = false;
    startedAt_ = Now();
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    oneShots_.clear();
    ++stopCount_;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = Now();
}

void AudioSource::UnPause() {
    if (!paused_) return;
    // Moves the start on by the length of the pause, so PlayingFor resumes where it stood: started
    // at 10, paused at 12 and resumed at 20 gives a start of 18, still 2 seconds in.
    startedAt_ += Now() - pausedAt_;
    paused_ = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    double now = Now();
    // Expired entries are dropped as a new one arrives, so the list does not grow without a
    // per-frame update.
    std::erase_if(oneShots_, [now](const OneShot& o) { return o.end <= now; });
    oneShots_.push_back({oneShot, volumeScale, now + oneShot->length, ++oneShotSerial_});
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace nw
