#pragma once
// The light around the player: its strength follows the difficulty level, and cinematics switch
// it off.
#include "nw/Component.h"
#include "nw/Rendering.h"

class LightManager : public nw::Component {
    NW_COMPONENT(LightManager, nw::Component)
public:
    static void Bind(nw::ClassBuilder<LightManager>& b);

    // Levels 0 to 4; any other value leaves the light as it is.
    void SetLightLevel(int level);
    // Switches the light's whole object on or off.
    void EnableLight(bool active);

    nw::Ref<nw::Light> pointLight() const { return pointLight_; }

public:  // frame hooks
    void Awake() override;
    void Start() override;

private:
    nw::Ref<nw::Light> pointLight_;
};
