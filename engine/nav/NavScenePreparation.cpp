/*
 * Reads surfaces and obstacles straight out of parsed scene files and builds their meshes before
 * the objects exist. SurfacesOf walks a file with SurfaceReader, which follows the transform chain
 * and collects one job; TemplateChecked and Run start background builds from such jobs. Run
 * publishes its list through the promise read_, and Take waits for that before it looks for a
 * build matching the live job. A file the reader cannot follow yields no job and is left to the
 * live build.
 */
#include "engine/nav/NavScenePreparation.h"

#include "nw/Class.h"
#include "nw/Quaternion.h"
#include "nw/Transform.h"

#include <algorithm>
#include <chrono>

namespace nw::nav {

namespace {

struct SurfaceFields {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<NavMeshBox> boxes;
    // NavMeshSurface's own defaults are the build's defaults.
    NavMeshBuildSettings settings;
};

// A field missing from the file keeps its default in out. A key not handled here, or a value that
// does not decode, fails the whole surface, since a mesh built from half-read fields could not
// match the live one.
bool DecodeSurface(const Json& fields, SurfaceFields& out) {
    if (!fields.is_object()) return false;
    // Surface fields hold plain values; a reference here is data this reading does not follow.
    PlainValueContext ctx;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Numeric settings share one decode call through this pointer; null means the key must be
        // one of the three lists below.
        float* number = key == "agentRadius"     ? &out.settings.agentRadius
                        : key == "agentHeight"   ? &out.settings.agentHeight
                        : key == "agentMaxClimb" ? &out.settings.agentMaxClimb
                        : key == "agentMaxSlope" ? &out.settings.agentMaxSlope
                        : key == "cellSize"      ? &out.settings.cellSize
                        : key == "cellHeight"    ? &out.settings.cellHeight
                                                 : nullptr;
        bool ok = false;
        if (number) ok = DecodeValue(TypeOf<float>(), v, number, ctx);
        else if (key == "vertices") ok = DecodeValue(TypeOf<std::vector<Vector3>>(), v, &out.vertices, ctx);
        else if (key == "triangles") ok = DecodeValue(TypeOf<std::vector<int>>(), v, &out.triangles, ctx);
        else if (key == "boxes") ok = DecodeValue(TypeOf<std::vector<NavMeshBox>>(), v, &out.boxes, ctx);
        if (!ok) return false;
    }
    return true;
}

// An obstacle's box; its blocking and area change no geometry.
bool DecodeObstacle(const Json& fields, Vector3& center, Vector3& size) {
    if (!fields.is_object()) return false;
    PlainValueContext ctx;
    // Both fields are optional and keep the caller's defaults when absent. Other keys are ignored
    // here, unlike in DecodeSurface.
    if (fields.contains("center") && !DecodeValue(TypeOf<Vector3>(), fields["center"], &center, ctx)) return false;
    return !fields.contains("size") || DecodeValue(TypeOf<Vector3>(), fields["size"], &size, ctx);
}

// An element that is not a number throws, and SurfacesOf turns that into no job.
Vector3 Triple(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// Walks a file's objects in the order they come alive, with each object's place in the world as
// its transform would give it.
class SurfaceReader {
public:
    // Depth first: the object's own components, then its children, each seeing this object on
    // chain_. False gives up the whole file, so the early returns need not pop chain_; the reader
    // is discarded then.
    bool Read(const Json& o, bool parentActive) {
        const bool active = parentActive && o.value("active", true);
        Local local;
        if (o.contains("position")) local.position = Triple(o["position"]);
        if (o.contains("rotation")) local.rotation = Quaternion::Euler(Triple(o["rotation"]));
        if (o.contains("scale")) local.scale = Triple(o["scale"]);
        // Fields on a transform itself (a UI element's anchors, say) place the object in ways not
        // followed here; that only matters to surfaces at or below it.
        if (o.contains("components"))
            for (const Json& c : o["components"]) {
                const ClassInfo* cls = ClassRegistry::Get().Find(c["class"].get<std::string>());
                // This runs for inactive objects too: an unregistered class anywhere in the walk
                // ends the reading.
                if (!cls) return false;
                if (cls->IsA(ClassOf<Transform>()) && c.contains("fields")) local.unknown = true;
            }
        if (!chain_.empty() && chain_.back().unknown) local.unknown = true;
        // Pushed before the components are read because ToWorld starts from the last entry, which
        // must be this object.
        chain_.push_back(local);
        if (o.contains("components"))
            for (const Json& c : o["components"]) {
                const ClassInfo* cls = ClassRegistry::Get().Find(c["class"].get<std::string>());
                if (!active || !c.value("enabled", true)) continue;
                if (cls->IsA(ClassOf<NavMeshObstacle>())) {
                    if (local.unknown) return false;
                    Vector3 center{}, size{1, 1, 1};  // NavMeshObstacle's own defaults
                    if (c.contains("fields") && !DecodeObstacle(c["fields"], center, size)) return false;
                    obstacles_.push_back(ObstacleVolume(center, size, [this](Vector3 v) { return ToWorld(v); }));
                    continue;
                }
                if (!cls->IsA(ClassOf<NavMeshSurface>())) continue;
                if (local.unknown) return false;
                SurfaceFields s;
                if (c.contains("fields") && !DecodeSurface(c["fields"], s)) return false;
                if (!CheckSurfaceIndices(s.vertices, s.triangles).empty()) return false;  // the live build names it
                AppendSurfaceGeometry(job_.geometry, SurfaceWorldGeometry(s.vertices, s.triangles, s.boxes,
                                                                          [this](Vector3 v) { return ToWorld(v); }));
                if (surfaces_++ == 0) job_.settings = s.settings;  // the first surface's settings win
            }
        if (o.contains("children"))
            for (const Json& child : o["children"])
                if (!Read(child, active)) return false;
        // Restores the chain to the parent, so the next sibling is not placed below this object.
        chain_.pop_back();
        return true;
    }

    // Empties the reader, so call it once, after the walk. Obstacles alone make no job. The
    // padding of areas and the sorting of obstacles repeat what NavigationService::Prepare does,
    // so that the two jobs can compare equal.
    std::optional<NavBuildJob> Job() {
        if (surfaces_ == 0) return std::nullopt;
        job_.geometry.areas.resize(job_.geometry.indices.size() / 3, WalkableArea);
        job_.geometry.obstacles = std::move(obstacles_);
        SortObstacles(job_.geometry.obstacles);
        return std::move(job_);
    }

private:
    struct Local {
        Vector3 position{};
        Quaternion rotation = Quaternion::Identity();
        Vector3 scale{1, 1, 1};
        bool unknown = false;  // placed (here or above) by transform fields
    };
    // As Transform::TransformPoint: the object's own step first, then each parent's.
    Vector3 ToWorld(Vector3 p) const {
        // For a child at x 1 under a parent at x 10 with scale 2, the local point x 1 becomes 1 +
        // 1 = 2 in the parent's space, then 10 + 2 * 2 = 14 in the world.
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it)
            p = it->position + it->rotation * Vector3::Scale(p, it->scale);
        return p;
    }

    std::vector<Local> chain_;
    NavBuildJob job_;
    std::vector<NavObstacleVolume> obstacles_;
    int surfaces_ = 0;
};

}  // namespace

NavScenePreparation::NavScenePreparation() : readFuture_(read_.get_future().share()) {}

// Both lists are waited for: if Run never started, the early builds are not in builds_, and builds
// started by Run are not in early_.
NavScenePreparation::~NavScenePreparation() {
    for (auto& b : builds_) b->Wait();
    for (auto& [file, b] : early_)
        if (b) b->Wait();
}

std::optional<NavBuildJob> NavScenePreparation::SurfacesOf(const Json& file) {
    if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) return std::nullopt;
    SurfaceReader reader;
    try {
        // Root objects have no parent, so they start from an active one.
        for (const Json& o : file["objects"])
            if (!reader.Read(o, true)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;  // checked files do not get here; the live build stays the judge
    }
    return reader.Job();
}

void NavScenePreparation::TemplateChecked(const std::shared_ptr<const Json>& file) {
    if (!file) return;
    std::optional<NavBuildJob> job = SurfacesOf(*file);
    // A file without a job is stored as well, with a null build, so Run knows it was read and does
    // not walk it again.
    early_.emplace_back(file, job ? NavBackgroundBuild::Start(std::move(*job)) : nullptr);
}

void NavScenePreparation::Run(const SceneFiles& files) {
    std::vector<std::shared_ptr<NavBackgroundBuild>> builds;
    std::vector<const Json*> sources;
    if (files.scene) sources.push_back(files.scene.get());
    for (const auto& t : files.templates) sources.push_back(t.get());
    for (const Json* source : sources) {
        // Matching by address works because early_ holds a shared pointer to each file, which
        // keeps its address from being reused.
        auto early = std::find_if(early_.begin(), early_.end(), [source](const auto& e) { return e.first.get() == source; });
        if (early != early_.end()) {
            if (early->second) builds.push_back(early->second);
        } else if (std::optional<NavBuildJob> job = SurfacesOf(*source)) {
            builds.push_back(NavBackgroundBuild::Start(std::move(*job)));
        }
    }
    // builds_ must be complete before set_value, which lets Take go ahead on the main thread. From
    // then on Take may erase from builds_, so the waiting below goes over the local copy.
    builds_ = builds;
    read_.set_value();
    for (const auto& b : builds) b->Wait();
}

std::shared_ptr<NavBackgroundBuild> NavScenePreparation::Take(const NavBuildJob& job) {
    // A preparation whose Run never started has nothing to give (and nothing to wait for).
    auto read = [this] { return readFuture_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    // The second read() closes a gap: Run may publish and finish between the first read() and
    // Finished(). Without it, a list that had just become ready would be reported as nothing.
    if (!read() && Finished() && !read()) return nullptr;
    readFuture_.wait();
    for (auto it = builds_.begin(); it != builds_.end(); ++it)
        if (SameNavBuild((*it)->job(), job)) {
            std::shared_ptr<NavBackgroundBuild> b = *it;
            // Erasing it means a second call with an equal job gets another matching build or
            // null, never the same entry twice.
            builds_.erase(it);
            return b;
        }
    return nullptr;
}

}  // namespace nw::nav
