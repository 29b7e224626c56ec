// The animator's states, parameters, transitions, timed events and state behaviours, and the
// simple animation component. Everything an animator does lands in one log, compared whole.
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "nw/Animation.h"
#include "nw/Objects.h"
#include "nw/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using nw::AnimatorController;
using nw::AnimatorState;
// Shared by both probes, which the engine creates and calls, so they have no other way to reach
// the running test. It outlives a single test and must be cleared before each one that compares
// it.
std::vector<std::string> g_log;

// Receives the attack's timed events, like the clown's game-over operations.
class AnEventProbe : public nw::Component {
    NW_COMPONENT(AnEventProbe, nw::Component)
public:
    void ShowBlood(int index) { g_log.push_back("ShowBlood " + std::to_string(index)); }
    void LevelFailed() { g_log.push_back("LevelFailed"); }
    void Say(std::string text) { g_log.push_back("Say " + text); }
    // Changes state from inside an event call, which lets a test check what happens to the events
    // still due.
    void Replay() { GetComponent<nw::Animator>()->Play("Idle"); }
    // Timed events find their target by these names, and the template argument says whether the
    // int or the string parameter of the event is passed on.
    static void Bind(nw::ClassBuilder<AnEventProbe>& b) {
        b.Method<int>("ShowBlood", &AnEventProbe::ShowBlood)
            .Method("LevelFailed", &AnEventProbe::LevelFailed)
            .Method<std::string>("Say", &AnEventProbe::Say)
            .Method("Replay", &AnEventProbe::Replay);
    }
};
NW_REGISTER(AnEventProbe)

// Switches root motion off for the state it is attached to, and logs.
class AnRootMotionProbe : public nw::StateMachineBehaviour {
    NW_STATE_BEHAVIOUR(AnRootMotionProbe, nw::StateMachineBehaviour)
public:
    // By the time this runs the animator already names the new state, while OnStateExit below
    // still sees the old one; the expected "enter Attack" and "exit Attack" lines depend on that.
    void OnStateEnter(nw::Animator& a) override {
        a.applyRootMotion = false;
        g_log.push_back("enter " + a.currentStateName());
    }
    void OnStateExit(nw::Animator& a) override {
        a.applyRootMotion = true;
        g_log.push_back("exit " + a.currentStateName());
    }
};
NW_REGISTER(AnRootMotionProbe)

AnimatorState State(std::string name, float length, bool loop = false) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return s;
}

class Animators : public ::testing::Test {
protected:
    // Declared first so that the engine exists before SetUp creates any scene object.
    nw::Engine engine;  // 60 frames a second
    std::unique_ptr<AnimatorController> controller = std::make_unique<AnimatorController>();
    nw::SceneObject* object = nullptr;
    nw::Animator* animator = nullptr;

    void SetUp() override {
        g_log.clear();
        controller->parameters = {{.name = "hit", .type = "Trigger"},
                                  {.name = "isClosed", .type = "Bool", .defaultBool = true},
                                  {.name = "speed", .type = "Float"}};
        // The order of states matters: the first is the default, and one test edits Attack as
        // states[1].
        AnimatorState idle = State("Idle", 1, true);
        idle.transitions.push_back({.to = "Attack", .conditions = {{.parameter = "hit", .mode = "Trigger"}}});
        idle.transitions.push_back({.to = "Running", .conditions = {{.parameter = "speed", .mode = "Greater",
                                                                      .threshold = 2}}});
        AnimatorState attack = State("Attack", 2);
        // Listed out of time order on purpose, so the log shows that events fire by time and not
        // by position. The one at 2.0 sits exactly on the clip's end, which validation must
        // accept.
        attack.events = {{.time = 2.0f, .functionName = "LevelFailed"},
                         {.time = 0, .functionName = "ShowBlood", .intParameter = 0},
                         {.time = 0.5f, .functionName = "ShowBlood", .intParameter = 1},
                         {.time = 1.0f, .functionName = "Say", .stringParameter = "dead"}};
        attack.behaviours = {"AnRootMotionProbe"};
        AnimatorState running = State("Running", 0.5f, true);
        running.events = {{.time = 0.25f, .functionName = "Say", .stringParameter = "step"}};
        // isClosed starts true, so Running keeps looping until a test sets it to false.
        running.transitions.push_back({.to = "Idle", .conditions = {{.parameter = "isClosed", .mode = "IfNot"}}});
        AnimatorState walk = State("Walk", 1, true);
        // The exit time counts passes of the clip, not seconds; 2 means two full passes, which for
        // this one-second clip is also two seconds.
        walk.transitions.push_back({.to = "Idle", .hasExitTime = true, .exitTime = 2});
        controller->states = {idle, attack, running, walk};
        // Validate returns the problem as text, empty when there is none. Stopping here keeps a
        // mistake in this setup from showing up as a puzzling failure in some test.
        ASSERT_EQ(controller->Validate(), "");

        object = nw::SceneObject::Create("Clown");
        // The probe sits on the same object as the animator, where the timed events look for their
        // functions and where Replay finds the animator.
        object->AddComponent<AnEventProbe>();
        animator = object->AddComponent<nw::Animator>();
        animator->applyRootMotion = true;
        animator->controller = controller.get();
    }
    // Turns seconds into whole frames, rounding to the nearest so that a float product just under
    // a whole number loses no frame: 0.7 s gives 42 frames.
    void Seconds(float s) { engine.Step(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(Animators, PlaySwitchesStatesAndRequestingThePlayingStateContinuesIt) {
    EXPECT_EQ(animator->currentStateName(), "Idle");  // the first state is the default
    EXPECT_TRUE(animator->GetBool("isClosed"));       // parameters start at their defaults
    animator->Play("Walk");
    Seconds(0.5f);
    animator->Play("Walk");  // every frame, as the clown does
    Seconds(0.5f);
    animator->Play("Walk");
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // Sixty frames of a one-second clip make 1.0; a restart at the second Play would leave 0.5.
    // The tolerance is a little over one frame, 1/60.
    EXPECT_NEAR(animator->normalizedTime(), 1.0f, 0.02f);  // not restarted
    // 63 more frames bring the time to about 2.05, just past the exit time.
    Seconds(1.05f);  // the exit-time transition at 2 passes
    EXPECT_EQ(animator->currentStateName(), "Idle");

    std::vector<std::string> lines;
    // Listens only around the one call, so the count below covers nothing but the message about
    // the unknown state.
    int id = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) { lines.push_back(l.text); });
    animator->Play("Nope");
    nw::LogSink::RemoveListener(id);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Nope"), std::string::npos);
}

TEST_F(Animators, ParametersDriveTransitionsAndATriggerIsUsedUp) {
    // The threshold is 2 and the mode is Greater, so 1 must not trigger the transition and 3 must.
    animator->SetFloat("speed", 1);
    engine.Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetFloat("speed", 3);
    engine.Step();
    EXPECT_EQ(animator->currentStateName(), "Running");
    // Speed is still 3, so Idle could leave for Running again at once; ending in Idle shows that
    // this step took one transition and no more.
    animator->SetBool("isClosed", false);
    engine.Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");

    // With speed back at 0, the trigger is the only condition Idle can meet.
    animator->SetFloat("speed", 0);
    animator->SetTrigger("hit");
    EXPECT_TRUE(animator->GetTrigger("hit"));
    engine.Step();
    EXPECT_EQ(animator->currentStateName(), "Attack");
    // Taking the transition used the trigger up; left set, it would send the clown back into
    // Attack the next time it was in Idle.
    EXPECT_FALSE(animator->GetTrigger("hit"));
    // Reset before it is seen: nothing happens.
    animator->Play("Idle");
    animator->SetTrigger("hit");
    animator->ResetTrigger("hit");
    engine.Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(Animators, TimedEventsCallBoundOperationsInTimeOrderOncePerPass) {
    animator->Play("Attack");
    // 24 frames reach 0.4 s, so only the event at time 0 has fired.
    Seconds(0.4f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter Attack", "ShowBlood 0"}));
    // Now at 1.1 s, past the events at 0.5 and 1.0 but short of the one at 2.0.
    Seconds(0.7f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter Attack", "ShowBlood 0", "ShowBlood 1", "Say dead"}));
    // This reaches 4.1 s, more than two clip lengths, so a second pass would show up as repeated
    // lines.
    Seconds(3);  // a clip that plays once fires its events once
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter Attack", "ShowBlood 0", "ShowBlood 1", "Say dead",
                                               "LevelFailed"}));
    g_log.clear();
    animator->Play("Running");  // loops every 0.5 s, event at 0.25 each pass
    // Passes at 0.25, 0.75 and 1.25 s give three steps; the next would come at 1.75.
    Seconds(1.3f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit Attack", "Say step", "Say step", "Say step"}));
}

TEST_F(Animators, AnEventThatChangesStateStopsTheRestOfThePass) {
    // Index 1 is Attack. At 0.1 s Replay returns to Idle, after the event at time 0 and before all
    // the others.
    controller->states[1].events.insert(controller->states[1].events.begin(),
                                        {.time = 0.1f, .functionName = "Replay"});
    animator->Play("Attack");
    // Long enough for every Attack event to have come due, so their absence from the log means
    // they were dropped and not just late.
    Seconds(2.5f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter Attack", "ShowBlood 0", "exit Attack"}));
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(Animators, StateBehavioursHearEnterAndExit) {
    // No frame is stepped in this test: Play itself must run the exit and enter calls before it
    // returns.
    animator->Play("Attack");
    EXPECT_FALSE(animator->applyRootMotion);
    animator->Play("Idle");
    EXPECT_TRUE(animator->applyRootMotion);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter Attack", "exit Attack"}));
}

TEST_F(Animators, ReenablingStartsOverUnlessToldToKeepTheState) {
    // Moves both the state and a parameter away from their defaults, since re-enabling has to
    // reset the two together.
    animator->Play("Walk");
    animator->SetBool("isClosed", false);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->GetBool("isClosed"));

    animator->keepAnimatorStateOnDisable = true;
    animator->Play("Walk");
    // Here the component is switched off instead of its object, so both ways of disabling are
    // exercised across the two halves.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->currentStateName(), "Walk");
}

TEST(AnimatorControllers, ValidationNamesTheBadPart) {
    struct Case {
        const char* what;
        void (*spoil)(AnimatorController&);
    } cases[] = {
        {"no state \"Gone\"", [](AnimatorController& c) { c.states[0].transitions.push_back({.to = "Gone"}); }},
        {"no parameter \"x\"",
         [](AnimatorController& c) {
             // The target state A exists, so the unknown parameter is the only thing wrong.
             c.states[0].transitions.push_back({.to = "A", .conditions = {{.parameter = "x"}}});
         }},
        {"length", [](AnimatorController& c) { c.states[0].length = 0; }},
        {"outside the clip", [](AnimatorController& c) { c.states[0].events.push_back({.time = 5, .functionName = "F"}); }},
        {"not a state behaviour", [](AnimatorController& c) { c.states[0].behaviours.push_back("Animator"); }},
        {"declared twice", [](AnimatorController& c) { c.states.push_back(c.states[0]); }},
        {"type \"Str\"", [](AnimatorController& c) { c.parameters.push_back({.name = "p", .type = "Str"}); }},
    };
    for (const Case& k : cases) {
        // Each case starts from a fresh controller with one valid state, so the message found
        // belongs to that case's change alone.
        AnimatorController c;
        c.states = {State("A", 1)};
        k.spoil(c);
        EXPECT_NE(c.Validate().find(k.what), std::string::npos) << k.what << " / " << c.Validate();
    }
}

TEST(SimpleAnimation, TheDefaultClipPlaysWhenEnabledAndEnds) {
    nw::Engine engine;
    nw::SceneObject* o = nw::SceneObject::Create("Door");
    // Kept inactive while the clips are filled in, because activation is what starts the default
    // clip and it must find them there.
    o->SetActive(false);
    auto* a = o->AddComponent<nw::Animation>();
    a->clips = {{.name = "Open", .length = 0.5f}, {.name = "Sway", .length = 1, .loop = true}};
    a->clip = "Open";
    o->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Open"));
    // 20 frames are 0.33 s of the half-second clip; the 12 after them bring it to 0.53 s, past its
    // end.
    engine.Step(20);
    EXPECT_TRUE(a->isPlaying());
    engine.Step(12);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(a->Play("Sway"));
    // 200 frames are over three passes, so only a looping clip is still playing.
    engine.Step(200);
    EXPECT_TRUE(a->IsPlaying("Sway"));
    // An unknown clip is refused without stopping the one that plays.
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_TRUE(a->IsPlaying("Sway"));

    // With this off, activation starts nothing, and the Sway clip cut short by the deactivation
    // does not resume either.
    a->playAutomatically = false;
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_FALSE(a->isPlaying());
}

}  // namespace

#include "TestContent.h"

namespace {

// Covers the same machinery as the fixture, but with the controller, behaviour and components all
// named in files, so the probes must be registered for loading to find them.
TEST(AnimatorScenes, AControllerAssetDrivesAnAnimatorLoadedFromAScene) {
    nw::test::TestContent content;
    // The scene's place in this list is the index that LoadSceneNow(0) uses below, so the list has
    // to be loaded first.
    content.WriteSceneList({{"Level", "scenes/Level.json"}});
    content.Write("anim/clown.json", R"({"class": "AnimatorController", "fields": {
        "parameters": [{"name": "hit", "type": "Trigger"}],
        "states": [{"name": "Walk", "length": 1, "loop": true,
                    "transitions": [{"to": "ComboAttack_02", "conditions": [{"parameter": "hit", "mode": "Trigger"}]}]},
                   {"name": "ComboAttack_02", "length": 1, "behaviours": ["AnRootMotionProbe"],
                    "events": [{"time": 0.5, "functionName": "ShowBlood", "intParameter": 2}]}]}})");
    content.Write("scenes/Level.json", nw::test::SceneFile({
        R"({"name": "Clown", "components": [{"class": "AnEventProbe"},
              {"class": "Animator", "fields": {"controller": {"asset": "anim/clown.json"}, "applyRootMotion": true}}]})"}));
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError listError;
    ASSERT_TRUE(engine.content().LoadSceneList(&listError)) << listError.ToString();
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
    // This test has no fixture to empty the log, which may still hold lines from earlier tests.
    g_log.clear();
    auto* animator = nw::Objects::Find("Clown")->GetComponent<nw::Animator>();
    EXPECT_EQ(animator->currentStateName(), "Walk");
    animator->SetTrigger("hit");
    // 40 frames are 0.67 s: enough to take the trigger's transition and pass the event at 0.5, but
    // not to reach the end of the one-second clip.
    engine.Step(40);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter ComboAttack_02", "ShowBlood 2"}));
    EXPECT_FALSE(animator->applyRootMotion);
}

}  // namespace
