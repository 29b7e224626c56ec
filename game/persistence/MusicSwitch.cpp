#include "persistence/MusicSwitch.h"

#include "persistence/GMKeys.h"
#include "persistence/GMPlayerPrefs.h"
#include "nw/Audio.h"
#include "nw/Objects.h"

using RAZUDIZ::DataManagement::GMKeys;
using RAZUDIZ::DataManagement::GMPlayerPrefs;
using RAZUDIZ::DataManagement::GMSettings;

void MusicSwitch::Bind(nw::ClassBuilder<MusicSwitch>&) {}
NW_REGISTER(MusicSwitch)

void MusicSwitch::Start() { settings_ = nw::Objects::FindObjectOfType<GMSettings>(true); }

void MusicSwitch::Update() {
    // Carried across scene loads, it finds each new scene's settings screen.
    if (!settings_) settings_ = nw::Objects::FindObjectOfType<GMSettings>(true);
    bool on = true;
    if (const GMSettings* settings = settings_.Get()) on = settings->enableMusic;
    else if (GMPlayerPrefs::HasBool(GMKeys::ENABLE_MUSIC_KEY)) on = GMPlayerPrefs::LoadBool(GMKeys::ENABLE_MUSIC_KEY);
    nw::Audio::SetMusicEnabled(on);
}

// Music elsewhere (another scene's) is not this one's to silence.
void MusicSwitch::OnDisable() { nw::Audio::SetMusicEnabled(true); }
