// Hook order across activation changes: every hook call goes into one log and whole sequences are
// compared, so a hook that runs twice, too early or not at all shows up.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "nw/Objects.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Global because probes write to it from hooks the engine calls; SetUp and Take empty it.
std::vector<std::string> g_lifecycleLog;
std::string g_nextLabel = "?";  // the label a new probe takes, so its Awake already logs under it

class LcProbe : public nw::Component {
    NW_COMPONENT(LcProbe, nw::Component)
public:
    // Copied while the component is constructed. On an active object Awake runs inside
    // AddComponent, so a label set afterwards would miss it.
    std::string label = g_nextLabel;
    static void Bind(nw::ClassBuilder<LcProbe>& b) { b.Field("label", &LcProbe::label); }

    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    // An entry reads label, colon, hook, such as "a:Awake", and Frame builds its expected lines in
    // the same form.
    void Log(const char* hook) { g_lifecycleLog.push_back(label + ":" + hook); }
};
NW_REGISTER(LcProbe)

// Adds a probe to its own object during its first frame step.
class LcSpawner : public nw::Component {
    NW_COMPONENT(LcSpawner, nw::Component)
public:
    // The log line is written before the probe is added, so "spawner:Update" comes ahead of the
    // "late:Awake" that AddComponent causes.
    void Update() override {
        // Update runs every frame; without this flag each frame would add another probe.
        if (spawned_) return;
        spawned_ = true;
        g_lifecycleLog.push_back("spawner:Update");
        g_nextLabel = "late";
        sceneObject()->AddComponent<LcProbe>();
    }

private:
    bool spawned_ = false;
};
NW_REGISTER(LcSpawner)

using Log = std::vector<std::string>;

// The engine is new for each test but the log is global, so SetUp clears what the previous test
// left behind.
class Lifecycle : public ::testing::Test {
protected:
    // 50 frames a second: exactly one physics step per frame, so frames read the same each time.
    nw::Engine engine{nw::test::AtFps(50)};

    void SetUp() override { g_lifecycleLog.clear(); }

    // The label has to be in place before AddComponent, which constructs the probe and may already
    // run its first hooks.
    static LcProbe* Probe(nw::SceneObject* o, const std::string& label) {
        g_nextLabel = label;
        return o->AddComponent<LcProbe>();
    }
    // Logs the whole frame of the given labels, one physics step.
    static Log Frame(std::initializer_list<const char*> labels) {
        // Hooks form the outer loop, since all objects finish one phase before the next begins:
        // Frame({"p", "c"}) is p:FixedUpdate, c:FixedUpdate, p:Update, c:Update, p:LateUpdate,
        // c:LateUpdate. Start is left out, so it fits frames after a probe's first.
        Log out;
        for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"})
            for (const char* l : labels) out.push_back(std::string(l) + ":" + hook);
        return out;
    }
    // Returns the log and empties it in one go, so each comparison covers just the hooks since the
    // last Take.
    static Log Take() { return std::exchange(g_lifecycleLog, {}); }
};

TEST_F(Lifecycle, CreationEnableThenStartBeforeTheFirstSteps) {
    nw::SceneObject* o = nw::SceneObject::Create("A");
    // Switched off before the probe is added, because on an active object Awake and OnEnable would
    // run at once.
    o->SetActive(false);
    Probe(o, "a");
    EXPECT_EQ(Take(), Log{}) << "nothing runs on an inactive object";
    o->SetActive(true);
    EXPECT_EQ(Take(), (Log{"a:Awake", "a:OnEnable"}));

    // Start waits for the first frame and comes even before that frame's physics step.
    engine.Step();
    EXPECT_EQ(Take(), (Log{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    engine.Step();
    EXPECT_EQ(Take(), Frame({"a"})) << "Start runs once";
}

TEST_F(Lifecycle, ParentDeactivationSwitchesTheSubtreeInHierarchyOrder) {
    nw::SceneObject* parent = nw::SceneObject::Create("P");
    nw::SceneObject* child = nw::SceneObject::Create("C", &parent->transform());
    nw::SceneObject* off = nw::SceneObject::Create("Off", &parent->transform());
    off->SetActive(false);
    Probe(parent, "p");
    Probe(child, "c");
    Probe(off, "off");
    // This frame uses up Awake, OnEnable and Start of "p" and "c", so the logs below show the
    // switching alone.
    engine.Step();
    Take();

    // The hooks run inside the call, parent first. "off" never woke, so it has no OnDisable to
    // run.
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Log{"p:OnDisable", "c:OnDisable"}));
    // The child's own flag is untouched; only its state through the parent changes, which is why
    // it comes back with the parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    engine.Step();
    EXPECT_EQ(Take(), Log{}) << "an inactive subtree gets no steps";

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"p:OnEnable", "c:OnEnable"})) << "the switched-off child stays off, unawoken";
    engine.Step();
    EXPECT_EQ(Take(), Frame({"p", "c"})) << "no second Start";

    off->SetActive(true);
    EXPECT_EQ(Take(), (Log{"off:Awake", "off:OnEnable"})) << "creation runs at the first activation";
    engine.Step();
    // The new probe's Start precedes the FixedUpdate of every object, not just its own, though it
    // is last in the hierarchy.
    Log expected{"off:Start"};
    for (auto& line : Frame({"p", "c", "off"})) expected.push_back(line);
    EXPECT_EQ(Take(), expected);
}

TEST_F(Lifecycle, ObjectLoadedInactiveAwakesWhenItsParentComesOn) {
    nw::SceneObject* parent = nw::SceneObject::Create("P");
    // Here the child's own flag stays on and the parent alone holds it back, so turning the parent
    // on is enough to wake it.
    parent->SetActive(false);
    nw::SceneObject* child = nw::SceneObject::Create("C", &parent->transform());
    Probe(child, "c");
    EXPECT_FALSE(child->activeInHierarchy());
    engine.Step(3);
    EXPECT_EQ(Take(), Log{});

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Log{"c:Awake", "c:OnEnable"}));
    engine.Step();
    EXPECT_EQ(Take(), (Log{"c:Start", "c:FixedUpdate", "c:Update", "c:LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoStepsAndStartsOnlyOnce) {
    nw::SceneObject* o = nw::SceneObject::Create("A");
    LcProbe* p = Probe(o, "a");
    engine.Step();
    Take();

    p->SetEnabled(false);
    EXPECT_EQ(Take(), Log{"a:OnDisable"});
    // The component is already off, so this call changes no state and must log nothing.
    p->SetEnabled(false);
    EXPECT_EQ(Take(), Log{}) << "disabling twice runs no second hook";
    engine.Step();
    EXPECT_EQ(Take(), Log{});
    // Enabling again brings OnEnable but neither Awake nor, in the next frame, Start.
    p->SetEnabled(true);
    EXPECT_EQ(Take(), Log{"a:OnEnable"});
    engine.Step();
    EXPECT_EQ(Take(), Frame({"a"}));
}

TEST_F(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    nw::SceneObject* o = nw::SceneObject::Create("A");
    LcProbe* p = Probe(o, "a");
    // Awake and OnEnable have already run at this point, followed by OnDisable. The Take below
    // drops all three, and Start is still owed.
    p->SetEnabled(false);
    Take();
    engine.Step(2);
    EXPECT_EQ(Take(), Log{}) << "no Start while disabled";
    p->SetEnabled(true);
    // The owed Start is paid in the first frame that finds the component enabled.
    engine.Step();
    EXPECT_EQ(Take(), (Log{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringAFrameStepStartsNextFrameBeforeAnyStep) {
    nw::SceneObject* o = nw::SceneObject::Create("A");
    o->AddComponent<LcSpawner>();
    // The probe arrives during Update, yet gets no LateUpdate in this frame, since it has not had
    // its Start.
    engine.Step();
    EXPECT_EQ(Take(), (Log{"spawner:Update", "late:Awake", "late:OnEnable"})) << "no late step before its Start";
    // The spawner's Update runs again but returns at its flag, so it adds nothing to this log.
    engine.Step();
    EXPECT_EQ(Take(), (Log{"late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndSearchesSkipAtOnce) {
    nw::SceneObject* root = nw::SceneObject::Create("Root");
    nw::SceneObject* child = nw::SceneObject::Create("Child", &root->transform());
    Probe(root, "r");
    Probe(child, "c");
    engine.Step();
    Take();
    // References turn false once their object is gone, so they can be tested after the frame in
    // which the raw pointers become invalid.
    nw::Ref<nw::SceneObject> rootRef(root), childRef(child);

    // The call marks the whole subtree as destroyed at once, hides it from searches and leaves the
    // hooks for later.
    nw::Objects::Destroy(root);
    EXPECT_EQ(Take(), Log{}) << "no hook runs at the call";
    EXPECT_TRUE(rootRef) << "the object lives until the end of the frame";
    EXPECT_TRUE(root->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_EQ(nw::Objects::Find("Root"), nullptr);
    EXPECT_EQ(nw::Objects::Find("/Root/Child", true), nullptr);
    EXPECT_TRUE(nw::Objects::FindObjectsOfType<LcProbe>(true).empty());

    engine.Step();
    // The doomed objects still get a full frame. Then the hooks run object by object, parent
    // first, with OnDisable directly before OnDestroy.
    Log expected = Frame({"r", "c"});
    for (const char* line : {"r:OnDisable", "r:OnDestroy", "c:OnDisable", "c:OnDestroy"}) expected.push_back(line);
    EXPECT_EQ(Take(), expected);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    engine.Step();
    EXPECT_EQ(Take(), Log{});
}

TEST_F(Lifecycle, DestroyedDuringAFrameStillFinishesThatFrame) {
    nw::SceneObject* o = nw::SceneObject::Create("A");
    nw::Ref<LcProbe> ref(Probe(o, "a"));
    engine.Step();
    Take();
    // Destroyed between the frame steps and the late steps.
    struct Killer : nw::FrameService {
        nw::SceneObject* target = nullptr;
        void AfterUpdate() override {
            // Exchanging the pointer for null makes a later AfterUpdate do nothing, so the object
            // is destroyed once and its old address is not used again.
            if (target) nw::Objects::Destroy(std::exchange(target, nullptr));
        }
    } killer;
    killer.target = o;
    // Registered for a single step and removed straight after, as the service is a local object
    // the engine must not call once the test is over.
    engine.AddService(&killer);
    engine.Step();
    engine.RemoveService(&killer);
    // LateUpdate still comes after the destruction, and the closing hooks wait until the frame is
    // done.
    EXPECT_EQ(Take(), (Log{"a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    nw::SceneObject* o = nw::SceneObject::Create("A");
    LcProbe* p = Probe(o, "a");
    engine.Step();
    Take();
    // Destroying a component follows the same timing as an object: one more full frame, then
    // OnDisable and OnDestroy.
    nw::Objects::Destroy(p);
    engine.Step();
    Log expected = Frame({"a"});
    expected.push_back("a:OnDisable");
    expected.push_back("a:OnDestroy");
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(o->GetComponent<LcProbe>(), nullptr);
    EXPECT_EQ(nw::Objects::Find("A"), o);
}

TEST_F(Lifecycle, ComponentThatNeverWokeGetsNoDestroyHook) {
    nw::SceneObject* o = nw::SceneObject::Create("A");
    o->SetActive(false);
    Probe(o, "a");
    // Without an Awake there is nothing to undo, so neither OnDisable nor OnDestroy runs.
    nw::Objects::Destroy(o);
    engine.Step();
    EXPECT_EQ(Take(), Log{});
}

}  // namespace
