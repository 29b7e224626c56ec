#pragma once
// The clown's walk and run: swings its legs and arms about the hips and shoulders and bobs its
// body, in step with the ground its agent covers, so it strides rather than glides. Nothing but
// the figure's pivots is moved; the clown's own logic never reads them.
#include "nw/Component.h"
#include "nw/NavAgent.h"
#include "nw/Transform.h"

class ClownGait : public nw::Component {
    NW_COMPONENT(ClownGait, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ClownGait>& b);

    nw::Ref<nw::Transform> legLeft, legRight, armLeft, armRight, body;
    float strideMetres = 1.5f;    // ground covered in one full cycle (two steps)
    float walkSwing = 28.0f;      // degrees each way at walking speed
    float runSwing = 48.0f;       // and at running speed and above
    float runSpeed = 4.0f;        // the speed at which the run swing is reached
    float bob = 0.05f;            // metres the body rises at each step

    float phase() const { return phase_; }
    float swing() const { return swing_; }  // degrees each way this frame: 0 standing, up to runSwing

    void Start() override;
    void LateUpdate() override;

private:
    nw::Ref<nw::NavMeshAgent> agent_;
    nw::Vector3 lastPosition_{};
    float phase_ = 0;  // 0..1 through the cycle
    float swing_ = 0;
    nw::Quaternion armLeftRest_, armRightRest_;
    nw::Vector3 bodyRest_{};
};
