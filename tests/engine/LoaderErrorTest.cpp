// The loader's errors: each bad file gives one message naming the file, the JSON pointer and what
// was wrong, and leaves the scene that was loaded before exactly as it was.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/scene/LoadOperation.h"
#include "nw/Asset.h"
#include "nw/EventList.h"
#include "nw/Objects.h"
#include "nw/Scenes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Filled by Awake and OnDestroy of each LeThing. The test clears it before loading a bad file, so
// any entry afterwards means that objects were created or destroyed.
std::vector<std::string> g_hooks;

// Offers the loader one member of each kind the rows get wrong: whole numbers, a float, text, a
// component reference, an event list, a read-only property and an overloaded operation.
class LeThing : public nw::Component {
    NW_COMPONENT(LeThing, nw::Component)
public:
    int count = 0;
    float speed = 0;
    // Its range is 0 to 255, so 256 and -1 test both ends.
    uint8_t small = 0;
    std::string label;
    nw::Ref<LeThing> other;
    nw::EventList<> onHit;
    // Bound as a property with a getter and no setter, which is what makes "total" read-only in a
    // file.
    int total() const { return count * 2; }
    void Hit() {}
    // Two overloads force the loader to choose by the type of "arg"; an array such as [1] fits
    // neither.
    void Load(int) {}
    void Load(std::string) {}
    void Awake() override { g_hooks.push_back(label + ":Awake"); }
    void OnDestroy() override { g_hooks.push_back(label + ":OnDestroy"); }
    static void Bind(nw::ClassBuilder<LeThing>& b) {
        // The names given here are the ones files use, as field keys and in calls like
        // "LeThing.Hit". Load is bound twice under one name, and the template argument picks the
        // overload.
        b.Field("count", &LeThing::count).Field("speed", &LeThing::speed).Field("small", &LeThing::small)
            .Field("label", &LeThing::label).Field("other", &LeThing::other).Field("onHit", &LeThing::onHit)
            .Property("total", &LeThing::total).Method("Hit", &LeThing::Hit)
            .Method<int>("Load", &LeThing::Load).Method<std::string>("Load", &LeThing::Load);
    }
};
NW_REGISTER(LeThing)

class LeData : public nw::Asset {
    // Registered like a component but derived from Asset, so its name is known and must still be
    // refused in an object's component list.
    NW_ASSET(LeData, nw::Asset)
public:
    int level = 0;
    static void Bind(nw::ClassBuilder<LeData>& b) { b.Field("level", &LeData::level); }
};
NW_REGISTER(LeData)

// One object "x" with a LeThing whose fields are `fields`, plus a second object "y".
std::string ThingScene(const std::string& fields) {
    // The text is pasted after the label and a comma, so it must hold at least one field:
    // "colour": 1 gives {"label": "bad-x", "colour": 1}. X comes first, which fixes its pointers
    // at /objects/0, and Y gives references a target that exists.
    return nw::test::SceneFile({
        R"({"id": "x", "name": "X", "components": [{"class": "LeThing", "fields": {"label": "bad-x", )" + fields + "}}]}",
        R"({"id": "y", "name": "Y", "components": [{"class": "LeThing", "fields": {"label": "bad-y"}}]})"});
}

// A scene whose one root has `depth` generations of children.
std::string DeepChildren(int depth) {
    // For a depth of 2 the result is {"objects": [{"name": "N", "children": [{"name": "N",
    // "children": []}]}]}. Each generation adds an object and an array, so 300 of them nest 600
    // levels inside the outer two.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// An empty expectPointer is a real expectation: text that cannot be parsed has no place in a
// document to point to.
struct BadFile {
    const char* name;
    std::string file;  // where the content goes; scenes/Bad.json is scene 1 of the list
    std::string text;
    std::string expectFile;
    std::string expectPointer;
    std::string expectMessage;  // a fragment of the message
    // The default lets rows without further files leave this out.
    std::map<std::string, std::string> extra = {};  // more files the bad one names
};

// A row gives its name, the file to write and its text, then the expected file, pointer and
// message fragment. The rows for scenes.json replace the list itself instead of adding a bad
// scene.
std::vector<BadFile> Rows() {
    const std::string bad = "scenes/Bad.json";
    // The pointer to the fields of the first object's first component. A row appends the rest, so
    // f + "/onHit/0/call" is the operation name of the first listener.
    const std::string f = "/objects/0/components/0/fields";
    // The limits decide where a number fails. 3000000000 exceeds an int's 2147483647, and 1e39 a
    // float's 3.4e38; both parse, so the error has a pointer. 1e400 and 2e308 exceed a double's
    // 1.8e308 and fail in parsing. When a named asset is bad, file and pointer still mean the
    // scene field that names it, and the asset's own path stands in the message.
    return {
        {"MalformedJson", bad, R"({"objects": [{"name": "X",)", bad, "", "malformed JSON"},
        {"TopLevelNotAnObject", bad, "[1, 2]", bad, "", "expected an object, found an array"},
        {"UnknownTopLevelKey", bad, R"({"objects": [], "lights": 2})", bad, "/lights", "unknown key \"lights\""},
        {"ObjectWithoutName", bad, R"({"objects": [{"id": "a"}]})", bad, "/objects/0/name", "expected the object's name"},
        {"UnknownObjectKey", bad, R"({"objects": [{"name": "A", "colour": 1}]})", bad, "/objects/0/colour",
         "unknown key \"colour\""},
        {"UnknownClass", bad, R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"class": "Nope"}]}]}]})",
         bad, "/objects/0/children/0/components/0/class", "unknown component class \"Nope\""},
        {"AssetClassAsComponent", bad, R"({"objects": [{"name": "A", "components": [{"class": "LeData"}]}]})", bad,
         "/objects/0/components/0/class", "unknown component class \"LeData\""},
        {"UnknownField", bad, ThingScene(R"("colour": 1)"), bad, f + "/colour", "unknown field \"colour\" of LeThing"},
        {"UnknownOperation", bad, ThingScene(R"("onHit": [{"target": {"ref": "y"}, "call": "LeThing.Fly"}])"), bad,
         f + "/onHit/0/call", "unknown operation"},
        {"UnknownClassInCall", bad, ThingScene(R"("onHit": [{"target": {"ref": "y"}, "call": "Ghost.Hit"}])"), bad,
         f + "/onHit/0/call", "unknown class"},
        {"NoOverloadTakesTheArgument", bad,
         ThingScene(R"("onHit": [{"target": {"ref": "y"}, "call": "LeThing.Load", "arg": [1]}])"), bad,
         f + "/onHit/0/arg", "no matching operation"},
        {"DanglingReference", bad, ThingScene(R"("other": {"ref": "ghost"})"), bad, f + "/other", "dangling reference"},
        {"DanglingCallTarget", bad, ThingScene(R"("onHit": [{"target": {"ref": "ghost"}, "call": "LeThing.Hit"}])"), bad,
         f + "/onHit/0/target", "dangling reference"},
        {"ReferenceToObjectWithoutTheClass", bad,
         nw::test::SceneFile({R"({"name": "X", "components": [{"class": "LeThing", "fields": {"other": {"ref": "e"}}}]})",
                              R"({"id": "e", "name": "Empty"})"}),
         bad, f + "/other", "wrong reference type"},
        {"WrongValueType", bad, ThingScene(R"("count": "three")"), bad, f + "/count",
         "expected an int, found string \"three\""},
        {"WrongTypeInPosition", bad, R"({"objects": [{"name": "A", "position": [1, "up", 3]}]})", bad,
         "/objects/0/position", "expected a number"},
        // A finite double can still overflow a float: refused where it is read, not stored as infinity.
        {"FloatBeyondItsRange", bad, ThingScene(R"("speed": 1e300)"), bad, f + "/speed", "out of range"},
        {"PositionBeyondFloatRange", bad, R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", bad,
         "/objects/0/position", "out of range"},
        {"RotationBeyondFloatRange", bad, R"({"objects": [{"name": "A", "rotation": [0, -1e39, 0]}]})", bad,
         "/objects/0/rotation", "out of range"},
        {"TemplateFlagNotABool", bad, R"({"template": 1, "objects": [{"name": "A"}]})", bad, "/template",
         "expected a bool, found number 1"},
        {"OutOfRangeInt", bad, ThingScene(R"("count": 3000000000)"), bad, f + "/count", "out of range"},
        {"OutOfRangeSmallInt", bad, ThingScene(R"("small": 256)"), bad, f + "/small", "out of range"},
        {"NegativeForUnsigned", bad, ThingScene(R"("small": -1)"), bad, f + "/small", "out of range"},
        {"FractionForInt", bad, ThingScene(R"("count": 1.5)"), bad, f + "/count", "expected an int"},
        {"ReadOnlyField", bad, ThingScene(R"("total": 4)"), bad, f + "/total", "read-only"},
        {"DuplicateId", bad, R"({"objects": [{"id": "d", "name": "A"}, {"name": "B", "children": [{"id": "d", "name": "C"}]}]})",
         bad, "/objects/1/children/0/id", "duplicate id \"d\""},
        {"AssetGivenForAComponentReference", bad, nw::test::SceneFile({R"({"name": "X", "components": [{"class": "LeThing", "fields": {"other": {"asset": "data/none.json"}}}]})"}),
         bad, f + "/other", "expected {\"ref\": ID} for LeThing"},
        {"MissingAssetFile", bad,
         nw::test::SceneFile({R"({"name": "H", "components": [{"class": "LeHolder", "fields": {"data": {"asset": "data/none.json"}}}]})"}),
         bad, f + "/data", "data/none.json: cannot open the file"},
        {"BadFieldInsideANamedAsset", bad,
         nw::test::SceneFile({R"({"name": "H", "components": [{"class": "LeHolder", "fields": {"data": {"asset": "data/broken.json"}}}]})"}),
         bad, f + "/data", "data/broken.json:/fields/level", {{"data/broken.json", R"({"class": "LeData", "fields": {"level": "high"}})"}}},
        {"TemplateWithTwoRoots", bad, R"({"template": true, "objects": [{"name": "A"}, {"name": "B"}]})", bad, "/objects",
         "exactly one root"},
        {"NumberBeyondADouble", bad, R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", bad, "",
         "a number beyond the range of a double: 1e400"},
        {"NestedTooDeep", bad, DeepChildren(300), bad, "", "nested deeper than"},
        {"NumberBeyondADoubleInANamedAsset", bad,
         nw::test::SceneFile({R"({"name": "H", "components": [{"class": "LeHolder", "fields": {"data": {"asset": "data/huge.json"}}}]})"}),
         bad, f + "/data", "data/huge.json: a number beyond the range of a double",
         {{"data/huge.json", R"({"class": "LeData", "fields": {"level": -1e400}})"}}},
        {"NumberBeyondADoubleInTheSceneList", "scenes.json",
         R"({"scenes": [{"name": "Good", "file": "scenes/Good.json"}, {"name": "Bad", "file": "scenes/Bad.json", "w": 2e308}]})",
         "scenes.json", "", "a number beyond the range of a double: 2e308"},
        {"StartSceneNotInTheList", "scenes.json",
         R"({"start": "Nowhere", "scenes": [{"name": "Good", "file": "scenes/Good.json"}, {"name": "Bad", "file": "scenes/Bad.json"}]})",
         "scenes.json", "/start", "no scene named \"Nowhere\""},
        {"DuplicateSceneName", "scenes.json",
         R"({"scenes": [{"name": "Good", "file": "scenes/Good.json"}, {"name": "Good", "file": "scenes/Bad.json"}]})",
         "scenes.json", "/scenes/1/name", "duplicate scene name \"Good\""},
    };
}

// Gives the rows a field that names an asset file. Rows mentions this class only inside JSON text,
// so it can be declared after it; the loader looks it up by its registered name.
class LeHolder : public nw::Component {
    NW_COMPONENT(LeHolder, nw::Component)
public:
    nw::Ref<LeData> data;
    static void Bind(nw::ClassBuilder<LeHolder>& b) { b.Field("data", &LeHolder::data); }
};
NW_REGISTER(LeHolder)

// What the loaded scene looks like, to compare before and after a failed load.
std::vector<std::string> Snapshot() {
    // The active scene's name comes first, then a line per LeThing: its path followed by, for
    // example, " count=5 label=g1 other=Good2". A null reference adds nothing, so losing or
    // gaining one changes the text.
    std::vector<std::string> out{nw::SceneManagement::GetActiveScene().name};
    for (LeThing* t : nw::Objects::FindObjectsOfType<LeThing>(true))
        out.push_back(t->sceneObject()->Path() + " count=" + std::to_string(t->count) + " label=" + t->label +
                      (t->other ? " other=" + t->other->sceneObject()->name() : ""));
    return out;
}

TEST(LoaderErrors, EveryBadFileGivesOneClearMessageAndChangesNothing) {
    for (const BadFile& row : Rows()) {
        SCOPED_TRACE(row.name);
        g_hooks.clear();
        // Content and engine are new for each row, so a bad file or a loaded scene cannot affect
        // the next. The content is declared first and therefore outlives the engine that reads
        // from it.
        nw::test::TestContent content;
        // "Bad" is listed although its file is not written yet. Loading the list succeeds all the
        // same, because scene files are opened when a scene is loaded.
        content.WriteSceneList({{"Good", "scenes/Good.json"}, {"Bad", "scenes/Bad.json"}});
        content.Write("scenes/Good.json", nw::test::SceneFile({
            R"({"id": "g", "name": "Good1", "components": [{"class": "LeThing", "fields": {"count": 5, "label": "g1", "other": {"ref": "h"}}}]})",
            R"({"id": "h", "name": "Good2", "components": [{"class": "LeThing", "fields": {"label": "g2"}}]})"}));
        nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError error;
        // The preparation uses assertions that end the whole test, as the checks below mean
        // nothing without a good scene to compare with.
        ASSERT_TRUE(engine.content().LoadSceneList(&error)) << error.ToString();
        std::string message;
        ASSERT_TRUE(engine.LoadSceneNow(0, &message)) << message;
        const std::vector<std::string> before = Snapshot();
        // The snapshot compares values and would also match objects rebuilt with the same ones.
        // These references show that the very same instances survive.
        std::vector<nw::Ref<LeThing>> alive;
        for (LeThing* t : nw::Objects::FindObjectsOfType<LeThing>(true)) alive.emplace_back(t);
        // Loading the good scene logged an Awake for both of its objects; they are dropped here so
        // that the log can be expected to stay empty.
        g_hooks.clear();

        // Written only after the good state is recorded. For a list row this overwrites the
        // scenes.json that was loaded above.
        content.Write(row.file, row.text);
        for (const auto& [file, text] : row.extra) content.Write(file, text);

        if (row.file == "scenes.json") {
            EXPECT_FALSE(engine.content().LoadSceneList(&error));
            // A failed reload must not replace the list in part: both entries are still there,
            // even for the row that names "Good" twice.
            EXPECT_EQ(engine.content().scenes().size(), 2u) << "the old list stays";
            EXPECT_EQ(engine.content().startScene(), "Good");
        } else {
            // Check fills the error that the two loads below are compared with and that the common
            // checks after the branch take apart.
            EXPECT_FALSE(engine.content().Check(row.file, &error));
            std::string direct;
            // Index 1 is "Bad", following the order of the scene list.
            EXPECT_FALSE(engine.LoadSceneNow(1, &direct));
            EXPECT_EQ(direct, error.ToString()) << "the direct load reports the same message";

            std::string reported;
            // A background load fails during a later step, when there is no caller to return to,
            // so its message comes through this callback. It has to be set before the engine
            // steps.
            engine.onLoadError = [&](const std::string& e) { reported = e; };
            auto op = nw::SceneManagement::LoadSceneAsync("Bad");
            // The name is in the list, so an operation is handed out; the bad file comes to light
            // only while it runs.
            ASSERT_NE(op, nullptr);
            engine.Step(2);
            // A failed load does not count as done, even after the frames in which it reported its
            // error.
            EXPECT_FALSE(op->isDone());
            EXPECT_EQ(reported, error.ToString()) << "the background load reports the same message";
        }
        // File and pointer must match exactly, while a fragment is enough for the message, so its
        // wording can grow without breaking the rows.
        EXPECT_EQ(error.file, row.expectFile);
        EXPECT_EQ(error.pointer, row.expectPointer) << error.ToString();
        EXPECT_NE(error.message.find(row.expectMessage), std::string::npos) << error.ToString();

        // Nothing half-loaded: the same scene, the same live objects, no hook of the bad file ran.
        EXPECT_EQ(Snapshot(), before);
        // Checked after every way of loading the row has been tried, so it covers them together.
        for (auto& ref : alive) EXPECT_TRUE(ref);
        EXPECT_EQ(g_hooks, std::vector<std::string>{});
        // Matters for the rows with a named asset, where a second file has been read by the time
        // the scene is refused.
        EXPECT_TRUE(engine.content().LoadedAssets().empty()) << "no asset of the bad file stays loaded";
    }
}

TEST(LoaderErrors, AFixedFileLoadsAfterAFailedAttempt) {
    nw::test::TestContent content;
    content.WriteSceneList({{"Only", "scenes/Only.json"}});
    // Text where "count" needs an int, so this first version is refused.
    content.Write("scenes/Only.json", ThingScene(R"("count": "x")"));
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError error;
    ASSERT_TRUE(engine.content().LoadSceneList(&error));
    std::string message;
    EXPECT_FALSE(engine.LoadSceneNow(0, &message));
    // Same path and same engine: the second load has to read the file again and must not hold on
    // to the earlier failure.
    content.Write("scenes/Only.json", ThingScene(R"("count": 2)"));
    EXPECT_TRUE(engine.LoadSceneNow(0, &message)) << message;
    // Stops the test on null, because the next line dereferences the result of the same search.
    ASSERT_NE(nw::Objects::Find("X"), nullptr);
    EXPECT_EQ(nw::Objects::Find("X")->GetComponent<LeThing>()->count, 2);
}

TEST(LoaderErrors, MissingSceneListIsReported) {
    // Nothing is written to this folder, so there is no scenes.json to open.
    nw::test::TestContent content;
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError error;
    EXPECT_FALSE(engine.content().LoadSceneList(&error));
    EXPECT_EQ(error.file, "scenes.json");
    EXPECT_NE(error.message.find("cannot open"), std::string::npos);
}

TEST(LoaderErrors, ASymbolicLinkOutOfTheContentFolderIsRefused) {
    nw::test::TestContent content;
    nw::test::TestContent outside;
    // The file is a valid scene, so its location is the only reason to refuse it.
    outside.Write("Elsewhere.json", nw::test::SceneFile({R"({"name": "Outsider"})"}));
    content.WriteSceneList({{"Linked", "scenes/Linked.json"}});
    // No file has been written under "scenes" yet, and creating a link does not create its parent
    // folder.
    std::filesystem::create_directories(content.dir() / "scenes");
    std::filesystem::create_symlink(outside.dir() / "Elsewhere.json", content.dir() / "scenes/Linked.json");
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError error;
    // The list loads without trouble, as it merely names the path; the link is examined when the
    // scene is loaded.
    ASSERT_TRUE(engine.content().LoadSceneList(&error));
    std::string message;
    EXPECT_FALSE(engine.LoadSceneNow(0, &message));
    // The whole message is compared. It names the path inside the content folder and not the
    // link's target.
    EXPECT_EQ(message, "scenes/Linked.json: the path leads out of the content folder (through a symbolic link)");
    // The refusal comes before any object is created from the linked file.
    EXPECT_EQ(nw::Objects::Find("Outsider"), nullptr);
}

}  // namespace
