// Copies of templates and of live objects: references inside the copied tree point into the copy,
// references outside it stay where they were.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "nw/Asset.h"
#include "nw/EventList.h"
#include "nw/Objects.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

namespace {

// Shared by all tests in the process, so the fixture zeroes it. Loading the scene can raise it
// too, which is why a test takes the difference from a count read just before copying.
int g_awakes = 0;

// Holds one reference of each sort a copy must remap: to a component, to an object, and the target
// of an event's call. The names given in Bind are the ones the JSON below uses; pings is not
// bound, so it is no part of the file data.
class CpLink : public nw::Component {
    NW_COMPONENT(CpLink, nw::Component)
public:
    int count = 0;
    int pings = 0;
    nw::Ref<CpLink> other;
    nw::Ref<nw::SceneObject> object;
    nw::EventList<> onPing;
    void Ping() { ++pings; }
    void Awake() override { ++g_awakes; }
    static void Bind(nw::ClassBuilder<CpLink>& b) {
        b.Field("count", &CpLink::count).Field("other", &CpLink::other).Field("object", &CpLink::object)
            .Field("onPing", &CpLink::onPing).Method("Ping", &CpLink::Ping);
    }
};
NW_REGISTER(CpLink)

class CpHolder : public nw::Component {
    NW_COMPONENT(CpHolder, nw::Component)
public:
    // Set from an asset path in the scene file. Two holders name the same path, and the first test
    // expects them to share one template.
    nw::Ref<nw::Template> prefab;
    static void Bind(nw::ClassBuilder<CpHolder>& b) { b.Field("prefab", &CpHolder::prefab); }
};
NW_REGISTER(CpHolder)

CpLink* LinkOf(nw::SceneObject* o, const char* childPath = nullptr) {
    // Find's result is used unchecked, so a given path must name an existing child. With no path
    // the component is taken from the object itself.
    if (childPath) o = o->transform().Find(childPath)->sceneObject();
    return o->GetComponent<CpLink>();
}

// Writes a small content folder, then loads its scene into a fresh engine for each test. The
// engine is declared after the content, so it is destroyed first, while the folder object it was
// pointed at still exists.
class Copies : public ::testing::Test {
protected:
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;

    void SetUp() override {
        g_awakes = 0;
        content.WriteSceneList({{"Main", "scenes/Main.json"}});
        // Box refers to its child Lid by component and by event, and to itself by object, so in a
        // correct copy none of these lead back to the template or to another copy.
        content.Write("templates/Box.json", R"({"template": true, "objects": [
            {"id": "box", "name": "Box", "components": [{"class": "CpLink", "fields": {
                "count": 3, "other": {"ref": "lid"}, "object": {"ref": "box"},
                "onPing": [{"target": {"ref": "lid"}, "call": "CpLink.Ping"}]}}],
             "children": [{"id": "lid", "name": "Lid", "components": [{"class": "CpLink"}]}]}]})");
        // Live mixes both cases: Kid lies inside the tree to be copied, Outside does not. Its
        // event calls one of each, and Kid's component starts disabled.
        content.Write("scenes/Main.json", nw::test::SceneFile({
            R"({"name": "Spawner", "components": [{"class": "CpHolder", "fields": {"prefab": {"asset": "templates/Box.json"}}}]})",
            R"({"name": "Other", "components": [{"class": "CpHolder", "fields": {"prefab": {"asset": "templates/Box.json"}}}]})",
            R"({"id": "out", "name": "Outside", "components": [{"class": "CpLink"}]})",
            R"({"name": "Live", "components": [{"class": "CpLink", "fields": {
                "count": 7, "other": {"ref": "kid"}, "object": {"ref": "out"},
                "onPing": [{"target": {"ref": "kid"}, "call": "CpLink.Ping"}, {"target": {"ref": "out"}, "call": "CpLink.Ping"}]}}],
             "children": [{"id": "kid", "name": "Kid", "components": [{"class": "CpLink", "enabled": false}]}]})"}));
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError err;
        ASSERT_TRUE(engine->content().LoadSceneList(&err)) << err.ToString();
        std::string msg;
        // Index 0 is Main, the one entry in the scene list. A failed ASSERT in SetUp makes the
        // test body be skipped, so tests can rely on the scene being there.
        ASSERT_TRUE(engine->LoadSceneNow(0, &msg)) << msg;
    }
};

TEST_F(Copies, TemplateCopiesPointIntoThemselves) {
    auto* holder = nw::Objects::Find("Spawner")->GetComponent<CpHolder>();
    ASSERT_TRUE(holder->prefab);
    EXPECT_EQ(holder->prefab.Get(), nw::Objects::Find("Other")->GetComponent<CpHolder>()->prefab.Get())
        << "one template instance for every holder";
    EXPECT_EQ(holder->prefab->rootName(), "Box");

    const int before = g_awakes;
    nw::SceneObject* a = nw::Objects::Instantiate(*holder->prefab);
    nw::SceneObject* b = nw::Objects::Instantiate(*holder->prefab, &holder->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two copies with a CpLink on both Box and Lid make four Awake calls, with no frame stepped in
    // between.
    EXPECT_EQ(g_awakes - before, 4) << "copies come alive at once";
    EXPECT_EQ(b->transform().parent(), &holder->transform());

    for (nw::SceneObject* copy : {a, b}) {
        CpLink* root = LinkOf(copy);
        CpLink* lid = LinkOf(copy, "Lid");
        EXPECT_EQ(root->count, 3);
        EXPECT_EQ(root->other.Get(), lid);
        EXPECT_EQ(root->object.Get(), copy);
        root->onPing.Invoke();
        // This also catches cross-talk: if both copies' events reached one shared lid, the second
        // pass would read 2 instead of 1.
        EXPECT_EQ(lid->pings, 1);
    }
    EXPECT_NE(LinkOf(a, "Lid"), LinkOf(b, "Lid"));
}

TEST_F(Copies, LiveObjectCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    nw::SceneObject* live = nw::Objects::Find("Live");
    nw::SceneObject* outside = nw::Objects::Find("Outside");
    LinkOf(live)->count = 9;  // the live value, not the file's, is copied

    nw::SceneObject* copy = nw::Objects::Instantiate(*live);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, live);
    CpLink* root = LinkOf(copy);
    CpLink* kid = LinkOf(copy, "Kid");
    EXPECT_EQ(root->count, 9);
    EXPECT_EQ(root->other.Get(), kid);
    EXPECT_NE(root->other.Get(), LinkOf(live, "Kid"));
    EXPECT_EQ(root->object.Get(), outside);
    EXPECT_FALSE(kid->enabled()) << "a disabled component stays disabled in the copy";

    // One Invoke runs both recorded calls. Kid's copy is pinged although its component is
    // disabled, the original Kid stays at 0, and Outside gets exactly one.
    root->onPing.Invoke();
    EXPECT_EQ(kid->pings, 1);
    EXPECT_EQ(LinkOf(live, "Kid")->pings, 0);
    EXPECT_EQ(LinkOf(outside)->pings, 1) << "a call to an object outside the copy still reaches it";
}

TEST_F(Copies, CopyOfACopyIsIndependent) {
    nw::SceneObject* first = nw::Objects::Instantiate(*nw::Objects::Find("Live"));
    nw::SceneObject* second = nw::Objects::Instantiate(*first);
    EXPECT_EQ(LinkOf(second)->other.Get(), LinkOf(second, "Kid"));
    // The source goes away and a frame runs before the second check. Had the second copy kept a
    // reference into the first, it would no longer match its own Kid here.
    nw::Objects::Destroy(first);
    engine->Step();
    EXPECT_EQ(LinkOf(second)->other.Get(), LinkOf(second, "Kid"));
}

}  // namespace
