// Routines: waits in scaled and real time, nesting, conditions, and the ways a routine ends.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "nw/Objects.h"
#include "nw/Time.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps an engine frame by frame at 60 frames per second and compares what routines logged with
// what should have happened by then. The runner's coroutines and their guards write to this one
// shared log. Take returns the log and empties it, so each expectation covers just the time since
// the previous Take. StartRoutine runs a body up to its first wait, so its first lines are there
// before any Step.
std::vector<std::string> g_routineLog;

// Logs when a routine's frame is freed, so a stopped routine is seen to be gone, not just parked.
struct FrameGuard {
    std::string name;
    // The guard is a local of the coroutine, so this runs both when the body ends normally and
    // when a waiting frame is destroyed.
    ~FrameGuard() { g_routineLog.push_back("~" + name); }
};

class RtRunner : public nw::Component {
    NW_COMPONENT(RtRunner, nw::Component)
public:
    bool flag = false;
    nw::RoutineHandle self;

    nw::Routine TwoFrames() {
        g_routineLog.push_back("a");
        co_await nw::NextFrame{};
        g_routineLog.push_back("b");
        co_await nw::NextFrame{};
        g_routineLog.push_back("c");
    }
    nw::Routine Scaled(float s) {
        co_await nw::Seconds{s};
        g_routineLog.push_back("scaled");
    }
    nw::Routine Real(float s) {
        co_await nw::RealSeconds{s};
        g_routineLog.push_back("real");
    }
    nw::Routine Inner() {
        FrameGuard g{"inner"};
        g_routineLog.push_back("inner-a");
        co_await nw::NextFrame{};
        g_routineLog.push_back("inner-b");
        co_await nw::Seconds{0.05f};
        g_routineLog.push_back("inner-c");
    }
    nw::Routine Outer() {
        FrameGuard g{"outer"};
        g_routineLog.push_back("outer-start");
        // Awaiting another routine runs it as part of this one: the caller stays suspended here
        // until Inner has finished.
        co_await Inner();
        g_routineLog.push_back("outer-end");
    }
    nw::Routine Until() {
        // The condition is tested at once as well as on later frames, so with flag already set the
        // routine goes straight on.
        co_await nw::WaitUntil{[this] { return flag; }};
        g_routineLog.push_back("until");
    }
    nw::Routine Ticker() {
        FrameGuard g{"ticker"};
        for (;;) {
            g_routineLog.push_back("tick");
            co_await nw::NextFrame{};
        }
    }
    nw::Routine StopsAllFromInside() {
        FrameGuard g{"self"};
        g_routineLog.push_back("before");
        // Other routines of the component are freed during this call. The one making the call is
        // still executing, so its own frame has to last until the next wait.
        StopAllRoutines();
        g_routineLog.push_back("after-stop");  // runs on to the next wait, then the routine is gone
        co_await nw::NextFrame{};
        g_routineLog.push_back("never");
    }
    nw::Routine StopsOwnHandle() {
        FrameGuard g{"own"};
        // This wait is needed before self is used: StartRoutine runs the body this far before it
        // returns the handle that the test stores in self.
        co_await nw::NextFrame{};
        StopRoutine(self);
        co_await nw::NextFrame{};
        g_routineLog.push_back("never");
    }
    nw::Routine Throws() {
        FrameGuard g{"throws"};
        co_await nw::NextFrame{};
        std::vector<int> none;
        // at(3) on an empty vector throws std::out_of_range, so nothing is pushed and the
        // exception leaves the coroutine.
        g_routineLog.push_back(std::to_string(none.at(3)));
    }
    nw::Routine DeactivatesOwnObject() {
        FrameGuard g{"deact"};
        co_await nw::NextFrame{};
        // Deactivating the object ends its routines, including the one that makes this call, so
        // the last line is not reached.
        sceneObject()->SetActive(false);
        co_await nw::NextFrame{};
        g_routineLog.push_back("never");
    }
};
NW_REGISTER(RtRunner)

using Log = std::vector<std::string>;

class Routines : public ::testing::Test {
protected:
    // The fixed rate lets tests count time in steps: 6 frames are 0.1 s.
    nw::Engine engine{nw::test::AtFps(60)};
    nw::SceneObject* object = nullptr;
    RtRunner* runner = nullptr;

    void SetUp() override {
        g_routineLog.clear();
        object = nw::SceneObject::Create("Runner");
        runner = object->AddComponent<RtRunner>();
        engine.Step();
    }
    // Tests also call this without using the result, to drop the lines logged while starting a
    // routine.
    static Log Take() { return std::exchange(g_routineLog, {}); }
};

TEST_F(Routines, FirstStepRunsInsideStartRoutine) {
    runner->StartRoutine(runner->TwoFrames());
    EXPECT_EQ(Take(), Log{"a"});
    engine.Step();
    EXPECT_EQ(Take(), Log{"b"});
    engine.Step();
    EXPECT_EQ(Take(), Log{"c"});
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(Routines, UnderTimeScaleZeroScaledWaitsStandAndRealWaitsRun) {
    nw::Time::SetTimeScale(0);
    runner->StartRoutine(runner->Scaled(0.1f));
    runner->StartRoutine(runner->Real(0.1f));
    engine.Step(30);  // half a second of real time
    EXPECT_EQ(Take(), Log{"real"});
    nw::Time::SetTimeScale(1);
    // Three frames are 0.05 s of scaled time, less than the 0.1 s asked for. The half second that
    // passed at scale zero must not count.
    engine.Step(3);
    EXPECT_EQ(Take(), Log{});
    engine.Step(5);  // 8 frames of 1/60 s passes 0.1 s
    EXPECT_EQ(Take(), Log{"scaled"});
}

TEST_F(Routines, DoubleTimeScaleHalvesScaledWaits) {
    nw::Time::SetTimeScale(2);
    runner->StartRoutine(runner->Scaled(0.5f));
    // At scale 2 a frame counts for 2/60 s, so 0.5 s takes 15 frames: 14 give about 0.47 s, and
    // two more give about 0.53 s.
    engine.Step(14);
    EXPECT_EQ(Take(), Log{});
    engine.Step(2);
    EXPECT_EQ(Take(), Log{"scaled"});
}

TEST_F(Routines, NestedRoutineRunsToItsEndThenTheCallerGoesOn) {
    runner->StartRoutine(runner->Outer());
    EXPECT_EQ(Take(), (Log{"outer-start", "inner-a"}));
    engine.Step();
    EXPECT_EQ(Take(), Log{"inner-b"});
    // The remaining wait of 0.05 s is 3 frames, and the fourth leaves room for rounding. The log
    // order shows that the inner frame is freed before the caller goes on.
    engine.Step(4);
    EXPECT_EQ(Take(), (Log{"inner-c", "~inner", "outer-end", "~outer"}));
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(Routines, StoppingTheOuterRoutineFreesTheNestedOne) {
    nw::RoutineHandle h = runner->StartRoutine(runner->Outer());
    Take();
    runner->StopRoutine(h);
    EXPECT_EQ(Take(), (Log{"~inner", "~outer"}));
    // Ten frames are far more than the nested waits needed, so a routine that was still alive
    // would have logged something.
    engine.Step(10);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Routines, WaitUntilChecksOncePerFrame) {
    runner->StartRoutine(runner->Until());
    engine.Step(3);
    EXPECT_EQ(Take(), Log{});
    runner->flag = true;
    engine.Step();
    EXPECT_EQ(Take(), Log{"until"});

    // A condition that already holds does not wait at all.
    runner->StartRoutine(runner->Until());
    EXPECT_EQ(Take(), Log{"until"});
}

TEST_F(Routines, DeactivationEndsRoutinesForGood) {
    runner->StartRoutine(runner->Ticker());
    engine.Step();
    // One tick comes from StartRoutine itself and the second from the step.
    EXPECT_EQ(Take(), (Log{"tick", "tick"}));
    object->SetActive(false);
    // The frame is freed inside SetActive, without waiting for a step.
    EXPECT_EQ(Take(), Log{"~ticker"});
    object->SetActive(true);
    engine.Step(3);
    EXPECT_EQ(Take(), Log{}) << "reactivation does not bring a routine back";

    object->SetActive(false);
    // Calling Ticker() only creates the coroutine. Its body has not begun when StartRoutine
    // refuses it, so the guard was never constructed and no "~ticker" appears either.
    EXPECT_FALSE(runner->StartRoutine(runner->Ticker())) << "an inactive object starts no routine";
    EXPECT_EQ(Take(), Log{}) << "the refused routine never ran a line";
}

TEST_F(Routines, ParentDeactivationEndsAChildsRoutines) {
    nw::SceneObject* parent = nw::SceneObject::Create("Parent");
    // The routine belongs to the child's component, and the child itself is never switched off;
    // losing its active parent is enough to end it.
    object->transform().SetParent(&parent->transform());
    runner->StartRoutine(runner->Ticker());
    Take();
    parent->SetActive(false);
    EXPECT_EQ(Take(), Log{"~ticker"});
}

TEST_F(Routines, DisablingTheComponentKeepsItsRoutinesRunning) {
    runner->StartRoutine(runner->Ticker());
    Take();
    runner->SetEnabled(false);
    engine.Step(2);
    EXPECT_EQ(Take(), (Log{"tick", "tick"}));
}

TEST_F(Routines, DestructionEndsRoutinesAtTheEndOfTheFrame) {
    runner->StartRoutine(runner->Ticker());
    Take();
    nw::Objects::Destroy(object);
    engine.Step();
    EXPECT_EQ(Take(), (Log{"tick", "~ticker"})) << "the object lives until the frame ends";
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(Routines, StopRoutineAndStopAllFromOutside) {
    nw::RoutineHandle a = runner->StartRoutine(runner->Ticker());
    runner->StartRoutine(runner->Scaled(0.05f));
    runner->StartRoutine(runner->Until());
    Take();
    runner->StopRoutine(a);
    EXPECT_EQ(Take(), Log{"~ticker"});
    runner->StopRoutine(a);  // a stale handle does nothing
    EXPECT_EQ(engine.scheduler().RoutineCount(), 2u);
    runner->StopAllRoutines();
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
    // With the flag set and ten frames to run, both the condition and the 0.05 s wait would be
    // met, so a surviving routine would log here.
    runner->flag = true;
    engine.Step(10);
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Routines, StopFromInsideTheRoutineItself) {
    runner->StartRoutine(runner->Ticker());
    runner->StartRoutine(runner->StopsAllFromInside());
    // All of this happens inside the two StartRoutine calls. The ticker is freed in the middle of
    // the stop call, while the caller's own frame goes at its next wait, after "after-stop".
    EXPECT_EQ(Take(), (Log{"tick", "before", "~ticker", "after-stop", "~self"}));
    engine.Step(2);
    EXPECT_EQ(Take(), Log{});

    runner->self = runner->StartRoutine(runner->StopsOwnHandle());
    engine.Step(3);
    EXPECT_EQ(Take(), Log{"~own"});

    runner->StartRoutine(runner->DeactivatesOwnObject());
    engine.Step(3);
    EXPECT_EQ(Take(), Log{"~deact"});
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(Routines, StaleHandleDoesNotStopARoutineThatReusedTheSlot) {
    nw::RoutineHandle first = runner->StartRoutine(runner->Scaled(0.01f));
    // A wait of 0.01 s is shorter than one frame, so the first routine has ended and its handle is
    // stale before the ticker starts and can take over the slot.
    engine.Step(2);
    EXPECT_EQ(Take(), Log{"scaled"});
    runner->StartRoutine(runner->Ticker());
    Take();
    runner->StopRoutine(first);
    engine.Step();
    EXPECT_EQ(Take(), Log{"tick"});
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndTheLogNamesTheComponentAndTheError) {
    std::vector<std::string> errors;
    // The listener writes to the local vector by reference, so it must be removed before errors
    // goes out of scope.
    int listener = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) {
        if (l.level == nw::LogLevel::Error) errors.push_back(l.text);
    });
    runner->StartRoutine(runner->Throws());
    runner->StartRoutine(runner->Ticker());
    Take();
    engine.Step(2);
    nw::LogSink::RemoveListener(listener);
    EXPECT_EQ(Take(), (Log{"~throws", "tick", "tick"})) << "the other routine runs on";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("A routine of RtRunner on /" + object->name() + " ended with an exception (std::out_of_range: "),
              std::string::npos)
        << errors[0];
    // Only the word "vector" is looked for, because the wording of this message differs between
    // standard libraries.
    EXPECT_NE(errors[0].find("vector"), std::string::npos) << "the exception's own message: " << errors[0];
    EXPECT_EQ(engine.scheduler().RoutineCount(), 1u);
}

}  // namespace
