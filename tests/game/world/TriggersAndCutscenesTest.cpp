// Trigger volumes matched by tag or by the player's object name, the sound latch, object relays,
// the self-switching-off timer, cutscenes with their skipper, and the timeline player under them.
#include "tests/engine/TestContent.h"

#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "levels/RirodCore.h"
#include "nw/Animation.h"
#include "nw/Audio.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Rendering.h"
#include "nw/Scenes.h"
#include "nw/Timeline.h"
#include "world/CutsceneSkipper.h"
#include "world/LightManager.h"
#include "world/ObjectEvents.h"
#include "world/RootMotionOff.h"
#include "world/TimelineCinematicsManager.h"
#include "world/TriggerAnimSound.h"
#include "world/TriggerEvent.h"
#include "world/TriggerSound.h"
#include "world/TriggerSounds.h"
#include "world/disableafter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
// The calls received in order, shared by every recorder and test in the file. Load empties it once
// the scene has started, and Take empties it on each read.
Calls g_calls;

// Lets event lists written in scene JSON report back to the test: they name the method as
// "TrRecorder.Hit", so the registered class name and the bound method name must match that text.
class TrRecorder : public nw::Component {
    NW_COMPONENT(TrRecorder, nw::Component)
public:
    void Hit(std::string what) { g_calls.push_back(what); }
    static void Bind(nw::ClassBuilder<TrRecorder>& b) { b.Method<std::string>("Hit", &TrRecorder::Hit); }
};
NW_REGISTER(TrRecorder)

std::string Call(const std::string& what) {
    // Builds a list of one call, to be pasted in as the value of an event field. The id "rec"
    // belongs to the object that Load puts into every scene. The text goes in unescaped, so it
    // must not hold quotes or backslashes.
    return R"([{"target": {"ref": "rec"}, "call": "TrRecorder.Hit", "arg": ")" + what + R"("}])";
}

// Runs small scenes built from JSON strings. A test calls Load first, since the engine does not
// exist before it, then drives components directly or by stepping frames, and reads the results
// from g_calls, errors and the objects themselves.
class World : public ::testing::Test {
protected:
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;
    std::vector<std::string> errors;
    int listener = 0;

    // Writes the content to disk, starts an engine on it, loads the scene and runs one frame. The
    // files must exist before the engine reads the scene list. Every scene gets the same clip,
    // controller and timeline, whether it uses them or not.
    void Load(const std::vector<std::string>& objects) {
        std::vector<std::string> all = {R"({"id": "rec", "name": "Rec", "components": [{"class": "TrRecorder"}]})"};
        all.insert(all.end(), objects.begin(), objects.end());
        content.WriteSceneList({{"Level", "scenes/Level.json"}});
        content.Write("data/boo.json", R"({"class": "AudioClip", "fields": {"length": 1.5}})");
        content.Write("data/clown.json", R"({"class": "AnimatorController", "fields": {"defaultState": "Walk",
            "states": [{"name": "Walk"}, {"name": "Idle"}, {"name": "Scream"}]}})");
        // The Cutscene tests count frames against these times: the ghost is on from 1 to 2
        // seconds, the clown changes state at 0 and 1.5, and the whole lasts 3.
        content.Write("data/cutscene.json", R"({"class": "TimelineAsset", "fields": {"duration": 3, "tracks": [
            {"name": "ghost", "activations": [{"start": 1, "end": 2}]},
            {"name": "clown", "animatorStates": [{"time": 0, "name": "Idle"}, {"time": 1.5, "name": "Scream"}]}]}})");
        content.Write("scenes/Level.json", nw::test::SceneFile(all));
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError err;
        ASSERT_TRUE(engine->content().LoadSceneList(&err)) << err.ToString();
        ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
        // Added after the scene has loaded but before its first frame, so errors holds what
        // components log from their first frame on, not what loading itself logged.
        listener = nw::LogSink::AddListener([this](const nw::LogSink::Line& l) {
            if (l.level == nw::LogLevel::Error) errors.push_back(l.text);
        });
        // The first frame lets the components start. Calls they make while doing so, such as a
        // relay reporting that it was enabled, are then dropped, so tests count only what they
        // cause themselves.
        engine->Step();
        g_calls.clear();
    }
    // The listener captures this fixture, so it has to be gone before the fixture is destroyed.
    void TearDown() override { nw::LogSink::RemoveListener(listener); }
    // The second argument makes the search include inactive objects, which Sequence needs before
    // it plays. The result is used unchecked, so the name must exist in the scene.
    template <typename T> static T* Get(const char* name) { return nw::Objects::Find(name, true)->GetComponent<T>(); }
    // Returns the calls and leaves the list empty, so each check sees only what happened since the
    // one before.
    static Calls Take() { return std::exchange(g_calls, {}); }
    // Counts one-shot sounds by the name of the objects that carry them, since they do not play
    // through a source on the trigger's own object.
    static size_t OneShots() {
        size_t n = 0;
        for (nw::AudioSource* s : nw::Objects::FindObjectsOfType<nw::AudioSource>())
            n += s->sceneObject()->name() == "One shot audio";
        return n;
    }
};

TEST_F(World, VolumesKnowThePlayerByTagOrByTheKitObjectsNameEachItsOwnWay) {
    Load({R"({"name": "Tagged", "tag": "Player", "components": [{"class": "BoxCollider"}]})",
          R"({"name": "_FPSPlayer", "components": [{"class": "BoxCollider"}]})",
          R"({"name": "ByTag", "components": [{"class": "BoxCollider", "fields": {"isTrigger": true}},
             {"class": "TriggerEvent", "fields": {"onTriggerEnter": )" + Call("enter") + R"(, "onTriggerExit": )" +
              Call("exit") + "}}]}",
          R"({"name": "ByName", "components": [{"class": "BoxCollider", "fields": {"isTrigger": true}},
             {"class": "TriggerSounds", "fields": {"m_Sound": {"asset": "data/boo.json"}}}]})",
          R"({"name": "ByNameAnim", "components": [{"class": "BoxCollider", "fields": {"isTrigger": true}},
             {"class": "Animation", "fields": {"clip": "Creak", "playAutomatically": false, "clips": [{"name": "Creak", "length": 1}]}},
             {"class": "TriggerAnimSound"}]})"});
    auto* tagged = Get<nw::Collider>("Tagged");
    auto* kitPlayer = Get<nw::Collider>("_FPSPlayer");
    // The three volumes are held by their base class, and the trigger handlers are called on them
    // by hand. No body has to move through the colliders, and the order of visits is exact.
    nw::Component* byTag = Get<TriggerEvent>("ByTag");
    nw::Component* byName = Get<TriggerSounds>("ByName");
    nw::Component* byNameAnim = Get<TriggerAnimSound>("ByNameAnim");

    for (int visit = 0; visit < 2; ++visit) {  // no latch on the tag-matched volume
        byTag->OnTriggerEnter(*tagged);
        byTag->OnTriggerExit(*tagged);
    }
    // The kit's player object has the right name but no Player tag, so this entry adds nothing to
    // the four calls of the two visits.
    byTag->OnTriggerEnter(*kitPlayer);
    EXPECT_EQ(Take(), (Calls{"enter", "exit", "enter", "exit"}));

    // The reverse case: the right tag under the wrong name. Neither volume may react, and the
    // ByName collider must stay on, because a wrong visitor must not use up its single firing.
    byName->OnTriggerEnter(*tagged);
    byNameAnim->OnTriggerEnter(*tagged);
    EXPECT_EQ(OneShots(), 0u);
    EXPECT_TRUE(Get<nw::Collider>("ByName")->enabled());

    byName->OnTriggerEnter(*kitPlayer);
    EXPECT_EQ(OneShots(), 1u);
    EXPECT_FALSE(Get<nw::Collider>("ByName")->enabled()) << "it fires once: its collider goes off";
    byNameAnim->OnTriggerEnter(*kitPlayer);
    EXPECT_FALSE(Get<nw::Collider>("ByNameAnim")->enabled());
    EXPECT_TRUE(Get<nw::Animation>("ByNameAnim")->isPlaying());
    // The list must hold exactly this one line. ByNameAnim has no sound set, yet it still played
    // its animation and switched its collider off, so the missing sound is reported without
    // stopping the rest.
    EXPECT_EQ(errors, std::vector<std::string>{"TriggerAnimSound: Sound not specified for - ByNameAnim"});
}

TEST_F(World, SoundLatchClosesAfterTheFirstPlayOfEitherKind) {
    // Every source has playOnAwake off, so a source found playing was started by its TriggerSound
    // and not by itself.
    Load({R"({"name": "Once", "components": [{"class": "AudioSource", "fields": {"playOnAwake": false, "clip": {"asset": "data/boo.json"}}},
             {"class": "TriggerSound", "fields": {"triggerOnce": true}}]})",
          R"({"name": "Every", "components": [{"class": "AudioSource", "fields": {"playOnAwake": false, "clip": {"asset": "data/boo.json"}}},
             {"class": "TriggerSound"}]})",
          R"({"name": "Awake", "components": [{"class": "AudioSource", "fields": {"playOnAwake": false, "clip": {"asset": "data/boo.json"}}},
             {"class": "TriggerSound", "fields": {"triggerOnAwake": true, "triggerOnce": true}}]})"});
    EXPECT_TRUE(Get<nw::AudioSource>("Awake")->isPlaying()) << "played when it started";
    EXPECT_TRUE(Get<TriggerSound>("Awake")->HasTriggered());

    auto* once = Get<TriggerSound>("Once");
    // The one-shot closes the latch, so the Play after it is refused. The check can tell the two
    // apart because a one-shot does not make the source count as playing.
    once->PlayOneShot(nullptr);
    once->Play();
    EXPECT_FALSE(Get<nw::AudioSource>("Once")->isPlaying()) << "Play came after the latch closed";
    // triggerOnce is left unset here, so the second Play after the pause must start the source
    // again.
    auto* every = Get<TriggerSound>("Every");
    every->Play();
    every->Pause();
    every->Play();
    EXPECT_TRUE(Get<nw::AudioSource>("Every")->isPlaying());
}

TEST_F(World, RelaysFireOnEverySwitchAndTheTimerSwitchesItsObjectOff) {
    Load({R"({"name": "Relay", "components": [{"class": "ObjectEvents", "fields": {"onEnableEvent": )" + Call("on") +
              R"(, "onDisableEvent": )" + Call("off") + "}}]}",
          R"({"name": "Flash", "active": false, "components": [{"class": "disableafter", "fields": {"disableAfter": 1}}]})"});
    nw::SceneObject* relay = nw::Objects::Find("Relay");
    // The enable event from loading was already cleared, so the expected list starts with "off".
    relay->SetActive(false);
    relay->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"off", "on"}));

    nw::SceneObject* flash = nw::Objects::Find("Flash", true);
    flash->SetActive(true);
    // 59 frames are just short of the one-second delay and 61 are just past it, which pins the
    // switch-off to within a frame or so.
    engine->Step(59);
    EXPECT_TRUE(flash->activeSelf());
    engine->Step(2);
    EXPECT_FALSE(flash->activeSelf()) << "one second of game time after it was switched on";
}

// Adds a complete cutscene to the loaded world. The manager starts the sequence object, its
// director plays the timeline, and the director's stopped list calls the manager's Stop, so a
// timeline that runs out ends the cutscene without help from the test.
class Cutscene : public World {
protected:
    nw::SceneObject* controls = nullptr;
    nw::SceneObject* player = nullptr;
    nw::SceneObject* ghost = nullptr;
    TimelineCinematicsManager* manager = nullptr;
    nw::PlayableDirector* director = nullptr;

    // Load comes first because everything below needs its engine and scene. The player and the
    // core are created in code afterwards, and the core is handed the same Controls object that
    // the tests watch.
    void SetUp() override {
        Load({R"({"name": "Controls"})",
              R"({"id": "ghost", "name": "Ghost", "active": false})",
              R"({"id": "clown", "name": "Clown", "components": [{"class": "Animator", "fields": {"controller": {"asset": "data/clown.json"}}}]})",
              R"({"id": "seq", "name": "Sequence", "active": false, "components": [{"class": "PlayableDirector", "fields": {
                 "playableAsset": {"asset": "data/cutscene.json"},
                 "bindings": [{"track": "ghost", "target": {"ref": "ghost"}}, {"track": "clown", "target": {"ref": "clown"}}],
                 "signals": [{"time": 2.5, "calls": )" + Call("signal") + R"(}],
                 "stopped": [{"target": {"ref": "mgr"}, "call": "TimelineCinematicsManager.Stop"}]}},
                 {"class": "CutsceneSkipper"}]})",
              R"({"id": "mgr", "name": "Cinematics", "components": [{"class": "TimelineCinematicsManager", "fields": {"sequence": {"ref": "seq"}}}]})",
              R"({"name": "Lamp", "components": [{"class": "Light"}, {"class": "LightManager"}]})"});
        player = nw::fps::CreatePlayer();
        controls = nw::Objects::Find("Controls");
        nw::SceneObject::Create("Core")->AddComponent<RirodCore>()->Controls = controls;
        // Ghost and Sequence start inactive, so they are found only by a search that includes
        // inactive objects.
        ghost = nw::Objects::Find("Ghost", true);
        manager = Get<TimelineCinematicsManager>("Cinematics");
        director = Get<nw::PlayableDirector>("Sequence");
    }
    bool PlayerEnabled() const { return player->GetComponent<nw::fps::InteractionManager>()->IsPlayerEnabled(); }
    // Looks at the object carrying the manager's point light, not at whether the Light component
    // is enabled.
    static bool LightOn() { return Get<LightManager>("Lamp")->pointLight()->sceneObject()->activeSelf(); }
};

TEST_F(Cutscene, PlayHandsTheLevelToTheTimelineAndItsEndGivesItBack) {
    // No frame runs between Play and the checks up to the clown's state, so the handover and the
    // cues at time 0 must happen inside the call itself.
    manager->Play();
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(PlayerEnabled());
    EXPECT_FALSE(LightOn());
    EXPECT_TRUE(director->isPlaying()) << "switched on, it plays";
    EXPECT_EQ(Get<nw::Animator>("Clown")->currentStateName(), "Idle") << "cues at 0 fire as it starts";

    engine->Step(61);  // just past one second: inside the ghost's activation range
    EXPECT_TRUE(ghost->activeSelf());
    // 91 frames in all, about 1.52 seconds: just past the clown's second cue at 1.5.
    engine->Step(30);
    EXPECT_EQ(Get<nw::Animator>("Clown")->currentStateName(), "Scream");
    // 121 frames, about 2.02 seconds: the ghost's range has ended at 2, so it is switched off
    // again.
    engine->Step(30);
    EXPECT_FALSE(ghost->activeSelf());
    // 151 frames, about 2.52 seconds, just past the signal at 2.5. The list must hold it exactly
    // once.
    engine->Step(30);
    EXPECT_EQ(Take(), Calls{"signal"});

    // 191 frames, about 3.18 seconds, past the duration of 3. The test never calls Stop, so all
    // that is given back below comes through the stopped list.
    engine->Step(40);  // the end: the timeline stops, its stopped list ends the cutscene
    EXPECT_FALSE(manager->IsPlaying());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(PlayerEnabled());
    EXPECT_TRUE(LightOn());
    EXPECT_FALSE(director->sceneObject()->activeSelf());
    EXPECT_EQ(director->time(), 0);
}

TEST_F(Cutscene, SkippingJumpsWithoutFiringWhatItPassesAndStopRunsWholeWhenIdle) {
    manager->Play();
    manager->Play();  // ignored while playing
    // The jump goes from 0 straight to 2.9, over the ghost's whole range and the signal. The ghost
    // must not be left switched on by a range that was passed over.
    Get<CutsceneSkipper>("Sequence")->Skip(2.9f);
    EXPECT_NEAR(director->time(), 2.9, 1e-6);
    EXPECT_FALSE(ghost->activeSelf());
    // Ten frames add about 0.17 seconds, which takes the time from 2.9 past the end at 3. The
    // cutscene therefore ends in the normal way, while the signal stays unfired.
    engine->Step(10);
    EXPECT_EQ(Take(), Calls{}) << "the signal at 2.5 was jumped over";
    EXPECT_FALSE(manager->IsPlaying());

    // The end of the timeline has already stopped the manager, so this is a Stop with nothing
    // playing. It must neither fail nor take the player or the controls away again.
    manager->Stop();  // nothing plays: it still gives everything back
    EXPECT_TRUE(PlayerEnabled());
    EXPECT_TRUE(controls->activeSelf());
}

// Needs no scene or content: the state behaviour is made on its own and its enter and exit
// handlers are called by hand, without an animator controller.
TEST(RootMotion, OffWhileItsStatePlays) {
    nw::Engine engine;
    auto* animator = nw::SceneObject::Create("Clown")->AddComponent<nw::Animator>();
    // Set to true first, so that the check after OnStateEnter shows a real change and not a value
    // that was false all along.
    animator->applyRootMotion = true;
    RootMotionOff behaviour;
    behaviour.OnStateEnter(*animator);
    EXPECT_FALSE(animator->applyRootMotion);
    behaviour.OnStateExit(*animator);
    EXPECT_TRUE(animator->applyRootMotion);
}

}  // namespace
