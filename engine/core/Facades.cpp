// The nw/ facades over the current engine: time, random numbers, the application, object
// searches and scene loading.
#include "engine/core/Engine.h"
#include "engine/core/PortableDraws.h"
#include "engine/core/SceneAccess.h"
#include "engine/os/posix/Spawn.h"
#include "engine/scene/LoadOperation.h"
#include "nw/Application.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/Random.h"
#include "nw/Scenes.h"
#include "nw/Time.h"
#include "nw/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nw {

// --- Time -------------------------------------------------------------------------------------

namespace Time {
float deltaTime() { return Engine::Current().clock().deltaTime; }
float unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime; }
// Narrowing to float coarsens long runs: past 131072 seconds, neighbouring values are 1/64 second
// apart.
float time() { return static_cast<float>(Engine::Current().clock().time); }
float unscaledTime() { return static_cast<float>(Engine::Current().clock().unscaledTime); }
double realtimeSinceStartup() { return Engine::Current().clock().realtime; }
// A constant of the clock class, so it needs no current engine and ignores the time scale.
float fixedDeltaTime() { return Clock::kFixedDelta; }
int frameCount() { return Engine::Current().clock().frameCount; }
float timeScale() { return Engine::Current().clock().timeScale; }
void SetTimeScale(float scale) {
    // Negative scales become 0, which stops scaled time; NaN and infinities become 1. The finite
    // test comes first because max would let infinity through.
    Engine::Current().clock().timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}
}  // namespace Time

// --- Random -----------------------------------------------------------------------------------

namespace Random {
// Reseeds the one generator that the draws below share, so the same seed and the same order of
// calls repeat the same results.
void InitState(uint64_t seed) { Engine::Current().random().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the minimum without drawing, so the sequence does not
    // advance. It also keeps `maxExclusive - 1` from overflowing: the lowest int never gets past
    // this test.
    if (maxExclusive <= minInclusive) return minInclusive;
    return static_cast<int>(DrawBetween(Engine::Current().random(), minInclusive, maxExclusive - 1));
}

float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on a grid that includes both ends.
    constexpr uint32_t kSteps = 1u << 24;
    // Dividing by the step count maps 0 to the minimum and 2^24 to the maximum. Range(2, 6) with a
    // draw of 2^22 gives t = 0.25 and so 3.
    double t = static_cast<double>(DrawBetween(Engine::Current().random(), 0, kSteps)) / kSteps;
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

// Can return exactly 1, so scaling it to an array index needs a clamp; the int Range avoids that.
float value() { return Range(0.0f, 1.0f); }

Vector3 insideUnitSphere() {
    // Rejection sampling keeps the points uniform in the ball.
    for (;;) {
        // Braces evaluate left to right, which fixes the order of the x, y and z draws for a given
        // seed. About 52% of the cube lies in the ball, so a point takes about two tries, and the
        // number of draws used varies.
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 insideUnitCircle() {
    for (;;) {
        // The disc covers about 79% of the square, so most points need a single try of two draws.
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}
}  // namespace Random

// --- Application ------------------------------------------------------------------------------

namespace Application {
// Only raises a flag on the engine; the calling code runs on.
void Quit() { Engine::Current().RequestQuit(); }
bool IsQuitting() { return Engine::Current().quitRequested(); }
bool isHeadless() { return Engine::Current().options().headless; }
std::string platformName() { return "Linux"; }

namespace {
// Without an engine (a tool reading bind tables) the process is the run.
std::unordered_map<const void*, std::shared_ptr<void>>& RunSharedValues() {
    // Separate from any engine's map: a value kept here before an engine exists is not found once
    // one is current.
    static std::unordered_map<const void*, std::shared_ptr<void>> outsideAnyEngine;
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->runShared() : outsideAnyEngine;
}
}  // namespace

// The map keeps ownership and the caller borrows the pointer. Keys compare by address, not by
// content.
void* FindRunShared(const void* key) {
    auto& values = RunSharedValues();
    auto it = values.find(key);
    return it == values.end() ? nullptr : it->second.get();
}

// Keeping a second value under the same key releases the map's hold on the first, so pointers
// borrowed earlier may dangle.
void KeepRunShared(const void* key, std::shared_ptr<void> value) { RunSharedValues()[key] = std::move(value); }

bool OpenURL(std::string_view url) {
    std::string u(url);
    auto starts = [&](std::string_view p) { return u.size() > p.size() && u.compare(0, p.size(), p) == 0; };
    // Taken as unsigned char because a signed char would make UTF-8 bytes negative, and they would
    // count as control characters.
    bool controlChars = std::any_of(u.begin(), u.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (!(starts("http://") || starts("https://")) || controlChars) {
        Log::Warning("Refused to open \"{}\": only http and https addresses are opened", u);
        return false;
    }
    // Headless runs log the address and report success without starting a process.
    if (isHeadless()) {
        Log::Info("open url: {}", u);
        return true;
    }
    // No shell: the address is one argument, never parsed as a command.
    if (!os::SpawnDetached({"xdg-open", u})) {
        Log::Warning("Could not start xdg-open for {}", u);
        return false;
    }
    return true;
}
}  // namespace Application

// --- Objects ----------------------------------------------------------------------------------

namespace {
// Visits objects in hierarchy order across the loaded scenes; stops when visit returns true.
bool Walk(SceneObject& o, bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    // Skips the whole subtree, not just this object: children of an inactive object are inactive
    // in the hierarchy too.
    if (o.IsDestroyed() || (!includeInactive && !o.activeInHierarchy())) return false;
    // Parents are visited before their children, so a search finds the shallower object first
    // along a branch.
    if (visit(o)) return true;
    for (Transform* c : o.transform().children())
        if (Walk(*c->sceneObject(), includeInactive, visit)) return true;
    return false;
}
bool WalkScene(Scene& s, bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    for (SceneObject* r : s.roots())
        if (Walk(*r, includeInactive, visit)) return true;
    return false;
}
// The persistent scene comes last in LoadedScenes, so a match in an ordinary scene wins over one
// that was kept across loads.
bool WalkAll(bool includeInactive, const std::function<bool(SceneObject&)>& visit) {
    for (Scene* s : Engine::Current().LoadedScenes())
        if (WalkScene(*s, includeInactive, visit)) return true;
    return false;
}
// "/A/B/C" looks for a root named "A", then asks its transform for "B/C". A path without a second
// slash names the root itself.
SceneObject* FindPathIn(Scene& s, std::string_view path, bool includeInactive) {
    if (path.empty() || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* r : s.roots()) {
        if (r->IsDestroyed() || r->name() != rootName) continue;
        SceneObject* found = r;
        if (slash != std::string_view::npos) {
            Transform* t = r->transform().Find(path.substr(slash + 1));
            found = t ? t->sceneObject() : nullptr;
        }
        // On a miss the loop goes on, since several roots may share the name and a later one may
        // hold the path.
        if (found && (includeInactive || found->activeInHierarchy())) return found;
    }
    return nullptr;
}
}  // namespace

namespace Objects {

// With `includeInactive` false, both the object must be active in the hierarchy and the component
// enabled.
Component* FindObjectOfType(const ClassInfo& cls, bool includeInactive) {
    Component* found = nullptr;
    WalkAll(includeInactive, [&](SceneObject& o) {
        for (const auto& c : o.components())
            if (c->IsA(cls) && (includeInactive || c->enabled())) {
                found = c.get();
                return true;
            }
        return false;
    });
    return found;
}

std::vector<Component*> FindObjectsOfType(const ClassInfo& cls, bool includeInactive) {
    std::vector<Component*> out;
    WalkAll(includeInactive, [&](SceneObject& o) {
        for (const auto& c : o.components())
            if (c->IsA(cls) && (includeInactive || c->enabled())) out.push_back(c.get());
        // Never stops the walk, so matches from all loaded scenes are gathered in hierarchy order.
        return false;
    });
    return out;
}

// Sees active objects only; an inactive object with the tag gives null.
SceneObject* FindWithTag(std::string_view tag) {
    SceneObject* found = nullptr;
    WalkAll(false, [&](SceneObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found != nullptr;
    });
    return found;
}

std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    WalkAll(false, [&](SceneObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return false;
    });
    return out;
}

SceneObject* Find(std::string_view nameOrPath, bool includeInactive) {
    Engine& e = Engine::Current();
    // "Level:/Door/Handle" splits into scene "Level" and path "/Door/Handle". The slash stays with
    // the path because FindPathIn requires it.
    size_t colon = nameOrPath.find(":/");
    if (colon != std::string_view::npos) {
        Scene* s = e.FindScene(nameOrPath.substr(0, colon));
        // A named scene that is not loaded gives null; the other scenes are not tried.
        return s ? FindPathIn(*s, nameOrPath.substr(colon + 1), includeInactive) : nullptr;
    }
    if (!nameOrPath.empty() && nameOrPath[0] == '/') {
        for (Scene* s : e.LoadedScenes())
            if (SceneObject* o = FindPathIn(*s, nameOrPath, includeInactive)) return o;
        return nullptr;
    }
    // A plain name matches at any depth, unlike a path, which starts at a root.
    SceneObject* found = nullptr;
    WalkAll(includeInactive, [&](SceneObject& o) {
        if (o.name() == nameOrPath) found = &o;
        return found != nullptr;
    });
    return found;
}

SceneObject* Instantiate(const Template& source, Transform* parent) {
    Engine& e = Engine::Current();
    // The copy goes into its parent's scene, which may be the persistent one; only without a
    // parent does the active scene take it. A given parent must belong to a scene.
    Scene& scene = parent ? *parent->sceneObject()->scene() : e.ActiveScene();
    return e.content().Instantiate(source, scene, parent);
}

SceneObject* Instantiate(const SceneObject& source, Transform* parent) {
    Engine& e = Engine::Current();
    Scene& scene = parent ? *parent->sceneObject()->scene() : e.ActiveScene();
    return e.content().Clone(source, scene, parent);
}

void Destroy(SceneObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        // A weak handle rather than a raw pointer: the object may be destroyed before the delay
        // ends, and the call then finds null.
        Ref<SceneObject> ref(object);
        // The object's own transform owns the delayed call, so it is dropped with the object.
        object->transform().Invoke([ref] {
            if (SceneObject* o = ref.Get()) Engine::Current().QueueDestroy(o);
        }, delay);
        return;
    }
    // Only queues the object, so the caller's pointer is not torn down within this call.
    Engine::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (component) Engine::Current().QueueDestroy(component);
}

void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // The topmost ancestor is moved, so marking a child also keeps the parents above it.
    SceneObject* root = object->transform().root()->sceneObject();
    SceneAccess::MoveToScene(*root, Engine::Current().PersistentScene());
}

}  // namespace Objects

// --- Scene management -------------------------------------------------------------------------

namespace SceneManagement {

int sceneCountInBuildSettings() { return static_cast<int>(Engine::Current().content().scenes().size()); }

int GetBuildIndexByName(std::string_view name) { return Engine::Current().content().IndexOf(name); }

std::string GetSceneNameByBuildIndex(int index) {
    auto& list = Engine::Current().content().scenes();
    // The sign is tested before the cast, as -1 would turn into a huge index. Out of range gives
    // an empty name.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].name : std::string();
}

SceneInfo GetActiveScene() {
    Scene& s = Engine::Current().ActiveScene();
    return {s.name(), s.buildIndex()};
}

// Inside a frame or a handler the load waits, so code after this call still runs in the old scene.
bool LoadScene(int buildIndex) { return Engine::Current().RequestLoad(buildIndex); }

bool LoadScene(std::string_view name) {
    int index = GetBuildIndexByName(name);
    // A negative index is how the scene list reports an unknown name.
    if (index < 0) {
        Log::Error("Scene \"{}\" is not in the scene list", name);
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) { return Engine::Current().LoadAsync(buildIndex); }

std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        Log::Error("Scene \"{}\" is not in the scene list", name);
        // An unknown name gives null rather than a failed operation, so callers must check before
        // waiting on the result.
        return nullptr;
    }
    return LoadSceneAsync(index);
}

}  // namespace SceneManagement
}  // namespace nw
