#pragma once
// The frame clock. Scaled time follows the time scale; unscaled and real time do not.
namespace nw::Time {

float deltaTime();          // scaled duration of this frame (fixedDeltaTime inside a physics step)
float unscaledDeltaTime();  // real duration of this frame
float time();               // scaled seconds since start-up, at the start of this frame
float unscaledTime();
double realtimeSinceStartup();
float fixedDeltaTime();     // 0.02 s of scaled time
int frameCount();

float timeScale();
void SetTimeScale(float scale);  // negative values are taken as 0

}  // namespace nw::Time
