#pragma once
// The embedded engine: owns the scenes, the clock, the frame loop and the services. One engine is
// current at a time; the nw/ facades (Time, Objects, SceneManagement, ...) talk to it.
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/scene/ScenePreparation.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace nw {

class PreferenceStore;
class LoadOperation;
class SceneStreamer;
class Engine;

// A service that takes part in the frame loop (physics, animation, navigation, rendering, ads...).
class FrameService {
public:
    // Leaves the engine it joined, if that engine is still there.
    virtual ~FrameService();
    virtual void PhysicsStep() {}    // after the physics-step hooks, at each fixed step
    virtual void AfterUpdate() {}    // after routines and delayed calls: animation, agents
    virtual void Render() {}         // after the late steps
    virtual void EndOfFrame() {}     // after destruction and scene activation: sees the new scene

    // As a scene load starts: work on the scene's parsed files to run on a worker before the scene
    // is activated (a direct load may still be running it afterwards); null for none.
    virtual std::shared_ptr<ScenePreparation> PrepareScene() { return nullptr; }
    // As a load's objects are about to be built (the scenes they replace are gone), with what
    // PrepareScene gave for this load: the new objects' hooks may already ask for its result.
    virtual void SceneBuilding(const std::shared_ptr<ScenePreparation>& /*prepared*/) {}
    // Right after a scene was activated (its objects are alive), with what PrepareScene gave for
    // this load (null when it gave nothing or the service joined later).
    virtual void SceneActivated(Scene& /*scene*/, const std::shared_ptr<ScenePreparation>& /*prepared*/) {}

private:
    friend class Engine;
    Engine* joined_ = nullptr;
};

struct EngineOptions {
    std::filesystem::path contentDir{};  // holds scenes.json; empty: no scene list
    bool headless = true;
    bool virtualClock = true;          // fixed real delta per frame (tests, headless)
    double fps = 60;
    uint64_t seed = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The newest engine still alive.
    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineOptions& options() const { return options_; }
    Clock& clock() { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    ContentLibrary& content() { return *content_; }
    std::mt19937_64& random() { return random_; }

    // Runs one frame of the loop.
    void Step();
    void Step(int frames) { for (int i = 0; i < frames; ++i) Step(); }
    bool InFrame() const { return inFrame_; }

    // Scenes. The active scene is the last one loaded; the persistent scene is never unloaded.
    Scene& ActiveScene();
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> LoadedScenes();  // persistent scene last
    Scene* FindScene(std::string_view name);
    // Creates an empty scene and makes it active (tests and tools).
    Scene& CreateScene(std::string name, int buildIndex = -1);

    // Loads a scene of the list now, replacing the loaded scenes. Returns false with `error`
    // set (nothing changed) when the file does not load.
    bool LoadSceneNow(int buildIndex, std::string* error);
    // Loads now between frames; inside a frame, an activation or a handler, once it is over.
    bool RequestLoad(int buildIndex);
    std::shared_ptr<LoadOperation> LoadAsync(int buildIndex);

    // Held while game code runs from outside the frame (the window's input events, a console
    // line): a load asked for meanwhile is carried out when the outermost scope closes, after the
    // click or call that asked has returned, so no handler sees its own objects torn down.
    class HandlerScope {
    public:
        explicit HandlerScope(Engine& engine) : engine_(engine) { ++engine_.handlerDepth_; }
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        Engine& engine_;
    };
    bool InHandler() const { return handlerDepth_ > 0; }

    // Services.
    void AddService(FrameService* service);
    void RemoveService(FrameService* service);
    // Services every engine owns from construction (physics, ...). Their makers register at
    // start-up, so the core includes none of their headers.
    using ServiceMaker = std::unique_ptr<FrameService> (*)(Engine&);
    static void RegisterStandardService(ServiceMaker maker);
    // The service of type T (the first one added); null when there is none. A hot path asks
    // often, so the answer is kept per type until the services change.
    template <typename T> T* FindService() const {
        const size_t slot = ServiceSlot<T>();
        if (slot < serviceHandles_.size() && serviceHandles_[slot].known)
            return static_cast<T*>(serviceHandles_[slot].service);
        T* found = nullptr;
        for (FrameService* s : services_)
            if ((found = dynamic_cast<T*>(s))) break;
        if (slot >= serviceHandles_.size()) serviceHandles_.resize(slot + 1);
        serviceHandles_[slot] = {found, true};
        return found;
    }
    PreferenceStore* prefs() const { return prefs_; }
    void SetPrefs(PreferenceStore* prefs);

    // Called when a frame's load or a direct load fails; the console stops on it.
    std::function<void(const std::string&)> onLoadError;

    // Values a class shares by all its instances for this run (nw::Application::RunShared).
    std::unordered_map<const void*, std::shared_ptr<void>>& runShared() { return runShared_; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Lifecycle plumbing used by SceneObject and Component.
    void RegisterBehaviour(Component* c);
    void UnregisterBehaviour(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(SceneObject* o);
    void QueueDestroy(Component* c);
    int activationDepth_ = 0;  // > 0 while activation hooks run

private:
    friend class SceneStreamer;
    template <typename F> void ForEachBehaviour(uint32_t hook, F&& call);
    void RunStarts();
    void RunPhysics();
    void EndOfFrame();
    void DestroyQueued();
    // Tears the loaded scenes (not the persistent one) down and puts `next` in their place.
    Scene& ReplaceLoadedScenes(std::unique_ptr<Scene> next);
    void SceneBuilding(const std::vector<PreparedWork>& prepared);
    void SceneActivated(Scene& scene, const std::vector<PreparedWork>& prepared);
    // Calls `call(service, its work or null)` for each service still joined as its turn comes.
    template <typename F> void ForEachPrepared(const std::vector<PreparedWork>& prepared, F&& call);

    static size_t NextServiceSlot();
    template <typename T> static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }
    struct ServiceHandle {
        void* service = nullptr;  // the T* of the slot's type
        bool known = false;
    };

    EngineOptions options_;
    Clock clock_;
    Scheduler scheduler_;
    std::unique_ptr<ContentLibrary> content_;
    std::mt19937_64 random_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<FrameService*> services_;
    std::vector<std::unique_ptr<FrameService>> ownedServices_;
    mutable std::vector<ServiceHandle> serviceHandles_;  // by ServiceSlot; cleared as services change
    PreferenceStore* prefs_ = nullptr;

    // Enabled components on active objects; null = removed. Each keeps its class's hook mask so a
    // pass skips the ones without its hook without touching the component (no GetClass() call).
    struct Behaviour {
        Component* component;
        uint32_t hooks;
    };
    std::vector<Behaviour> behaviours_;
    size_t behaviourHoles_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::unique_ptr<SceneStreamer> streamer_;
    bool inFrame_ = false;
    int handlerDepth_ = 0;
    bool quitRequested_ = false;
    std::unordered_map<const void*, std::shared_ptr<void>> runShared_;
};

}  // namespace nw
