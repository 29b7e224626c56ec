/*
 * Runs the game frame by frame and owns its clock, scheduler, scenes, streamer and standard
 * services. Step drives it all: it advances time, starts new components, runs physics steps,
 * updates, routines and invokes, lets the services render, and ends with destruction and scene
 * activation. Components enter through RegisterBehaviour into one list that the passes filter by
 * hook; removal leaves a hole, to be closed at the end of a frame. Destruction is queued and
 * carried out after the passes.
 */
#include "engine/core/Engine.h"

#include "engine/core/SceneAccess.h"
#include "engine/scene/SceneStreamer.h"
#include "nw/Log.h"
#include "nw/PreferenceStore.h"

#include <algorithm>
#include <atomic>

namespace nw {

namespace {
// The live engines in creation order; the newest is current. An engine leaves the list wherever
// it stands, so engines destroyed out of order never leave a dangling current one.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

// A static inside the function exists from its first use, so a service can register during the
// static initialisation of another source file. Only engines created afterwards get it.
static std::vector<Engine::ServiceMaker>& StandardServiceMakers() {
    static std::vector<Engine::ServiceMaker> makers;
    return makers;
}

Engine& Engine::Current() { return *CurrentOrNull(); }
void Engine::RegisterStandardService(ServiceMaker maker) { StandardServiceMakers().push_back(maker); }
Engine* Engine::CurrentOrNull() { return LiveEngines().empty() ? nullptr : LiveEngines().back(); }

size_t Engine::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      content_(std::make_unique<ContentLibrary>(options_.contentDir)),
      random_(options_.seed),
      streamer_(std::make_unique<SceneStreamer>(*this)) {
    // Listed before the scenes and services are made, so code run by their construction finds this
    // engine as the current one.
    LiveEngines().push_back(this);
    clock_.Configure(options_.virtualClock, options_.fps);
    persistent_ = std::make_unique<Scene>(kPersistentSceneName, -1);
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    for (ServiceMaker make : StandardServiceMakers()) {
        ownedServices_.push_back(make(*this));
        AddService(ownedServices_.back().get());
    }
}

Engine::~Engine() {
    streamer_.reset();  // its workers read the content library
    // Scenes go while the clock, scheduler and services still stand, since hooks that run during
    // destruction may use them.
    for (auto& s : scenes_) SceneAccess::DestroyAll(*s);
    SceneAccess::DestroyAll(*persistent_);
    scheduler_.DestroyAll();
    if (prefs_) {
        prefs_->Flush();
        nw::SetPrefs(nullptr);  // the store may go with the engine
    }
    // Services that outlive the engine must not reach back into it.
    for (FrameService* s : services_) s->joined_ = nullptr;
    std::erase(LiveEngines(), this);
}

Scene& Engine::ActiveScene() { return *scenes_.back(); }

std::vector<Scene*> Engine::LoadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    // The persistent scene comes last, so a search by name or path prefers the others.
    out.push_back(persistent_.get());
    return out;
}

Scene* Engine::FindScene(std::string_view name) {
    for (Scene* s : LoadedScenes())
        if (s->name() == name) return s;
    return nullptr;
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    // The new scene becomes the active one. Scenes are held by pointer, so references to them
    // survive growth of the vector.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *scenes_.back();
}

void Engine::SetPrefs(PreferenceStore* prefs) {
    prefs_ = prefs;
    nw::SetPrefs(prefs);
}

FrameService::~FrameService() {
    if (joined_) joined_->RemoveService(this);
}

void Engine::AddService(FrameService* service) {
    services_.push_back(service);
    service->joined_ = this;
    serviceHandles_.clear();
}

void Engine::RemoveService(FrameService* service) {
    std::erase(services_, service);
    serviceHandles_.clear();
    if (service->joined_ == this) service->joined_ = nullptr;
}

// --- lifecycle lists --------------------------------------------------------------------------

void Engine::RegisterBehaviour(Component* c) {
    // A component that is switched off and on again before its Start is queued twice; started_
    // makes RunStarts run it once.
    if (!c->started_) QueueStart(c);
    const uint32_t hooks = c->GetClass().hooks;  // a component's class never changes
    if (hooks == 0) return;
    c->listIndex_ = static_cast<int32_t>(behaviours_.size());
    behaviours_.push_back({c, hooks});
}

void Engine::UnregisterBehaviour(Component* c) {
    if (c->listIndex_ < 0) return;
    // Blanked, not erased: the indices of the others stay right, and a pass under way neither
    // skips nor repeats one.
    behaviours_[static_cast<size_t>(c->listIndex_)] = {nullptr, 0};
    c->listIndex_ = -1;
    ++behaviourHoles_;
}

void Engine::QueueStart(Component* c) { pendingStart_.emplace_back(c); }

void Engine::QueueDestroy(SceneObject* o) {
    if (!o || o->IsDestroyed()) return;
    // Marked at once but destroyed only in DestroyQueued, so the rest of the frame can see it is
    // going, and a second request is ignored.
    SceneAccess::MarkDestroyed(*o);
    destroyObjects_.emplace_back(o);
}

void Engine::QueueDestroy(Component* c) { destroyComponents_.emplace_back(c); }

void Engine::RunStarts() {
    // Index loop: a Start may enable more components, which start in this pass too.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

template <typename F>
void Engine::ForEachBehaviour(uint32_t hook, F&& call) {
    // Components added during the pass have not started and are skipped until next frame.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        const Behaviour b = behaviours_[i];  // a copy: the call may add to the list
        if ((b.hooks & hook) && b.component && b.component->started_) call(b.component);
    }
}

void Engine::RunPhysics() {
    const float fixed = Clock::kFixedDelta;
    const float frameDelta = clock_.deltaTime;
    clock_.inFixedStep = true;
    clock_.deltaTime = fixed;
    // The small slack lets an accumulator that rounding left a hair short still count as a full
    // step. With 0.05 owed, steps run at 0.05 and 0.03, and 0.01 stays for a later frame.
    while (clock_.fixedAccumulator >= fixed - 1e-7) {
        clock_.fixedAccumulator -= fixed;
        ForEachBehaviour(Hook::FixedUpdate, [](Component* c) { c->FixedUpdate(); });
        for (FrameService* s : services_) s->PhysicsStep();
    }
    clock_.deltaTime = frameDelta;
    clock_.inFixedStep = false;
}

void Engine::Step() {
    inFrame_ = true;
    clock_.Advance();
    scheduler_.BeginFrame(clock_.time, clock_.realtime, clock_.frameCount);
    RunStarts();
    RunPhysics();
    ForEachBehaviour(Hook::Update, [](Component* c) { c->Update(); });
    scheduler_.ResumeRoutines();
    scheduler_.FireInvokes();
    for (FrameService* s : services_) s->AfterUpdate();
    ForEachBehaviour(Hook::LateUpdate, [](Component* c) { c->LateUpdate(); });
    for (FrameService* s : services_) s->Render();
    ForEachBehaviour(Hook::PostRender, [](Component* c) { c->OnPostRender(); });
    EndOfFrame();
    inFrame_ = false;
}

void Engine::DestroyQueued() {
    // Destruction may queue more destruction; loop until settled.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Taken out whole first, since destroying may add to the member lists, which would upset a
        // loop over them; the outer loop picks up what was added.
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) SceneAccess::DestroyNow(*o);
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) SceneAccess::DestroyComponentNow(*c);
    }
}

// Destruction first, so an activation never meets objects already on their way out; then the new
// scene, so the services' end-of-frame steps (a nav mesh build, say) see it.
void Engine::EndOfFrame() {
    DestroyQueued();
    streamer_->ActivatePending();
    DestroyQueued();
    for (FrameService* s : services_) s->EndOfFrame();
    // Compacted here, when no pass over the list is running. Integer division sets the mark: with
    // 8 entries, 2 holes are left alone and 3 trigger it. Each component then learns its new
    // place, or UnregisterBehaviour would blank another's entry.
    if (behaviourHoles_ > behaviours_.size() / 4) {
        std::erase_if(behaviours_, [](const Behaviour& b) { return b.component == nullptr; });
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i].component->listIndex_ = static_cast<int32_t>(i);
        behaviourHoles_ = 0;
    }
    if (prefs_) prefs_->EndFrame();
}

// --- scene loading ----------------------------------------------------------------------------

bool Engine::LoadSceneNow(int buildIndex, std::string* error) { return streamer_->LoadNow(buildIndex, error); }
bool Engine::RequestLoad(int buildIndex) { return streamer_->Request(buildIndex); }

Engine::HandlerScope::~HandlerScope() {
    // Only the outermost scope acts, and not inside a frame, where replacing the scenes would pull
    // components from under the running passes.
    if (--engine_.handlerDepth_ == 0 && !engine_.inFrame_) engine_.streamer_->CarryOutRequested();
}
std::shared_ptr<LoadOperation> Engine::LoadAsync(int buildIndex) { return streamer_->LoadAsync(buildIndex); }

Scene& Engine::ReplaceLoadedScenes(std::unique_ptr<Scene> next) {
    // Moved aside first, so hooks run by the destruction no longer find the old scenes among the
    // loaded ones. The persistent scene is not touched.
    auto old = std::move(scenes_);
    scenes_.clear();
    for (auto& s : old) SceneAccess::DestroyAll(*s);
    scenes_.push_back(std::move(next));
    return *scenes_.back();
}

template <typename F> void Engine::ForEachPrepared(const std::vector<PreparedWork>& prepared, F&& call) {
    // A copy: a service may leave (or another join) from inside its step.
    const std::vector<FrameService*> services = services_;
    for (FrameService* s : services) {
        // Only the pointer is compared, so a service that has left is skipped without being
        // touched. One that joined during the loop is not called.
        if (std::find(services_.begin(), services_.end(), s) == services_.end()) continue;
        std::shared_ptr<ScenePreparation> work;
        for (const PreparedWork& p : prepared)
            if (p.service == s) work = p.work;
        call(*s, work);
    }
}

void Engine::SceneBuilding(const std::vector<PreparedWork>& prepared) {
    ForEachPrepared(prepared, [](FrameService& s, const std::shared_ptr<ScenePreparation>& work) { s.SceneBuilding(work); });
}

void Engine::SceneActivated(Scene& scene, const std::vector<PreparedWork>& prepared) {
    ForEachPrepared(prepared, [&scene](FrameService& s, const std::shared_ptr<ScenePreparation>& work) {
        s.SceneActivated(scene, work);
    });
}

}  // namespace nw
