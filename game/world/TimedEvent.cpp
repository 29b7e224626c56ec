/*
 * Adds up frame time while the playing flag is set and fires the finish list once the target is
 * reached. Pause and Resume change only the flag, whereas StartTimer and Stop also reset the time.
 */
#include "world/TimedEvent.h"

#include "nw/Time.h"

namespace RAZUDIZ::Gameplay::EventSystem {

void TimedEvent::Bind(nw::ClassBuilder<TimedEvent>& b) {
    b.Field("playOnAwake", &TimedEvent::playOnAwake)
        .Field("targetTime", &TimedEvent::targetTime)
        .Field("onTimerStart", &TimedEvent::onTimerStart)
        .Field("onTimerFinished", &TimedEvent::onTimerFinished)
        .Property("isTimerPlaying", &TimedEvent::IsTimerPlaying)
        .Property("currentTime", &TimedEvent::CurrentTime)
        .Method("StartTimer", &TimedEvent::StartTimer)
        .Method("Pause", &TimedEvent::Pause)
        .Method("Resume", &TimedEvent::Resume)
        .Method("Stop", &TimedEvent::Stop);
}
NW_REGISTER(TimedEvent)

void TimedEvent::OnEnable() {
    // Runs at each enable, so switching the object off and on restarts the count from 0.
    if (playOnAwake) StartTimer();
}

void TimedEvent::StartTimer() {
    currentTime = 0;
    onTimerStart.Invoke();
    isTimerPlaying = true;
}

void TimedEvent::Pause() { isTimerPlaying = false; }

void TimedEvent::Resume() { isTimerPlaying = true; }

void TimedEvent::Stop() {
    isTimerPlaying = false;
    currentTime = 0;
}

void TimedEvent::Update() {
    if (!isTimerPlaying) return;
    currentTime += nw::Time::deltaTime();
    CheckForTimerCompletion();
}

void TimedEvent::CheckForTimerCompletion() {
    // Checked once a frame, so the end can come late: with a target of 1 and frames of 0.4 s it
    // fires at 1.2. A target of 0 finishes on the first running Update.
    if (currentTime < targetTime) return;
    onTimerFinished.Invoke();
    isTimerPlaying = false;
}

}  // namespace RAZUDIZ::Gameplay::EventSystem
