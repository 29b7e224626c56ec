#pragma once
// Content on disk: the scene list, scene files, templates and shared data assets.
//
// Loading runs in two passes. Check reads and parses a file (and every asset file it names) and
// validates it against the bind tables without building anything; it may run on a background
// thread. Build then makes the objects on the main thread and cannot meet bad data, so a load
// either succeeds whole or changes nothing.
//
// A template that a data asset names (a level catalogue's forty levels) is only found to exist
// when the asset is checked: it is read and checked when a load opens it (CheckTemplate) or when
// it is first copied, so a load reads what it plays and not every level.
#include "nw/Asset.h"
#include "engine/reflect/Codecs.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace nw {

class Scene;
class SceneObject;
class Transform;

struct SceneListEntry {
    std::string name;
    std::string file;  // relative to the content folder
};

// One clear message: file, JSON pointer, what was expected and what was found.
struct LoadError {
    std::string file;
    std::string pointer;
    std::string message;
    std::string ToString() const;
};

class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary();

    const std::filesystem::path& root() const { return root_; }

    // scenes.json: {"start": NAME, "scenes": [{"name": ..., "file": ...}, ...]}.
    bool LoadSceneList(LoadError* error);
    const std::vector<SceneListEntry>& scenes() const { return scenes_; }
    const std::string& startScene() const { return start_; }
    int IndexOf(std::string_view name) const;

    // Pass one (any thread): reads, parses and validates a scene or template file and the assets
    // it names. The parsed document is kept for Build.
    bool Check(const std::string& file, LoadError* error);
    // Pass two (main thread): builds a checked scene file's objects into `scene` and activates
    // them. On failure the scene is left empty.
    bool BuildScene(const std::string& file, Scene& scene, LoadError* error);

    // Checks a template file, as named by a data asset and left for later; false with the message
    // when it does not check or is no template. Any thread.
    bool CheckTemplate(const std::string& file, LoadError* error);
    // Templates named by checked data assets and not read yet, by content path.
    std::vector<std::string> UncheckedTemplates() const;

    enum class FileKind { Scene, Template, Asset };
    // A checked file's parsed JSON, and its kind; null when the file has not been checked. Any
    // thread: background loads read what they checked.
    std::shared_ptr<const Json> CheckedFile(const std::string& file, FileKind* kind = nullptr);

    // A shared asset by content path, loaded on first use (main thread).
    Asset* GetAsset(const std::string& file, LoadError* error);
    // Copies a template's tree under parent (or at the root of `scene`) and activates it.
    SceneObject* Instantiate(const Template& source, Scene& scene, Transform* parent);
    // Copies a live object's tree: fields are carried over, references inside the tree point into
    // the copy, references outside stay.
    SceneObject* Clone(const SceneObject& source, Scene& scene, Transform* parent);

    // Every asset loaded so far (the console reads them).
    std::vector<Asset*> LoadedAssets() const;

    struct Document;  // a checked file

private:
    std::shared_ptr<const Document> Checked(const std::string& file);
    bool CheckFile(const std::string& file, LoadError* error, std::vector<std::string>& stack);
    // Notes a template a data asset names, once it is known to be a file inside the content folder.
    bool NameTemplate(const std::string& file, LoadError* error);
    bool BuildObjects(const Document& doc, Scene& scene, Transform* parent, std::vector<SceneObject*>* roots,
                      LoadError* error);
    std::string Normalise(const std::string& file) const;

    std::filesystem::path root_;
    std::vector<SceneListEntry> scenes_;
    std::string start_;

    mutable std::mutex mutex_;  // guards documents_: Check runs on loader threads
    std::map<std::string, std::shared_ptr<const Document>> documents_;
    std::set<std::string> namedTemplates_;  // named by data assets: checked when first needed
    std::map<std::string, std::unique_ptr<Asset>> assets_;  // main thread only
};

}  // namespace nw
