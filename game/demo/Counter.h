#pragma once
// Demo component: counts presses. Each change raises onChanged with the new count and logs it;
// reaching `goal` raises onGoalReached once and sends the analytics event `goalEvent`.
#include "nw/Component.h"
#include "nw/EventList.h"

#include <string>

namespace nw::demo {

class Counter : public Component {
    NW_COMPONENT(Counter, Component)
public:
    static void Bind(ClassBuilder<Counter>& b);

    int count = 0;
    int goal = 3;  // 0: no goal
    std::string goalEvent = "counter_goal";
    EventList<int> onChanged;
    EventList<> onGoalReached;

    void Increment() { Add(1); }
    void Add(int amount);
    void Add(std::string amount);  // "+3" or "-2": an overload so the console shows the choice
    void Reset();
    // Adds amount `times` times over and returns the new count: an operation of several arguments,
    // one with a default, and a result the console can check.
    int AddSeveral(int amount, int times);
    bool GoalReached() const { return goal > 0 && count >= goal; }

private:
    void Changed(int before);
};

}  // namespace nw::demo
