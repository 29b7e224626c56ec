#pragma once
// A police officer whose animator reacts to being attacked and who hands over the library key.
#include "nw/Component.h"
#include "nw/SceneObject.h"

class Police : public nw::Component {
    NW_COMPONENT(Police, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Police>& b);

    nw::Ref<nw::SceneObject> librabyKey;

    void SetAttackStatus(bool active);
    void GiveKey();
};
