/*
 * When the player's object enters, closes the volume first, then starts the animation if the
 * object has one, and the sound.
 */
#include "world/TriggerAnimSound.h"

#include "nw/Animation.h"
#include "nw/Log.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"
#include "world/PlayerVolume.h"

void TriggerAnimSound::Bind(nw::ClassBuilder<TriggerAnimSound>& b) { b.Field("m_Sound", &TriggerAnimSound::m_Sound); }
NW_REGISTER(TriggerAnimSound)

void TriggerAnimSound::OnTriggerEnter(nw::Collider& other) {
    if (!world::IsPlayerObject(other)) return;
    world::SwitchOffOwnCollider(*this);
    if (auto* animation = GetComponent<nw::Animation>()) animation->Play();
    // The clip plays from a temporary object, so this one needs no audio source.
    if (m_Sound) nw::Audio::PlayClipAtPoint(m_Sound.Get(), transform().position());
    else nw::Log::Error("TriggerAnimSound: Sound not specified for - " + sceneObject()->name());
}
