#pragma once
// A countdown in scaled game time with start and finish lists: stopped, running, paused or
// finished. Nothing but StartTimer and playOnAwake fires the start list.
#include "nw/Component.h"
#include "nw/EventList.h"

namespace RAZUDIZ::Gameplay::EventSystem {

class TimedEvent : public nw::Component {
    NW_COMPONENT(TimedEvent, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TimedEvent>& b);

    // From any state to running at 0, firing the start list.
    void StartTimer();
    // Running to paused; the time is kept.
    void Pause();
    // Runs on from the kept time, without firing the start list.
    void Resume();
    // Back to stopped at 0; fires nothing.
    void Stop();

    bool IsTimerPlaying() const { return isTimerPlaying; }
    float CurrentTime() const { return currentTime; }

    void OnEnable() override;
    void Update() override;

protected:
    void CheckForTimerCompletion();

    bool playOnAwake = false;
    float targetTime = 0;
    nw::EventList<> onTimerStart;
    nw::EventList<> onTimerFinished;
    bool isTimerPlaying = false;
    float currentTime = 0;
};

}  // namespace RAZUDIZ::Gameplay::EventSystem
