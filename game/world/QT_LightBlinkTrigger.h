#pragma once
// Flickers the light on its object only while the object named "ScenepieceHatman" stands under
// it (up to 3 units below, closer than 20); otherwise the light keeps its own intensity.
#include "nw/Component.h"
#include "nw/SceneObject.h"

class QT_LightBlinkTrigger : public nw::Component {
    NW_COMPONENT(QT_LightBlinkTrigger, nw::Component)
public:
    static void Bind(nw::ClassBuilder<QT_LightBlinkTrigger>& b);

    float MinTime = 0;
    float MaxTime = 0.005f;
    float MinIntensity = 0;
    float MaxIntensity = 4;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float m_Intensity = 0;
    float m_CurIntensity = 0;
    float m_PauseTime = 0;
    nw::Ref<nw::SceneObject> m_HatMan;
};
