// Delayed and repeating calls: scaled time, cancelling, and calls dropped with their component.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "nw/Objects.h"
#include "nw/Time.h"

#include <gtest/gtest.h>

namespace {

// Ping is bound so that the tests can schedule it by name as well as by function, and pings counts
// those calls apart from the fixture's own counter.
class IvTarget : public nw::Component {
    NW_COMPONENT(IvTarget, nw::Component)
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void Bind(nw::ClassBuilder<IvTarget>& b) { b.Method("Ping", &IvTarget::Ping); }
};
NW_REGISTER(IvTarget)

class Invokes : public ::testing::Test {
protected:
    // The engine comes first because members are built in order and the object below is created
    // while it is live. At 60 frames per second, one step is 1/60 s, which is what the step counts
    // in these tests are worked out from.
    nw::Engine engine{nw::test::AtFps(60)};
    nw::SceneObject* object = nw::SceneObject::Create("Target");
    IvTarget* target = object->AddComponent<IvTarget>();
    int calls = 0;
    std::function<void()> count = [this] { ++calls; };
};

TEST_F(Invokes, DelayedCallFiresOnceAfterScaledDelay) {
    target->Invoke(count, 0.5f);
    EXPECT_TRUE(target->IsInvoking());
    // 0.5 s is 30 frames, so 29 steps (about 0.483 s) fall short and 31 (about 0.517 s) are past
    // it. Staying a frame clear on both sides keeps float rounding from deciding the result.
    engine.Step(29);
    EXPECT_EQ(calls, 0);
    engine.Step(2);
    EXPECT_EQ(calls, 1);
    engine.Step(60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(target->IsInvoking());
}

TEST_F(Invokes, TimeScaleZeroHoldsDelayedCalls) {
    nw::Time::SetTimeScale(0);
    target->Invoke(count, 0.1f);
    target->InvokeRepeating("Ping", 0.0f, 0.1f);
    engine.Step(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(target->pings, 1) << "a zero delay is due at once; the repeat then waits for scaled time";
    nw::Time::SetTimeScale(1);
    // Seven frames are about 0.117 s, enough for the 0.1 s call and for one repeat. The 120 frames
    // at scale zero counted for nothing, otherwise far more repeats would have run.
    engine.Step(7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target->pings, 2);
}

TEST_F(Invokes, RepeatingCallKeepsItsRate) {
    target->InvokeRepeating(count, 0.1f, 0.2f);
    // The next call would be due at 1.1 s, or 66 frames, so 62 leaves room on both sides.
    engine.Step(62);  // a little over 1 s: due at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(target->IsInvoking());
}

TEST_F(Invokes, CancelByHandleByNameAndAll) {
    nw::InvokeHandle h = target->Invoke(count, 0.1f);
    target->Invoke("Ping", 0.1f);
    target->InvokeRepeating("Ping", 0.1f, 0.1f);
    EXPECT_TRUE(target->IsInvoking("Ping"));
    target->CancelInvoke(h);
    // Ten frames are about 0.167 s: the single Ping and the first repeat both come due at 0.1 s,
    // giving 2, while the next repeat waits until 0.2 s.
    engine.Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(target->pings, 2);

    target->CancelInvoke("Ping");
    EXPECT_FALSE(target->IsInvoking("Ping"));
    EXPECT_FALSE(target->IsInvoking());
    engine.Step(30);
    EXPECT_EQ(target->pings, 2);

    target->Invoke(count, 0.1f);
    target->InvokeRepeating("Ping", 0.1f, 0.1f);
    // With no argument, both the function call and the named repeat are dropped.
    target->CancelInvoke();
    engine.Step(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(target->pings, 2);
}

TEST_F(Invokes, CancellingAnotherComponentsHandleDoesNothing) {
    auto* other = nw::SceneObject::Create("Other")->AddComponent<IvTarget>();
    nw::InvokeHandle h = target->Invoke(count, 0.1f);
    other->CancelInvoke(h);
    engine.Step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(Invokes, RepeatingCallMayCancelItself) {
    // The cancel happens from inside the running call, so the scheduler must cope with its entry
    // going away mid-call. Calls fall at 0, 0.05 and 0.1 s, and the rest of the second adds none.
    target->InvokeRepeating([this] { if (++calls == 3) target->CancelInvoke(); }, 0.0f, 0.05f);
    engine.Step(60);
    EXPECT_EQ(calls, 3);
}

TEST_F(Invokes, CallsAreDroppedWithTheirComponentOrObject) {
    target->Invoke(count, 0.1f);
    target->InvokeRepeating("Ping", 0.1f, 0.1f);
    // Only the component goes here; its object lives on and takes a second one below. After this
    // line target must not be used.
    nw::Objects::Destroy(target);
    engine.Step(30);
    EXPECT_EQ(calls, 0);

    auto* second = object->AddComponent<IvTarget>();
    second->InvokeRepeating(count, 0.1f, 0.1f);
    nw::Objects::Destroy(object);
    engine.Step(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(Invokes, UnknownOperationNameIsReportedAndNotScheduled) {
    std::vector<std::string> lines;
    int id = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) { lines.push_back(l.text); });
    EXPECT_FALSE(target->Invoke("Fly", 0.1f));
    // The listener holds a reference to the local lines, so it is removed before the ASSERT below,
    // which could leave the test early.
    nw::LogSink::RemoveListener(id);
    EXPECT_FALSE(target->IsInvoking());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Fly"), std::string::npos) << lines[0];
}

TEST_F(Invokes, DelayedDestroyWaitsForScaledTime) {
    nw::Ref<nw::SceneObject> ref(object);
    nw::Objects::Destroy(object, 0.5f);
    // 25 frames are about 0.417 s, still short of the delay; ten more make about 0.583 s. The Ref
    // then reads as empty, while the raw pointer would dangle.
    engine.Step(25);
    EXPECT_TRUE(ref);
    EXPECT_EQ(nw::Objects::Find("Target"), object);
    engine.Step(10);
    EXPECT_FALSE(ref);
}

}  // namespace
