#pragma once
// The game's own options: look sensitivity and music volume, each a slider, stored at every
// change and applied at once.
#include "nw/Component.h"
#include "nw/UI.h"

class GameSettings : public nw::Component {
    NW_COMPONENT(GameSettings, nw::Component)
public:
    static void Bind(nw::ClassBuilder<GameSettings>& b);

    nw::Ref<nw::Slider> sensitivity;  // range from the scene data
    nw::Ref<nw::Slider> music;        // 0-1, an audio volume

    void Awake() override;
    void SetSensitivity(float amount);
    void SetMusic(float amount);
};
