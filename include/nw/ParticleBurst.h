#pragma once
// A short burst of sparks from its object (an effect template's look, such as a collision burst):
// each time it is switched on, `count` particles fly out from its position in random directions at
// up to `speed` units a second, fall with `gravity` and fade out, all gone after `lifetime`
// seconds. Headless runs move the particles too; the renderer draws them as small squares facing
// the camera.
#include "nw/Color.h"
#include "nw/Component.h"
#include "nw/Vector.h"

#include <vector>

namespace nw {

class ParticleBurst : public Component {
    NW_COMPONENT(ParticleBurst, Component)
public:
    static void Bind(ClassBuilder<ParticleBurst>& b);

    int count = 24;  // below 0 counts as 0
    float speed = 3;
    float lifetime = 0.6f;
    float size = 0.06f;  // a particle's side, in world units
    float gravity = 9.81f;
    Color color{1, 0.75f, 0.35f, 1};

    struct Particle {
        Vector3 position, velocity;
    };
    // In world space; empty once the burst is over.
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds since the burst began.
    float age() const { return age_; }
    // The colour now, its alpha fading to 0 over the lifetime.
    Color currentColor() const;

    void OnEnable() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    float age_ = 0;
};

}  // namespace nw
