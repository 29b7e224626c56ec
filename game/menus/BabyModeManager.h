#pragma once
// Switches off the objects that do not exist in the two easiest difficulty values (0 and 1).
// It never switches anything on: harder values keep the level as authored.
#include "nw/Component.h"
#include "nw/SceneObject.h"

#include <vector>

class BabyModeManager : public nw::Component {
    NW_COMPONENT(BabyModeManager, nw::Component)
public:
    static void Bind(nw::ClassBuilder<BabyModeManager>& b);

    std::vector<nw::Ref<nw::SceneObject>> nonBabyModeObjects;

    void SetNonBabyModeObjStatus(int level);

    void OnEnable() override;
};
