#pragma once
// A volume that, the first time the player's object walks in, switches its own collider off,
// plays the default clip of the animation component on its own object and a sound where it
// stands. A missing sound is an error in the level's data, named in the log.
#include "nw/Audio.h"
#include "nw/Component.h"
#include "nw/Physics.h"

class TriggerAnimSound : public nw::Component {
    NW_COMPONENT(TriggerAnimSound, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TriggerAnimSound>& b);

    nw::Ref<nw::AudioClip> m_Sound;

    void OnTriggerEnter(nw::Collider& other) override;
};
