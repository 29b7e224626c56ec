#pragma once
// Shows the current level's objective when enabled.
#include "nw/Component.h"
#include "nw/SceneObject.h"
#include "nw/UI.h"

#include <string>
#include <vector>

class UImanage : public nw::Component {
    NW_COMPONENT(UImanage, nw::Component)
public:
    static void Bind(nw::ClassBuilder<UImanage>& b);

    // One objective per level index.
    std::vector<std::string> LevelObjective;
    nw::Ref<nw::SceneObject> objectivePanelobj;
    nw::Ref<nw::Text> objectiveTextInput;

    void OnEnable() override;
};
