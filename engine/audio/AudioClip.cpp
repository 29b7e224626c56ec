#include "nw/Audio.h"

namespace nw {

void AudioClip::Bind(ClassBuilder<AudioClip>& b) { b.Field("length", &AudioClip::length).Field("recipe", &AudioClip::recipe).Field("file", &AudioClip::file); }
NW_REGISTER(AudioClip)

}  // namespace nw
