// Scene streaming: a load that fails leaves the loaded scenes alone, and the level's nav mesh is
// built on a worker while the scene loads, not on the main thread once it is alive.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavigationService.h"
#include "nw/Asset.h"
#include "nw/NavAgent.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Scenes.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"
#include "levels/LevelsData.h"
#include "scenes/RirodSceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shared by all markers of a test. Start empties it once Home is up, so what it holds afterwards
// comes from later loads.
std::vector<std::string> g_hooks;

class SsMarker : public nw::Component {
    NW_COMPONENT(SsMarker, nw::Component)
public:
    std::string label;
    void Awake() override { g_hooks.push_back(label + ":Awake"); }
    void OnDestroy() override { g_hooks.push_back(label + ":OnDestroy"); }
    static void Bind(nw::ClassBuilder<SsMarker>& b) { b.Field("label", &SsMarker::label); }
};
NW_REGISTER(SsMarker)

// Copies a template into the scene as it comes alive, as the game's level manager does.
class SsSpawner : public nw::Component {
    NW_COMPONENT(SsSpawner, nw::Component)
public:
    // The reference is a field in the scene file, so a load can find the template, and the
    // surfaces in it, before any object exists.
    nw::Ref<nw::Template> level;
    // The copy is made during activation, so the template's surfaces are live in the scene without
    // being written in the scene file itself.
    void Awake() override {
        if (level) nw::Objects::Instantiate(*level);
    }
    static void Bind(nw::ClassBuilder<SsSpawner>& b) { b.Field("level", &SsSpawner::level); }
};
NW_REGISTER(SsSpawner)

// Moves its object as it comes alive: the live surfaces then differ from the file's.
class SsShifter : public nw::Component {
    NW_COMPONENT(SsShifter, nw::Component)
public:
    // Runs after the load has taken its geometry from the file, so a floor written at z 0 to 10 is
    // live at z 40 to 50.
    void Awake() override { transform().SetPosition(transform().position() + nw::Vector3{0, 0, 40}); }
    static void Bind(nw::ClassBuilder<SsShifter>&) {}
};
NW_REGISTER(SsShifter)

// A 10 x 10 floor made of two triangles.
const char* kFloor = R"("vertices": [[0, 0, 0], [0, 0, 10], [10, 0, 10], [10, 0, 0]], "triangles": [0, 1, 2, 0, 2, 3])";

// The fields text goes inside the "fields" object, while extra goes beside "class" and has to
// start with a comma. That is where "enabled" belongs, as it is a key of the component and not a
// bound field.
std::string Surface(const std::string& fields, const std::string& extra = "") {
    return R"({"class": "NavMeshSurface")" + extra + R"(, "fields": {)" + fields + "}}";
}

// Dereferences the current service unchecked, so call it only while an engine is running.
nw::nav::NavigationService& Nav() { return *nw::nav::NavigationService::Current(); }

class SceneStreaming : public ::testing::Test {
protected:
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;

    // Stands in for SetUp, because each test brings its own files. The indices are Home 0, Next 1,
    // Level 2 and Data 3. Next gets no default file, so a test that loads index 1 must pass one
    // in.
    void Start(const std::vector<std::pair<std::string, std::string>>& files) {
        content.WriteSceneList({{"Home", "scenes/Home.json"}, {"Next", "scenes/Next.json"},
                                {"Level", "levels/level.json"}, {"Data", "data/info.json"}});
        content.Write("scenes/Home.json", nw::test::SceneFile({R"({"name": "Resident", "components": [{"class": "SsMarker", "fields": {"label": "home"}}]})"}));
        content.Write("levels/level.json", R"({"template": true, "objects": [{"name": "Lvl"}]})");
        // Names a class that is not registered, so the file fails its check at "/class".
        content.Write("data/info.json", R"({"class": "NavDummyMissing"})");
        // Written after the defaults, so a file passed in under the same path replaces the default
        // one.
        for (const auto& [file, text] : files) content.Write(file, text);
        // A test may call Start more than once. The new engine is then built first, and the
        // assignment destroys the old one.
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError e;
        ASSERT_TRUE(engine->content().LoadSceneList(&e)) << e.ToString();
        std::string error;
        ASSERT_TRUE(engine->LoadSceneNow(0, &error)) << error;
        // Forgets the Awake of Home's own marker, so an empty log later means that no hook ran
        // since.
        g_hooks.clear();
    }
};

TEST_F(SceneStreaming, AFileThatIsNoSceneLeavesTheLoadedSceneAlone) {
    Start({});
    nw::Ref<nw::SceneObject> resident(nw::Objects::Find("Resident"));
    struct Case {
        const char* name;
        int index;
        const char* expect;
    };
    // The two files fail in different ways: the first is valid content of the wrong kind, the
    // second does not pass the check at all.
    for (const Case& c : {Case{"a template", 2, "levels/level.json: not a scene file"},
                          Case{"a file that does not check", 3, "data/info.json:/class"}}) {
        SCOPED_TRACE(c.name);
        std::string direct;
        EXPECT_FALSE(engine->LoadSceneNow(c.index, &direct));
        EXPECT_NE(direct.find(c.expect), std::string::npos) << direct;

        std::string reported;
        engine->onLoadError = [&](const std::string& e) { reported = e; };
        auto op = nw::SceneManagement::LoadSceneAsync(c.index);
        // The index is in the list, so the request itself succeeds and the failure comes out
        // later, while the engine steps.
        ASSERT_NE(op, nullptr);
        engine->Step(2);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(reported, direct) << "the background load reports the same message";
        // The callback refers to the string reported, which ends with this pass of the loop, so it
        // is taken off before then.
        engine->onLoadError = nullptr;

        EXPECT_TRUE(resident) << "the loaded scene is untouched";
        EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Home");
        // A teardown of Home would have left "home:OnDestroy" here, and a reload another
        // "home:Awake".
        EXPECT_EQ(g_hooks, std::vector<std::string>{}) << "no hook ran, no object was torn down";
    }
}

// Surfaces the reading ahead must follow as the live objects have them: a parent's position,
// rotation and scale, boxes, the first surface's settings, and the surfaces that never come alive
// (a disabled one, one under an inactive object).
std::string AwkwardLevel(const std::string& root) {
    // The two live surfaces disagree on agentRadius, 0.3 on Floor and 0.9 on Annex, so a build
    // that took its settings from the wrong surface would not match the live one.
    return R"({"name": ")" + root + R"(", "position": [3, 0.5, -2], "rotation": [0, 30, 0], "scale": [1.5, 1, 1.5],
        "children": [
          {"name": "Floor", "position": [1, 0, 1], "components": [)" + Surface(std::string(kFloor) + R"(, "agentRadius": 0.3, "cellSize": 0.25)") + R"(]},
          {"name": "Annex", "rotation": [0, 90, 0], "components": [)" + Surface(R"("boxes": [{"center": [5, -0.25, -6], "size": [4, 0.5, 6]}], "agentRadius": 0.9)") + R"(]},
          {"name": "Off", "components": [)" + Surface(R"("vertices": [[40, 0, 40], [40, 0, 50], [50, 0, 50]], "triangles": [0, 1, 2])", R"(, "enabled": false)") + R"(]},
          {"name": "Asleep", "active": false, "components": [)" + Surface(R"("vertices": [[60, 0, 40], [60, 0, 50], [70, 0, 50]], "triangles": [0, 1, 2])") + R"(]}
        ]})";
}

TEST_F(SceneStreaming, BackgroundLoadBuildsTheNavMeshOnItsWorkerBeforeActivation) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
    };
    // The same awkward level reaches the scene by two routes: written in the scene file, or in a
    // template that the scene file merely refers to. The load has to follow that reference to
    // build the same geometry.
    const std::vector<Case> cases = {
        {"the scene's own surfaces", {{"scenes/Next.json", nw::test::SceneFile({AwkwardLevel("Level")})}}},
        {"a level template copied in as the scene comes alive",
         {{"levels/ward.json", R"({"template": true, "objects": [)" + AwkwardLevel("Ward") + "]}"},
          {"scenes/Next.json", nw::test::SceneFile({R"({"name": "Manager", "components": [{"class": "SsSpawner", "fields": {"level": {"asset": "levels/ward.json"}}}]})"})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.files);
        auto op = nw::SceneManagement::LoadSceneAsync(1);
        // Keeps the scene from coming alive during the two steps below, so the load's work and the
        // activation fall in separate frames.
        op->SetAllowSceneActivation(false);
        engine->Step(2);
        ASSERT_FALSE(op->isDone());
        op->SetAllowSceneActivation(true);
        engine->Step();
        ASSERT_TRUE(op->isDone());
        const nw::NavMesh* mesh = Nav().Mesh();
        ASSERT_NE(mesh, nullptr) << Nav().lastBuildError();
        // True when the mesh in use is the one the load built ahead; the shifter test below shows
        // the false case.
        EXPECT_TRUE(Nav().meshBuiltByLoad()) << "the live surfaces gave the geometry the load built from";
        // The test steps the engine on its own thread, so a different thread id means the build
        // did not run on the main thread.
        EXPECT_NE(Nav().meshBuiltOn(), std::this_thread::get_id());
        nw::NavMeshHit hit;
        // Local (5, 0, 5) is the middle of the floor. The floor's offset makes it (6, 0, 6) and
        // the root's scale (9, 0, 9); then come the root's turn and position, which leave it at
        // height 0.5. The point is found if the build applied the same transforms as the live
        // objects.
        EXPECT_TRUE(nw::NavMeshQueries::SamplePosition(nw::Objects::Find("Floor")->transform().TransformPoint({5, 0, 5}), hit, 0.5f, nw::AllAreas));
        EXPECT_FALSE(nw::NavMeshQueries::SamplePosition({45, 0, 47}, hit, 0.5f, nw::AllAreas)) << "a disabled surface";
        EXPECT_FALSE(nw::NavMeshQueries::SamplePosition({65, 0, 47}, hit, 0.5f, nw::AllAreas)) << "an inactive object";
    }
}

TEST_F(SceneStreaming, DirectLoadStartsTheBuildAtOnceAndTheFirstQueryJoinsIt) {
    Start({{"scenes/Next.json", nw::test::SceneFile({AwkwardLevel("Level")})}});
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(1, &error)) << error;
    // No Step lies between the load and this call, so the first query has to wait for the running
    // build instead of finding no mesh.
    ASSERT_NE(Nav().Mesh(), nullptr);
    EXPECT_TRUE(Nav().meshBuiltByLoad());
    EXPECT_NE(Nav().meshBuiltOn(), std::this_thread::get_id());
}

TEST_F(SceneStreaming, SurfacesThatChangeAsTheSceneComesAliveAreBuiltAsTheyAre) {
    // The shifter moves the floor 40 along z in its creation hook: the mesh built ahead is not it.
    Start({{"scenes/Next.json",
            nw::test::SceneFile({R"({"name": "Floor", "components": [{"class": "SsShifter"}, )" + Surface(kFloor) + "]}"})}});
    auto op = nw::SceneManagement::LoadSceneAsync(1);
    // Activation was not held back, so one step is enough to finish the load and run the shifter's
    // hook.
    engine->Step();
    ASSERT_TRUE(op->isDone());
    ASSERT_NE(Nav().Mesh(), nullptr);
    // The geometry read ahead no longer matches the live surfaces, so the load's mesh is dropped
    // and another is built from what is live.
    EXPECT_FALSE(Nav().meshBuiltByLoad());
    nw::NavMeshHit hit;
    // The floor's middle has moved from (5, 0, 5) to (5, 0, 45). The second query matters as much
    // as the first: a hit at the old place would mean the mesh built ahead was still in use.
    EXPECT_TRUE(nw::NavMeshQueries::SamplePosition({5, 0, 45}, hit, 0.5f, nw::AllAreas));
    EXPECT_FALSE(nw::NavMeshQueries::SamplePosition({5, 0, 5}, hit, 0.5f, nw::AllAreas));
}

// The shipped game: the menu asks for the first level, the loading screen streams Gameplay in.
TEST(SceneStreamingShipped, GameplayArrivesThroughTheLoadingScreenWithItsNavMeshBuilt) {
    nw::Engine engine(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
    // Clears stored preferences before the menu loads, so what an earlier run saved cannot change
    // this one.
    nw::Prefs().DeleteAll();
    nw::LoadError e;
    ASSERT_TRUE(engine.content().LoadSceneList(&e)) << e.ToString();
    std::string error;
    // The name lookup needs the scene list loaded above; a name outside the list gives -1, which
    // is no valid index.
    ASSERT_TRUE(engine.LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("MainMenu"), &error)) << error;
    engine.Step(2);
    RirodSceneManager* manager = RirodSceneManager::Instance();
    ASSERT_NE(manager, nullptr);
    // This and sceneToLoad are set before ShowLoadingScreen, the call that sets the load going.
    manager->isFakeLoading = false;
    manager->sceneToLoad = nw::SceneManagement::GetBuildIndexByName("Gameplay");
    manager->ShowLoadingScreen(true);
    // The number of frames a background load takes is not fixed, so this stops at the first frame
    // with Gameplay active. The cap of 600 turns a load that hangs into a failure on the next
    // line.
    for (int i = 0; i < 600 && engine.ActiveScene().name() != "Gameplay"; ++i) engine.Step();
    ASSERT_EQ(engine.ActiveScene().name(), "Gameplay");
    ASSERT_NE(Nav().Mesh(), nullptr) << Nav().lastBuildError();
    EXPECT_TRUE(Nav().meshBuiltByLoad());
    EXPECT_NE(Nav().meshBuiltOn(), std::this_thread::get_id());
}

// The menu reads the level catalogue and no level; a level button's load reads that level only.
TEST(SceneStreamingShipped, TheMenuReadsNoLevelAndALevelLoadOnlyItsOwn) {
    nw::Engine engine(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
    nw::Prefs().DeleteAll();
    nw::LoadError e;
    ASSERT_TRUE(engine.content().LoadSceneList(&e)) << e.ToString();
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("MainMenu"), &error)) << error;
    engine.Step(2);
    // Taken while just the menu is up: all forty level templates are named by the catalogue and
    // none has been read.
    const std::vector<std::string> unread = engine.content().UncheckedTemplates();
    ASSERT_EQ(unread.size(), 40u);
    // The cast gives null for a missing asset and for one of another class, so the check below
    // covers both.
    auto* levels = dynamic_cast<RAZUDIZ::LevelManagement::LevelsData*>(engine.content().GetAsset("data/levels.json", &e));
    ASSERT_NE(levels, nullptr) << e.ToString();
    // The index counts from 0, so 39 selects levels/level40.json. It has to be set before the load
    // starts, as it decides which level is read.
    levels->SetCurrentLevelIndex(39);
    RirodSceneManager* manager = RirodSceneManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->isFakeLoading = false;
    manager->sceneToLoad = nw::SceneManagement::GetBuildIndexByName("Gameplay");
    manager->ShowLoadingScreen(true);
    for (int i = 0; i < 600 && engine.ActiveScene().name() != "Gameplay"; ++i) engine.Step();
    ASSERT_EQ(engine.ActiveScene().name(), "Gameplay");
    std::vector<std::string> left = engine.content().UncheckedTemplates();
    // One of the forty was read, which leaves 39. The count alone would also pass if the wrong
    // level had been read, so the next line checks which one is gone.
    EXPECT_EQ(left.size(), 39u);
    EXPECT_EQ(std::find(left.begin(), left.end(), "levels/level40.json"), left.end());
    EXPECT_NE(Nav().Mesh(), nullptr) << Nav().lastBuildError();
}

// A level button's load on a level with creatures (level 9 has spiders, 40 is the largest): the
// mesh the load built is the one the level plays on, and it is not built again once the level plays.
TEST(SceneStreamingShipped, ALevelPlaysOnTheNavMeshItsLoadBuilt) {
    // Each pass builds its own engine and clears the preferences again, so no level starts from
    // what the one before it left behind.
    for (int level : {1, 9, 40}) {
        SCOPED_TRACE("level " + std::to_string(level));
        nw::Engine engine(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
        nw::Prefs().DeleteAll();
        nw::LoadError e;
        ASSERT_TRUE(engine.content().LoadSceneList(&e)) << e.ToString();
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(nw::SceneManagement::GetBuildIndexByName("MainMenu"), &error)) << error;
        engine.Step(2);
        auto* levels = dynamic_cast<RAZUDIZ::LevelManagement::LevelsData*>(engine.content().GetAsset("data/levels.json", &e));
        ASSERT_NE(levels, nullptr) << e.ToString();
        // Level numbers count from 1 and the index from 0: level 9 is index 8.
        levels->SetCurrentLevelIndex(level - 1);
        RirodSceneManager* manager = RirodSceneManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->isFakeLoading = false;
        manager->sceneToLoad = nw::SceneManagement::GetBuildIndexByName("Gameplay");
        manager->ShowLoadingScreen(true);
        for (int i = 0; i < 600 && engine.ActiveScene().name() != "Gameplay"; ++i) engine.Step();
        ASSERT_EQ(engine.ActiveScene().name(), "Gameplay");
        // The loop above ends on the step that made Gameplay active; this gives the level one more
        // frame before its mesh is examined.
        engine.Step();
        ASSERT_NE(Nav().Mesh(), nullptr) << Nav().lastBuildError();
        EXPECT_TRUE(Nav().meshBuiltByLoad()) << "the live surfaces gave the geometry the load built from";
        EXPECT_NE(Nav().meshBuiltOn(), std::this_thread::get_id());
        // Changes when the mesh is built again, so an equal value after the long run below means
        // that the first mesh served throughout.
        const uint32_t built = Nav().generation();
        engine.Step(600);  // ten seconds: the spawners have copied their creatures in
        EXPECT_EQ(Nav().generation(), built) << "the mesh was built again while the level played";
    }
}

// The content check: every scene of the list, and every template a data asset names (which no
// load reads until it is played), checks against the bind tables.
TEST(SceneStreamingShipped, EverySceneAndEveryTemplateTheAssetsNameCheck) {
    // Uses the content library without an engine: files are read and checked, but no scene comes
    // alive.
    nw::ContentLibrary content(NIGHTWARD_CONTENT_DIR);
    nw::LoadError e;
    ASSERT_TRUE(content.LoadSceneList(&e)) << e.ToString();
    for (const nw::SceneListEntry& scene : content.scenes()) EXPECT_TRUE(content.Check(scene.file, &e)) << e.ToString();
    // A copy taken before the loop, because checking a template takes it off the library's
    // unchecked list.
    const std::vector<std::string> named = content.UncheckedTemplates();
    EXPECT_EQ(named.size(), 40u) << "the level catalogue names forty levels";
    for (const std::string& t : named) EXPECT_TRUE(content.CheckTemplate(t, &e)) << e.ToString();
    // Empty once all the named templates are checked, which also shows that checking them brought
    // up no further unchecked ones.
    EXPECT_TRUE(content.UncheckedTemplates().empty());
}

}  // namespace
