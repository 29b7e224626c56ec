// Sound lengths past what the game can hold are refused where a clip is read, with the file and
// the field named; the synthesiser and the WAV reader never turn one into a huge allocation.
#include "TestContent.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavFile.h"
#include "nw/Audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using ::testing::HasSubstr;

TEST(AudioClipBounds, ALengthPastTheBoundIsRefusedNamingFileAndField) {
    nw::test::TestContent content;
    content.WriteSceneList({});
    for (const char* length : {"1e30", "1e10", "1e5", "300.5", "-1"}) {
        SCOPED_TRACE(length);
        content.Write("sounds/long.json",
                      std::string(R"({"class": "AudioClip", "fields": {"recipe": "music", "length": )") + length + "}}");
        nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError error;
        EXPECT_EQ(engine.content().GetAsset("sounds/long.json", &error), nullptr);
        EXPECT_THAT(error.ToString(), HasSubstr("sounds/long.json"));
        EXPECT_THAT(error.ToString(), HasSubstr("/fields/length"));
        EXPECT_THAT(error.ToString(), HasSubstr("out of range: expected a number from 0 to 300"));
    }
    content.Write("sounds/ok.json", R"({"class": "AudioClip", "fields": {"recipe": "music", "length": 300}})");
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError error;
    auto* clip = dynamic_cast<nw::AudioClip*>(engine.content().GetAsset("sounds/ok.json", &error));
    ASSERT_NE(clip, nullptr) << error.ToString();
    EXPECT_EQ(clip->length, 300.0f);
}

TEST(AudioClipBounds, TheSynthesiserMakesNothingPastItsBounds) {
    for (float seconds : {1e30f, 1e10f, 1e5f, 300.5f, -1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(nw::audio::Synthesize("music", seconds, 44100).empty()) << seconds;
    EXPECT_TRUE(nw::audio::Synthesize("music", 1, 0).empty());
    EXPECT_TRUE(nw::audio::Synthesize("music", 1, 1 << 30).empty());
    // A clip one or two samples long: too short to hold the recipe's parts, still no fault.
    for (const std::string& recipe : nw::audio::SynthRecipes())
        for (float seconds : {1.0f / 8000, 1.5f / 8000, 2.5f / 8000})
            EXPECT_LE(nw::audio::Synthesize(recipe, seconds, 8000).size(), 2u) << recipe;
}

TEST(AudioClipBounds, AWavLongerThanTheBoundIsRefused) {
    // 8-bit mono at 8 kHz, 301 seconds: small in bytes, long in time.
    const uint32_t rate = 8000, frames = rate * 301;
    std::vector<unsigned char> b;
    b.reserve(64);  // the header alone; also spares GCC 12 a false overflow warning on the first insert
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    put(36 + frames, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate, 4);
    put(1, 2);
    put(8, 2);
    tag("data");
    put(frames, 4);
    b.resize(b.size() + frames, 128);
    nw::audio::Pcm pcm;
    std::string error;
    EXPECT_FALSE(nw::audio::ParseWav(b, "long.wav", pcm, &error));
    EXPECT_EQ(error, "long.wav: the sound lasts longer than 300 seconds");
    EXPECT_TRUE(pcm.samples.empty());
    b.resize(b.size() - rate * 2);  // 299 s: read
    const uint32_t shorter = frames - rate * 2;
    for (int i = 0; i < 4; ++i) b[40 + i] = static_cast<unsigned char>(shorter >> (8 * i));
    EXPECT_TRUE(nw::audio::ParseWav(b, "ok.wav", pcm, &error)) << error;
    EXPECT_EQ(pcm.samples.size(), shorter);
}

}  // namespace
