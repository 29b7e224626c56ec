#pragma once
// Plays the audio source on its own object from the level's lists, optionally only once.
#include "nw/Audio.h"
#include "nw/Component.h"

class TriggerSound : public nw::Component {
    NW_COMPONENT(TriggerSound, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TriggerSound>& b);

    bool triggerOnce = false;
    bool triggerOnAwake = false;

    // Starts the source's own clip (once only, with triggerOnce).
    void Play();
    // Plays a clip over whatever the source plays, under the same latch as Play.
    void PlayOneShot(nw::Ref<nw::AudioClip> clip);
    void Pause();
    bool HasTriggered() const { return hasTriggered; }

    void Awake() override;
    void Start() override;

private:
    // False when the latch is closed; closes it when triggerOnce is on.
    bool PassLatch();

    bool hasTriggered = false;
    nw::Ref<nw::AudioSource> audioSource;
};
