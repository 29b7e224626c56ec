#pragma once
// A burst effect where its object collides: a copy of the effect template that removes itself
// after 3 seconds.
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Physics.h"

class hitfx : public nw::Component {
    NW_COMPONENT(hitfx, nw::Component)
public:
    static void Bind(nw::ClassBuilder<hitfx>& b);

    nw::Ref<nw::Template> explosion;

    void OnCollisionEnter(const nw::Collision& collision) override;
};
