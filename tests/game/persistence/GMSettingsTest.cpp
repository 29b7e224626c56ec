// The settings screen, loaded from scene data with its toggles and option panels bound to it as
// the menu scene binds them.
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "persistence/GMSettings.h"
#include "nw/Audio.h"
#include "nw/Objects.h"
#include "nw/Rendering.h"
#include "nw/Scenes.h"
#include "nw/UI.h"
#include "tests/engine/TestContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RAZUDIZ::DataManagement::GMSettings;

// Loads the settings screen into a real engine over an in-memory preference store and checks how
// choices move between store, fields, engine state and widgets. Loading the scene reads the store
// into the fields and applies them to quality level, shadows and listener volume. Setters and
// arrow steps then change fields and panels only, until SaveSettingsData writes and applies
// everything. The fixture tests share the small scene below, where toggles and a button call back
// into GMSettings, so store entries must be set before Open. The last test drives the shipped
// content through its buttons.
const char* kScreen = R"({"objects": [
  {"id": "settings", "name": "Settings", "components": [{"class": "GMSettings", "fields": {
     "soundToggle": {"ref": "sound"}, "musicToggle": {"ref": "music"}, "shadowToggle": {"ref": "shadow"},
     "graphicsSettings": {"ref": "gfx"}, "controlSettings": {"ref": "ctl"}}}]},
  {"id": "sound", "name": "Sound", "components": [{"class": "Toggle", "fields": {
     "onValueChanged": [{"target": {"ref": "settings"}, "call": "GMSettings.UseSound"}]}}]},
  {"id": "music", "name": "Music", "components": [{"class": "Toggle", "fields": {
     "onValueChanged": [{"target": {"ref": "settings"}, "call": "GMSettings.UseMusic"}]}}]},
  {"id": "shadow", "name": "Shadow", "components": [{"class": "Toggle", "fields": {
     "onValueChanged": [{"target": {"ref": "settings"}, "call": "GMSettings.UseShadows"}]}}]},
  {"id": "gfx", "name": "Graphics", "children": [{"name": "Low"}, {"name": "Medium"}, {"name": "High"}]},
  {"id": "ctl", "name": "Controls", "children": [{"name": "Joystick"}, {"name": "Buttons"}, {"name": "Tilt"}]},
  {"name": "NextGraphics", "components": [{"class": "Button", "fields": {
     "onClick": [{"target": {"ref": "settings"}, "call": "GMSettings.IncreaseGraphicsLevel", "arg": 1}]}}]}
]})";

// Member order matters: engine is built from content.dir(), so content has to be declared above
// it, and since members are destroyed in reverse, the engine goes before the content and the
// store.
class GMSettingsTest : public ::testing::Test {
protected:
    nw::MemoryPreferenceStore store;
    nw::test::TestContent content;
    nw::Engine engine{nw::EngineOptions{.contentDir = content.dir()}};
    // Null until Open has loaded the scene and looked the component up.
    GMSettings* settings = nullptr;

    // Prepares the store, the engine state and the scene files but loads nothing, so that a test
    // can still add store entries before it calls Open.
    void SetUp() override {
        nw::SetPrefs(&store);
        // Engine state the screen must overwrite.
        nw::QualitySettings::SetQualityLevel(5);
        // Quality level 5, shadows off and volume 0.25 all differ from the defaults a fresh screen
        // applies (2, on, 1), so the checks after loading cannot pass on values that were there
        // before.
        nw::QualitySettings::SetShadows(false);
        nw::AudioListener::SetVolume(0.25f);
        content.WriteSceneList({{"Menu", "scenes/Menu.json"}});
        content.Write("scenes/Menu.json", kScreen);
    }
    // The preference pointer, volume and shadow switch are global and outlive the fixture. The
    // pointer must be cleared here because the store it refers to is a member and is destroyed
    // right after.
    void TearDown() override {
        nw::SetPrefs(nullptr);
        nw::AudioListener::SetVolume(1);
        nw::QualitySettings::SetShadows(true);
    }
    // Loads the scene at once, without an engine step, so the fields and the applied engine state
    // can be checked as soon as it returns.
    void Open() {
        nw::LoadError listError;
        ASSERT_TRUE(engine.content().LoadSceneList(&listError)) << listError.ToString();
        std::string error;
        // Index 0 is Menu, the only entry SetUp puts in the scene list.
        ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
        settings = nw::Objects::Find("Settings")->GetComponent<GMSettings>();
        ASSERT_NE(settings, nullptr);
    }
    static nw::Toggle* ToggleOf(const char* name) { return nw::Objects::Find(name)->GetComponent<nw::Toggle>(); }
    // Which children of a panel are shown, as a string of 0s and 1s.
    static std::string Shown(const char* panel) {
        // One character per direct child, in child order, read from the child's own active flag
        // rather than its visibility through its parents. Graphics with only Medium shown gives
        // "010".
        std::string out;
        for (nw::Transform* c : nw::Objects::Find(panel, true)->transform().children())
            out += c->sceneObject()->activeSelf() ? '1' : '0';
        return out;
    }
};

// With an empty store the fields hold their defaults, and loading alone pushes them over the
// values from SetUp: neither SyncUI nor SaveSettingsData is called here.
TEST_F(GMSettingsTest, FreshInstallationUsesDefaultsAndAppliesThem) {
    Open();
    EXPECT_EQ(settings->graphicsLevel, 2);
    EXPECT_TRUE(settings->enableShadows);
    EXPECT_TRUE(settings->enableSound);
    EXPECT_TRUE(settings->enableMusic);
    EXPECT_EQ(settings->controlsType, 0);
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(nw::QualitySettings::shadows());
    // The sound choice is applied as the listener volume: 1 when on, 0 when off.
    EXPECT_EQ(nw::AudioListener::volume(), 1);
    EXPECT_TRUE(store.Entries().empty()) << "opening the screen stores nothing";
}

// Each setting falls back to its own default when its entry is missing, so a single stored entry
// neither resets nor requires the other four.
TEST_F(GMSettingsTest, OnlySettingsWithTheirOwnEntryAreRead) {
    // Booleans are stored as integers, 0 for false. The key, with its type tag at both ends and
    // its uneven letter case, has to be spelled just as SaveSettingsData writes it.
    store.SetInt("bOOlusEMUsIcbOOl", 0);
    Open();
    EXPECT_FALSE(settings->enableMusic);
    EXPECT_TRUE(settings->enableSound);
    EXPECT_TRUE(settings->enableShadows);
    EXPECT_EQ(settings->graphicsLevel, 2);
    EXPECT_EQ(settings->controlsType, 0);
}

// The setters touch fields only; one call to SaveSettingsData then writes all five entries and
// applies sound, shadows and quality level together.
TEST_F(GMSettingsTest, SaveStoresAllFiveAndAppliesThem) {
    Open();
    settings->UseSound(false);
    settings->UseShadows(false);
    settings->SetGraphicsLevel(0);
    settings->SetControlsType(1);
    EXPECT_EQ(nw::AudioListener::volume(), 1) << "changes wait for the save";
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(store.Entries().empty());

    settings->SaveSettingsData();
    auto entries = store.Entries();
    // The comparison depends on order: the entries stand in ascending character order ('I' before
    // 'b', 'E' before 'e'), not in the order the setters ran. Music was never touched, yet it is
    // stored too, with its default of 1.
    std::vector<std::pair<std::string, nw::PrefValue>> expected{
        {"InTEgeRcontrolsTypeInTEgeR", nw::PrefValue::Int(1)}, {"InTEgeRgraphicsLEveLInTEgeR", nw::PrefValue::Int(0)},
        {"bOOlusEMUsIcbOOl", nw::PrefValue::Int(1)},           {"bOOluseSHadOWSbOOl", nw::PrefValue::Int(0)},
        {"bOOluseSOunDbOOl", nw::PrefValue::Int(0)}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(nw::AudioListener::volume(), 0);
    EXPECT_FALSE(nw::QualitySettings::shadows());
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 0);
}

// The fields are a working copy of the store: enabling the screen reads them afresh, which drops
// whatever was not saved.
TEST_F(GMSettingsTest, ReopeningDiscardsUnsavedChanges) {
    store.SetInt("InTEgeRgraphicsLEveLInTEgeR", 1);
    Open();
    EXPECT_EQ(settings->graphicsLevel, 1);
    // Takes the field from 1 to 2 while the store keeps 1, so the final check can tell a fresh
    // read from a kept field.
    settings->IncreaseGraphicsLevel(1);
    nw::SceneObject* screen = settings->sceneObject();
    // Switching the object off and on stands for closing and reopening the screen. The read
    // happens within SetActive, as no engine step follows.
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(settings->graphicsLevel, 1);
}

// The music toggle shows "sound and music both on", while enableMusic keeps the player's own
// choice for when sound returns.
TEST_F(GMSettingsTest, SoundOffGreysOutMusicWithoutForgettingIt) {
    Open();
    settings->SyncUI();
    nw::Toggle* music = ToggleOf("Music");
    EXPECT_TRUE(music->isOn());
    EXPECT_TRUE(music->interactable);

    // Goes through the binding in the scene data: the press flips the toggle, and its
    // onValueChanged calls UseSound on the settings object.
    ToggleOf("Sound")->Press();  // the player switches sound off
    EXPECT_FALSE(settings->enableSound);
    EXPECT_FALSE(music->isOn());
    EXPECT_FALSE(music->interactable);
    // The music toggle is itself bound to UseMusic. Turning it off for display must not reach that
    // call, or the stored choice would be lost along with the sound.
    EXPECT_TRUE(settings->enableMusic);

    settings->UseSound(true);
    EXPECT_TRUE(music->isOn());
    EXPECT_TRUE(music->interactable);

    // Repeats the round trip with music switched off first. If sound returning simply turned the
    // toggle on, the check below would fail.
    settings->UseMusic(false);
    settings->UseSound(false);
    settings->UseSound(true);
    EXPECT_FALSE(music->isOn()) << "shows what enableMusic says";
}

TEST_F(GMSettingsTest, SyncUIShowsStoredSettings) {
    store.SetInt("bOOluseSOunDbOOl", 0);
    store.SetInt("bOOluseSHadOWSbOOl", 0);
    store.SetInt("InTEgeRcontrolsTypeInTEgeR", 2);
    Open();
    // No notification means UseSound does not run here. SyncUI then finds the sound toggle already
    // right, so it has to grey out the music toggle itself instead of relying on the sound
    // toggle's change event.
    ToggleOf("Sound")->SetIsOnWithoutNotify(false);  // already showing off: only the music toggle changes
    settings->SyncUI();
    EXPECT_FALSE(ToggleOf("Sound")->isOn());
    // Nothing is stored for music, so enableMusic is true by default; the toggle is off only
    // because sound is off.
    EXPECT_FALSE(ToggleOf("Music")->isOn());
    EXPECT_FALSE(ToggleOf("Music")->interactable);
    EXPECT_FALSE(ToggleOf("Shadow")->isOn());
    EXPECT_TRUE(settings->enableMusic) << "showing the toggles feeds nothing back";
    // Graphics has no entry and shows the third child for its default level 2; Controls shows its
    // third child for the stored 2.
    EXPECT_EQ(Shown("Graphics"), "001");
    EXPECT_EQ(Shown("Controls"), "001");
}

TEST_F(GMSettingsTest, ArrowsWrapAroundTheThreeOptions) {
    Open();
    // One row is a start option, a direction, a step and the option expected afterwards. Graphics
    // and controls both have options 0 to 2, so every row runs on both.
    struct Case { int from; bool up; int step; int to; };
    // A step past either end lands on the option at the other end and is not reduced modulo 3: 0 +
    // 5 gives 0, where a remainder would give 2, and 2 - 5 gives 2, where it would give 0. A
    // negative step upwards counts as going below: 1 - 4 = -3 gives 2. The last row's sum, 1 +
    // 2147483647, does not fit in a 32-bit int and must still end at 0 like other overruns.
    for (const Case& c : std::vector<Case>{{2, true, 1, 0}, {0, false, 1, 2}, {0, true, 5, 0}, {2, false, 5, 2},
                                           {0, true, 1, 1}, {1, false, 1, 0}, {1, true, 0, 1}, {1, true, -4, 2},
                                           {1, true, 2147483647, 0}}) {
        // Sets the start afresh, so no row depends on where the previous one ended.
        settings->SetGraphicsLevel(c.from);
        settings->SetControlsType(c.from);
        if (c.up) {
            settings->IncreaseGraphicsLevel(c.step);
            settings->IncreaseControlType(c.step);
        } else {
            settings->DecreaseGraphicsLevel(c.step);
            settings->DecreaseControlType(c.step);
        }
        // Builds the expected panel string: three zeros with a 1 at the target option, so 2
        // becomes "001". The panels follow every step without a call to SyncUI.
        std::string panel(3, '0');
        panel[static_cast<size_t>(c.to)] = '1';
        EXPECT_EQ(settings->graphicsLevel, c.to) << c.from << (c.up ? " + " : " - ") << c.step;
        EXPECT_EQ(settings->controlsType, c.to) << c.from << (c.up ? " + " : " - ") << c.step;
        EXPECT_EQ(Shown("Graphics"), panel);
        EXPECT_EQ(Shown("Controls"), panel);
    }
    // Setting an option directly clamps to the nearest end, unlike stepping: 9 becomes 2 and -3
    // becomes 0, where stepping past an end would jump to the opposite one.
    settings->SetGraphicsLevel(9);
    EXPECT_EQ(settings->graphicsLevel, 2);
    settings->SetControlsType(-3);
    EXPECT_EQ(settings->controlsType, 0);

    // The level is 2 after the clamp above, so the button's bound argument of 1 takes it over the
    // end.
    nw::Objects::Find("NextGraphics")->GetComponent<nw::Button>()->Press();
    EXPECT_EQ(settings->graphicsLevel, 0) << "the arrow button's bound step wraps 2 to 0";
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 2) << "not applied before saving";
}

// Stored values are clamped like directly set ones, 7 to 2 and -1 to 0, and it is the corrected
// level that reaches the engine.
TEST_F(GMSettingsTest, StoredLevelOutsideTheRangeIsPulledBack) {
    store.SetInt("InTEgeRgraphicsLEveLInTEgeR", 7);
    store.SetInt("InTEgeRcontrolsTypeInTEgeR", -1);
    std::vector<std::string> warnings;
    // Registered before Open because the warning comes while the scene loads. The callback holds a
    // reference to the local list, so it has to be removed before this function returns.
    int id = nw::LogSink::AddListener([&](const nw::LogSink::Line& line) {
        if (line.level == nw::LogLevel::Warning) warnings.push_back(line.text);
    });
    Open();
    nw::LogSink::RemoveListener(id);
    EXPECT_EQ(settings->graphicsLevel, 2);
    EXPECT_EQ(settings->controlsType, 0);
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 2);
    // Stops the test here when nothing was logged, since front() on an empty vector is undefined.
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("graphicsLEveL"), std::string::npos) << warnings.front();
}

}  // namespace

// The shipped pause menu's settings screen: opening it shows what is stored, the arrows step the
// options, and closing it keeps and applies them.
TEST(ShippedSettingsScreenTest, OpenStepAndCloseKeepsTheSettings) {
    nw::Engine engine(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
    // Declared after the engine and therefore destroyed before it, which is why the global pointer
    // is cleared at the end of the test.
    nw::MemoryPreferenceStore prefs;
    nw::SetPrefs(&prefs);
    // Level 1 and sound off both differ from the defaults (2 and on), so the checks after loading
    // show that the stored values were used.
    prefs.SetInt("InTEgeRgraphicsLEveLInTEgeR", 1);
    prefs.SetInt("bOOluseSOunDbOOl", 0);
    nw::LoadError err;
    ASSERT_TRUE(engine.content().LoadSceneList(&err)) << err.ToString();
    std::string error;
    // Looks the index up by name, so the test does not depend on the order of the shipped scene
    // list.
    ASSERT_TRUE(engine.LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("Gameplay"), &error)) << error;
    // Runs the button's bound calls directly. ASSERT_NE may only be used in a function returning
    // void, which this lambda is.
    auto click = [](const char* path) {
        nw::SceneObject* o = nw::Objects::Find(path, true);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<nw::Button>()->onClick.Invoke();
    };
    auto shown = [](const char* path) {
        std::string out;
        for (nw::Transform* c : nw::Objects::Find(path, true)->transform().children())
            out += c->sceneObject()->activeSelf() ? '1' : '0';
        return out;
    };
    // The stored choices apply as the level opens, before anyone opens the screen.
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(nw::AudioListener::volume(), 0);

    const char* screenPath = "/HUD/SettingsScreen";
    click("/HUD/PauseMenu/SettingsButton");
    nw::SceneObject* screen = nw::Objects::Find(screenPath, true);
    ASSERT_TRUE(screen->activeInHierarchy());
    auto* settings = nw::Objects::Find("/Settings", true)->GetComponent<GMSettings>();
    ASSERT_NE(settings, nullptr);
    // Nothing here calls SyncUI: opening the screen has to bring the toggles and panels up to date
    // by itself.
    EXPECT_FALSE(nw::Objects::Find("/HUD/SettingsScreen/Sound", true)->GetComponent<nw::Toggle>()->isOn());
    EXPECT_FALSE(nw::Objects::Find("/HUD/SettingsScreen/MusicToggle", true)->GetComponent<nw::Toggle>()->interactable);
    // Only the first three children are compared, so Graphics may hold more than its options.
    // Controls is compared whole and must have exactly three children.
    EXPECT_EQ(shown("/HUD/SettingsScreen/Graphics").substr(0, 3), "010");
    EXPECT_EQ(shown("/HUD/SettingsScreen/Controls"), "100");

    // Graphics goes from the stored 1 up to 2, and controls, with no entry and so at 0, steps down
    // past the start to 2.
    click("/HUD/SettingsScreen/GraphicsUp");
    click("/HUD/SettingsScreen/ControlsDown");
    EXPECT_EQ(settings->graphicsLevel, 2);
    EXPECT_EQ(settings->controlsType, 2);
    EXPECT_EQ(shown("/HUD/SettingsScreen/Controls"), "001") << "every controls type has its panel";
    EXPECT_FALSE(prefs.HasKey("InTEgeRcontrolsTypeInTEgeR")) << "nothing is kept before closing";

    // Closing is what saves: the entries and the quality level change only now.
    click("/HUD/SettingsScreen/CloseButton");
    EXPECT_FALSE(screen->activeSelf());
    // The fallback -1 is no valid setting, so a missing entry fails the check instead of passing
    // as a default.
    EXPECT_EQ(prefs.GetInt("InTEgeRgraphicsLEveLInTEgeR", -1), 2);
    EXPECT_EQ(prefs.GetInt("InTEgeRcontrolsTypeInTEgeR", -1), 2);
    EXPECT_EQ(prefs.GetInt("bOOluseSOunDbOOl", -1), 0);
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(nw::AudioListener::volume(), 0);
    // The volume is global and was set to 0 by this test, so it is put back for the tests that
    // follow.
    nw::AudioListener::SetVolume(1);
    nw::SetPrefs(nullptr);
}
