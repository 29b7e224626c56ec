#pragma once
// Base of every scripted on-screen element: finds the element's rectangle transform once, at
// creation, for the derived element and for the outside.
#include "nw/Component.h"
#include "nw/UI.h"

namespace RAZUDIZ::UI {

class GMUIElement : public nw::Component {
    NW_COMPONENT(GMUIElement, nw::Component)
public:
    static void Bind(nw::ClassBuilder<GMUIElement>& b);

    // Valid once the creation hook has run.
    nw::RectTransform* RectTransform() const { return rectTransform.Get(); }

protected:
    // Derived elements that override these call the base first.
    void Awake() override;
    virtual void Initialize();

    nw::Ref<nw::RectTransform> rectTransform;

private:
    nw::Ref<nw::RectTransform> RectTransformRef() const { return rectTransform; }
};

}  // namespace RAZUDIZ::UI
