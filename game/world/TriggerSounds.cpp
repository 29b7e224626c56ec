/*
 * Closes the volume before looking at the clip, so an entry with no clip set still uses it up,
 * without a message.
 */
#include "world/TriggerSounds.h"

#include "nw/Transform.h"
#include "world/PlayerVolume.h"

void TriggerSounds::Bind(nw::ClassBuilder<TriggerSounds>& b) { b.Field("m_Sound", &TriggerSounds::m_Sound); }
NW_REGISTER(TriggerSounds)

void TriggerSounds::OnTriggerEnter(nw::Collider& other) {
    if (!world::IsPlayerObject(other)) return;
    world::SwitchOffOwnCollider(*this);
    if (m_Sound) nw::Audio::PlayClipAtPoint(m_Sound.Get(), transform().position());
}
