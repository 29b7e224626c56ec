#include "nw/Audio.h"

#include "engine/audio/ClipSynth.h"

namespace nw {

// A length past the bound is a broken asset: refused where it is read, not made into gigabytes of sound.
void AudioClip::Bind(ClassBuilder<AudioClip>& b) {
    b.Field("length", &AudioClip::length)
        .Within(0, audio::kMaxClipSeconds)
        .Field("recipe", &AudioClip::recipe)
        .Field("file", &AudioClip::file);
}
NW_REGISTER(AudioClip)

}  // namespace nw
