#include "platform/Audio.h"

#include <cmath>

namespace nw {

void AudioListener::Bind(ClassBuilder<AudioListener>&) {}
NW_REGISTER(AudioListener)

namespace {
float g_volume = 1;
}

void AudioListener::SetVolume(float volume) { g_volume = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume); }
float AudioListener::volume() { return g_volume; }

}  // namespace nw
