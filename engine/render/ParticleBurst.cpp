/*
 * Throws out particles from the object's position when enabled, then moves them each update until
 * their shared lifetime ends. Enabling again restarts the burst from age zero.
 */
#include "nw/ParticleBurst.h"

#include "nw/Random.h"
#include "nw/Time.h"
#include "nw/Transform.h"

#include <algorithm>

namespace nw {

void ParticleBurst::Bind(ClassBuilder<ParticleBurst>& b) {
    b.Field("count", &ParticleBurst::count)
        .Field("speed", &ParticleBurst::speed)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("size", &ParticleBurst::size)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("color", &ParticleBurst::color)
        .Property("age", &ParticleBurst::age);
}
NW_REGISTER(ParticleBurst)

Color ParticleBurst::currentColor() const {
    Color c = color;
    // Fades evenly: at age 0.5 of a lifetime of 2, alpha is scaled by 0.75. The test avoids
    // dividing by a zero lifetime.
    c.a *= lifetime > 0 ? std::clamp(1 - age_ / lifetime, 0.0f, 1.0f) : 0.0f;
    return c;
}

void ParticleBurst::OnEnable() {
    age_ = 0;
    particles_.clear();
    const Vector3 from = transform().position();
    for (int i = 0; i < std::max(count, 0); ++i) particles_.push_back({from, Random::insideUnitSphere() * speed});
}

void ParticleBurst::Update() {
    if (particles_.empty()) return;
    const float dt = Time::deltaTime();
    age_ += dt;
    // Once cleared, the empty list makes later updates return early, so the age stops too.
    if (age_ >= lifetime) {
        particles_.clear();
        return;
    }
    for (Particle& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
}

}  // namespace nw
