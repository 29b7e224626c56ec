/*
 * Plays the scene's audio components through OpenAL. Each Sync places the listener, then compares
 * every enabled source's play and stop counters, clip and one-shot serials with what its Voice
 * recorded last time, and starts or stops sounds where they differ. Clips pass through ClipSamples
 * into buffers cached per clip, which voices and one-shots share. OpenAL calls act on the current
 * context, so the constructor, Sync and the destructor make it current first, and the helpers rely
 * on that.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"
#include "nw/Log.h"
#include "nw/Mathf.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace nw {

namespace {

// The engine's space is left-handed (z forward); OpenAL's is right-handed (-z forward).
void ToAL(Vector3 v, ALfloat out[3]) {
    // Flipping z alone converts between the two systems, so (1, 2, 3) becomes (1, 2, -3).
    // Directions need it as much as positions do.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// A clip's file, under the content folder: a path that climbs out of it or is absolute is refused.
std::filesystem::path ContentFile(const std::string& file) {
    // Normalising first folds inner dots, so the test on the first part is enough:
    // "sfx/../hit.wav" becomes "hit.wav" and passes, while "sfx/../../hit.wav" becomes
    // "../hit.wav" and is refused. An empty result signals refusal.
    const std::filesystem::path rel = std::filesystem::path(file).lexically_normal();
    if (file.empty() || rel.is_absolute() || rel.has_root_name() || (!rel.empty() && *rel.begin() == ".."))
        return {};
    const Engine* e = Engine::CurrentOrNull();
    // With no engine running the path stays relative to the working directory.
    return (e ? e->options().contentDir : std::filesystem::path()) / rel;
}

// Gives mono samples and sets their rate. A file takes precedence over a recipe, and one that
// fails to load does not fall back to the recipe. An empty result means silence; a clip with
// neither file nor recipe gets there without a warning.
std::vector<float> ClipSamples(const AudioClip& clip, int* rate) {
    *rate = AudioMixer::kClipRate;
    if (!clip.file.empty()) {
        const std::filesystem::path path = ContentFile(clip.file);
        audio::Pcm pcm;
        std::string error;
        if (path.empty()) {
            Log::Warning("audio clip \"{}\": file \"{}\" is outside the content folder; it plays silent", clip.name(),
                         clip.file);
        } else if (audio::ReadWav(path, pcm, &error)) {
            *rate = pcm.sampleRate;
            return std::move(pcm.samples);
        } else {
            Log::Warning("audio clip \"{}\": {}; it plays silent", clip.name(), error);
        }
    } else if (!clip.recipe.empty()) {
        if (audio::IsSynthRecipe(clip.recipe)) return audio::Synthesize(clip.recipe, clip.length, *rate);
        Log::Warning("audio clip \"{}\": no synth recipe \"{}\"; it plays silent", clip.name(), clip.recipe);
    }
    return {};
}

// The music plays from the main camera, or from an object of its own tagged "Music" (one that
// outlives scene loads, so the tune runs on from one scene into the next).
bool IsMusic(const AudioSource& s) { return s.sceneObject()->CompareTag("MainCamera") || s.sceneObject()->CompareTag("Music"); }

ALint StateOf(ALuint id) {
    // Preset so that a failed query reads as a source that has never played, not as a stopped one.
    ALint state = AL_INITIAL;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
}

// Called again on every sync, so volume, pitch and position changes reach sounds that are already
// playing. OpenAL needs a pitch above zero, hence the lower clamp.
void PlaceSource(ALuint id, const AudioSource& s, float gain) {
    alSourcef(id, AL_GAIN, gain);
    alSourcef(id, AL_PITCH, Mathf::Clamp(s.pitch, 0.01f, 3.0f));
    // A 2D source (spatial blend under a half) sits on the listener; a 3D one where its object is.
    if (s.spatialBlend >= 0.5f) {
        ALfloat p[3];
        ToAL(s.transform().position(), p);
        alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(id, AL_POSITION, p);
        alSourcef(id, AL_REFERENCE_DISTANCE, Mathf::Clamp(s.minDistance, 0.01f, 500.0f));
    } else {
        // Relative positions are measured from the listener, so zero keeps the sound there however
        // the listener moves.
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(id, AL_POSITION, 0, 0, 0);
    }
}

ALuint NewSource() {
    ALuint id = 0;
    alGenSources(1, &id);
    // As loud as authored within the source's minDistance (set as it is placed), then falling
    // off with the distance.
    alSourcef(id, AL_REFERENCE_DISTANCE, 1.0f);
    // With the clamped inverse model set in the constructor, gain is ref / (ref + rolloff *
    // (distance - ref)). For a reference distance of 2 and a listener 8 away that is 2 / (2 + 6) =
    // 0.25.
    alSourcef(id, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(id, AL_MAX_DISTANCE, 500.0f);
    return id;
}

}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::OpenDevice(std::string* error) {
    // Probing the backends on a machine without sound makes the libraries print lines of their
    // own on standard error; the caller's one warning says it all, so they are held back here.
    ALCdevice* device = nullptr;
    {
        // Flushed before the swap so that text already buffered still reaches the real standard
        // error.
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if both descriptors are valid, since without a saved copy the stream
        // could not be restored. If either failed, the device is still opened, just without the
        // muting.
        if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        device = alcOpenDevice(nullptr);
        if (saved >= 0 && null >= 0) ::dup2(saved, STDERR_FILENO);
        if (null >= 0) ::close(null);
        if (saved >= 0) ::close(saved);
    }
    if (!device) {
        if (error) *error = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        if (error) *error = "the sound device gave no context";
        return nullptr;
    }
    // Keeps this value if the query below writes nothing.
    ALCint rate = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    // The mixer takes ownership of the device and context here and frees both in its destructor;
    // the failure paths above have to close the device themselves.
    return std::unique_ptr<AudioMixer>(new AudioMixer(device, context, false, rate));
}

std::unique_ptr<AudioMixer> AudioMixer::OpenLoopback(int sampleRate, std::string* error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        if (error) *error = "the loopback device could not be opened";
        return nullptr;
    }
    // Pairs of key and value ended by a zero. Stereo float must match the buffer RenderSamples
    // hands over, which has two floats per frame.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        alcCloseDevice(device);
        if (error) *error = "the loopback device gave no context";
        return nullptr;
    }
    return std::unique_ptr<AudioMixer>(new AudioMixer(device, context, true, sampleRate));
}

AudioMixer::AudioMixer(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate)
    : device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate) {
    alcMakeContextCurrent(context_);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

AudioMixer::~AudioMixer() {
    alcMakeContextCurrent(context_);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source. The context is likewise detached before it is destroyed, and the device closes
    // last.
    for (auto& [key, v] : voices_) Release(v);
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// Returns the cached buffer, making it on first use; null only for a null clip. Silent clips are
// cached as empty too, so their warning is not repeated each frame. The pointer refers to a map
// entry and holds until that entry is erased.
const AudioMixer::Buffer* AudioMixer::BufferFor(AudioClip* clip) {
    if (!clip) return nullptr;
    auto it = buffers_.find(clip);
    // The key is a bare address that a later clip may reuse, so the Ref confirms that the entry
    // still belongs to this clip.
    if (it != buffers_.end() && it->second.clip.Get() == clip) return &it->second;
    if (it != buffers_.end()) {  // a new clip where a destroyed one was
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    int rate = kClipRate;
    const std::vector<float> samples = ClipSamples(*clip, &rate);
    std::vector<int16_t> pcm(samples.size());
    // Scales to 16 bits: 1.0 becomes 32767 and 0.5 becomes 16384, as lround takes 16383.5 away
    // from zero. The upload size is in bytes, two per sample.
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(samples[i] * 32767.0f));
    Buffer b;
    b.clip = clip;
    b.empty = pcm.empty();
    alGenBuffers(1, &b.id);
    if (!b.empty) alBufferData(b.id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), rate);
    return &(buffers_[clip] = b);
}

void AudioMixer::SyncListener() {
    // Set before the early return, so the master volume applies even without a listener; position
    // and orientation then keep their last values.
    alListenerf(AL_GAIN, AudioListener::volume());
    const AudioListener* listener = Objects::FindObjectOfType<AudioListener>();
    if (!listener) return;
    const Transform& t = listener->transform();
    // OpenAL takes orientation as six floats, the forward vector followed by the up vector.
    ALfloat p[3], at[6];
    ToAL(t.position(), p);
    ToAL(t.forward(), at);
    ToAL(t.up(), at + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, at);
}

void AudioMixer::Release(Voice& v) {
    if (v.id) alDeleteSources(1, &v.id);
    for (Shot& s : v.shots) alDeleteSources(1, &s.id);
    // Zero marks a voice without a source, so a second Release deletes nothing and SyncVoice makes
    // a new source when needed.
    v.id = 0;
    v.shots.clear();
}

void AudioMixer::SyncVoice(Voice& v, AudioSource& s) {
    float gain = Mathf::Clamp01(s.volume);
    // Silenced by gain rather than stopped, so the clip keeps advancing and is heard from its
    // current place once unmuted.
    if (s.mute || (IsMusic(s) && !Audio::musicEnabled())) gain = 0;
    if (!v.id) v.id = NewSource();

    // Stops are handled before plays, so a stop followed by a play between two syncs still ends
    // with the clip playing. One-shots are stopped here and removed by the sweep at the end.
    if (s.stopCount() != v.stopCount) {
        v.stopCount = s.stopCount();
        alSourceStop(v.id);
        for (Shot& shot : v.shots) alSourceStop(shot.id);
    }
    AudioClip* clip = s.clip.Get();
    if (s.playCount() != v.playCount || clip != v.clip) {
        // A changed play count restarts the clip from the beginning; a changed clip alone swaps
        // the buffer and leaves the source stopped.
        const bool restart = s.playCount() != v.playCount;
        v.playCount = s.playCount();
        v.clip = clip;
        // OpenAL does not allow changing the buffer of a playing source. Detaching it first also
        // means an empty or null clip leaves nothing behind to play.
        alSourceStop(v.id);
        alSourcei(v.id, AL_BUFFER, 0);
        const Buffer* b = BufferFor(clip);
        if (b && !b->empty) alSourcei(v.id, AL_BUFFER, static_cast<ALint>(b->id));
        if (restart && b && !b->empty && s.started()) alSourcePlay(v.id);
    }
    alSourcei(v.id, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    PlaceSource(v.id, s, gain);
    const ALint state = StateOf(v.id);
    if (!s.started()) {
        if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(v.id);
    } else if (s.paused()) {
        if (state == AL_PLAYING) alSourcePause(v.id);
    } else if (state == AL_PAUSED) {
        alSourcePlay(v.id);
    }

    for (const AudioSource::OneShot& o : s.oneShots()) {
        // Serials at or below the last one handled have had their turn, so a one-shot still listed
        // next frame is not played twice. The mark moves before the empty check so that silent
        // clips are passed over as well.
        if (o.serial <= v.lastShot) continue;
        v.lastShot = o.serial;
        const Buffer* b = BufferFor(o.clip.Get());
        if (!b || b->empty) continue;
        // The scale has a floor of zero but no ceiling: volume 0.5 with scale 2 plays at gain 1.
        Shot shot{o.serial, NewSource(), Mathf::Max(0.0f, o.volumeScale)};
        alSourcei(shot.id, AL_BUFFER, static_cast<ALint>(b->id));
        PlaceSource(shot.id, s, gain * shot.scale);
        alSourcePlay(shot.id);
        v.shots.push_back(shot);
    }
    // Finished one-shots give their source back to OpenAL; the rest follow the component's current
    // position, pitch and gain.
    std::erase_if(v.shots, [&](Shot& shot) {
        if (StateOf(shot.id) == AL_STOPPED) {
            alDeleteSources(1, &shot.id);
            return true;
        }
        PlaceSource(shot.id, s, gain * shot.scale);
        return false;
    });
}

void AudioMixer::Sync() {
    alcMakeContextCurrent(context_);
    SyncListener();
    for (auto& [key, v] : voices_) v.seen = false;
    for (AudioSource* s : Objects::FindObjectsOfType<AudioSource>()) {
        if (!s->enabled()) continue;
        Voice& v = voices_[s];
        if (v.source.Get() != s) {  // a new source, or a new one where a destroyed one was
            Release(v);
            // Resetting the counters to zero makes a source that has already been told to play
            // count as a fresh start, so one switched off and on again begins its clip anew.
            v = Voice{};
            v.source = s;
        }
        v.seen = true;
        SyncVoice(v, *s);
    }
    // Sources gone (destroyed, switched off or on an inactive object) fall silent.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        Release(it->second);
        // erase returns the next entry, which keeps the loop valid while removing.
        it = voices_.erase(it);
    }
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip) {
            ++it;
            continue;
        }
        alDeleteBuffers(1, &it->second.id);
        it = buffers_.erase(it);
    }
}

// Gives two floats per frame, so 512 frames make 1024 values. Without a loopback device they are
// all zero, and a count of zero or less gives an empty vector. It does not call Sync, so component
// changes are heard only after one has run.
std::vector<float> AudioMixer::RenderSamples(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(0, frames)) * 2, 0.0f);
    if (!loopback_ || frames <= 0) return out;
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render) render(device_, out.data(), frames);
    return out;
}

int AudioMixer::voiceCount() const {
    int n = 0;
    for (const auto& [key, v] : voices_) {
        if (v.id && (StateOf(v.id) == AL_PLAYING || StateOf(v.id) == AL_PAUSED)) ++n;
        // One-shots are counted without asking their state, as Sync removes the stopped ones; one
        // that ended since the last Sync still counts.
        n += static_cast<int>(v.shots.size());
    }
    return n;
}

}  // namespace nw
