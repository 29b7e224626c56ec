/*
 * Keeps a running count and reports its changes. Both Add overloads, AddSeveral and Reset lead to
 * Changed, which logs, raises onChanged and then tests the goal, so a new way of changing the
 * count should end there too.
 */
#include "demo/Counter.h"

#include "nw/Analytics.h"
#include "nw/Log.h"
#include "nw/SceneObject.h"

#include <charconv>

namespace nw::demo {

void Counter::Bind(ClassBuilder<Counter>& b) {
    b.Field("count", &Counter::count)
        .Field("goal", &Counter::goal)
        .Field("goalEvent", &Counter::goalEvent)
        .Field("onChanged", &Counter::onChanged)
        .Field("onGoalReached", &Counter::onGoalReached)
        .Method("Increment", &Counter::Increment)
        .Method<int>("Add", &Counter::Add)
        .Method<std::string>("Add", &Counter::Add)
        .Method("Reset", &Counter::Reset)
        .Method("AddSeveral", &Counter::AddSeveral, {"amount", nw::Arg("times", 1)})
        .Property("GoalReached", &Counter::GoalReached);
}
NW_REGISTER(Counter)

int Counter::AddSeveral(int amount, int times) {
    // Multiplied into a single Add, so listeners hear one change: amount 2 and times 3 raise
    // onChanged once, for +6.
    Add(amount * times);
    return count;
}

void Counter::Add(int amount) {
    int before = count;
    count += amount;
    Changed(before);
}

void Counter::Add(std::string amount) {
    // std::from_chars takes a minus sign but no plus, so "+3" has to become "3" first.
    if (!amount.empty() && amount[0] == '+') amount.erase(0, 1);
    int value = 0;
    auto [end, ec] = std::from_chars(amount.data(), amount.data() + amount.size(), value);
    // The end check refuses trailing text such as "3x", which would otherwise count as 3. Empty or
    // out-of-range text fails through ec, and the count stays as it was.
    if (ec != std::errc() || end != amount.data() + amount.size()) {
        Log::Warning("Counter {}: \"{}\" is not a whole number", name(), amount);
        return;
    }
    Add(value);
}

void Counter::Reset() {
    int before = count;
    count = 0;
    Changed(before);
}

// `before` must be the count ahead of the change. With goal 3, going from 2 to 4 fires the goal, 4
// to 5 does not, and a Reset to 0 lets it fire again.
void Counter::Changed(int before) {
    Log::Info("Counter {}: {}", name(), count);
    onChanged.Invoke(count);
    // Only the crossing counts, so the event fires once per climb to the goal.
    if (goal > 0 && before < goal && count >= goal) {
        if (!goalEvent.empty()) Analytics::CustomEvent(goalEvent);
        onGoalReached.Invoke();
    }
}

}  // namespace nw::demo
