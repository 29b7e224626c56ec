// The music follows the player's music setting: the live settings screen where one is loaded,
// the stored choice elsewhere (the menu).
#include "engine/core/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "persistence/GMKeys.h"
#include "persistence/GMPlayerPrefs.h"
#include "persistence/GMSettings.h"
#include "persistence/MusicSwitch.h"
#include "nw/Audio.h"

#include <gtest/gtest.h>

namespace {

using namespace RAZUDIZ::DataManagement;

// Checks which source decides whether music plays: the enableMusic field of a loaded GMSettings,
// or else the stored entry. The objects are created in code, so no scene files are needed, and
// each engine step lets MusicSwitch pass the current choice on to the global audio switch.
// TearDown turns that switch on again for later tests.
class MusicSwitchTest : public ::testing::Test {
protected:
    nw::MemoryPreferenceStore store;
    nw::Engine engine;
    void SetUp() override { engine.SetPrefs(&store); }
    void TearDown() override { nw::Audio::SetMusicEnabled(true); }
};

TEST_F(MusicSwitchTest, TheStoredChoiceSilencesTheMusicWhereNoSettingsScreenIsLoaded) {
    nw::SceneObject::Create("Main Camera")->AddComponent<MusicSwitch>();
    engine.Step();
    EXPECT_TRUE(nw::Audio::musicEnabled()) << "nothing stored: music on";
    GMPlayerPrefs::SaveBool(false, GMKeys::ENABLE_MUSIC_KEY);
    // A changed entry is picked up on the next step, with no reload.
    engine.Step();
    EXPECT_FALSE(nw::Audio::musicEnabled());
}

TEST_F(MusicSwitchTest, TheLiveSettingsWinAndSwitchingOffHandsTheMusicBack) {
    GMPlayerPrefs::SaveBool(true, GMKeys::ENABLE_MUSIC_KEY);
    auto* settings = nw::SceneObject::Create("Settings")->AddComponent<GMSettings>();
    nw::SceneObject* camera = nw::SceneObject::Create("Main Camera");
    camera->AddComponent<MusicSwitch>();
    engine.Step();
    // The store still says true, so silence after the step can only come from the live field.
    settings->UseMusic(false);  // the toggle, before any save
    engine.Step();
    EXPECT_FALSE(nw::Audio::musicEnabled());
    // Disabling the switch's object turns the music on again at once, although enableMusic is
    // still false.
    camera->SetActive(false);
    EXPECT_TRUE(nw::Audio::musicEnabled());
}

}  // namespace
