// Look sensitivity and music volume: untagged store entries, applied to the player and to the
// music source on the main camera.
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "persistence/GameSettings.h"
#include "nw/Audio.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"
#include "tests/engine/TestContent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs GameSettings in a small scene with a camera that carries the music source, a player and two
// sliders. Loading takes sensitivity and music volume from the store, or derives and stores them
// when missing, then sets the sliders, the player and the source. Afterwards each slider's change
// event calls back into GameSettings, which stores and applies the new value straight away. The
// source starts at volume 1 in the scene data, so a changed volume shows that the setting was
// applied.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Camera"},
     {"class": "AudioSource", "fields": {"volume": 1, "loop": true}}]},
  {"name": "Player", "components": [{"class": "FPSPlayer"}]},
  {"id": "sens", "name": "Sensitivity", "components": [{"class": "Slider", "fields": {"minValue": 0.5, "maxValue": 4,
     "onValueChanged": [{"target": {"ref": "game"}, "call": "GameSettings.SetSensitivity"}]}}]},
  {"id": "vol", "name": "MusicVolume", "components": [{"class": "Slider", "fields": {"maxValue": 1,
     "onValueChanged": [{"target": {"ref": "game"}, "call": "GameSettings.SetMusic"}]}}]},
  {"id": "game", "name": "GameSettings", "components": [{"class": "GameSettings", "fields": {
     "sensitivity": {"ref": "sens"}, "music": {"ref": "vol"}}}]}
]})";

// Content is declared before the engine, which needs its directory. Load is kept apart from SetUp
// because the settings read the store during loading, so entries must be in place first.
class GameSettingsTest : public ::testing::Test {
protected:
    nw::MemoryPreferenceStore store;
    nw::test::TestContent content;
    nw::Engine engine{nw::EngineOptions{.contentDir = content.dir()}};

    void SetUp() override {
        nw::SetPrefs(&store);
        content.WriteSceneList({{"Game", "scenes/Game.json"}});
        content.Write("scenes/Game.json", kScene);
    }
    void TearDown() override { nw::SetPrefs(nullptr); }
    void Load() {
        nw::LoadError listError;
        ASSERT_TRUE(engine.content().LoadSceneList(&listError)) << listError.ToString();
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
    }
    static nw::fps::FPSPlayer* Player() { return nw::Objects::FindObjectOfType<nw::fps::FPSPlayer>(); }
    static nw::AudioSource* MusicSource() {
        return nw::Objects::Find("Main Camera")->GetComponent<nw::AudioSource>();
    }
    static nw::Slider* SliderOf(const char* name) { return nw::Objects::Find(name)->GetComponent<nw::Slider>(); }
};

// The default is half the maximum, not the middle of the range: sensitivity runs from 0.5 to 4 and
// starts at 4 / 2 = 2, not 2.25, and music starts at 1 / 2 = 0.5. Both are written to the store at
// once, without a slider being moved.
TEST_F(GameSettingsTest, MissingEntriesStartAtHalfTheSlidersMaximum) {
    Load();
    EXPECT_EQ(store.Find("sensitivity"), nw::PrefValue::Float(2));
    EXPECT_EQ(store.Find("music"), nw::PrefValue::Float(0.5f));
    EXPECT_FLOAT_EQ(SliderOf("Sensitivity")->value(), 2);
    ASSERT_NE(Player(), nullptr);
    // One sensitivity value drives both look axes.
    EXPECT_FLOAT_EQ(Player()->sensitivityX, 2);
    EXPECT_FLOAT_EQ(Player()->sensitivityY, 2);
    EXPECT_TRUE(Player()->smoothLook);
    EXPECT_FLOAT_EQ(MusicSource()->volume, 0.5f);
}

// Existing entries win over the half-maximum default and reach the sliders as well as the player
// and the source, with no engine step after loading.
TEST_F(GameSettingsTest, StoredValuesAreAppliedAtCreation) {
    store.SetFloat("sensitivity", 3.25f);
    store.SetFloat("music", 0.2f);
    Load();
    EXPECT_FLOAT_EQ(Player()->sensitivityX, 3.25f);
    EXPECT_FLOAT_EQ(MusicSource()->volume, 0.2f);
    EXPECT_FLOAT_EQ(SliderOf("MusicVolume")->value(), 0.2f);
}

TEST_F(GameSettingsTest, EverySliderChangeIsStoredAndApplied) {
    Load();
    // SetValue fires the slider's bound call, so this takes the same path as a player dragging it.
    // There is no separate save.
    SliderOf("Sensitivity")->SetValue(1.5f);
    SliderOf("MusicVolume")->SetValue(0.8f);
    EXPECT_EQ(store.Find("sensitivity"), nw::PrefValue::Float(1.5f));
    EXPECT_EQ(store.Find("music"), nw::PrefValue::Float(0.8f));
    EXPECT_FLOAT_EQ(Player()->sensitivityY, 1.5f);
    EXPECT_FLOAT_EQ(MusicSource()->volume, 0.8f);
    EXPECT_FALSE(store.HasKey("flOaTsensitivityflOaT")) << "stored without the typed store's tags";
}

}  // namespace
