#pragma once
// Flickers the light on its object: a new random intensity after each random pause.
#include "nw/Component.h"

class QT_LightBlink : public nw::Component {
    NW_COMPONENT(QT_LightBlink, nw::Component)
public:
    static void Bind(nw::ClassBuilder<QT_LightBlink>& b);

    float MinTime = 0;
    float MaxTime = 0.005f;
    float MinIntensity = 0;
    float MaxIntensity = 4;
    bool BlinkOn = true;  // off freezes the last intensity

    void Update() override;

private:
    float pauseTime = 0;
};
