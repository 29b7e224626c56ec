#pragma once
// Keeps the game's music heard or silent as the player's music setting says. The settings screen
// applies the other settings itself and leaves music to whoever plays it: this does, every frame,
// from the live settings when a settings screen is loaded and from the stored choice otherwise.
#include "persistence/GMSettings.h"
#include "nw/Component.h"

class MusicSwitch : public nw::Component {
    NW_COMPONENT(MusicSwitch, nw::Component)
public:
    static void Bind(nw::ClassBuilder<MusicSwitch>& b);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    nw::Ref<RAZUDIZ::DataManagement::GMSettings> settings_;
};
