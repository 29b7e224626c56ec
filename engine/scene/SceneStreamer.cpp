#include "engine/scene/SceneStreamer.h"

#include "engine/core/Engine.h"
#include "engine/os/Threads.h"
#include "nw/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace nw {

namespace {

std::string Normalised(const std::string& file) {
    return std::filesystem::path(file).lexically_normal().generic_string();
}

// Reads and checks a file of the scene list; false, with the message, unless it loads as a scene.
// Any thread.
bool CheckScene(ContentLibrary& content, const std::string& file, std::string* error) {
    LoadError e;
    if (!content.Check(file, &e)) {
        *error = e.ToString();
        return false;
    }
    // A template or a data asset checks as well as a scene does; building it would fail only
    // after the loaded scenes were gone.
    ContentLibrary::FileKind kind = ContentLibrary::FileKind::Scene;
    content.CheckedFile(file, &kind);
    if (kind != ContentLibrary::FileKind::Scene) {
        *error = LoadError{Normalised(file), "", "not a scene file"}.ToString();
        return false;
    }
    return true;
}

// Every template a checked file names, directly or through the data assets it names; of a data
// asset, only the templates `inPlay` lists for it. With `error`, a listed template not read yet is
// checked now (the first failure is kept there).
void CollectTemplates(ContentLibrary& content, const Json& j, std::set<std::string>& seen, const TemplatesInPlay& inPlay,
                      const std::vector<std::string>* only, SceneFiles& out, std::string* error) {
    static const std::vector<std::string> kNone;
    if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
        const std::string path = Normalised(j["asset"].get<std::string>());
        if (only && std::find(only->begin(), only->end(), path) == only->end()) {
            ContentLibrary::FileKind kind = ContentLibrary::FileKind::Asset;
            if (!content.CheckedFile(path, &kind) || kind == ContentLibrary::FileKind::Template) return;
        }
        if (!seen.insert(path).second) return;
        ContentLibrary::FileKind kind = ContentLibrary::FileKind::Asset;
        std::shared_ptr<const Json> named = content.CheckedFile(path, &kind);
        if (!named && only && error) {
            LoadError e;
            if (!content.CheckTemplate(path, &e)) {
                if (error->empty()) *error = e.ToString();
                return;
            }
            named = content.CheckedFile(path, &kind);
        }
        if (!named) return;
        if (kind == ContentLibrary::FileKind::Template) out.templates.push_back(named);
        const auto listed = inPlay.find(path);
        const std::vector<std::string>* opens =
            kind != ContentLibrary::FileKind::Asset ? nullptr : listed == inPlay.end() ? &kNone : &listed->second;
        CollectTemplates(content, *named, seen, inPlay, opens, out, error);
        return;
    }
    if (j.is_object() || j.is_array())
        for (const Json& v : j) CollectTemplates(content, v, seen, inPlay, only, out, error);
}

SceneFiles GatherSceneFiles(ContentLibrary& content, const std::string& file, const TemplatesInPlay& inPlay,
                            std::string* error = nullptr) {
    SceneFiles files;
    files.scene = content.CheckedFile(file);
    std::set<std::string> seen;
    if (files.scene) CollectTemplates(content, *files.scene, seen, inPlay, nullptr, files, error);
    return files;
}

// Checks the templates a checked scene's data assets open at this load (a catalogue's current
// level); the rest stay unread. Any thread.
bool CheckInPlay(ContentLibrary& content, const std::string& file, const TemplatesInPlay& inPlay, std::string* error) {
    std::string message;
    GatherSceneFiles(content, file, inPlay, &message);
    if (message.empty()) return true;
    *error = message;
    return false;
}

// Main thread: what the loaded assets say a load opens.
TemplatesInPlay AskInPlay(ContentLibrary& content) {
    TemplatesInPlay inPlay;
    for (Asset* a : content.LoadedAssets()) {
        std::vector<std::string> listed = a->TemplatesInPlay();
        if (listed.empty()) continue;
        for (std::string& t : listed) t = Normalised(t);
        inPlay[Normalised(a->path())] = std::move(listed);
    }
    return inPlay;
}

// Worker thread: checks the templates the loaded assets open at this load and hands each that
// checks to the works. Whether the scene names them is only known once it is checked: a failure
// here is not the load's (CheckInPlay reports it if the scene does name the template).
void CheckTemplatesEarly(ContentLibrary& content, const TemplatesInPlay& inPlay,
                         const std::vector<std::shared_ptr<ScenePreparation>>& works) {
    std::set<std::string> done;
    for (const auto& [asset, templates] : inPlay)
        for (const std::string& t : templates) {
            if (!done.insert(t).second) continue;
            try {
                LoadError e;
                if (!content.CheckTemplate(t, &e)) continue;
                const std::shared_ptr<const Json> file = content.CheckedFile(t);
                for (const auto& w : works) w->TemplateChecked(file);
            } catch (const std::exception&) {
                // As in RunPreparations: the work is simply not done ahead.
            }
        }
}

// Worker thread. Every preparation runs, whatever the files, so none is left waiting for it.
void RunPreparations(ContentLibrary& content, const std::string& file, const TemplatesInPlay& inPlay,
                     const std::vector<std::shared_ptr<ScenePreparation>>& works) {
    SceneFiles files;
    try {
        files = GatherSceneFiles(content, file, inPlay);
    } catch (const std::exception&) {
        // Checked files do not get here; without the files the services simply do nothing ahead.
    }
    for (const auto& w : works) {
        // A worker must not end the process; work that could not be done is simply not there.
        try {
            w->Run(files);
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

SceneStreamer::SceneStreamer(Engine& engine) : engine_(engine) {}

SceneStreamer::~SceneStreamer() {
    for (auto& op : loads_)
        if (op->worker_.valid()) op->worker_.get();
    for (auto& op : loads_)
        if (op->preparing_.valid()) op->preparing_.wait();
    for (auto& work : directWork_) work.wait();
}

std::vector<SceneStreamer::Prepared> SceneStreamer::AskServices() {
    std::vector<Prepared> out;
    for (FrameService* s : engine_.services_)
        if (std::shared_ptr<ScenePreparation> work = s->PrepareScene()) out.push_back({s, std::move(work)});
    return out;
}

void SceneStreamer::Fail(const std::string& error) {
    Log::Error("Scene load failed: {}", error);
    if (engine_.onLoadError) engine_.onLoadError(error);
}

bool SceneStreamer::LoadNow(int buildIndex, std::string* error) {
    std::string message;
    std::string& err = error ? *error : message;
    ContentLibrary& content = engine_.content();
    const auto& list = content.scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        err = fmt::format("no scene with index {} in the scene list ({} scenes)", buildIndex, list.size());
        return false;
    }
    const std::string file = list[static_cast<size_t>(buildIndex)].file;
    if (!CheckScene(content, file, &err)) return false;
    if (!CheckInPlay(content, file, AskInPlay(content), &err)) return false;
    std::vector<Prepared> prepared = AskServices();
    if (!prepared.empty()) {
        // The services' work overlaps the building of the objects; whoever needs its result joins it.
        // The works hear of the end through a promise of their own: holding the task's future
        // would tie them and the task (which holds them) in a cycle that is never freed.
        std::vector<std::shared_ptr<ScenePreparation>> works;
        for (const Prepared& p : prepared) works.push_back(p.work);
        auto finished = std::make_shared<std::promise<void>>();
        const std::shared_future<void> running = finished->get_future().share();
        for (const Prepared& p : prepared) p.work->running_ = running;
        directWork_.push_back(os::RunTask([&content, file, works, finished, inPlay = AskInPlay(content)] {
            RunPreparations(content, file, inPlay, works);
            finished->set_value();
        }));
    }
    return Activate(buildIndex, std::move(prepared), &err);
}

bool SceneStreamer::Request(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(engine_.content().scenes().size())) {
        Log::Error("Scene with build index {} is not in the scene list", buildIndex);
        return false;
    }
    // Inside a frame, or from a hook of objects coming alive, the load waits for the end of the
    // frame: a hook must not see its own scene torn down under it.
    if (engine_.InFrame() || engine_.activationDepth_ > 0 || engine_.InHandler()) {
        pendingDirect_ = buildIndex;
        return true;
    }
    std::string error;
    if (!LoadNow(buildIndex, &error)) {
        Log::Error("{}", error);
        if (engine_.onLoadError) engine_.onLoadError(error);
        return false;
    }
    return true;
}

std::shared_ptr<LoadOperation> SceneStreamer::LoadAsync(int buildIndex) {
    ContentLibrary& content = engine_.content();
    const auto& list = content.scenes();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("Scene with build index {} is not in the scene list", buildIndex);
        return nullptr;
    }
    auto op = std::make_shared<LoadOperation>(buildIndex, list[static_cast<size_t>(buildIndex)].file);
    op->prepared_ = AskServices();
    // As in a direct load, the works hear of their end through a promise of their own.
    auto finished = std::make_shared<std::promise<void>>();
    const std::shared_future<void> running = finished->get_future().share();
    for (const Prepared& p : op->prepared_) p.work->running_ = running;
    LoadOperation* raw = op.get();
    ContentLibrary* lib = &content;
    raw->worker_ = os::RunTask([raw, lib, inPlay = AskInPlay(content), finished] {
        raw->progress_ = 0.1f;
        std::vector<std::shared_ptr<ScenePreparation>> works;
        for (const Prepared& p : raw->prepared_) works.push_back(p.work);
        // The templates in play are checked, and the services start on them, while the scene is.
        std::future<void> early = os::RunTask([lib, &inPlay, &works] { CheckTemplatesEarly(*lib, inPlay, works); });
        raw->ok_ = CheckScene(*lib, raw->file(), &raw->error_);
        early.wait();
        if (raw->ok_) raw->ok_ = CheckInPlay(*lib, raw->file(), inPlay, &raw->error_);
        // The services finish their work (the level's nav mesh) before the scene comes in.
        if (!raw->ok_) works.clear();
        raw->preparing_ = os::RunTask([lib, file = raw->file(), inPlay, works, finished] {
            if (!works.empty()) RunPreparations(*lib, file, inPlay, works);
            finished->set_value();
        });
        raw->progress_ = 0.9f;
        raw->checked_ = true;
    });
    // With the virtual clock every run repeats exactly: the load is ready by the end of the frame
    // that started it, however fast the disk is.
    loads_.push_back(op);
    return op;
}

void SceneStreamer::ActivatePending() {
    FinishBackgroundLoads();
    CarryOutRequested();
}

void SceneStreamer::CarryOutRequested() {
    if (pendingDirect_ >= 0) {
        const int index = std::exchange(pendingDirect_, -1);
        std::string error;
        if (!LoadNow(index, &error) && engine_.onLoadError) engine_.onLoadError(error);
    }
    std::erase_if(directWork_, [](const std::future<void>& w) {
        return w.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void SceneStreamer::FinishBackgroundLoads() {
    for (size_t i = 0; i < loads_.size();) {
        LoadOperation& op = *loads_[i];
        if (engine_.clock().isVirtual() && op.worker_.valid()) op.worker_.get();
        if (!op.checked_) {
            ++i;
            continue;
        }
        if (op.worker_.valid()) op.worker_.get();
        if (!op.ok_) {
            op.failed_ = true;
            op.prepared_.clear();
            Fail(op.error_);
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!op.allowSceneActivation()) {
            ++i;
            continue;
        }
        // The scene comes in once its services' work is done (the level's nav mesh built), so no
        // frame of it waits for a worker. With the virtual clock the frame waits instead: every
        // run then repeats exactly.
        if (op.preparing_.valid()) {
            if (engine_.clock().isVirtual()) op.preparing_.wait();
            else if (op.preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++i;
                continue;
            }
        }
        auto keep = loads_[i];
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
        if (op.preparing_.valid()) directWork_.push_back(std::move(op.preparing_));
        std::string error;
        if (!Activate(op.buildIndex(), std::exchange(op.prepared_, {}), &error)) {
            op.failed_ = true;
            Fail(error);
            continue;
        }
        op.done_ = true;
        // Activation replaced the scenes: any other pending load still applies afterwards.
    }
}

bool SceneStreamer::Activate(int buildIndex, std::vector<Prepared> prepared, std::string* error) {
    ContentLibrary& content = engine_.content();
    const SceneListEntry entry = content.scenes()[static_cast<size_t>(buildIndex)];
    Scene& scene = engine_.ReplaceLoadedScenes(std::make_unique<Scene>(entry.name, buildIndex));
    engine_.SceneBuilding(prepared);
    LoadError e;
    if (!content.BuildScene(entry.file, scene, &e)) {
        // Checked files build; this only happens if a file changed on disk meanwhile.
        *error = e.ToString();
        return false;
    }
    engine_.SceneActivated(scene, prepared);
    return true;
}

}  // namespace nw
