#pragma once
// A burst effect where its object collides: a copy of the effect template that removes itself
// after 3 seconds.
#include "nw/Asset.h"
#include "nw/Component.h"
#include "nw/Physics.h"

class hitfx : public nw::Component {
    NW_COMPONENT(hitfx, nw::Component)
public:
    static void Bind(nw::ClassBuilder<hitfx>& b);

    nw::Ref<nw::Template> explosion;

    void OnCollisionEnter(const nw::Collision& collision) override;
};
