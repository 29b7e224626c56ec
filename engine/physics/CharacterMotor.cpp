#include "engine/physics/CharacterMotor.h"

#include "nw/Mathf.h"

#include <algorithm>
#include <cmath>

namespace nw::physics {

namespace {

enum class Pass { Up, Side, Down };

class Mover {
public:
    // Edges are stood on up to `highestEdge` (the foot's start plus the step offset when stepping).
    Mover(const MotorShape& shape, const std::vector<ShapeRef>& near, float highestEdge)
        : shape_(shape), near_(near), cosLimit_(std::cos(shape.slopeLimit * Mathf::Deg2Rad)), highestEdge_(highestEdge) {}

    // Moves in steps short enough (half the radius) that nothing thinner than the capsule is
    // passed through; after each step the capsule is pushed out of whatever it entered.
    Vector3 Slide(Vector3 from, Vector3 delta, Pass pass, MotorResult& r) const {
        const float length = delta.Magnitude();
        const int steps = std::max(1, static_cast<int>(std::ceil(length / (shape_.radius * 0.5f))));
        Vector3 pushed{};
        Vector3 at = from;
        for (int i = 1; i <= steps; ++i) {
            // From the start each time, so an unobstructed move lands exactly on from + delta.
            at = from + delta * (static_cast<float>(i) / static_cast<float>(steps)) + pushed;
            const Vector3 before = at;
            at = Resolve(at, pass, r);
            pushed += at - before;
        }
        return at;
    }

private:
    Vector3 Resolve(Vector3 at, Pass pass, MotorResult& r) const {
        for (int round = 0; round < 4; ++round) {
            bool moved = false;
            for (const ShapeRef& s : near_) {
                Penetration p;
                if (!CapsulePenetration(CapsuleAt(shape_, at), s.shape, p)) continue;
                Vector3 push = p.normal * p.depth;
                if (p.normal.y >= cosLimit_) {
                    if (pass != Pass::Up) r.grounded = true;
                    // Standing on a slope: straight up, so the capsule does not creep down it.
                    if (pass != Pass::Side) push = Vector3{0, p.depth / p.normal.y, 0};
                } else if (p.normal.y <= -cosLimit_) {
                    r.hitCeiling = true;
                } else if (pass == Pass::Down && p.normal.y > 0 && OnEdge(at, p, push)) {
                    // The foot on the edge of a step: stand on it rather than slide off, so a
                    // step is climbed even when one frame's walk does not carry the foot over it.
                    r.grounded = true;
                } else {
                    r.hitWall = true;
                    // Too steep to walk: a wall, however the rounded foot meets its edge.
                    Vector3 flat{p.normal.x, 0, p.normal.z};
                    const float m = flat.Magnitude();
                    if (pass == Pass::Side && m > 1e-4f) push = flat / m * (p.depth / std::max(m, 0.3f));
                }
                at += push;
                moved = true;
            }
            if (!moved) break;
        }
        return at;
    }

    // Where the foot's sphere meets an edge below its centre: the straight lift that rests it on
    // the edge.
    bool OnEdge(Vector3 at, const Penetration& p, Vector3& push) const {
        const Capsule c = CapsuleAt(shape_, at);
        const Vector3 contact = c.a - p.normal * (c.radius - p.depth);
        const Vector3 across{c.a.x - contact.x, 0, c.a.z - contact.z};
        const float d2 = across.SqrMagnitude();
        if (contact.y >= c.a.y || contact.y > highestEdge_ || d2 >= c.radius * c.radius) return false;
        push = {0, contact.y + std::sqrt(c.radius * c.radius - d2) - c.a.y, 0};
        return push.y > 0;
    }

    const MotorShape& shape_;
    const std::vector<ShapeRef>& near_;
    float cosLimit_;
    float highestEdge_;
};

}  // namespace

Capsule CapsuleAt(const MotorShape& shape, Vector3 position) {
    const Vector3 c = position + shape.center;
    const float half = std::max(0.0f, shape.height * 0.5f - shape.radius);
    return {c - Vector3{0, half, 0}, c + Vector3{0, half, 0}, shape.radius};
}

MotorResult MoveCharacter(const SceneObject* self, Vector3 position, Vector3 motion, const MotorShape& shape,
                          bool startsGrounded) {
    thread_local std::vector<ShapeRef> near;
    const float reach = motion.Magnitude() * 0.5f + shape.height * 0.5f + shape.radius + shape.stepOffset * 2 + 0.1f;
    GatherSolids(position + shape.center + motion * 0.5f, reach, shape.layerMask, self, near);

    MotorResult r;
    const Vector3 side{motion.x, 0, motion.z};
    const bool stepping = startsGrounded && shape.stepOffset > 0 && side.SqrMagnitude() > 0;
    const float foot = CapsuleAt(shape, position).a.y - shape.radius;
    Mover mover(shape, near, foot + (stepping ? shape.stepOffset : 0.0f) + 1e-3f);
    Vector3 at = position;
    if (!stepping) {
        at = mover.Slide(at, side, Pass::Side, r);
        r.grounded = false;
        at = mover.Slide(at, {0, motion.y, 0}, Pass::Down, r);
        r.position = at;
        return r;
    }
    // Up by the step offset, across, then down again: a step no higher than the offset is
    // crossed, anything higher stops the capsule as a wall does.
    MotorResult up;
    const Vector3 raised = mover.Slide(at, {0, shape.stepOffset, 0}, Pass::Up, up);
    const float rise = raised.y - at.y;
    at = mover.Slide(raised, side, Pass::Side, r);
    r.hitCeiling = r.hitCeiling || up.hitCeiling;
    // Coming down, look one step further for a floor so walking down stairs keeps the feet on
    // them; without one below, come down only as far as the move itself goes.
    MotorResult down = r;
    down.grounded = false;
    const Vector3 snapped = mover.Slide(at, {0, std::min(motion.y, 0.0f) - rise - shape.stepOffset, 0}, Pass::Down, down);
    if (down.grounded) {
        down.position = snapped;
        return down;
    }
    r.grounded = false;
    r.position = mover.Slide(at, {0, motion.y - rise, 0}, Pass::Down, r);
    return r;
}

}  // namespace nw::physics
