// Event channels, listeners, tag-filtered triggers, timers and toggles, wired the way levels wire
// them: through scene data and event lists.
#include "tests/engine/TestContent.h"

#include "engine/core/Engine.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Scenes.h"
#include "world/GMEvent.h"
#include "world/GMEventListener.h"
#include "world/GMEventRaiser.h"
#include "world/GMTrigger.h"
#include "world/TimedEvent.h"
#include "world/ToggleEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace RAZUDIZ::Gameplay::EventSystem;
using Calls = std::vector<std::string>;

// Shared by the tests in this file: EvRecorder::Hit appends to it, while Load and Take empty it.
// An expectation therefore sees just the calls made since the last Load or Take.
Calls g_calls;

// Records the calls the event lists make.
class EvRecorder : public nw::Component {
    NW_COMPONENT(EvRecorder, nw::Component)
public:
    void Hit(std::string what) { g_calls.push_back(what); }
    // The name given here is what the scene data finds: "EvRecorder.Hit" in Call has to match the
    // class name and this string.
    static void Bind(nw::ClassBuilder<EvRecorder>& b) { b.Method<std::string>("Hit", &EvRecorder::Hit); }
};
NW_REGISTER(EvRecorder)

std::string Call(const std::string& what) {
    // Makes one event-list entry aimed at the object with id "rec", which Load puts into the
    // scene. Call("A") gives an entry that records "A". The text is pasted in unescaped, so it
    // must hold no quotes or backslashes.
    return R"({"target": {"ref": "rec"}, "call": "EvRecorder.Hit", "arg": ")" + what + R"("})";
}

// Id and name are the same, so an event list can reach the object by ref and a test can find it by
// name. The response records the name first and then runs moreCalls, which is pasted inside the
// array and so has to begin with a comma.
std::string Listener(const std::string& name, const std::string& moreCalls = "") {
    return R"({"id": ")" + name + R"(", "name": ")" + name +
           R"(", "components": [{"class": "ActiveSwitch"}, {"class": "GMEventListener", "fields": {
           "gMEvent": {"asset": "data/channel.json"}, "response": [)" + Call(name) + moreCalls + "]}}]}";
}

// Fixture that writes a one-scene game to a content folder, loads it in a fresh engine and
// compares the recorded calls. The tests give the scene objects as JSON strings, so the classes
// are set up through the same field loading a level uses.
class EventSystem : public ::testing::Test {
protected:
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;

    void Load(const std::vector<std::string>& objects) {
        // The recorder goes into the scene whatever the test asks for, because the entries made by
        // Call refer to its id.
        std::vector<std::string> all = {R"({"id": "rec", "name": "Rec", "components": [{"class": "EvRecorder"}]})"};
        all.insert(all.end(), objects.begin(), objects.end());
        content.WriteSceneList({{"Level", "scenes/Level.json"}});
        content.Write("data/channel.json", R"({"class": "GMEvent"})");
        content.Write("scenes/Level.json", nw::test::SceneFile(all));
        // A test may call Load twice. The assignment destroys the previous engine, so objects and
        // channels have to be looked up again afterwards.
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError err;
        ASSERT_TRUE(engine->content().LoadSceneList(&err)) << err.ToString();
        ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
        // One frame runs before the test begins. Calls made during loading and in this frame are
        // then dropped, which is why the zero timer's "start0" and first "done0" do not show up in
        // the timer test.
        engine->Step();
        g_calls.clear();
    }
    // The result of Find is used unchecked, so the named object must be in the scene and active.
    template <typename T> static T* Get(const char* name) { return nw::Objects::Find(name)->GetComponent<T>(); }
    // Reaches the shared channel through listener "A", so a test that uses this has to load an
    // active listener of that name.
    static GMEvent* Channel() { return Get<GMEventListener>("A")->Channel(); }
    // Hands out the recorded calls and leaves the list empty, so two checks in a row do not count
    // the same call twice.
    static Calls Take() { return std::exchange(g_calls, {}); }
};

}  // namespace

TEST_F(EventSystem, ChannelRaisesItsListenersFromTheLastRegisteredToTheFirst) {
    Load({Listener("A"), Listener("B"), Listener("C")});
    GMEvent* channel = Channel();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel, Get<GMEventListener>("C")->Channel()) << "every scene object shares the one asset";
    channel->Invoke();
    EXPECT_EQ(Take(), (Calls{"C", "B", "A"}));

    channel->Register(Get<GMEventListener>("A"));  // already there: no change
    EXPECT_EQ(channel->ListenerCount(), 3);
    channel->Invoke();
    EXPECT_EQ(Take(), (Calls{"C", "B", "A"}));

    nw::SceneObject* a = nw::Objects::Find("A");
    // Leaving and coming back changes the order: A, B, C becomes B, C, and then B, C, A once A is
    // added at the end. Read from the back, that gives A, C, B.
    a->SetActive(false);  // a disabled listener never responds
    channel->Invoke();
    EXPECT_EQ(Take(), (Calls{"C", "B"}));
    a->SetActive(true);  // and comes back at the end of the list
    channel->Invoke();
    EXPECT_EQ(Take(), (Calls{"A", "C", "B"}));
}

TEST_F(EventSystem, AnEventListRaisesTheChannelThroughARaiser) {
    Load({Listener("A"), Listener("B"),
          R"({"id": "raiser", "name": "Raiser", "components": [{"class": "GMEventRaiser", "fields": {
             "gMEvent": {"asset": "data/channel.json"}}}]})",
          R"({"id": "bare", "name": "Bare", "components": [{"class": "GMEventRaiser"}]})",
          R"({"name": "Switch", "components": [{"class": "ToggleEvent", "fields": {"onToggle": [
             {"target": {"ref": "raiser"}, "call": "GMEventRaiser.Raise"},
             {"target": {"ref": "bare"}, "call": "GMEventRaiser.Raise"}]}}]})"});
    // Goes through three steps: the toggle runs its onToggle list, the list calls Raise on both
    // raisers, and the one with a channel invokes it. The order B, A is the channel's own, from
    // last to first.
    Get<ToggleEvent>("Switch")->Toggle();
    EXPECT_EQ(Take(), (Calls{"B", "A"})) << "a raiser without a channel does nothing";
}

TEST_F(EventSystem, ListenersLeavingDuringARaiseMakeTheWalkSkipNobody) {
    // Starts with a comma so that it can follow the recording call in a response. "X" stands where
    // switchOff puts the listener's id.
    const std::string off = R"(, {"target": {"ref": "X"}, "call": "ActiveSwitch.SetActive", "arg": false})";
    auto switchOff = [&](const char* who) {
        std::string call = off;
        // Searches for X with its quotes, three characters in all, so no other X in the text could
        // be hit, and puts the quoted id in their place.
        call.replace(call.find("\"X\""), 3, std::string("\"") + who + "\"");
        return call;
    };
    // B leaves in its own response: A still answers.
    Load({Listener("A"), Listener("B", switchOff("B")), Listener("C")});
    // B sits at index 1 when it leaves, and C slides into its place. C has answered already and A
    // is still at index 0, so going on downwards misses nobody.
    Channel()->Invoke();
    EXPECT_EQ(Take(), (Calls{"C", "B", "A"}));
    EXPECT_EQ(Channel()->ListenerCount(), 2);

    // C switches A and B off in its response: neither answers then, and C answers once.
    Load({Listener("A"), Listener("B"), Listener("C", switchOff("A") + switchOff("B"))});
    // With A and B gone, C moves from index 2 to index 0. A walk that simply went on to the lower
    // indexes would meet C a second time, so the single "C" expected here rules that out.
    GMEvent* channel = Channel();
    channel->Invoke();
    EXPECT_EQ(Take(), (Calls{"C"}));
    EXPECT_EQ(channel->ListenerCount(), 1);

    // A channel without listeners does nothing; a destroyed listener leaves it.
    nw::Objects::Destroy(nw::Objects::Find("C"));
    // Destroying is deferred, so a frame has to pass before the listener has left the channel.
    engine->Step();
    channel->Invoke();
    EXPECT_EQ(Take(), Calls{});
    EXPECT_EQ(channel->ListenerCount(), 0);
}

TEST_F(EventSystem, TimerStartsPausesResumesStopsAndFinishes) {
    Load({R"({"name": "Zero", "components": [{"class": "TimedEvent", "fields": {"playOnAwake": true, "targetTime": 0,
            "onTimerStart": [)" + Call("start0") + R"(], "onTimerFinished": [)" + Call("done0") + "]}}]}",
          R"({"name": "Timer", "components": [{"class": "TimedEvent", "fields": {"targetTime": 0.5,
            "onTimerStart": [)" + Call("start") + R"(], "onTimerFinished": [)" + Call("done") + "]}}]}"});
    // playOnAwake started the zero timer as it was enabled; it finished on its first running frame.
    auto* zero = Get<TimedEvent>("Zero");
    EXPECT_FALSE(zero->IsTimerPlaying());
    // Resume does not run the start list, so "done0" stands alone in the check below.
    zero->Resume();  // a finished timer that resumes fires its finish again on the next frame
    engine->Step();
    EXPECT_EQ(Take(), Calls{"done0"});

    auto* timer = Get<TimedEvent>("Timer");
    timer->StartTimer();
    EXPECT_EQ(Take(), Calls{"start"});
    engine->Step(15);  // a quarter of a second at 60 frames a second
    timer->Pause();
    // 15 frames of 1/60 second make 0.25, half of the target time of 0.5.
    const float kept = timer->CurrentTime();
    EXPECT_NEAR(kept, 0.25f, 1e-4f);
    // A whole second passes, twice the target time, so a pause that let time through would both
    // move the clock and fire the finish.
    engine->Step(60);
    EXPECT_EQ(timer->CurrentTime(), kept) << "paused time stands still";
    timer->Resume();
    // 15 frames before the pause and 14 after it make 29, or about 0.483 seconds, just short of
    // 0.5. The next frame is the 30th and finishes the timer.
    engine->Step(14);
    EXPECT_EQ(Take(), Calls{});
    engine->Step(1);
    EXPECT_EQ(Take(), Calls{"done"});
    EXPECT_FALSE(timer->IsTimerPlaying());

    timer->Stop();  // fires nothing; Resume then runs again from 0 without the start list
    EXPECT_EQ(timer->CurrentTime(), 0);
    timer->Resume();
    // The count starts again from 0, so it takes the full 30 frames: 29 that fire nothing and one
    // that finishes.
    engine->Step(29);
    EXPECT_EQ(Take(), Calls{});
    engine->Step(1);
    EXPECT_EQ(Take(), Calls{"done"});
}

TEST_F(EventSystem, ToggleFiresChangeThenOnOrOffAndLatchesWhenOnce) {
    auto toggle = [](const char* name, bool on, bool once) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "ToggleEvent", "fields": {"isOn": )" +
               (on ? "true" : "false") + R"(, "triggerOnce": )" + (once ? "true" : "false") +
               R"(, "onToggle": [)" + Call("toggle") + R"(], "onToggleOn": [)" + Call("on") +
               R"(], "onToggleOff": [)" + Call("off") + "]}}]}";
    };
    Load({toggle("Free", true, false), toggle("Once", false, true)});
    auto* free = Get<ToggleEvent>("Free");
    free->Toggle(true);  // already on: the lists still fire
    EXPECT_EQ(Take(), (Calls{"toggle", "on"}));
    free->Toggle();
    EXPECT_FALSE(free->IsOn());
    EXPECT_EQ(Take(), (Calls{"toggle", "off"}));

    auto* once = Get<ToggleEvent>("Once");
    once->Toggle();
    EXPECT_EQ(Take(), (Calls{"toggle", "on"}));
    // Toggle() would flip the state and Toggle(false) would set it, so both ways of switching off
    // are tried. Neither fires a list, and the state stays on.
    once->Toggle();
    once->Toggle(false);
    EXPECT_EQ(Take(), Calls{}) << "nothing reopens a toggle";
    EXPECT_TRUE(once->IsOn());
}

TEST_F(EventSystem, TriggerMatchesItsTagAndLatchesOnTheFirstExit) {
    Load({R"({"name": "Zone", "components": [{"class": "GMTrigger", "fields": {"triggerOnce": true, "targetTag": "Player",
            "onTriggerEnter": [)" + Call("enter") + R"(], "onTriggerStay": [)" + Call("stay") +
              R"(], "onTriggerExit": [)" + Call("exit") + "]}}]}",
          R"({"name": "P1", "tag": "Player", "components": [{"class": "BoxCollider"}]})",
          R"({"name": "P2", "tag": "Player", "components": [{"class": "BoxCollider"}]})",
          R"({"name": "Rat", "tag": "Enemy", "components": [{"class": "BoxCollider"}]})"});
    // The zone has no collider, and the handlers are called by hand. The test thus sets the exact
    // order of enter, stay and exit without relying on physics overlaps.
    nw::Component* zone = Get<GMTrigger>("Zone");
    auto* p1 = Get<nw::Collider>("P1");
    auto* p2 = Get<nw::Collider>("P2");
    auto* rat = Get<nw::Collider>("Rat");

    zone->OnTriggerEnter(*rat);
    zone->OnTriggerExit(*rat);  // another tag neither fires nor closes the latch
    zone->OnTriggerEnter(*p1);
    zone->OnTriggerEnter(*p2);
    zone->OnTriggerStay(*p1);
    zone->OnTriggerExit(*p1);  // the first matching exit closes it, with p2 still inside
    zone->OnTriggerStay(*p2);
    zone->OnTriggerExit(*p2);
    // The rat adds nothing, p1 and p2 enter, p1 stays and p1 exits. The later stay and exit of p2
    // meet a closed latch.
    EXPECT_EQ(Take(), (Calls{"enter", "enter", "stay", "exit"}));

    // Resetting opens the latch again, and a stay then fires without a new enter before it.
    Get<GMTrigger>("Zone")->ResetTrigger();
    zone->OnTriggerStay(*p2);
    EXPECT_EQ(Take(), Calls{"stay"});
}
