#pragma once
// The moment the clown reaches the player: a thump and a shriek from its catch sound, and the
// player's view wrenched round to the clown's face with a short shake, held until the game-over
// screen takes over. It only watches the clown on the same object; the catch itself (and the
// game-over sequence) stays the clown's.
#include "nw/Audio.h"
#include "nw/Component.h"
#include "nw/Quaternion.h"

class KillerClown;

class ClownCatch : public nw::Component {
    NW_COMPONENT(ClownCatch, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ClownCatch>& b);

    nw::Ref<nw::AudioSource> catchSound;
    float turnSeconds = 0.3f;   // the view reaches the clown's face in this long
    float shakeSeconds = 0.6f;  // and shakes for this long
    float shakeDegrees = 3.0f;
    float faceHeight = 1.8f;    // above the clown's feet

    bool caught() const { return caught_; }
    float sinceCatch() const { return since_; }
    // How squarely the main camera looks at the clown's face: 1 straight at it, -1 away.
    float facing() const;

    void Start() override;
    void LateUpdate() override;

private:
    nw::Ref<KillerClown> clown_;
    bool caught_ = false;
    float since_ = 0;
    nw::Quaternion from_;
};
