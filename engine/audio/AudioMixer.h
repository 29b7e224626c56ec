#pragma once
// The mixer: after each frame's late steps it reads the audio components' state (sources, their
// one-shots, the listener, the listener's volume and the music switch) and plays it through
// OpenAL Soft, positioned in 3D. Clips become sound buffers once, from their WAV file or their
// synth recipe. A sound device is opened for the window; tests use a loopback device, which
// renders into memory, so they hear the game without a sound card.
//
//   std::string error;
//   auto mixer = nw::AudioMixer::OpenDevice(&error);   // null: no device, run silent
//   if (mixer) engine.AddService(mixer.get());
#include "engine/core/Engine.h"
#include "nw/Audio.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace nw {

class AudioMixer final : public FrameService {
public:
    static constexpr int kClipRate = 44100;  // synthesised clips

    // The default sound device; null with `error` set when there is none.
    static std::unique_ptr<AudioMixer> OpenDevice(std::string* error);
    // A device that renders stereo float samples into memory at `sampleRate` (tests, tools).
    static std::unique_ptr<AudioMixer> OpenLoopback(int sampleRate, std::string* error);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void Render() override { Sync(); }
    // Brings the playing sounds in line with the components now.
    void Sync();
    // Loopback only: the next `frames` sample frames, interleaved left, right.
    std::vector<float> RenderSamples(int frames);
    int sampleRate() const { return sampleRate_; }
    // Sounds playing or paused: sources' clips and their one-shots.
    int voiceCount() const;

private:
    AudioMixer(ALCdevice_struct* device, ALCcontext_struct* context, bool loopback, int sampleRate);

    struct Buffer {
        Ref<AudioClip> clip;
        unsigned id = 0;
        bool empty = true;
    };
    struct Shot {
        uint64_t serial = 0;
        unsigned id = 0;
        float scale = 1;
    };
    struct Voice {
        Ref<AudioSource> source;
        unsigned id = 0;
        const AudioClip* clip = nullptr;
        uint64_t playCount = 0;
        uint64_t stopCount = 0;
        uint64_t lastShot = 0;
        std::vector<Shot> shots;
        bool seen = false;
    };

    const Buffer* BufferFor(AudioClip* clip);
    void SyncListener();
    void SyncVoice(Voice& v, AudioSource& s);
    void Release(Voice& v);

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    bool loopback_;
    int sampleRate_;
    std::map<const AudioClip*, Buffer> buffers_;
    std::map<const AudioSource*, Voice> voices_;
};

}  // namespace nw
