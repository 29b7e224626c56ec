#pragma once
// A volume that plays a sound where it stands the first time the player's object walks in, then
// switches its own collider off.
#include "nw/Audio.h"
#include "nw/Component.h"
#include "nw/Physics.h"

class TriggerSounds : public nw::Component {
    NW_COMPONENT(TriggerSounds, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TriggerSounds>& b);

    nw::Ref<nw::AudioClip> m_Sound;

    void OnTriggerEnter(nw::Collider& other) override;
};
