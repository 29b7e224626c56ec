/*
 * Turns JSON content into live scene objects and shared assets in two stages. CheckFile parses a
 * file, follows the asset files it names, validates it against the class registry and stores the
 * document under its normalised path. BuildObjects and GetAsset later read those stored documents
 * and rely on their shape, so the check must come first. Reflected field setters do the decoding,
 * and the ValueContext handed to them decides what a reference means: only tested, bound to new
 * objects, or remapped for a clone. Documents and named templates are shared between threads under
 * mutex_, while assets_ is used without a lock.
 */
#include "engine/scene/ContentLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneAccess.h"
#include "engine/scene/ContentFiles.h"
#include "nw/Class.h"
#include "nw/Log.h"
#include "nw/Transform.h"

#include <fmt/format.h>

#include <set>
#include <unordered_map>

namespace nw {

namespace fs = std::filesystem;

// Gives the loader a way to write the path, name and root name that assets hold as their own
// state, without public setters on the asset classes.
class AssetAccess {
public:
    // The name is the file's stem, so "levels/forest.json" gives "forest". Only the last extension
    // is dropped: "a/b.level.json" gives "b.level".
    static void SetPath(Asset& a, const std::string& path) {
        a.path_ = path;
        a.name_ = fs::path(path).stem().string();
    }
    // Casts const away because Instantiate holds a const Template& and may learn the root's name
    // only when it reads the file at the first copy.
    static void SetRootName(const Template& t, const std::string& name) { const_cast<Template&>(t).rootName_ = name; }
};

// Joins the parts as file:pointer: message, for example "scenes/a.json:/objects/0/name: expected
// ...". An empty pointer, meaning the whole document, is left out together with its colon.
std::string LoadError::ToString() const {
    std::string where = file.empty() ? std::string("<content>") : file;
    if (!pointer.empty()) where += ":" + pointer;
    return where + ": " + message;
}

// The kind follows from the file's top-level keys: a "class" key makes an asset, "template": true
// makes a template, and anything else is checked as a scene.
enum class DocKind { Scene, Template, Asset };

// Filled in by a single CheckFile call and stored only once everything in it has passed. From then
// on it is shared as const, so readers on several threads need the lock only to fetch the pointer,
// not to read the JSON.
struct ContentLibrary::Document {
    std::string file;
    DocKind kind = DocKind::Scene;
    Json json;
    const ClassInfo* assetClass = nullptr;                                // DocKind::Asset
    // The first class in each vector is the object's transform class, even when the file lists no
    // transform; the other components follow in file order.
    std::unordered_map<std::string, std::vector<const ClassInfo*>> ids;  // id -> classes on it
};

namespace {

// A key outside this set is an error, so a misspelt key is reported instead of being dropped. A
// new key must be added here, to the message in SweepObject and to the code in BuildObjects that
// reads it.
const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position",
                                           "rotation", "scale", "components", "children"};
const std::set<std::string> kComponentKeys = {"class", "enabled", "fields"};

// Returns false whatever happens, so a caller can report and leave in one statement. The error
// pointer may be null when the caller does not want the details.
bool Fail(LoadError* e, const std::string& file, const std::string& pointer, const std::string& message) {
    if (e) *e = {file, pointer, message};
    return false;
}

bool ReadJson(const fs::path& root, const std::string& file, Json& out, LoadError* error) {
    std::string message;
    if (!ReadContentJson(root, file, out, &message)) return Fail(error, file, "", message);
    return true;
}

// The class of the asset file a reference names, checked as a field of class `wanted` needs it.
using AssetClassOf = std::function<const ClassInfo*(const std::string&, const ClassInfo& wanted, LoadError*)>;

// Resolves references while checking: ids of the same file, asset files by path.
class CheckContext final : public ValueContext {
public:
    CheckContext(const ContentLibrary::Document* doc, AssetClassOf asset)
        : doc_(doc), assetClass_(std::move(asset)) {
        checkOnly_ = true;
    }
    // Accepts exactly two shapes, {"ref": ID} and {"asset": PATH}, each with one key and a string
    // value. BuildContext reads these values without testing them again, so a shape accepted here
    // must be handled there too. The out pointer stays null even on success, because nothing
    // exists yet during a check.
    bool ResolveRef(const Json& v, const ClassInfo& wanted, Object*& out) override {
        out = nullptr;
        if (v.is_object() && v.size() == 1 && v.contains("ref") && v["ref"].is_string()) {
            if (wanted.kind == ClassKind::Asset) return Fail("{\"asset\": PATH} for " + wanted.name, v);
            auto it = doc_->ids.find(v["ref"].get<std::string>());
            if (it == doc_->ids.end()) return Fail("the id of an object in this file", v, "dangling reference");
            // Each id belongs to an object, so a field that wants the object itself needs no look
            // at the components.
            if (wanted.kind == ClassKind::SceneObject) return true;
            // One component that is of the wanted class or derives from it is enough. A field
            // wanting a Transform matches any object, since SweepObject puts a transform class in
            // every list.
            for (const ClassInfo* c : it->second)
                if (c->IsA(wanted)) return true;
            return Fail("an object with a " + wanted.name, v, "wrong reference type");
        }
        if (v.is_object() && v.size() == 1 && v.contains("asset") && v["asset"].is_string()) {
            // A field declared with the base class named "Asset" also takes an asset path,
            // whatever kind that class is registered with.
            if (wanted.kind != ClassKind::Asset && wanted.name != "Asset")
                return Fail("{\"ref\": ID} for " + wanted.name, v);
            LoadError inner;
            // This can read and check another file, going back into CheckFile. That file's own
            // failure is carried inside the message, so the report shows both the referring field
            // and the cause.
            const ClassInfo* cls = assetClass_(v["asset"].get<std::string>(), wanted, &inner);
            if (!cls) return Fail("a loadable asset", v, inner.ToString());
            if (!cls->IsA(wanted)) return Fail("an asset of class " + wanted.name, v, "wrong asset class " + cls->name);
            return true;
        }
        return Fail(wanted.kind == ClassKind::Asset ? "{\"asset\": PATH} or null" : "{\"ref\": ID} or null", v);
    }
    Json EncodeRef(const Object*) override { return nullptr; }

private:
    const ContentLibrary::Document* doc_;
    AssetClassOf assetClass_;
};

// Resolves references while building: ids to the objects just made, assets through the library.
class BuildContext final : public ValueContext {
public:
    BuildContext(std::unordered_map<std::string, SceneObject*>& ids, ContentLibrary& lib) : ids_(ids), lib_(lib) {}
    // Looks the reference up among the objects BuildObjects has already made, or loads the asset
    // on demand. GetAsset may in turn apply fields of its own and come back through another
    // BuildContext, so one field can load a chain of assets.
    bool ResolveRef(const Json& v, const ClassInfo& wanted, Object*& out) override {
        out = nullptr;
        if (v.contains("ref")) {
            auto it = ids_.find(v["ref"].get<std::string>());
            if (it == ids_.end()) return Fail("the id of an object in this file", v, "dangling reference");
            if (wanted.kind == ClassKind::SceneObject) {
                out = it->second;
                return true;
            }
            // The class of the field selects the component, since the id names only the object
            // that carries it.
            Component* c = it->second->GetComponent(wanted);
            if (!c) return Fail("an object with a " + wanted.name, v, "wrong reference type");
            out = c;
            return true;
        }
        LoadError e;
        Asset* a = lib_.GetAsset(v["asset"].get<std::string>(), &e);
        if (!a) return Fail("a loadable asset", v, e.ToString());
        out = a;
        return true;
    }
    Json EncodeRef(const Object*) override { return nullptr; }

private:
    std::unordered_map<std::string, SceneObject*>& ids_;
    ContentLibrary& lib_;
};

// Appends one token to a JSON pointer, escaping as the format requires: the key "a/b~c" under
// "/fields" becomes "/fields/a~1b~0c". Working character by character keeps the tilde of a fresh
// "~1" from being escaped again.
std::string Ptr(const std::string& base, const std::string& token) {
    std::string t;
    for (char ch : token) t += ch == '~' ? "~0" : ch == '/' ? "~1" : std::string(1, ch);
    return base + "/" + t;
}

// Checks one component's fields in a context, writing into `self` when building.
bool ApplyFields(const ClassInfo& cls, void* selfBase, Object* self, const Json& fields, ValueContext& ctx,
                 const std::string& file, const std::string& pointer, LoadError* error) {
    if (!fields.is_object()) return Fail(error, file, pointer, "expected an object of fields, found " + DescribeJson(fields));
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Looked up by the key in the file, so fields the file leaves out are not touched and keep
        // what the object was constructed with.
        const FieldInfo* f = cls.FindField(it.key());
        std::string p = Ptr(pointer, it.key());
        if (!f) return Fail(error, file, p, fmt::format("unknown field \"{}\" of {}", it.key(), cls.name));
        if (f->readOnly) return Fail(error, file, p, fmt::format("field \"{}\" of {} is read-only", it.key(), cls.name));
        // The cast goes through the class that declares the field, which may be a base of cls, so
        // that the setter receives the address of the right subobject.
        void* target = self ? f->owner->cast(self) : nullptr;
        (void)selfBase;
        // The context is reused for field after field, and an old message or pointer must not leak
        // into the next report.
        ctx.ClearError();
        if (!f->set(target, it.value(), ctx)) {
            // The context's pointer locates the fault inside the value, and appending it to the
            // field's own pointer gives the full place, down to one element of a nested value.
            return Fail(error, file, p + ctx.ErrorPointer(),
                        fmt::format("{}.{} ({}): {}", cls.name, it.key(), f->typeName, ctx.Error()));
        }
    }
    return true;
}

// A shared data asset: {"class": NAME, "fields": {...}}.
bool CheckAssetFile(ContentLibrary::Document& doc, const AssetClassOf& assetClass, LoadError* error) {
    const std::string& file = doc.file;
    const Json& j = doc.json;
    doc.kind = DocKind::Asset;
    if (!j["class"].is_string()) return Fail(error, file, "/class", "expected a class name, found " + DescribeJson(j["class"]));
    const ClassInfo* cls = ClassRegistry::Get().Find(j["class"].get<std::string>());
    // A class without a create function cannot be instantiated, so it is refused here, and
    // GetAsset can call create without a test.
    if (!cls || cls->kind != ClassKind::Asset || !cls->create)
        return Fail(error, file, "/class", "unknown asset class \"" + j["class"].get<std::string>() + "\"");
    doc.assetClass = cls;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "class" && it.key() != "fields")
            return Fail(error, file, Ptr("", it.key()), "unknown key \"" + it.key() + "\" (expected class, fields)");
    // An asset file has no objects, so doc.ids is empty and any {"ref": ID} in its fields is
    // reported as dangling. Only asset references can succeed.
    CheckContext ctx(&doc, assetClass);
    return !j.contains("fields") || ApplyFields(*cls, nullptr, nullptr, j["fields"], ctx, file, "/fields", error);
}

// An object's components: their shape and classes, the transform's (if any) first in `classes`.
bool SweepComponents(const std::string& file, const Json& o, const std::string& p, std::vector<const ClassInfo*>& classes,
                     LoadError* error) {
    if (!o.contains("components")) return true;
    const Json& cs = o["components"];
    if (!cs.is_array()) return Fail(error, file, p + "/components", "expected an array, found " + DescribeJson(cs));
    // Expects classes to arrive with one entry, the plain Transform that SweepObject puts there. A
    // listed transform class replaces that entry instead of being appended, so the transform stays
    // first wherever the file puts it.
    int transforms = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        std::string cp = p + "/components/" + std::to_string(i);
        const Json& c = cs[i];
        if (!c.is_object() || !c.contains("class") || !c["class"].is_string())
            return Fail(error, file, cp, "expected {\"class\": NAME, ...}, found " + DescribeJson(c));
        // Keys are tested before the class is looked up, so a misspelt key is reported even on a
        // component whose class is unknown.
        for (auto it = c.begin(); it != c.end(); ++it)
            if (!kComponentKeys.count(it.key()))
                return Fail(error, file, Ptr(cp, it.key()), "unknown key \"" + it.key() + "\" of a component (expected class, enabled, fields)");
        std::string name = c["class"].get<std::string>();
        const ClassInfo* cls = ClassRegistry::Get().Find(name);
        if (!cls || cls->kind != ClassKind::Component)
            return Fail(error, file, cp + "/class", "unknown component class \"" + name + "\"");
        if (!cls->create) return Fail(error, file, cp + "/class", "component class \"" + name + "\" is abstract");
        if (c.contains("enabled") && !c["enabled"].is_boolean())
            return Fail(error, file, cp + "/enabled", "expected a bool, found " + DescribeJson(c["enabled"]));
        if (cls->IsA(ClassOf<Transform>())) {
            if (++transforms > 1) return Fail(error, file, cp, "an object has one transform");
            classes[0] = cls;
        } else {
            classes.push_back(cls);
        }
    }
    return true;
}

// First sweep over an object and its children: shapes, ids and the classes on each object, so
// references may point forward.
bool SweepObject(ContentLibrary::Document& doc, const Json& o, const std::string& p, LoadError* error) {
    const std::string& file = doc.file;
    if (!o.is_object()) return Fail(error, file, p, "expected an object, found " + DescribeJson(o));
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!kObjectKeys.count(it.key()))
            return Fail(error, file, Ptr(p, it.key()),
                        "unknown key \"" + it.key() + "\" of an object (expected id, name, tag, layer, active, position, rotation, scale, components, children)");
    if (!o.contains("name") || !o["name"].is_string())
        return Fail(error, file, p + "/name", "expected the object's name (a string), found " + DescribeJson(o.value("name", Json())));
    if (o.contains("tag") && !o["tag"].is_string()) return Fail(error, file, p + "/tag", "expected a string, found " + DescribeJson(o["tag"]));
    // The integer test comes first, so 2.5 or "3" is rejected before get<int64_t> is reached. 0
    // and 31 pass; -1 and 32 fail.
    if (o.contains("layer") && (!o["layer"].is_number_integer() || o["layer"].get<int64_t>() < 0 || o["layer"].get<int64_t>() > 31))
        return Fail(error, file, p + "/layer", "expected a layer from 0 to 31, found " + DescribeJson(o["layer"]));
    if (o.contains("active") && !o["active"].is_boolean()) return Fail(error, file, p + "/active", "expected a bool, found " + DescribeJson(o["active"]));
    // Starts with the plain Transform because an object has one whether or not its file lists it.
    std::vector<const ClassInfo*> classes{&ClassOf<Transform>()};
    if (!SweepComponents(file, o, p, classes, error)) return false;
    if (o.contains("id")) {
        if (!o["id"].is_string()) return Fail(error, file, p + "/id", "expected a string id, found " + DescribeJson(o["id"]));
        // Ids are unique across the whole file, not just among siblings. emplace leaves the first
        // entry in place, so the error points at the second object that uses the id.
        if (!doc.ids.emplace(o["id"].get<std::string>(), classes).second)
            return Fail(error, file, p + "/id", "duplicate id \"" + o["id"].get<std::string>() + "\"");
    }
    if (o.contains("children")) {
        const Json& ch = o["children"];
        if (!ch.is_array()) return Fail(error, file, p + "/children", "expected an array, found " + DescribeJson(ch));
        for (size_t i = 0; i < ch.size(); ++i)
            if (!SweepObject(doc, ch[i], p + "/children/" + std::to_string(i), error)) return false;
    }
    return true;
}

// Second sweep: an object's values and its children's, with the ids known.
bool CheckObjectValues(const std::string& file, const Json& o, const std::string& p, CheckContext& ctx, LoadError* error) {
    Vector3 v;
    for (const char* key : {"position", "rotation", "scale"}) {
        if (!o.contains(key)) continue;
        ctx.ClearError();
        if (!DecodeValue(TypeOf<Vector3>(), o[key], &v, ctx)) return Fail(error, file, Ptr(p, key), ctx.Error());
    }
    if (o.contains("components")) {
        const Json& cs = o["components"];
        for (size_t i = 0; i < cs.size(); ++i) {
            const ClassInfo* cls = ClassRegistry::Get().Find(cs[i]["class"].get<std::string>());
            if (cs[i].contains("fields") &&
                !ApplyFields(*cls, nullptr, nullptr, cs[i]["fields"], ctx, file,
                             p + "/components/" + std::to_string(i) + "/fields", error))
                return false;
        }
    }
    if (o.contains("children"))
        for (size_t i = 0; i < o["children"].size(); ++i)
            if (!CheckObjectValues(file, o["children"][i], p + "/children/" + std::to_string(i), ctx, error)) return false;
    return true;
}

// A scene or a template: {"objects": [...]}; a template has exactly one root.
bool CheckObjectsFile(ContentLibrary::Document& doc, const AssetClassOf& assetClass, LoadError* error) {
    const std::string& file = doc.file;
    const Json& j = doc.json;
    // Read without value(): a "template" that is not a bool is reported below, not thrown.
    const bool isTemplate = j.contains("template") && j["template"].is_boolean() && j["template"].get<bool>();
    doc.kind = isTemplate ? DocKind::Template : DocKind::Scene;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "template")
            return Fail(error, file, Ptr("", it.key()), "unknown key \"" + it.key() + "\" (expected objects, template)");
    if (j.contains("template") && !j["template"].is_boolean())
        return Fail(error, file, "/template", "expected a bool, found " + DescribeJson(j["template"]));
    if (!j.contains("objects") || !j["objects"].is_array())
        return Fail(error, file, "/objects", "expected an array of objects, found " + DescribeJson(j.value("objects", Json())));
    if (doc.kind == DocKind::Template && j["objects"].size() != 1)
        return Fail(error, file, "/objects", fmt::format("a template has exactly one root object, found {}", j["objects"].size()));
    for (size_t i = 0; i < j["objects"].size(); ++i)
        if (!SweepObject(doc, j["objects"][i], "/objects/" + std::to_string(i), error)) return false;
    // Created only after every root has been swept, when doc.ids is complete. One context serves
    // all objects of the file.
    CheckContext ctx(&doc, assetClass);
    for (size_t i = 0; i < j["objects"].size(); ++i)
        if (!CheckObjectValues(file, j["objects"][i], "/objects/" + std::to_string(i), ctx, error)) return false;
    return true;
}

}  // namespace

ContentLibrary::ContentLibrary(fs::path root) : root_(std::move(root)) {}
ContentLibrary::~ContentLibrary() = default;

// Works on the text alone and does not touch the disk: "a/./b/../c.json" becomes "a/c.json", with
// forward slashes on every platform. The maps and the cycle test compare these strings, so a path
// must pass through here before it is used as a key. Normalising twice does no harm.
std::string ContentLibrary::Normalise(const std::string& file) const {
    return fs::path(file).lexically_normal().generic_string();
}

// Checks the list itself but does not open the scene files it names; a missing one shows up when
// that scene is checked.
bool ContentLibrary::LoadSceneList(LoadError* error) {
    const std::string file = "scenes.json";
    Json j;
    if (!ReadJson(root_, file, j, error)) return false;
    if (!j.is_object()) return Fail(error, file, "", "expected an object, found " + DescribeJson(j));
    if (!j.contains("scenes") || !j["scenes"].is_array())
        return Fail(error, file, "/scenes", "expected an array of scenes, found " + DescribeJson(j.value("scenes", Json())));
    std::vector<SceneListEntry> list;
    std::set<std::string> names;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const Json& s = j["scenes"][i];
        std::string p = "/scenes/" + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") || !s["file"].is_string())
            return Fail(error, file, p, "expected {\"name\": STRING, \"file\": STRING}, found " + DescribeJson(s));
        std::string name = s["name"].get<std::string>();
        if (!names.insert(name).second) return Fail(error, file, p + "/name", "duplicate scene name \"" + name + "\"");
        list.push_back({name, s["file"].get<std::string>()});
    }
    // Without a "start" key the first scene is the start, and an empty list gives an empty name. A
    // "start" that is present must match a listed name, so with an empty list it fails.
    std::string start = list.empty() ? std::string() : list.front().name;
    if (j.contains("start")) {
        if (!j["start"].is_string()) return Fail(error, file, "/start", "expected a scene name, found " + DescribeJson(j["start"]));
        start = j["start"].get<std::string>();
        if (!names.count(start)) return Fail(error, file, "/start", "no scene named \"" + start + "\" in the list");
    }
    // Members are replaced only after everything has passed, so a failed reload keeps the previous
    // list and start scene.
    scenes_ = std::move(list);
    start_ = std::move(start);
    return true;
}

// Names are compared exactly; the result is -1 when no scene has the name.
int ContentLibrary::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns a copy of the shared pointer taken under the lock, so the caller can go on reading the
// document after the lock is gone. The argument must already be normalised.
std::shared_ptr<const ContentLibrary::Document> ContentLibrary::Checked(const std::string& file) {
    std::lock_guard lock(mutex_);
    auto it = documents_.find(file);
    return it == documents_.end() ? nullptr : it->second;
}

// Each call has its own stack, so two threads checking the same file at once are not mistaken for
// a cycle.
bool ContentLibrary::Check(const std::string& file, LoadError* error) {
    std::vector<std::string> stack;
    return CheckFile(Normalise(file), error, stack);
}

// Recurses through the assetClass callback below for each asset file named. The document is stored
// only at the end, so a file that fails leaves no entry and is read again on the next attempt.
bool ContentLibrary::CheckFile(const std::string& file, LoadError* error, std::vector<std::string>& stack) {
    if (Checked(file)) return true;
    // The stack holds the chain of files being checked right now. If a.json names b.json and
    // b.json names a.json, the third call finds a.json in the stack [a.json, b.json] and fails
    // instead of recursing without end.
    for (const std::string& s : stack)
        if (s == file) return Fail(error, file, "", "assets refer to each other in a cycle");
    stack.push_back(file);

    auto doc = std::make_shared<Document>();
    doc->file = file;
    // The path stays inside the content folder (checked there, symbolic links included).
    if (!ReadJson(root_, file, doc->json, error)) return false;
    const Json& j = doc->json;
    if (!j.is_object()) return Fail(error, file, "", "expected an object, found " + DescribeJson(j));

    const bool assetFile = j.contains("class");
    auto assetClass = [&](const std::string& path, const ClassInfo& wanted, LoadError* e) -> const ClassInfo* {
        // Deferring a template named through a Template field also breaks a loop: a template's
        // objects may refer to a data asset that names that same template. Returning &wanted
        // satisfies the class test without reading the file, so whether it really is a template is
        // settled later by CheckTemplate.
        std::string norm = Normalise(path);
        // A data asset's templates are read when a load opens them, or when first copied.
        if (assetFile && &wanted == &ClassOf<Template>() && !Checked(norm))
            return NameTemplate(norm, e) ? &wanted : nullptr;
        if (!CheckFile(norm, e, stack)) return nullptr;
        auto d = Checked(norm);
        // A template counts as class Template and an asset file as its declared class. A scene has
        // no asset class, and the null result makes the reference fail.
        return d->kind == DocKind::Template ? &ClassOf<Template>() : d->kind == DocKind::Asset ? d->assetClass : nullptr;
    };
    if (!(assetFile ? CheckAssetFile(*doc, assetClass, error) : CheckObjectsFile(*doc, assetClass, error)))
        return false;

    stack.pop_back();
    // Locked only for the insertion, after all nested checks are done. The mutex is not recursive,
    // and nested CheckFile calls lock it through Checked and NameTemplate, so holding it any
    // earlier would deadlock.
    std::lock_guard lock(mutex_);
    // If another thread stored the same file in the meantime, emplace keeps that document and
    // drops this one, so pointers handed out earlier stay current.
    documents_.emplace(file, std::move(doc));
    return true;
}

bool ContentLibrary::NameTemplate(const std::string& file, LoadError* error) {
    fs::path resolved;
    std::string message;
    if (!ResolveContentPath(root_, file, resolved, &message)) return Fail(error, file, "", message);
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(resolved, ec)) return Fail(error, file, "", "cannot open the file");
    std::lock_guard lock(mutex_);
    // namedTemplates_ is covered by mutex_ as well, because checks add to it from loader threads.
    // Naming the same template twice has no further effect.
    namedTemplates_.insert(file);
    return true;
}

bool ContentLibrary::CheckTemplate(const std::string& file, LoadError* error) {
    const std::string norm = Normalise(file);
    if (!Check(norm, error)) return false;
    // The document is certain to be there, since Check has just succeeded and documents_ has no
    // code that removes entries.
    if (Checked(norm)->kind != DocKind::Template) return Fail(error, norm, "", "not a template file");
    return true;
}

std::vector<std::string> ContentLibrary::UncheckedTemplates() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // Names stay in the set after their file has been checked, so the open ones are found by
    // comparing with documents_. The result is a snapshot and may be out of date once the lock is
    // released.
    for (const std::string& t : namedTemplates_)
        if (!documents_.count(t)) out.push_back(t);
    return out;
}

// Works in three steps: create all objects and components, then set transforms and fields, then
// activate. Setting fields while still creating would leave forward references without a target,
// and activating sooner would run components whose fields are not set.
bool ContentLibrary::BuildObjects(const Document& doc, Scene& scene, Transform* parent,
                                  std::vector<SceneObject*>* roots, LoadError* error) {
    std::unordered_map<std::string, SceneObject*> ids;
    // Pairs each JSON node with its object, parents before children. The pointers lead into
    // doc.json, so the caller must keep the document alive for the whole call.
    std::vector<std::pair<const Json*, SceneObject*>> made;
    std::vector<SceneObject*> madeRoots;

    // Objects and components first, so every reference has its target.
    std::function<void(const Json&, Transform*)> create = [&](const Json& o, Transform* under) {
        // The transform class has to be known before the object is made, since CreateDetached
        // takes it as an argument, so the components are scanned once ahead of the loop that adds
        // them.
        const ClassInfo* transformClass = nullptr;
        if (o.contains("components"))
            for (const Json& c : o["components"]) {
                const ClassInfo* cls = ClassRegistry::Get().Find(c["class"].get<std::string>());
                if (cls->IsA(ClassOf<Transform>())) transformClass = cls;
            }
        SceneObject* obj = SceneAccess::CreateDetached(scene, o["name"].get<std::string>(), under, transformClass);
        if (under == parent) madeRoots.push_back(obj);  // a copy's root sits under `parent`
        obj->SetTag(o.value("tag", std::string("Untagged")));
        obj->SetLayer(o.value("layer", 0));
        SceneAccess::SetActiveSelfQuiet(*obj, o.value("active", true));
        if (o.contains("id")) ids[o["id"].get<std::string>()] = obj;
        if (o.contains("components"))
            for (const Json& c : o["components"]) {
                const ClassInfo* cls = ClassRegistry::Get().Find(c["class"].get<std::string>());
                if (cls->IsA(ClassOf<Transform>())) continue;
                Component* comp = SceneAccess::AddDetached(*obj, *cls);
                if (c.contains("enabled") && !c["enabled"].get<bool>()) {
                    // Not yet active, so this runs no hooks.
                    comp->SetEnabled(false);
                }
            }
        made.emplace_back(&o, obj);
        if (o.contains("children"))
            for (const Json& child : o["children"]) create(child, &obj->transform());
    };
    for (const Json& o : doc.json["objects"]) create(o, parent);

    BuildContext ctx(ids, *this);
    bool ok = true;
    for (size_t m = 0; m < made.size() && ok; ++m) {
        auto [node, obj] = made[m];
        const Json& o = *node;
        Transform& t = obj->transform();
        if (o.contains("position")) t.SetLocalPosition({o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()});
        if (o.contains("rotation")) t.SetLocalEulerAngles({o["rotation"][0].get<float>(), o["rotation"][1].get<float>(), o["rotation"][2].get<float>()});
        if (o.contains("scale")) t.SetLocalScale({o["scale"][0].get<float>(), o["scale"][1].get<float>(), o["scale"][2].get<float>()});
        if (!o.contains("components")) continue;
        // Components sit on the object in file order after the transform.
        size_t next = 1;
        for (size_t i = 0; i < o["components"].size() && ok; ++i) {
            const Json& c = o["components"][i];
            const ClassInfo* cls = ClassRegistry::Get().Find(c["class"].get<std::string>());
            // next counts only components that are not transforms. For a file listing [A,
            // Transform, B], A is components()[1] and B is components()[2], while the transform
            // entry maps to slot 0 and leaves next alone.
            Component* comp = cls->IsA(ClassOf<Transform>()) ? &t : obj->components()[next++].get();
            if (c.contains("fields"))
                ok = ApplyFields(*cls, nullptr, comp, c["fields"], ctx, doc.file, "/components/" + std::to_string(i) + "/fields", error);
        }
    }
    if (!ok) {
        // Removes just the roots made by this call, so objects that were in the scene before a
        // failed copy are not touched. Nothing has been activated at this point.
        for (SceneObject* r : madeRoots) SceneAccess::DestroyNow(*r);
        return false;
    }
    // Bring the new trees to life, roots in file order.
    for (SceneObject* r : madeRoots) SceneAccess::RefreshActivation(*r);
    if (roots) *roots = madeRoots;
    return true;
}

bool ContentLibrary::BuildScene(const std::string& file, Scene& scene, LoadError* error) {
    std::string norm = Normalise(file);
    if (!Check(norm, error)) return false;
    auto doc = Checked(norm);
    if (doc->kind != DocKind::Scene) return Fail(error, norm, "", "not a scene file");
    return BuildObjects(*doc, scene, nullptr, nullptr, error);
}

// Only looks the document up and does not start a check, so an unknown file gives null and leaves
// kind unwritten.
std::shared_ptr<const Json> ContentLibrary::CheckedFile(const std::string& file, FileKind* kind) {
    auto doc = Checked(Normalise(file));
    if (!doc) return nullptr;
    if (kind)
        *kind = doc->kind == DocKind::Scene ? FileKind::Scene : doc->kind == DocKind::Template ? FileKind::Template : FileKind::Asset;
    // Aliasing constructor of shared_ptr: the result points at the JSON member but shares
    // ownership of the whole document, so the JSON lives as long as the caller holds it.
    return {doc, &doc->json};
}

// Returns one shared instance per normalised path, owned by the library. A file not seen before is
// checked here first, so a first use may read from disk.
Asset* ContentLibrary::GetAsset(const std::string& file, LoadError* error) {
    std::string norm = Normalise(file);
    if (auto it = assets_.find(norm); it != assets_.end()) return it->second.get();
    bool unread = false;
    {
        // The lock lives in its own block because Check below takes the same mutex.
        std::lock_guard lock(mutex_);
        unread = namedTemplates_.count(norm) && !documents_.count(norm);
    }
    // A template a data asset names stays unread until it is copied (or a load opens it).
    if (!unread && !Check(norm, error)) return nullptr;
    auto doc = unread ? nullptr : Checked(norm);
    std::unique_ptr<Asset> asset;
    // A null document means a template that is named but not yet read. It still gets a Template
    // object, which lacks its root name until Instantiate reads the file.
    if (!doc || doc->kind == DocKind::Template) {
        auto t = std::make_unique<Template>();
        if (doc) AssetAccess::SetRootName(*t, doc->json["objects"][0]["name"].get<std::string>());
        asset = std::move(t);
    } else if (doc->kind == DocKind::Asset) {
        std::unique_ptr<Object> made = doc->assetClass->create();
        // The downcast holds because CheckAssetFile accepted only classes of kind Asset. Ownership
        // passes from the Object pointer to the Asset pointer without a gap in which it could
        // leak.
        asset.reset(static_cast<Asset*>(made.release()));
    } else {
        Fail(error, norm, "", "a scene file is not an asset");
        return nullptr;
    }
    AssetAccess::SetPath(*asset, norm);
    Asset* raw = asset.get();
    assets_.emplace(norm, std::move(asset));  // before its fields: assets may name each other
    if (doc && doc->kind == DocKind::Asset && doc->json.contains("fields")) {
        // BuildContext keeps a reference to the id map, so even an empty one needs a named
        // variable that outlives it.
        std::unordered_map<std::string, SceneObject*> none;
        BuildContext ctx(none, *this);
        if (!ApplyFields(*doc->assetClass, nullptr, raw, doc->json["fields"], ctx, norm, "/fields", error)) {
            assets_.erase(norm);
            return nullptr;
        }
    }
    // Comes after the fields are written, so the hook sees the asset's final values. Later
    // requests return from the map above and do not run it again.
    raw->OnLoaded();
    return raw;
}

// Failures go to the log and give null, since there is no error parameter. The first copy of a
// deferred template reads and checks its file here, which makes it slower than the copies after
// it.
SceneObject* ContentLibrary::Instantiate(const Template& source, Scene& scene, Transform* parent) {
    LoadError error;
    // The path can serve as a key as it is, because GetAsset stored it in normalised form.
    auto doc = Checked(source.path());
    if (!doc) {
        // Named by a data asset and not opened by the load: read now.
        if (!CheckTemplate(source.path(), &error)) {
            Log::Error("Cannot copy {}: {}", source.path(), error.ToString());
            return nullptr;
        }
        doc = Checked(source.path());
        AssetAccess::SetRootName(source, doc->json["objects"][0]["name"].get<std::string>());
    }
    std::vector<SceneObject*> roots;
    if (!BuildObjects(*doc, scene, parent, &roots, &error)) {
        Log::Error("Cannot copy {}: {}", source.path(), error.ToString());
        return nullptr;
    }
    // A checked template has exactly one root object, so the front element is the whole copy.
    return roots.empty() ? nullptr : roots.front();
}

std::vector<Asset*> ContentLibrary::LoadedAssets() const {
    // Ordered by content path, as the map is. The pointers are borrowed and the library keeps
    // ownership.
    std::vector<Asset*> out;
    for (auto& [path, a] : assets_) out.push_back(a.get());
    return out;
}

// --- copies of live objects -------------------------------------------------------------------

namespace {

// Writes references inside the copied tree as {"ref": id} and others as their slot handle.
class CloneContext final : public ValueContext {
public:
    // Clone fills both maps before any field is copied: inside gives each source object its id,
    // and copies leads from that id to the new object.
    std::unordered_map<const SceneObject*, std::string> inside;
    std::unordered_map<std::string, SceneObject*> copies;
    bool ResolveRef(const Json& v, const ClassInfo& wanted, Object*& out) override {
        out = nullptr;
        if (v.contains("ref")) {
            auto it = copies.find(v["ref"].get<std::string>());
            // A reference that finds nothing becomes null and still counts as resolved, so copying
            // the field goes on.
            if (it == copies.end()) return true;
            out = wanted.kind == ClassKind::SceneObject ? static_cast<Object*>(it->second) : it->second->GetComponent(wanted);
            return true;
        }
        if (v.contains("slot")) {
            // An event call names its target by object; the call wants that object's component.
            Object* o = Object::FromId({v["slot"][0].get<uint32_t>(), v["slot"][1].get<uint32_t>()});
            if (o && o->GetClass().kind == ClassKind::SceneObject && wanted.kind != ClassKind::SceneObject)
                o = static_cast<SceneObject*>(o)->GetComponent(wanted);
            out = o && o->IsA(wanted) ? o : nullptr;
            return true;
        }
        return true;
    }
    Json EncodeRef(const Object* target) override {
        if (!target) return nullptr;
        // A component is written as the id of the object it sits on; ResolveRef finds the
        // component again from the field's class. Assets have no owning object, so they go by slot
        // and the copy shares them with the source.
        const SceneObject* owner = nullptr;
        if (target->GetClass().kind == ClassKind::SceneObject) owner = static_cast<const SceneObject*>(target);
        else if (target->GetClass().kind == ClassKind::Component) owner = static_cast<const Component*>(target)->sceneObject();
        if (owner)
            if (auto it = inside.find(owner); it != inside.end()) return {{"ref", it->second}};
        // A target outside the tree with index 7 and generation 2 becomes {"slot": [7, 2]}.
        return {{"slot", {target->Id().index, target->Id().generation}}};
    }
};

}  // namespace

// Numbers the source tree, builds an empty copy of the same shape, then carries each field across
// by encoding it to JSON and decoding it into the copy. The context used for both directions is
// what turns references within the tree into references within the copy.
SceneObject* ContentLibrary::Clone(const SceneObject& source, Scene& scene, Transform* parent) {
    CloneContext ctx;
    std::vector<const SceneObject*> order;
    // Ids are positions in a depth-first walk. A root with children A and C, where A has a child
    // B, gives root 0, A 1, B 2 and C 3.
    std::function<void(const SceneObject&)> number = [&](const SceneObject& o) {
        ctx.inside[&o] = std::to_string(order.size());
        order.push_back(&o);
        for (Transform* c : o.transform().children()) number(*c->sceneObject());
    };
    number(source);

    std::vector<SceneObject*> copies(order.size());
    std::function<SceneObject*(const SceneObject&, Transform*)> make = [&](const SceneObject& o, Transform* under) {
        SceneObject* copy = SceneAccess::CreateDetached(scene, o.name(), under, &o.transform().GetClass());
        copy->SetTag(o.tag());
        copy->SetLayer(o.layer());
        SceneAccess::SetActiveSelfQuiet(*copy, &o == &source ? o.activeSelf() : o.activeSelf());
        // Starts at 1 because slot 0 is the transform, which CreateDetached has already made with
        // the source's transform class.
        for (size_t i = 1; i < o.components().size(); ++i) {
            Component* c = SceneAccess::AddDetached(*copy, o.components()[i]->GetClass());
            if (c && !o.components()[i]->enabled()) c->SetEnabled(false);
        }
        std::string id = ctx.inside[&o];
        ctx.copies[id] = copy;
        // The id read back as a number is the position in order, so copies[n] is the copy of
        // order[n], and the loop below depends on that.
        copies[std::stoul(id)] = copy;
        for (Transform* c : o.transform().children()) make(*c->sceneObject(), &copy->transform());
        return copy;
    };
    SceneObject* root = make(source, parent);
    // Runs only once every copy exists, so a field in the first object can refer to the last.
    for (size_t n = 0; n < order.size(); ++n) {
        const SceneObject& o = *order[n];
        SceneObject& copy = *copies[n];
        copy.transform().SetLocalPosition(o.transform().localPosition());
        copy.transform().SetLocalRotation(o.transform().localRotation());
        copy.transform().SetLocalScale(o.transform().localScale());
        // Source and copy are matched by index, which requires both to hold the same components in
        // the same order. Slot 0 is included so that fields a derived transform class adds are
        // copied too.
        for (size_t i = 0; i < o.components().size(); ++i) {
            const Component& from = *o.components()[i];
            Component* to = copy.components()[i].get();
            for (const FieldInfo* f : from.GetClass().AllFields()) {
                // Fields declared by Transform itself were set through its setters above, and
                // "enabled" was handled when the component was added. Read-only fields are left
                // out.
                if (f->readOnly || f->owner->name == "Transform" || f->name == "enabled") continue;
                Json value = f->get(f->owner->cast(const_cast<Component*>(&from)), ctx);
                f->set(f->owner->cast(to), value, ctx);
            }
        }
    }
    // Comes last, as in BuildObjects, so the copy becomes active with its fields and references in
    // place.
    SceneAccess::RefreshActivation(*root);
    return root;
}

}  // namespace nw
