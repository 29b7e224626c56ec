// Scene loading: direct loads by index and name, background loads and their progress, the
// persistent scene, and names or indices that are not in the list.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "nw/Asset.h"
#include "nw/Objects.h"
#include "nw/Scenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Written by every SlMarker hook in the order the hooks run, so comparing it checks order as well
// as content. It outlives a single test, which is why SetUp clears it.
std::vector<std::string> g_loadLog;

class SlData : public nw::Asset {
    NW_ASSET(SlData, nw::Asset)
public:
    // Counts OnLoaded calls on this one object. Both scenes refer to the same asset file, so a
    // count of 1 after both have loaded shows the file was not loaded again.
    int loads = 0;
    int level = 0;
    void OnLoaded() override { ++loads; }
    static void Bind(nw::ClassBuilder<SlData>& b) { b.Field("level", &SlData::level); }
};
NW_REGISTER(SlData)

class SlMarker : public nw::Component {
    NW_COMPONENT(SlMarker, nw::Component)
public:
    // Has to be filled from the scene file before Awake runs, or the log would read ":Awake" in
    // place of "A1:Awake".
    std::string label;
    nw::Ref<SlData> data;
    void Awake() override { g_loadLog.push_back(label + ":Awake"); }
    void OnEnable() override { g_loadLog.push_back(label + ":OnEnable"); }
    void OnDestroy() override { g_loadLog.push_back(label + ":OnDestroy"); }
    static void Bind(nw::ClassBuilder<SlMarker>& b) { b.Field("label", &SlMarker::label).Field("data", &SlMarker::data); }
};
NW_REGISTER(SlMarker)

std::string Marker(const std::string& name, const std::string& extra = "") {
    // The text in extra lands right after the components array, so it has to start with a comma to
    // keep the JSON valid.
    return R"({"name": ")" + name + R"(", "components": [{"class": "SlMarker", "fields": {"label": ")" + name +
           R"(", "data": {"asset": "data/shared.json"}}}])" + extra + "}";
}

class SceneLoad : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it: the content directory outlasts the
    // engine that reads from it.
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;
    std::vector<std::string> errors;
    int listener = 0;

    void SetUp() override {
        g_loadLog.clear();
        // The order here gives the build indices: Alpha is 0 and Beta is 1, so 2 is the first
        // index outside the list.
        content.WriteSceneList({{"Alpha", "scenes/Alpha.json"}, {"Beta", "scenes/Beta.json"}});
        content.Write("data/shared.json", R"({"class": "SlData", "fields": {"level": 4}})");
        // Three objects for three cases: A1 is active and enabled, Sleeping is inactive, and Off
        // is active with its marker disabled.
        content.Write("scenes/Alpha.json", nw::test::SceneFile({Marker("A1"),
            R"({"name": "Sleeping", "active": false, "components": [{"class": "SlMarker", "fields": {"label": "S"}}]})",
            R"({"name": "Off", "components": [{"class": "SlMarker", "enabled": false, "fields": {"label": "O"}}]})"}));
        content.Write("scenes/Beta.json", nw::test::SceneFile({Marker("B1"), Marker("B2")}));
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError err;
        // Reads the list but loads no scene, so each test starts its own first load.
        ASSERT_TRUE(engine->content().LoadSceneList(&err)) << err.ToString();
        // The callback writes to this fixture's errors, so the id is kept and TearDown removes the
        // listener before the fixture's members are destroyed.
        listener = nw::LogSink::AddListener([this](const nw::LogSink::Line& l) {
            if (l.level == nw::LogLevel::Error) errors.push_back(l.text);
        });
    }
    void TearDown() override { nw::LogSink::RemoveListener(listener); }
    // Returns the log and leaves it empty, so each call yields just the hooks that ran since the
    // one before.
    static std::vector<std::string> Take() { return std::exchange(g_loadLog, {}); }
};

TEST_F(SceneLoad, DirectLoadByIndexAndByName) {
    ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Alpha");
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().buildIndex, 0);
    // The inactive object is not awoken; the disabled component is awoken but not enabled.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A1:Awake", "A1:OnEnable", "O:Awake"}));
    // A raw pointer to the asset, not to the marker. It is used again after Alpha and its marker
    // are gone, because the asset stays loaded across scenes.
    SlData* shared = nw::Objects::Find("A1")->GetComponent<SlMarker>()->data.Get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->level, 4);

    ASSERT_TRUE(nw::SceneManagement::LoadScene("Beta"));
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Beta");
    EXPECT_EQ(nw::Objects::Find("A1", true), nullptr);
    EXPECT_EQ(nw::Objects::Find("Sleeping", true), nullptr);
    // The old scene is torn down before the first Awake of the new one. "S" is missing because its
    // marker was never awoken, while "O" gets OnDestroy although it was never enabled.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A1:OnDestroy", "O:OnDestroy", "B1:Awake", "B1:OnEnable", "B2:Awake",
                                                "B2:OnEnable"}));
    EXPECT_EQ(nw::Objects::Find("B2")->GetComponent<SlMarker>()->data.Get(), shared) << "assets load once per run";
    EXPECT_EQ(shared->loads, 1);
    EXPECT_EQ(nw::SceneManagement::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(nw::SceneManagement::GetBuildIndexByName("Beta"), 1);
    EXPECT_EQ(nw::SceneManagement::GetSceneNameByBuildIndex(0), "Alpha");
}

TEST_F(SceneLoad, LoadRequestedInsideAFrameHappensAtItsEnd) {
    ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
    // Asks for Beta from inside a frame and reads the active scene straight after, in the same
    // call, to show that the request has not taken effect yet.
    struct Loader : nw::FrameService {
        bool fired = false;
        bool stillAlpha = false;
        void AfterUpdate() override {
            if (fired) return;
            fired = true;
            nw::SceneManagement::LoadScene(1);
            stillAlpha = nw::SceneManagement::GetActiveScene().name == "Alpha";
        }
    } loader;
    engine->AddService(&loader);
    engine->Step();
    // The service lives on this test's stack, so it is taken off the engine before it goes out of
    // scope.
    engine->RemoveService(&loader);
    EXPECT_TRUE(loader.stillAlpha);
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Beta");
}

// A click or a console line runs the game's handlers between frames: the scene they ask for comes
// only once the outermost of them has returned, never under a handler still running.
TEST_F(SceneLoad, LoadRequestedInsideAHandlerHappensWhenItReturns) {
    ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
    {
        nw::Engine::HandlerScope click(*engine);
        {
            nw::Engine::HandlerScope handler(*engine);
            // True here means the request was accepted; the next line shows that the scene has not
            // changed.
            EXPECT_TRUE(nw::SceneManagement::LoadScene(1));
            EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Alpha");
        }
        EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Alpha");  // the click is still running
    }
    // No Step was needed: the load ran when the outer scope, click, was destroyed at the brace
    // above.
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Beta");
    // Outside every handler a load is direct, as before.
    EXPECT_TRUE(nw::SceneManagement::LoadScene(0));
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Alpha");
}

TEST_F(SceneLoad, NamesAndIndicesOutsideTheListChangeNothing) {
    ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
    // Drops the entries of Alpha's own load, so the empty log expected at the end speaks for the
    // failed requests alone.
    Take();
    EXPECT_FALSE(nw::SceneManagement::LoadScene("Gamma"));
    EXPECT_FALSE(nw::SceneManagement::LoadScene(2));
    EXPECT_FALSE(nw::SceneManagement::LoadScene(-1));
    EXPECT_EQ(nw::SceneManagement::LoadSceneAsync("Gamma"), nullptr);
    EXPECT_EQ(nw::SceneManagement::LoadSceneAsync(7), nullptr);
    EXPECT_EQ(nw::SceneManagement::GetBuildIndexByName("Gamma"), -1);
    EXPECT_EQ(nw::SceneManagement::GetSceneNameByBuildIndex(9), "");
    // Two frames give a request that was wrongly queued the chance to show itself before the
    // checks.
    engine->Step(2);
    // Three refused LoadScene calls and two refused LoadSceneAsync calls make five. The two
    // lookups add none: they answer with -1 and an empty name.
    EXPECT_EQ(errors.size(), 5u);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Gamma"), std::string::npos) << errors[0];
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Alpha");
    EXPECT_NE(nw::Objects::Find("A1"), nullptr);
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(SceneLoad, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
    nw::SceneObject* keeper = nw::SceneObject::Create("Keeper");
    nw::Objects::DontDestroyOnLoad(keeper);
    // A Ref does not keep its object alive. It tests false once the object is destroyed, which is
    // how the end of the old scene is seen below.
    nw::Ref<nw::SceneObject> a1(nw::Objects::Find("A1"));
    Take();

    auto op = nw::SceneManagement::LoadSceneAsync("Beta");
    ASSERT_NE(op, nullptr);
    // Has to come before the first Step, since a load that may activate can finish at the end of
    // that very frame.
    op->SetAllowSceneActivation(false);
    float last = 0;
    // Progress is read before each step and compared with the reading before it: it may stand
    // still but not fall, and may not pass 0.9 while activation is held.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
        EXPECT_FALSE(op->isDone());
        engine->Step();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Alpha") << "not activated yet";
    EXPECT_TRUE(a1);
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "nothing of the new scene is alive yet";

    op->SetAllowSceneActivation(true);
    engine->Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Beta");
    EXPECT_FALSE(a1) << "the old scene is replaced";
    // Compares pointers, so the object must be the very same one and not a copy made for the new
    // scene.
    EXPECT_EQ(nw::Objects::Find("Keeper"), keeper) << "the persistent scene stays";
    EXPECT_NE(nw::Objects::Find("B1"), nullptr);
}

TEST_F(SceneLoad, BackgroundLoadWithActivationAllowedFinishesAtTheEndOfTheFrame) {
    auto op = nw::SceneManagement::LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    engine->Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().buildIndex, 1);
}

TEST_F(SceneLoad, FailedBackgroundLoadLeavesTheSceneAndIsReported) {
    ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
    // Replaces the good Beta file after the list was loaded. The error is still found, so the
    // scene file is read when its load is asked for. The name is a number where text is expected.
    content.Write("scenes/Beta.json", R"({"objects": [{"name": 5}]})");
    std::string reported;
    engine->onLoadError = [&](const std::string& e) { reported = e; };
    auto op = nw::SceneManagement::LoadSceneAsync(1);
    engine->Step(3);
    // A failed load does not become done, so code that waits on isDone alone would go on waiting;
    // the failure arrives through onLoadError.
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(reported.find("scenes/Beta.json:/objects/0/name"), std::string::npos) << reported;
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Alpha");
    EXPECT_NE(nw::Objects::Find("A1"), nullptr);
}

}  // namespace
