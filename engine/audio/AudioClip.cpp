#include "platform/Audio.h"

namespace nw {

void AudioClip::Bind(ClassBuilder<AudioClip>& b) { b.Field("length", &AudioClip::length); }
NW_REGISTER(AudioClip)

}  // namespace nw
