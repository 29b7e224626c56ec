#pragma once
// A spider that is swapped for its dead version when killed.
#include "nw/Component.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

class Spider : public nw::Component {
    NW_COMPONENT(Spider, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Spider>& b);

    nw::Ref<nw::SceneObject> spiderDead;

    void KillSpider();

    nw::Ref<nw::Transform> postrans() const { return postrans_; }

    void OnEnable() override;

private:
    nw::Ref<nw::Transform> postrans_;
};
