#pragma once
// The component on the root of every level template. It tells the objects inside the level that
// the level started, was finished or failed, and hands finish and failure on to the level manager.
#include "nw/Component.h"
#include "nw/EventList.h"

class Level : public nw::Component {
    NW_COMPONENT(Level, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Level>& b);

    nw::EventList<> onLevelStart;
    nw::EventList<> onLevelFinished;
    nw::EventList<> onLevelFailed;

    // Called by the level manager when play begins.
    virtual void StartLevel();
    // The level's own list runs completely before the manager's handling.
    virtual void FinishLevel();
    // Once the level is finished a failure no longer counts: a catch whose attack ends after the
    // player reached the exit would put the failed panel over the finished one.
    virtual void LevelFailed();
    bool finished() const { return finished_; }

private:
    bool finished_ = false;
};
