// What the mixer makes of the audio components, heard through OpenAL Soft's loopback device: no
// sound card is needed. Each frame's share of samples (1/60 s) is rendered after the frame.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Engine.h"
#include "nw/Audio.h"
#include "nw/Objects.h"
#include "nw/Transform.h"
#include "tests/game/enemies/ClownWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

using nw::Vector3;

constexpr int kRate = 44100;
// 44100 / 60 is exactly 735 with no remainder, so the rendered sound keeps step with the frames
// however many are run.
constexpr int kFrameSamples = kRate / 60;

struct Loudness {
    float left = 0, right = 0;
    // The root mean square of the two ears: left 0.3 and right 0.4 give sqrt(0.25 / 2), about
    // 0.354.
    float both() const { return std::sqrt((left * left + right * right) * 0.5f); }
};

// Expects interleaved samples, left first. The squares are summed in double and divided by the
// number of pairs, not of floats. An empty buffer divides 0 by 0 and gives NaN, which fails every
// EXPECT_LT and EXPECT_GT, so it cannot pass for silence.
Loudness Rms(const std::vector<float>& stereo) {
    double l = 0, r = 0;
    const size_t n = stereo.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        l += stereo[2 * i] * stereo[2 * i];
        r += stereo[2 * i + 1] * stereo[2 * i + 1];
    }
    return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
}

std::unique_ptr<nw::AudioMixer> Loopback() {
    std::string error;
    auto mixer = nw::AudioMixer::OpenLoopback(kRate, &error);
    // ASSERT_NE needs a function returning void, so this one only records the failure. Callers
    // must test the pointer again before using it.
    EXPECT_NE(mixer, nullptr) << error;
    return mixer;
}

class Mixer : public ::testing::Test {
protected:
    nw::Engine engine;
    std::unique_ptr<nw::AudioMixer> mixer = Loopback();
    nw::AudioClip tone;
    nw::AudioSource* source = nullptr;
    nw::SceneObject* ears = nullptr;

    void SetUp() override {
        // Checked first, since the next line hands the raw pointer to the engine. The mixer stays
        // owned by the fixture.
        ASSERT_NE(mixer, nullptr);
        engine.AddService(mixer.get());
        engine.CreateScene("Sound");
        ears = nw::SceneObject::Create("Ears");
        ears->AddComponent<nw::AudioListener>();  // at the origin, facing +z
        tone.length = 2;
        tone.recipe = "beep";
        source = Source("Tone", {0, 0, 4});
    }
    // The listener volume and the music switch are static and outlast the engine. They are put
    // back here rather than in the tests, because a failed ASSERT leaves a test early and would
    // pass silence on to the next one.
    void TearDown() override {
        nw::AudioListener::SetVolume(1);
        nw::Audio::SetMusicEnabled(true);
    }
    nw::AudioSource* Source(const char* name, Vector3 at) {
        nw::SceneObject* o = nw::SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<nw::AudioSource>();
        s->clip = &tone;
        // Looping keeps the two-second tone from running out in the middle of a measurement.
        s->loop = true;
        s->spatialBlend = 1;
        return s;
    }
    // Runs frames and returns the loudness of the last one's samples.
    Loudness Frames(int n = 1) {
        // Replaced on every pass, so only the last frame is measured. Each frame is still
        // rendered, because rendering is what moves the mixer's playback on.
        std::vector<float> samples;
        for (int i = 0; i < n; ++i) {
            // The step comes before the render, so a change made just before the call is already
            // in this frame's samples.
            engine.Step();
            samples = mixer->RenderSamples(kFrameSamples);
        }
        return Rms(samples);
    }
    // OpenAL eases gain changes in over a few milliseconds: the frame after next hears them whole.
    float Settled() { return Frames(2).both(); }
    // Runs three frames and measures the third. The source is left playing, so a test can go on to
    // change it and listen again with Settled.
    Loudness PlayAt(Vector3 at) {
        source->transform().SetPosition(at);
        source->Play();
        Frames(2);  // past the clip's fade-in
        return Frames();
    }
};

TEST_F(Mixer, ASourceOnOneSideIsLouderInThatEar) {
    struct Case {
        const char* where;
        Vector3 at;
        bool rightLouder;
    } cases[] = {{"right", {4, 0, 0}, true}, {"left", {-4, 0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Loudness l = PlayAt(c.at);
        // Near silence could meet the ratio checks below by rounding noise alone, so there must be
        // real sound first.
        ASSERT_GT(l.both(), 0.005f);
        if (c.rightLouder) EXPECT_GT(l.right, 2 * l.left);
        else EXPECT_GT(l.left, 2 * l.right);
    }
    // Turning round puts the right-hand source in the left ear.
    ears->transform().SetEulerAngles({0, 180, 0});
    // At a yaw of 180 the listener faces -z, which puts +x on its left.
    const Loudness turned = PlayAt({4, 0, 0});
    EXPECT_GT(turned.left, 2 * turned.right);
}

TEST_F(Mixer, SoundFallsOffWithDistance) {
    // Both places are straight ahead, so only distance differs. At 2 and 8 metres the gains go as
    // 1/2 and 1/8, hence the ratio of 4.
    const float near = PlayAt({0, 0, 2}).both();
    const float far = PlayAt({0, 0, 8}).both();
    ASSERT_GT(far, 0.0005f);
    EXPECT_NEAR(near / far, 4.0f, 0.4f);  // as 1 / distance beyond a metre
}

TEST_F(Mixer, VolumeMuteListenerVolumeAndPauseSilenceIt) {
    // The unaltered level that the later readings are divided by. Each setting is put back before
    // the next is tried, or one silence would hide whether the next works.
    const float full = PlayAt({0, 0, 2}).both();
    ASSERT_GT(full, 0.01f);
    source->volume = 0.5f;
    EXPECT_NEAR(Settled() / full, 0.5f, 0.05f);
    source->volume = 1;
    source->mute = true;
    EXPECT_LT(Settled(), 1e-5f);
    source->mute = false;
    nw::AudioListener::SetVolume(0);  // the settings' sound switch off
    EXPECT_LT(Settled(), 1e-5f);
    nw::AudioListener::SetVolume(1);
    source->Pause();
    EXPECT_LT(Settled(), 1e-5f);
    source->UnPause();
    // Full level here also shows that volume, mute and listener volume came back: a volume still
    // at 0.5 would read about 0.5.
    EXPECT_NEAR(Settled() / full, 1.0f, 0.1f);
    source->Stop();
    EXPECT_LT(Settled(), 1e-5f);
}

TEST_F(Mixer, TheMusicSwitchSilencesTheMusicSourceOnly) {
    nw::SceneObject* camera = nw::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    auto* music = camera->AddComponent<nw::AudioSource>();
    music->clip = &tone;
    music->loop = true;
    music->Play();
    nw::Audio::SetMusicEnabled(false);
    // The fixture's own source has not been played yet, so the music is the only thing that could
    // be heard.
    EXPECT_LT(Frames(3).both(), 1e-5f);
    // Measured with the switch still off: the effects must sound while the music is silent, and
    // this level is the baseline for the last check.
    const float effects = PlayAt({0, 0, 2}).both();
    EXPECT_GT(effects, 0.01f);
    nw::Audio::SetMusicEnabled(true);
    EXPECT_GT(Frames().both(), effects * 1.2f);  // the music joins in
}

TEST_F(Mixer, AOneShotAtAPointPlaysThereAndIsGoneAfterItsLength) {
    nw::AudioClip shot;
    shot.length = 0.25f;
    shot.recipe = "footstep";
    Frames();
    nw::Audio::PlayClipAtPoint(&shot, {3, 0, 0});
    const Loudness l = Frames();
    EXPECT_GT(l.right, 2 * l.left);
    // The fixture's source was never played, so the one voice is the one-shot's.
    EXPECT_EQ(mixer->voiceCount(), 1);
    // 30 frames are half a second, twice the clip's 0.25 s, so the voice has had time to end and
    // be released.
    Frames(30);
    EXPECT_EQ(mixer->voiceCount(), 0);
    EXPECT_LT(Frames().both(), 1e-5f);
}

TEST_F(Mixer, AClipWithoutSoundPlaysSilentAndBadClipFilesAreNamed) {
    // Has a length but neither a recipe nor a file, so there is nothing to render.
    nw::AudioClip quiet;
    quiet.length = 1;
    source->clip = &quiet;
    EXPECT_LT(PlayAt({0, 0, 2}).both(), 1e-5f);
    nw::AudioClip outside;
    outside.length = 1;
    // A path that climbs out with .. must end in silence, just like the clip with no sound.
    outside.file = "../../etc/passwd";
    source->clip = &outside;
    EXPECT_LT(PlayAt({0, 0, 2}).both(), 1e-5f);
    EXPECT_TRUE(source->isPlaying());  // the state goes on regardless
}

TEST(MixerClown, TheScreamStartsOnTheFrameTheClownScreams) {
    nw::test::ClownWorld w;
    auto mixer = Loopback();
    ASSERT_NE(mixer, nullptr);
    w.engine->AddService(mixer.get());
    w.scream.recipe = "scream";
    // The ears are on the player, so the scream is heard from where the player stands.
    w.player->AddComponent<nw::AudioListener>();
    // The counterpart of the fixture's Frames for this world: one step, then that frame's samples.
    auto frame = [&] {
        w.Step();
        return Rms(mixer->RenderSamples(kFrameSamples)).both();
    };
    frame();
    w.PlaceAt(0);
    EXPECT_LT(frame(), 1e-5f);
    w.player->transform().SetPosition(nw::test::OnFloor(12));
    // Moving the player starts nothing by itself. The next step does, so whatever is heard in
    // first belongs to the very frame the voice starts, with no frame of delay.
    ASSERT_FALSE(w.voice->isPlaying());
    const float first = frame();  // the frame the chase starts
    ASSERT_TRUE(w.voice->isPlaying());
    EXPECT_GT(first, 1e-3f);
    EXPECT_GT(frame(), first);  // and it swells
}

TEST(ClipSynth, EveryRecipeMakesItsLengthOfSoundWithinRange) {
    for (const std::string& recipe : nw::audio::SynthRecipes()) {
        SCOPED_TRACE(recipe);
        const std::vector<float> s = nw::audio::Synthesize(recipe, 0.5f, 8000);
        // 0.5 s at 8000 samples a second.
        ASSERT_EQ(s.size(), 4000u);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_EQ(s.front(), 0.0f);  // faded in: no click
    }
    // An unknown recipe is answered with an empty vector, which callers can tell from a silent
    // clip of the right length.
    EXPECT_TRUE(nw::audio::Synthesize("no such recipe", 1, 8000).empty());
}

}  // namespace

namespace {

// The clown's scream against the level's sound bed (the Gameplay scene's ambience at 0.6 and
// music at 0.5, both on the listener), each rendered alone through the mixer: how many decibels
// the scream stands out when it starts this far away. A scream that sinks into the bed is no
// warning.
float ScreamOverBedDb(float metres) {
    nw::Engine engine;
    auto mixer = Loopback();
    if (!mixer) return 0;
    engine.AddService(mixer.get());
    engine.CreateScene("Mix");
    nw::SceneObject::Create("Ears")->AddComponent<nw::AudioListener>();
    nw::AudioClip ambience, music, scream;
    ambience.length = 12;
    ambience.recipe = "ambience";
    music.length = 16;
    music.recipe = "music";
    scream.length = 1.6f;
    scream.recipe = "scream";
    auto add = [](const char* name, nw::AudioClip* clip, float volume, float blend, Vector3 at) {
        nw::SceneObject* o = nw::SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<nw::AudioSource>();
        s->clip = clip;
        s->volume = volume;
        s->spatialBlend = blend;
        s->playOnAwake = false;
        return s;
    };
    nw::AudioSource* bed[] = {add("Ambience", &ambience, 0.6f, 0, {}), add("Music", &music, 0.5f, 0, {})};
    nw::AudioSource* voice = add("Clown", &scream, 1, 1, {0, 0, metres});
    voice->minDistance = 14;  // as the levels' clown has it
    auto loudness = [&](std::initializer_list<nw::AudioSource*> playing) {
        for (nw::AudioSource* s : playing) s->Play();
        engine.Step();
        double sum = 0;
        const std::vector<float> samples = mixer->RenderSamples(kRate * 3 / 2);
        for (float v : samples) sum += double(v) * v;
        for (nw::AudioSource* s : playing) s->Stop();
        engine.Step();
        mixer->RenderSamples(kRate / 10);
        return std::sqrt(sum / samples.size());
    };
    const double bedRms = loudness({bed[0], bed[1]});
    const double screamRms = loudness({voice});
    return static_cast<float>(20 * std::log10(screamRms / bedRms));
}

TEST(MixerClown, TheScreamStandsWellOutOfTheLevelsSoundBed) {
    // From beside the player out to where the chase begins at Ghost (14 m) and at NightMare.
    for (float metres : {2.0f, 8.0f, 14.0f, 23.0f}) {
        const float db = ScreamOverBedDb(metres);
        std::printf("scream %4.1f m away: %+.1f dB over the ambience and music\n", metres, db);
        EXPECT_GT(db, metres <= 14 ? 10.0f : 6.0f) << metres << " m";
    }
}

}  // namespace
