/*
 * Counts a pause down in game time and, when it runs out, draws the next pause and a new
 * intensity.
 */
#include "world/QT_LightBlink.h"

#include "nw/Random.h"
#include "nw/Rendering.h"
#include "nw/Time.h"

void QT_LightBlink::Bind(nw::ClassBuilder<QT_LightBlink>& b) {
    b.Field("MinTime", &QT_LightBlink::MinTime)
        .Field("MaxTime", &QT_LightBlink::MaxTime)
        .Field("MinIntensity", &QT_LightBlink::MinIntensity)
        .Field("MaxIntensity", &QT_LightBlink::MaxIntensity)
        .Field("BlinkOn", &QT_LightBlink::BlinkOn)
        .Field("pauseTime", &QT_LightBlink::pauseTime);
}
NW_REGISTER(QT_LightBlink)

void QT_LightBlink::Update() {
    if (!BlinkOn) return;
    pauseTime -= nw::Time::deltaTime();
    if (pauseTime > 0) return;
    // The default pauses of at most 0.005 s are shorter than a 60 fps frame of about 0.017 s, so
    // the intensity then changes every frame.
    pauseTime = nw::Random::Range(MinTime, MaxTime);
    const float intensity = nw::Random::Range(MinIntensity, MaxIntensity);
    if (auto* light = GetComponent<nw::Light>()) light->intensity = intensity;
}
