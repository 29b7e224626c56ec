// Bind tables as scene data and event lists use them: overloads picked by the argument, fixed and
// passed-on arguments, and listeners changed while the list runs.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "nw/EventList.h"
#include "nw/Objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records which bound method ran and with what argument, so tests can compare event list results
// as plain strings. The fixture writes a scene whose source component holds two event lists aimed
// at a target component, loads it, and the tests then fire those lists or call the bound methods
// with JSON. The last two tests need no scene: they change a list from inside one of its own
// listeners.
std::vector<std::string> g_calls;

class BtTarget : public nw::Component {
    NW_COMPONENT(BtTarget, nw::Component)
public:
    void Take() { g_calls.push_back("none"); }
    void Take(int v) { g_calls.push_back("int " + std::to_string(v)); }
    void Take(std::string v) { g_calls.push_back("string " + v); }
    // Four characters keep two decimals for a value with one digit before the point: 2 gives
    // "2.000000", recorded as "2.00".
    void Speed(float v) { g_calls.push_back("speed " + std::to_string(v).substr(0, 4)); }
    int Twice(int v) { return v * 2; }
    static void Bind(nw::ClassBuilder<BtTarget>& b) {
        // The cast picks the overload without parameters, since the bare address of an overloaded
        // name is ambiguous; the next two bindings pick theirs by template argument. The bound
        // names are what the scene's "call" strings use after the dot.
        b.Method("Take", static_cast<void (BtTarget::*)()>(&BtTarget::Take))
            .Method<int>("Take", &BtTarget::Take)
            .Method<std::string>("Take", &BtTarget::Take)
            .Method("Speed", &BtTarget::Speed)
            .Method("Twice", &BtTarget::Twice);
    }
};
NW_REGISTER(BtTarget)

class BtSource : public nw::Component {
    NW_COMPONENT(BtSource, nw::Component)
public:
    nw::EventList<> onPlain;
    nw::EventList<float> onValue;
    static void Bind(nw::ClassBuilder<BtSource>& b) { b.Field("onPlain", &BtSource::onPlain).Field("onValue", &BtSource::onValue); }
};
NW_REGISTER(BtSource)

using Calls = std::vector<std::string>;

class BindTables : public ::testing::Test {
protected:
    nw::test::TestContent content;
    // Declared after content, so the engine is destroyed first. Created in SetUp because the scene
    // files are written before it loads them.
    std::unique_ptr<nw::Engine> engine;
    BtSource* source = nullptr;

    void SetUp() override {
        // The log is global and outlives a test, so entries from the previous one would spoil the
        // comparisons.
        g_calls.clear();
        content.WriteSceneList({{"Main", "scenes/Main.json"}});
        content.Write("scenes/Main.json", nw::test::SceneFile({
            R"({"id": "t", "name": "Target", "components": [{"class": "BtTarget"}]})",
            R"({"name": "Source", "components": [{"class": "BtSource", "fields": {
                "onPlain": [{"target": {"ref": "t"}, "call": "BtTarget.Take", "arg": 3},
                            {"target": {"ref": "t"}, "call": "BtTarget.Take", "arg": "door"},
                            {"target": {"ref": "t"}, "call": "BtTarget.Take"},
                            {"target": {"ref": "t"}, "call": "BtTarget.Speed", "arg": 2}],
                "onValue": [{"target": {"ref": "t"}, "call": "BtTarget.Speed"},
                            {"target": {"ref": "t"}, "call": "BtTarget.Speed", "arg": 0.5},
                            {"target": {"ref": "t"}, "call": "BtTarget.Take"}]}}]})"}));
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError err;
        ASSERT_TRUE(engine->content().LoadSceneList(&err)) << err.ToString();
        std::string msg;
        ASSERT_TRUE(engine->LoadSceneNow(0, &msg)) << msg;
        source = nw::Objects::FindObjectOfType<BtSource>();
        // A fatal failure in SetUp keeps the test body from running, so tests use source without
        // checking it.
        ASSERT_NE(source, nullptr);
    }
};

TEST_F(BindTables, FixedArgumentPicksTheOverload) {
    source->onPlain.Invoke();
    EXPECT_EQ(g_calls, (Calls{"int 3", "string door", "none", "speed 2.00"}));
    source->onPlain.Invoke();
    // The log is not cleared between the two calls: four entries from each make eight.
    EXPECT_EQ(g_calls.size(), 8u) << "a fixed argument is decoded once and reused";
}

TEST_F(BindTables, ListArgumentGoesToCallsWithoutAFixedOne) {
    source->onValue.Invoke(7.25f);
    // 7.25 reaches only the first call. The second keeps its own 0.5, and Take without a fixed
    // argument resolves to the overload with no parameters, dropping the value.
    EXPECT_EQ(g_calls, (Calls{"speed 7.25", "speed 0.50", "none"}));
}

TEST_F(BindTables, CallsToADestroyedTargetAreSkipped) {
    nw::Objects::Destroy(nw::Objects::Find("Target"));
    // A frame passes after Destroy, so the lists run against a target already gone, not one
    // destroyed in the same frame.
    engine->Step();
    source->onPlain.Invoke();
    source->onValue.Invoke(1.0f);
    EXPECT_EQ(g_calls, Calls{});
}

TEST_F(BindTables, OperationsRunFromJsonWithResults) {
    const nw::ClassInfo& cls = nw::ClassOf<BtTarget>();
    EXPECT_EQ(cls.FindMethods("Take").size(), 3u);
    auto* target = nw::Objects::FindObjectOfType<BtTarget>();
    // Refuses every object reference; the arguments below are plain numbers and strings, so none
    // is needed.
    struct NoRefs final : nw::ValueContext {
        bool ResolveRef(const nw::Json&, const nw::ClassInfo&, nw::Object*&) override { return false; }
        nw::Json EncodeRef(const nw::Object*) override { return nullptr; }
    } ctx;
    const nw::MethodInfo* twice = cls.FindMethods("Twice").front();
    nw::Json arg = 21, result;
    ASSERT_TRUE(twice->invokeJson(target, &arg, ctx, &result));
    EXPECT_EQ(result, 42);
    nw::Json wrong = "x";
    EXPECT_FALSE(twice->invokeJson(target, &wrong, ctx, &result));
    EXPECT_FALSE(twice->invokeJson(target, nullptr, ctx, &result)) << "a missing argument is refused";

    int accepted = 0;
    // Each acceptance adds one to the count.
    for (const nw::MethodInfo* m : cls.FindMethods("Take")) accepted += m->AcceptsArg(nw::Json("word"), ctx);
    EXPECT_EQ(accepted, 1) << "only Take(string) takes a string";
}

TEST(EventListListeners, ChangesDuringInvokeApplyFromTheNextInvoke) {
    nw::EventList<int> list;
    Calls calls;
    // Captured by reference because the first listener is added before the second one's id exists;
    // it is filled in before Invoke runs.
    int removeMe = 0;
    bool added = false;
    list.AddListener([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // Without this guard the second Invoke would add another listener, and the final count
        // would be 3.
        if (!added) {
            added = true;
            list.AddListener([&](int w) { calls.push_back("c" + std::to_string(w)); });
            list.RemoveListener(removeMe);
        }
    });
    removeMe = list.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    list.Invoke(1);
    // The removed b still runs in this round and the added c waits; in the next round b is gone
    // and c runs.
    EXPECT_EQ(calls, (Calls{"a1", "b1"}));
    calls.clear();
    list.Invoke(2);
    EXPECT_EQ(calls, (Calls{"a2", "c2"}));
    EXPECT_EQ(list.ListenerCount(), 2);
}

TEST(EventListListeners, ListenerMayClearTheListWhileItRuns) {
    nw::EventList<> list;
    int runs = 0;
    list.AddListener([&] {
        ++runs;
        list.RemoveAllListeners();
    });
    list.AddListener([&] { ++runs; });
    list.Invoke();
    list.Invoke();
    // Both runs come from the first Invoke: the second listener still gets its turn after the list
    // is cleared, and the second Invoke finds nothing to call.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(list.Empty());
}

}  // namespace
