/*
 * Play and PlayOneShot share one latch before they reach the source fetched in Awake; Pause
 * bypasses it.
 */
#include "world/TriggerSound.h"

void TriggerSound::Bind(nw::ClassBuilder<TriggerSound>& b) {
    b.Field("triggerOnce", &TriggerSound::triggerOnce)
        .Field("triggerOnAwake", &TriggerSound::triggerOnAwake)
        .Property("hasTriggered", &TriggerSound::HasTriggered)
        .Method("Play", &TriggerSound::Play)
        .Method<nw::Ref<nw::AudioClip>>("PlayOneShot", &TriggerSound::PlayOneShot)
        .Method("Pause", &TriggerSound::Pause);
}
NW_REGISTER(TriggerSound)

void TriggerSound::Awake() { audioSource = GetComponent<nw::AudioSource>(); }

void TriggerSound::Start() {
    // With triggerOnce on, this automatic start uses up the single play.
    if (triggerOnAwake) Play();
}

bool TriggerSound::PassLatch() {
    // With triggerOnce off, hasTriggered stays false and every call passes; with it on, the first
    // call returns true and the second false.
    if (hasTriggered) return false;
    if (triggerOnce) hasTriggered = true;
    return true;
}

void TriggerSound::Play() {
    if (!PassLatch()) return;
    if (audioSource) audioSource->Play();
}

void TriggerSound::PlayOneShot(nw::Ref<nw::AudioClip> clip) {
    if (!PassLatch()) return;
    if (audioSource) audioSource->PlayOneShot(clip.Get());
}

void TriggerSound::Pause() {
    if (audioSource) audioSource->Pause();
}
