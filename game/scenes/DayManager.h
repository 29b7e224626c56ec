#pragma once
// Shows the player's health points, as the scene's killer clown holds them, on the text label of
// its own object when enabled. It does not follow later changes.
#include "nw/Component.h"

class DayManager : public nw::Component {
    NW_COMPONENT(DayManager, nw::Component)
public:
    void OnEnable() override;
};
