#pragma once
// Plays a level's cutscene: hides the controls, disables the player and puts the player's light
// out while the timeline runs, and gives everything back when it stops.
#include "nw/Component.h"
#include "nw/Timeline.h"
#include "world/LightManager.h"

class TimelineCinematicsManager : public nw::Component {
    NW_COMPONENT(TimelineCinematicsManager, nw::Component)
public:
    static void Bind(nw::ClassBuilder<TimelineCinematicsManager>& b);

    nw::Ref<nw::PlayableDirector> sequence;

    // Ignored while a cutscene plays.
    void Play();
    // Runs whole even when nothing plays.
    void Stop();
    bool IsPlaying() const { return isPlaying; }

private:
    bool isPlaying = false;
    nw::Ref<LightManager> PlayerLight;
};
