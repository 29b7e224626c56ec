#pragma once
// Keeps its object (with the whole tree it roots) alive across scene loads.
#include "nw/Component.h"

class DontDestroyOnLOAD : public nw::Component {
    NW_COMPONENT(DontDestroyOnLOAD, nw::Component)
public:
    void Start() override;
};
