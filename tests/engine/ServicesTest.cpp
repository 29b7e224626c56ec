// Frame services: finding them by type as they join and leave, and the steps a scene load gives
// them (work on the parsed files off the main thread, then the activated scene, then the end of
// the frame, which already sees it).
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "nw/Scenes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Checks how the engine finds its frame services and in what order a scene load calls them. The
// three empty service types serve the lookup by type. Watcher logs its callbacks in g_steps and
// hands each load a Work, which notes the thread it ran on and the scene text it saw. The load
// test runs one Watcher through a direct and a background load and compares the log with the
// expected steps. Work runs on another thread, so its fields are read only after Wait.
struct Base : nw::FrameService {};
struct Derived : Base {};
struct Other : nw::FrameService {};

TEST(Services, FindingByTypeFollowsServicesJoiningAndLeaving) {
    nw::Engine engine;
    EXPECT_EQ(engine.FindService<Base>(), nullptr);
    Derived derived;
    // The engine is given a pointer to a local, so the service has to stay alive while it is
    // registered.
    engine.AddService(&derived);
    EXPECT_EQ(engine.FindService<Base>(), &derived) << "a derived service counts";
    EXPECT_EQ(engine.FindService<Derived>(), &derived);
    EXPECT_EQ(engine.FindService<Other>(), nullptr);
    {
        Base plain;
        engine.AddService(&plain);
        EXPECT_EQ(engine.FindService<Base>(), &derived) << "the first one added";
        engine.RemoveService(&derived);
        // With the first match gone, the search moves on to the next service of that type.
        EXPECT_EQ(engine.FindService<Base>(), &plain);
        EXPECT_EQ(engine.FindService<Derived>(), nullptr);
    }  // leaves by itself
    EXPECT_EQ(engine.FindService<Base>(), nullptr);
}

// Shared by Watcher and the test, and global, so it is cleared before each load that is checked.
std::vector<std::string> g_steps;

struct Work : nw::ScenePreparation {
    std::thread::id ranOn;
    std::string sceneText;
    void Run(const nw::SceneFiles& files) override {
        ranOn = std::this_thread::get_id();
        // The text stays empty when no scene was parsed, and the search for the object's name at
        // the end of the test would then fail.
        if (files.scene) sceneText = files.scene->dump();
    }
};

struct Watcher : nw::FrameService {
    nw::Engine* engine = nullptr;
    std::shared_ptr<Work> given;
    std::shared_ptr<nw::ScenePreparation> received;
    std::shared_ptr<nw::ScenePreparation> PrepareScene() override {
        // Keeps a second reference, so the test can wait for the work and read it after the load
        // has finished.
        given = std::make_shared<Work>();
        g_steps.push_back("prepare");
        return given;
    }
    void SceneActivated(nw::Scene& scene, const std::shared_ptr<nw::ScenePreparation>& prepared) override {
        received = prepared;
        g_steps.push_back("activated " + scene.name());
    }
    void EndOfFrame() override {
        // Logs only inside a frame. The name is asked from the engine at that moment, which shows
        // that the new scene is already the active one.
        if (engine->InFrame()) g_steps.push_back("end of frame in " + engine->ActiveScene().name());
    }
};

TEST(Services, ASceneLoadHandsItsServicesWorkThenTheSceneThenTheEndOfTheFrame) {
    nw::test::TestContent content;
    content.WriteSceneList({{"One", "scenes/One.json"}, {"Two", "scenes/Two.json"}});
    content.Write("scenes/One.json", nw::test::SceneFile({R"({"name": "First"})"}));
    content.Write("scenes/Two.json", nw::test::SceneFile({R"({"name": "Second"})"}));
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError e;
    ASSERT_TRUE(engine.content().LoadSceneList(&e)) << e.ToString();
    Watcher watcher;
    // Set before the service is added, because EndOfFrame uses this pointer.
    watcher.engine = &engine;
    engine.AddService(&watcher);

    // The direct pass loads scene One and the background pass scene Two, so the second load really
    // changes the scene.
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "direct");
        g_steps.clear();
        if (background) {
            auto op = nw::SceneManagement::LoadSceneAsync("Two");
            EXPECT_EQ(g_steps, std::vector<std::string>{"prepare"}) << "asked as the load starts";
            engine.Step();
            ASSERT_TRUE(op->isDone());
            // The work may still run as the scene comes alive, as with a direct load.
            watcher.given->Wait();
            // A single Step both activates the scene and ends its frame, so all three entries are
            // there.
            EXPECT_EQ(g_steps, (std::vector<std::string>{"prepare", "activated Two", "end of frame in Two"}));
        } else {
            engine.Step();  // the end of a frame before the load
            g_steps.clear();
            std::string error;
            ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
            watcher.given->Wait();
            // A direct load is made between frames, so no end of frame follows the activation in
            // the log.
            EXPECT_EQ(g_steps, (std::vector<std::string>{"prepare", "activated One"}));
        }
        // Compares pointers: the service gets back the very object it handed out.
        EXPECT_EQ(watcher.received, watcher.given);
        EXPECT_NE(watcher.given->ranOn, std::this_thread::get_id());
        // Second and First are object names in the two files, so this shows the work saw the file
        // of the scene being loaded.
        EXPECT_NE(watcher.given->sceneText.find(background ? "Second" : "First"), std::string::npos);
    }
    engine.RemoveService(&watcher);
}

}  // namespace
