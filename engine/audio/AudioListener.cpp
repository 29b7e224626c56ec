/*
 * Holds the process-wide master volume and music switch as plain values; setting them makes no
 * sound call, and the mixer picks them up at its next sync.
 */
#include "nw/Audio.h"

#include <cmath>

namespace nw {

void AudioListener::Bind(ClassBuilder<AudioListener>&) {}
NW_REGISTER(AudioListener)

namespace {
float g_volume = 1;
}

namespace {
bool g_music = true;
}
void Audio::SetMusicEnabled(bool enabled) { g_music = enabled; }
bool Audio::musicEnabled() { return g_music; }

// NaN is turned into silence before the clamp, so the stored volume stays within 0 to 1.
void AudioListener::SetVolume(float volume) { g_volume = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume); }
float AudioListener::volume() { return g_volume; }

}  // namespace nw
