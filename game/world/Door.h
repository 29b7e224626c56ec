#pragma once
// A door driven by its animator's "isClosed" parameter.
#include "nw/Animation.h"
#include "nw/Component.h"

class Door : public nw::Component {
    NW_COMPONENT(Door, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Door>& b);

    bool isClosed = true;

    void Open();
    void Close();

    nw::Ref<nw::Animator> animator() const { return animator_; }

public:  // frame hooks
    void Start() override;

private:
    void SetClosed(bool closed);
    void BlockDoorway(bool closed);
    nw::Ref<nw::Animator> animator_;
};
