/*
 * Moves the player's options between the preference store, the fields, the engine and the
 * on-screen controls. Loading fills the fields from the store and saving writes them back; both
 * end in SyncData, which pushes quality, shadows and volume to the engine. The controls call the
 * Use, Set, Increase and Decrease methods, which change fields and panels but neither store nor
 * apply them. SyncUI runs in the opposite direction, from fields to controls, and is a separate
 * call that loading does not make.
 */
#include "persistence/GMSettings.h"

#include "persistence/GMKeys.h"
#include "persistence/GMPlayerPrefs.h"
#include "nw/Audio.h"
#include "nw/Log.h"
#include "nw/Rendering.h"

#include <cstdint>

namespace RAZUDIZ::DataManagement {

void GMSettings::Bind(nw::ClassBuilder<GMSettings>& b) {
    b.Field("soundToggle", &GMSettings::soundToggle)
        .Field("musicToggle", &GMSettings::musicToggle)
        .Field("shadowToggle", &GMSettings::shadowToggle)
        .Field("graphicsSettings", &GMSettings::graphicsSettings)
        .Field("controlSettings", &GMSettings::controlSettings)
        .Field("graphicsLevel", &GMSettings::graphicsLevel)
        .Field("enableShadows", &GMSettings::enableShadows)
        .Field("controlsType", &GMSettings::controlsType)
        .Field("enableMusic", &GMSettings::enableMusic)
        .Field("enableSound", &GMSettings::enableSound)
        .Method("LoadSettingData", &GMSettings::LoadSettingData)
        .Method("SaveSettingsData", &GMSettings::SaveSettingsData)
        .Method("SyncData", &GMSettings::SyncData)
        .Method("SyncUI", &GMSettings::SyncUI)
        .Method<bool>("UseSound", &GMSettings::UseSound)
        .Method<bool>("UseMusic", &GMSettings::UseMusic)
        .Method<bool>("UseShadows", &GMSettings::UseShadows)
        .Method<int>("SetGraphicsLevel", &GMSettings::SetGraphicsLevel)
        .Method<int>("IncreaseGraphicsLevel", &GMSettings::IncreaseGraphicsLevel)
        .Method<int>("DecreaseGraphicsLevel", &GMSettings::DecreaseGraphicsLevel)
        .Method<int>("SetControlsType", &GMSettings::SetControlsType)
        .Method<int>("IncreaseControlType", &GMSettings::IncreaseControlType)
        .Method<int>("DecreaseControlType", &GMSettings::DecreaseControlType);
}
NW_REGISTER(GMSettings)

namespace {

constexpr int kLastOption = 2;  // graphics levels and controls types are both 0 to 2

// A stored level outside 0-2 can only come from a damaged or foreign store; it would reach the
// engine's quality level unchecked, so it is pulled back into range.
int LoadOption(const std::string& key) {
    // Only the value in memory is corrected: a stored 7 gives 2 and a stored -3 gives 0, while the
    // entry keeps its number until the next SaveSettingsData.
    int v = GMPlayerPrefs::LoadInt(key);
    if (v < 0 || v > kLastOption) {
        nw::Log::Warning("settings: stored {} is {}, outside 0-{}; using {}", key, v, kLastOption,
                         nw::Mathf::Clamp(v, 0, kLastOption));
        return nw::Mathf::Clamp(v, 0, kLastOption);
    }
    return v;
}

// The arrows wrap: past either end lands on the other end, however large the step.
int Wrapped(int current, int64_t step) {
    // The sum is taken in 64 bits, because a step near the limit of int would overflow a 32-bit
    // sum before the range tests below could catch it.
    int64_t v = static_cast<int64_t>(current) + step;
    // Not a modulo: from 2 a step of 1 gives 3 and lands on 0, from 0 a step of -1 lands on 2, and
    // from 1 a step of 5 gives 6 and also lands on 0.
    if (v <= -1) return kLastOption;
    if (v >= kLastOption + 1) return 0;
    return static_cast<int>(v);
}

// Exactly one option panel shows: the one at index.
void ShowOnly(nw::Transform* panels, int index) {
    if (!panels) return;
    // All children are hidden first, so the result does not depend on which panel was showing
    // before. If there is no child at index, none is left visible.
    for (nw::Transform* child : panels->children()) child->sceneObject()->SetActive(false);
    if (nw::Transform* shown = panels->GetChild(index)) shown->sceneObject()->SetActive(true);
}

}  // namespace

void GMSettings::Awake() { LoadSettingData(); }
// Coming back to the screen reads the store again, so changes that were not saved are replaced
// wherever an entry exists.
void GMSettings::OnEnable() { LoadSettingData(); }

void GMSettings::LoadSettingData() {
    // Each entry is looked for before it is read. A missing one leaves the field as it is, which
    // on a first run is the default from the class; reading it regardless would turn shadows,
    // sound and music off and set the graphics level to 0.
    if (GMPlayerPrefs::HasBool(GMKeys::ENABLE_SHADOWS_KEY)) enableShadows = GMPlayerPrefs::LoadBool(GMKeys::ENABLE_SHADOWS_KEY);
    if (GMPlayerPrefs::HasInt(GMKeys::GRAPHICS_LEVEL_KEY)) graphicsLevel = LoadOption(GMKeys::GRAPHICS_LEVEL_KEY);
    if (GMPlayerPrefs::HasInt(GMKeys::CONTROLS_TYPE_KEY)) controlsType = LoadOption(GMKeys::CONTROLS_TYPE_KEY);
    if (GMPlayerPrefs::HasBool(GMKeys::ENABLE_SOUND_KEY)) enableSound = GMPlayerPrefs::LoadBool(GMKeys::ENABLE_SOUND_KEY);
    if (GMPlayerPrefs::HasBool(GMKeys::ENABLE_MUSIC_KEY)) enableMusic = GMPlayerPrefs::LoadBool(GMKeys::ENABLE_MUSIC_KEY);
    SyncData();
}

void GMSettings::SaveSettingsData() {
    GMPlayerPrefs::SaveBool(enableShadows, GMKeys::ENABLE_SHADOWS_KEY);
    GMPlayerPrefs::SaveInt(graphicsLevel, GMKeys::GRAPHICS_LEVEL_KEY);
    GMPlayerPrefs::SaveInt(controlsType, GMKeys::CONTROLS_TYPE_KEY);
    GMPlayerPrefs::SaveBool(enableSound, GMKeys::ENABLE_SOUND_KEY);
    GMPlayerPrefs::SaveBool(enableMusic, GMKeys::ENABLE_MUSIC_KEY);
    // The engine gets the same values that were just stored, so saving is also what makes the
    // player's choices take effect.
    SyncData();
}

void GMSettings::SyncData() {
    nw::QualitySettings::SetQualityLevel(graphicsLevel);
    nw::QualitySettings::SetShadows(enableShadows);
    // Sound off mutes the listener and with it whatever it hears. enableMusic plays no part here.
    nw::AudioListener::SetVolume(enableSound ? 1.0f : 0.0f);
}

// The toggles are set quietly: their change events are bound back to UseSound and the others, and
// showing the music toggle off while sound is off must not clear enableMusic.
void GMSettings::SyncUI() {
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(enableSound);
    if (musicToggle) {
        musicToggle->SetIsOnWithoutNotify(enableSound && enableMusic);
        musicToggle->interactable = enableSound;
    }
    if (shadowToggle) shadowToggle->SetIsOnWithoutNotify(enableShadows);
    // These two calls are made for their panels: the fields are passed back to their own setters,
    // which show the matching child.
    SetGraphicsLevel(graphicsLevel);
    SetControlsType(controlsType);
}

void GMSettings::UseSound(bool active) {
    // Set before the music toggle is redrawn below, which reads it. enableMusic is left alone, so
    // with music on, switching sound off shows the music toggle off, and switching it on again
    // brings the toggle back.
    enableSound = active;
    if (musicToggle) {
        musicToggle->interactable = active;
        musicToggle->SetIsOnWithoutNotify(enableSound && enableMusic);
    }
}

void GMSettings::UseMusic(bool active) { enableMusic = active; }
void GMSettings::UseShadows(bool active) { enableShadows = active; }

void GMSettings::SetGraphicsLevel(int level) {
    // A level set directly is clamped, not wrapped: 5 becomes 2, where an arrow going past the end
    // would land on 0.
    graphicsLevel = nw::Mathf::Clamp(level, 0, kLastOption);
    ShowOnly(graphicsSettings.Get(), graphicsLevel);
}
void GMSettings::IncreaseGraphicsLevel(int increment) { SetGraphicsLevel(Wrapped(graphicsLevel, increment)); }
void GMSettings::DecreaseGraphicsLevel(int decrement) {
    // Widened before the sign is changed, since the lowest int has no positive counterpart in 32
    // bits.
    SetGraphicsLevel(Wrapped(graphicsLevel, -static_cast<int64_t>(decrement)));
}

void GMSettings::SetControlsType(int type) {
    controlsType = nw::Mathf::Clamp(type, 0, kLastOption);
    ShowOnly(controlSettings.Get(), controlsType);
}
void GMSettings::IncreaseControlType(int increment) { SetControlsType(Wrapped(controlsType, increment)); }
void GMSettings::DecreaseControlType(int decrement) {
    SetControlsType(Wrapped(controlsType, -static_cast<int64_t>(decrement)));
}

}  // namespace RAZUDIZ::DataManagement
