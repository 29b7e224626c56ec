// The bind tables' reflection: operations with several named arguments and defaults, static
// classes, and the codecs' range checks where values enter.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Codecs.h"
#include "nw/Color.h"
#include "nw/EventList.h"
#include "nw/Objects.h"
#include "nw/Quaternion.h"
#include "nw/Vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises bind tables by calling methods and setting fields through Json, first on bare objects
// and then through a loaded scene. Each class describes its members in Bind; the tests look up the
// resulting method or field entry and pass it values together with a context that receives the
// error text and a pointer to the bad value. The spawner's logging operations append to this one
// shared log, so tests clear it before a call and compare it afterwards.
std::vector<std::string> g_reflectLog;

class RfSpawner : public nw::Component {
    NW_COMPONENT(RfSpawner, nw::Component)
public:
    void Spawn(int count, float delay, const std::string& tag) {
        // std::to_string writes six decimals, and the first four characters are kept: 0.25 becomes
        // "0.250000" and then "0.25". This gives two decimals only for delays from 0 up to below
        // 10.
        g_reflectLog.push_back(std::to_string(count) + " " + std::to_string(delay).substr(0, 4) + " " + tag);
    }
    nw::Vector3 Offset(nw::Vector3 at, float by) const { return {at.x + by, at.y + by, at.z + by}; }
    void Plain(int a, int b) { g_reflectLog.push_back("plain " + std::to_string(a + b)); }
    static void Bind(nw::ClassBuilder<RfSpawner>& b) {
        // count has no default and must be given. The default of delay is the integer 1, which is
        // converted to the float parameter and logged as "1.00".
        b.Method("Spawn", &RfSpawner::Spawn, {"count", nw::Arg("delay", 1), nw::Arg("tag", "crow")})
            .Method("Offset", &RfSpawner::Offset, {"at", "by"})
            .Method("Plain", &RfSpawner::Plain);
    }
};
NW_REGISTER(RfSpawner)

class RfSettings {
    NW_STATIC_CLASS(RfSettings)
public:
    // These statics are shared by the whole process and keep their values between tests, so a test
    // that depends on a starting value has to set it first.
    static inline int level = 1;
    static inline std::string name = "first";
    static inline float volume = 0.5f;
    static int Add(int a, int b) { return a + b; }
    static int Level() { return level; }
    static void Bind(nw::ClassBuilder<RfSettings>& b) {
        // Static members are bound by plain address, without an object. Level is bound as a getter
        // over the same variable as the field level, so a write to the field shows up in the
        // property.
        b.Field("level", &level).Field("name", &name).Field("volume", &volume)
            .Property("Level", &RfSettings::Level)
            .Method("Add", &RfSettings::Add, {"a", nw::Arg("b", 10)});
    }
};
NW_REGISTER(RfSettings)

class RfEvents : public nw::Component {
    NW_COMPONENT(RfEvents, nw::Component)
public:
    nw::EventList<> onPlain;
    nw::EventList<int> onCount;
    static void Bind(nw::ClassBuilder<RfEvents>& b) { b.Field("onPlain", &RfEvents::onPlain).Field("onCount", &RfEvents::onCount); }
};
NW_REGISTER(RfEvents)

class RfFloats : public nw::Component {
    NW_COMPONENT(RfFloats, nw::Component)
public:
    // The zero and empty starting values matter: the range test compares against them to see that
    // a refused value was not stored.
    float f = 0;
    double d = 0;
    nw::Vector3 v;
    nw::Color c;
    std::vector<float> list;
    static void Bind(nw::ClassBuilder<RfFloats>& b) {
        b.Field("f", &RfFloats::f).Field("d", &RfFloats::d).Field("v", &RfFloats::v).Field("c", &RfFloats::c)
            .Field("list", &RfFloats::list);
    }
};
NW_REGISTER(RfFloats)

const nw::MethodInfo& MethodOf(const nw::ClassInfo& cls, const char* name) { return *cls.FindMethods(name).at(0); }

TEST(Reflection, OperationsTakeSeveralArgumentsByPositionAndByName) {
    RfSpawner spawner;
    const nw::MethodInfo& spawn = MethodOf(nw::ClassOf<RfSpawner>(), "Spawn");
    ASSERT_EQ(spawn.arity, 3);
    EXPECT_EQ(spawn.argTypeName, "int, float, string");
    struct Case {
        // The first list holds arguments by position, the second by name. In the last case 4 fills
        // count by position, "rat" fills tag by name, and delay falls back to its default, which
        // logs "4 1.00 rat".
        nw::CallArgs args;
        const char* called;
    } cases[] = {
        {{{3}, {}}, "3 1.00 crow"},
        {{{3, 0.25, "owl"}, {}}, "3 0.25 owl"},
        {{{}, {{"count", 2}, {"tag", "bat"}}}, "2 1.00 bat"},
        {{{4}, {{"tag", "rat"}}}, "4 1.00 rat"},
    };
    for (const Case& c : cases) {
        g_reflectLog.clear();
        nw::PlainValueContext ctx;
        // Starts as 1 so that a null afterwards shows that the call itself wrote the result.
        nw::Json result = 1;
        ASSERT_TRUE(nw::CallWithJson(spawn, &spawner, c.args, ctx, &result)) << ctx.ErrorPointer() << " " << ctx.Error();
        EXPECT_EQ(g_reflectLog, std::vector<std::string>{c.called});
        EXPECT_TRUE(result.is_null()) << "an operation without a result reads as null";
    }
}

TEST(Reflection, BadCallsNameTheArgumentAndCallNothing) {
    RfSpawner spawner;
    const nw::MethodInfo& spawn = MethodOf(nw::ClassOf<RfSpawner>(), "Spawn");
    struct Case {
        nw::CallArgs args;
        // An error in one argument's value points to that argument, such as "/delay". An error
        // about the call as a whole, such as too many arguments or an unknown name, has an empty
        // pointer.
        const char* pointer;
        const char* error;
    } cases[] = {
        {{}, "/count", "missing argument: expected a value for count (int), found null"},
        {{{1, 2, "a", 4}, {}}, "", "too many arguments: expected at most 3 (int, float, string), found number 4"},
        {{{1}, {{"colour", 2}}}, "", "unknown argument: expected an argument of Spawn (count, delay, tag), found string \"colour\""},
        {{{1}, {{"count", 2}}}, "", "argument given twice: expected each argument once, found string \"count\""},
        {{{1, "soon"}, {}}, "/delay", "expected a number, found string \"soon\""},
        {{{1, 1e300}, {}}, "/delay", "out of range: expected a finite number, found number 1e+300"},
    };
    for (const Case& c : cases) {
        g_reflectLog.clear();
        nw::PlainValueContext ctx;
        EXPECT_FALSE(nw::CallWithJson(spawn, &spawner, c.args, ctx, nullptr));
        EXPECT_EQ(ctx.ErrorPointer(), c.pointer);
        EXPECT_EQ(ctx.Error(), c.error);
        // Arguments are checked before the method runs. In the cases with a bad delay, count is
        // already good, and still nothing is logged.
        EXPECT_TRUE(g_reflectLog.empty());
    }
    // Unnamed arguments are reached by position only.
    nw::PlainValueContext ctx;
    EXPECT_FALSE(nw::CallWithJson(MethodOf(nw::ClassOf<RfSpawner>(), "Plain"), &spawner, {{}, {{"a", 1}}}, ctx, nullptr));
    EXPECT_EQ(ctx.Error(), "unknown argument: expected an argument of Plain (none by name), found string \"a\"");
}

TEST(Reflection, ResultsComeBackThroughTheirCodec) {
    RfSpawner spawner;
    nw::PlainValueContext ctx;
    nw::Json result;
    // The vector travels as an array of three numbers in both directions. by is 0.5, so [1, 2, 3]
    // comes back as [1.5, 2.5, 3.5]; these halves are exact in a float, so plain equality works.
    ASSERT_TRUE(nw::CallWithJson(MethodOf(nw::ClassOf<RfSpawner>(), "Offset"), &spawner,
                                 {{nw::Json::array({1, 2, 3})}, {{"by", 0.5}}}, ctx, &result));
    EXPECT_EQ(result, nw::Json::array({1.5, 2.5, 3.5}));
}

TEST(Reflection, StaticClassesBindFieldsAndOperations) {
    // Looked up by its name in the registry, not by its C++ type, so this also checks that
    // NW_REGISTER made the class known.
    const nw::ClassInfo* cls = nw::ClassRegistry::Get().Find("RfSettings");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->kind, nw::ClassKind::Static);
    EXPECT_FALSE(cls->create) << "nothing creates a static class";

    nw::PlainValueContext ctx;
    const nw::FieldInfo* level = cls->FindField("level");
    ASSERT_TRUE(level && level->isStatic);
    // A static field needs no object, so null is passed as the target here and in the calls below.
    ASSERT_TRUE(level->set(nullptr, nw::Json(4), ctx));
    EXPECT_EQ(RfSettings::level, 4);
    EXPECT_EQ(cls->FindField("Level")->get(nullptr, ctx), 4);
    EXPECT_TRUE(cls->FindField("Level")->readOnly);

    nw::Json result;
    // Only a is given; b takes its default of 10, so the result is 5 + 10 = 15.
    ASSERT_TRUE(nw::CallWithJson(MethodOf(*cls, "Add"), nullptr, {{5}, {}}, ctx, &result));
    EXPECT_EQ(result, 15);

    // Settings apply whole or not at all.
    RfSettings::name = "first";
    // The name alone would be accepted, but 1e39 does not fit a float. The refused volume must
    // keep the name from being stored too.
    EXPECT_FALSE(nw::SetStaticFields(*cls, nw::Json::parse(R"({"name": "second", "volume": 1e39})"), ctx));
    EXPECT_EQ(ctx.ErrorPointer(), "/volume");
    EXPECT_EQ(RfSettings::name, "first");
    // The context is used again for the next call, so the error of the refused one is cleared
    // first.
    ctx.ClearError();
    ASSERT_TRUE(nw::SetStaticFields(*cls, nw::Json::parse(R"({"name": "second", "volume": 1})"), ctx));
    EXPECT_EQ(RfSettings::name, "second");
    EXPECT_FLOAT_EQ(RfSettings::volume, 1.0f);
}

TEST(Reflection, EventListsFillDefaultsAndReadBackAsAuthored) {
    nw::test::TestContent content;
    // The scene list and the scene file are written before the engine is pointed at their
    // directory. The list has one entry, which is why index 0 is loaded below.
    content.WriteSceneList({{"Main", "scenes/Main.json"}});
    content.Write("scenes/Main.json", nw::test::SceneFile({
        R"({"id": "s", "name": "Spawner", "components": [{"class": "RfSpawner"}]})",
        R"({"name": "Events", "components": [{"class": "RfEvents", "fields": {
            "onPlain": [{"target": {"ref": "s"}, "call": "RfSpawner.Spawn", "arg": 2}],
            "onCount": [{"target": {"ref": "s"}, "call": "RfSpawner.Spawn"}]}}]})"}));
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError err;
    ASSERT_TRUE(engine.content().LoadSceneList(&err)) << err.ToString();
    std::string msg;
    ASSERT_TRUE(engine.LoadSceneNow(0, &msg)) << msg;
    auto* events = nw::Objects::FindObjectOfType<RfEvents>();
    ASSERT_NE(events, nullptr);

    g_reflectLog.clear();
    events->onPlain.Invoke();
    // This entry has no authored argument, so the 7 from Invoke becomes count. In onPlain the
    // authored 2 does. Both calls take delay and tag from the defaults in the bind table.
    events->onCount.Invoke(7);
    EXPECT_EQ(g_reflectLog, (std::vector<std::string>{"2 1.00 crow", "7 1.00 crow"}));

    // Encodes any non-null object as the fixed text "ref", so the expected Json does not depend on
    // ids or paths. The test only reads fields through it, so ResolveRef can simply refuse.
    struct Paths final : nw::ValueContext {
        bool ResolveRef(const nw::Json&, const nw::ClassInfo&, nw::Object*&) override { return false; }
        nw::Json EncodeRef(const nw::Object* o) override { return o ? nw::Json("ref") : nw::Json(nullptr); }
    } paths;
    // Only what was authored comes back: the 2 is there, but not the defaults for delay and tag
    // that the call filled in. The onCount entry below has no "arg" at all.
    EXPECT_EQ(nw::ClassOf<RfEvents>().FindField("onPlain")->get(events, paths),
              nw::Json::parse(R"([{"target": "ref", "call": "RfSpawner.Spawn", "arg": 2}])"));
    EXPECT_EQ(nw::ClassOf<RfEvents>().FindField("onCount")->get(events, paths),
              nw::Json::parse(R"([{"target": "ref", "call": "RfSpawner.Spawn"}])"));
}

// Values beyond the field's own range are refused where they are read: a double that is finite
// can still overflow a float.
TEST(Reflection, NumbersBeyondTheFieldsRangeAreRefused) {
    // The largest float is about 3.4028e38, so 3.4e38 fits and 3.5e38 does not, while a double
    // field takes 1e300. For vectors, colours and lists the pointer holds the index of the bad
    // element, as in "/1" for [0, 1e300, 0]; for a single number it is empty.
    struct Case {
        const char* field;
        const char* json;
        bool ok;
        const char* pointer;
    } cases[] = {
        {"f", "3.4e38", true, ""},
        {"f", "3.5e38", false, ""},
        {"f", "-1e300", false, ""},
        {"d", "1e300", true, ""},
        {"v", "[0, 1e300, 0]", false, "/1"},
        {"c", "[1, 1, 1, 1e39]", false, "/3"},
        {"list", "[1, 2, 1e39]", false, "/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // A fresh object for each case, so a value accepted earlier cannot hide or fake a change.
        RfFloats target;
        nw::PlainValueContext ctx;
        EXPECT_EQ(nw::ClassOf<RfFloats>().FindField(c.field)->set(&target, nw::Json::parse(c.json), ctx), c.ok);
        if (c.ok) continue;
        EXPECT_EQ(ctx.ErrorPointer(), c.pointer);
        EXPECT_NE(ctx.Error().find("out of range"), std::string::npos) << ctx.Error();
        EXPECT_EQ(target.f, 0.0f);
        EXPECT_EQ(target.v, nw::Vector3{});
        EXPECT_TRUE(target.list.empty()) << "a bad list leaves the field as it was";
    }
}

// Its table must first be built inside the death test, because building it ends the process. That
// is why there is no NW_REGISTER here, unlike for the classes above.
struct RfBadDefault {
    NW_STRUCT(RfBadDefault)
    void Take(int) {}
    static void Bind(nw::ClassBuilder<RfBadDefault>& b) { b.Method("Take", &RfBadDefault::Take, {nw::Arg("n", "ten")}); }
};

TEST(ReflectionDeathTest, ADefaultOfTheWrongTypeStopsAtStartUp) {
    // EXPECT_DEATH runs the statement in a child process and matches its error output against a
    // regular expression, so the parentheses in the message are escaped.
    EXPECT_DEATH((void)nw::ClassOf<RfBadDefault>(), "RfBadDefault.Take: the default of n \\(string\\) does not fit its type \\(int\\)");
}

}  // namespace
