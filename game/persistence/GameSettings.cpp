/*
 * Links two sliders to the preference store, the first-person player and the music source. Awake
 * loads the stored values into the sliders, then runs both setters, which are also the bound
 * methods for later changes. The setters write the preference first and then apply the value to
 * whatever the scene holds.
 */
#include "persistence/GameSettings.h"

#include "nw/Audio.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Rendering.h"

namespace {
// Written straight to the store, without the typed store's tags.
constexpr const char* kSensitivityKey = "sensitivity";
constexpr const char* kMusicKey = "music";
}  // namespace

void GameSettings::Bind(nw::ClassBuilder<GameSettings>& b) {
    b.Field("sensitivity", &GameSettings::sensitivity)
        .Field("music", &GameSettings::music)
        .Method<float>("SetSensitivity", &GameSettings::SetSensitivity)
        .Method<float>("SetMusic", &GameSettings::SetMusic);
}
NW_REGISTER(GameSettings)

void GameSettings::Awake() {
    // A missing entry starts the slider half-way along.
    if (nw::Slider* s = sensitivity.Get()) s->SetValue(nw::Prefs().GetFloat(kSensitivityKey, s->maxValue / 2));
    if (nw::Slider* m = music.Get()) m->SetValue(nw::Prefs().GetFloat(kMusicKey, m->maxValue / 2));
    // Applies the slider's own value, which also writes it back, so a first run stores the
    // half-way default.
    if (nw::Slider* s = sensitivity.Get()) SetSensitivity(s->value());
    if (nw::Slider* m = music.Get()) SetMusic(m->value());
}

void GameSettings::SetSensitivity(float amount) {
    nw::Prefs().SetFloat(kSensitivityKey, amount);
    // A scene without a player still keeps the choice, because it was stored above.
    if (nw::fps::FPSPlayer* player = nw::fps::Kit().player()) {
        player->SetSensitivity(amount, amount);
        player->SetSmoothing(true);
    }
}

void GameSettings::SetMusic(float amount) {
    nw::Prefs().SetFloat(kMusicKey, amount);
    // The music carried from scene to scene, else the main camera's.
    nw::AudioSource* source = nullptr;
    // A tagged object that has no audio source counts as not found, and the main camera is tried
    // next.
    if (nw::SceneObject* music = nw::Objects::FindWithTag("Music")) source = music->GetComponent<nw::AudioSource>();
    if (!source)
        if (nw::Camera* cam = nw::Camera::main()) source = cam->GetComponent<nw::AudioSource>();
    if (source) source->volume = amount;
}
