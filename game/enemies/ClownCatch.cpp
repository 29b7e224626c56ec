/*
 * Waits for the clown's isPlayerDead flag and from then on sets the main camera's rotation every
 * LateUpdate, leaving its position alone. The first such frame stores the view in from_ and starts
 * since_ at zero; later frames blend from that stored view towards the clown's face. caught_ is
 * never reset, so the catch sound is started at most once per component.
 */
#include "enemies/ClownCatch.h"

#include "enemies/KillerClown.h"
#include "nw/Mathf.h"
#include "nw/Rendering.h"
#include "nw/Time.h"
#include "nw/Transform.h"

#include <cmath>

void ClownCatch::Bind(nw::ClassBuilder<ClownCatch>& b) {
    b.Field("catchSound", &ClownCatch::catchSound)
        .Field("turnSeconds", &ClownCatch::turnSeconds)
        .Field("shakeSeconds", &ClownCatch::shakeSeconds)
        .Field("shakeDegrees", &ClownCatch::shakeDegrees)
        .Field("faceHeight", &ClownCatch::faceHeight)
        .Property("caught", &ClownCatch::caught)
        .Property("sinceCatch", &ClownCatch::sinceCatch)
        .Property("facing", &ClownCatch::facing);
}
NW_REGISTER(ClownCatch)

float ClownCatch::facing() const {
    const nw::Camera* camera = nw::Camera::main();
    if (!camera) return 0;
    const nw::Vector3 look = transform().position() + nw::Vector3{0, faceHeight, 0} - camera->transform().position();
    // With the camera practically at the face there is no direction to normalise, so this counts
    // as looking straight at it.
    if (look.SqrMagnitude() < 1e-6f) return 1;
    // The dot product of two unit directions is the cosine between them: 60 degrees off gives 0.5.
    return nw::Vector3::Dot(camera->transform().forward(), look.Normalized());
}

void ClownCatch::Start() { clown_ = GetComponent<KillerClown>(); }

void ClownCatch::LateUpdate() {
    KillerClown* clown = clown_.Get();
    if (!clown || !clown->isPlayerDead) return;
    nw::Camera* camera = nw::Camera::main();
    if (!caught_) {
        caught_ = true;
        since_ = 0;
        if (camera) from_ = camera->transform().rotation();
        if (catchSound) catchSound->Play();
    } else {
        // Time is added only from the second frame, so the turn begins exactly at the stored view.
        since_ += nw::Time::deltaTime();
    }
    // Without a camera the sound and the clock have still run; only the view is left out.
    if (!camera) return;
    nw::Transform& view = camera->transform();
    const nw::Vector3 face = transform().position() + nw::Vector3{0, faceHeight, 0};
    nw::Vector3 look = face - view.position();
    if (look.SqrMagnitude() < 1e-6f) return;
    // A turnSeconds of zero or less goes straight to the face and avoids dividing by zero.
    const float k = turnSeconds > 0 ? nw::Mathf::Clamp01(since_ / turnSeconds) : 1.0f;
    // Smoothstep: the turn starts and ends gently, so k = 0.25 gives about 0.16 and k = 0.5 gives
    // 0.5.
    const float ease = k * k * (3 - 2 * k);
    // Blending from the stored view, not the current one, keeps last frame's shake from building
    // up.
    nw::Quaternion aim = nw::Quaternion::Slerp(from_, nw::Quaternion::LookRotation(look.Normalized()), ease);
    if (since_ < shakeSeconds && shakeSeconds > 0) {
        // A jolt that dies away: two sines of unrelated rates so it does not read as a wobble.
        const float fade = 1.0f - since_ / shakeSeconds;
        // With 3 degrees over 0.6 seconds, 1.5 degrees are left after 0.3 seconds.
        const float a = shakeDegrees * fade;
        aim = aim * nw::Quaternion::Euler(a * std::sin(since_ * 53.0f), a * std::sin(since_ * 37.0f + 1.3f), 0);
    }
    view.SetRotation(aim);
}
