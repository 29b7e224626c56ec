/*
 * Remembers the light's own intensity, then each frame writes either that or a random flicker
 * value, depending on where the watched object is. The flicker value is held until its pause runs
 * out, and the pause only counts down while the object is in range.
 */
#include "world/QT_LightBlinkTrigger.h"

#include "nw/Objects.h"
#include "nw/Random.h"
#include "nw/Rendering.h"
#include "nw/Time.h"
#include "nw/Transform.h"

void QT_LightBlinkTrigger::Bind(nw::ClassBuilder<QT_LightBlinkTrigger>& b) {
    b.Field("MinTime", &QT_LightBlinkTrigger::MinTime)
        .Field("MaxTime", &QT_LightBlinkTrigger::MaxTime)
        .Field("MinIntensity", &QT_LightBlinkTrigger::MinIntensity)
        .Field("MaxIntensity", &QT_LightBlinkTrigger::MaxIntensity)
        .Field("m_Intensity", &QT_LightBlinkTrigger::m_Intensity)
        .Field("m_CurIntensity", &QT_LightBlinkTrigger::m_CurIntensity)
        .Field("m_PauseTime", &QT_LightBlinkTrigger::m_PauseTime)
        .Field("m_HatMan", &QT_LightBlinkTrigger::m_HatMan);
}
NW_REGISTER(QT_LightBlinkTrigger)

void QT_LightBlinkTrigger::Awake() {
    // Read before Update first overwrites the light, since this is the value it returns to.
    if (auto* light = GetComponent<nw::Light>()) m_Intensity = light->intensity;
}

void QT_LightBlinkTrigger::Start() { m_HatMan = nw::Objects::Find("ScenepieceHatman"); }

void QT_LightBlinkTrigger::Update() {
    float value = m_Intensity;
    if (m_HatMan && m_HatMan->activeInHierarchy()) {
        const nw::Vector3 d = transform().position() - m_HatMan->transform().position();
        // The light must be above the object, and 400 is the square of 20: an offset of (12, 2,
        // 15) gives 373 and flickers, while (16, 2, 12) gives 404 and does not.
        if (d.y > 0 && d.y < 3 && d.SqrMagnitude() < 400) {
            m_PauseTime -= nw::Time::deltaTime();
            if (m_PauseTime <= 0) {
                m_PauseTime = nw::Random::Range(MinTime, MaxTime);
                m_CurIntensity = nw::Random::Range(MinIntensity, MaxIntensity);
            }
            value = m_CurIntensity;
        }
    }
    if (auto* light = GetComponent<nw::Light>()) light->intensity = value;
}
