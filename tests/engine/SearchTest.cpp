// Searches: by type (derived classes included), tag, name and path, active objects unless asked,
// in hierarchy order, across the loaded scenes with the persistent one.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "nw/Objects.h"
#include "nw/Scenes.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a small object tree from three registered component classes and checks which objects the
// nw::Objects searches return, and in what order. The fixture gives its tests the same five
// objects, and SetUp puts the components and tags on them before the searches start. SrDerived
// extends SrBase so that a search for the base has a derived class to find, while SrOther is there
// to be left out. Names turns a result into object names, so that one comparison checks both
// content and order. The last test does without the fixture, because its engine must read scenes
// from a content folder.
class SrBase : public nw::Component {
    NW_COMPONENT(SrBase, nw::Component)
};
NW_REGISTER(SrBase)

class SrDerived : public SrBase {
    // SrBase is named as the base here, and searches for SrBase are expected to return this class
    // too.
    NW_COMPONENT(SrDerived, SrBase)
};
NW_REGISTER(SrDerived)

class SrOther : public nw::Component {
    NW_COMPONENT(SrOther, nw::Component)
};
NW_REGISTER(SrOther)

template <typename T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (T* f : found) {
        // Objects have a name of their own, while components reach it through their object. The
        // choice is made at compile time, so the branch not taken need not compile for T.
        if constexpr (std::is_same_v<T, nw::SceneObject>) out.push_back(f->name());
        else out.push_back(f->sceneObject()->name());
    }
    return out;
}
using Names_ = std::vector<std::string>;

// R1(SrBase) > C1(SrDerived) > G(SrBase, tag Enemy); R1 > C2(SrOther, tag Enemy); R2(SrDerived, tag Enemy)
class Search : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the engine exists before the
    // first Create. Each parent likewise has to come before its children.
    nw::Engine engine;
    nw::SceneObject* r1 = nw::SceneObject::Create("R1");
    nw::SceneObject* c1 = nw::SceneObject::Create("C1", &r1->transform());
    nw::SceneObject* g = nw::SceneObject::Create("G", &c1->transform());
    nw::SceneObject* c2 = nw::SceneObject::Create("C2", &r1->transform());
    nw::SceneObject* r2 = nw::SceneObject::Create("R2");

    void SetUp() override {
        r1->AddComponent<SrBase>();
        c1->AddComponent<SrDerived>();
        g->AddComponent<SrBase>();
        c2->AddComponent<SrOther>();
        r2->AddComponent<SrDerived>();
        for (auto* o : {g, c2, r2}) o->SetTag("Enemy");
    }
};

TEST_F(Search, ByTypeFindsDerivedClassesInHierarchyOrder) {
    // Depth first: R1, its child C1, then C1's child G, and only then the next root R2. C2 carries
    // only SrOther and is missing.
    EXPECT_EQ(Names(nw::Objects::FindObjectsOfType<SrBase>()), (Names_{"R1", "C1", "G", "R2"}));
    EXPECT_EQ(Names(nw::Objects::FindObjectsOfType<SrDerived>()), (Names_{"C1", "R2"}));
    EXPECT_EQ(nw::Objects::FindObjectOfType<SrDerived>(), c1->GetComponent<SrDerived>());
    // Every component counts as an nw::Component, so the first match is the first component of the
    // first root.
    EXPECT_EQ(nw::Objects::FindObjectOfType<nw::Component>(), r1->components()[0].get()) << "transform first";
}

TEST_F(Search, InactiveObjectsOnlyWhenAsked) {
    c1->SetActive(false);
    // Only C1 was switched off. G's own flag was not touched, yet it drops out with its parent.
    EXPECT_EQ(Names(nw::Objects::FindObjectsOfType<SrBase>()), (Names_{"R1", "R2"})) << "G is off with its parent";
    EXPECT_EQ(Names(nw::Objects::FindObjectsOfType<SrBase>(true)), (Names_{"R1", "C1", "G", "R2"}));
    EXPECT_EQ(nw::Objects::Find("G"), nullptr);
    EXPECT_EQ(nw::Objects::Find("G", true), g);
    EXPECT_EQ(nw::Objects::Find("/R1/C1/G"), nullptr);
    EXPECT_EQ(nw::Objects::Find("/R1/C1/G", true), g);
    // G has the tag too, but it sits under the inactive C1.
    EXPECT_EQ(Names(nw::Objects::FindGameObjectsWithTag("Enemy")), (Names_{"C2", "R2"}));
}

TEST_F(Search, ByTagNameAndPath) {
    // G comes before C2 although it lies deeper, because C1's whole subtree is walked before C1's
    // sibling.
    EXPECT_EQ(nw::Objects::FindWithTag("Enemy"), g);
    EXPECT_EQ(Names(nw::Objects::FindGameObjectsWithTag("Enemy")), (Names_{"G", "C2", "R2"}));
    EXPECT_EQ(nw::Objects::FindWithTag("Nobody"), nullptr);
    EXPECT_EQ(nw::Objects::Find("C2"), c2);
    EXPECT_EQ(nw::Objects::Find("/R1/C2"), c2);
    EXPECT_EQ(nw::Objects::Find("/C2"), nullptr) << "a path starts at a root";
    // The part before the colon names the scene to look in. A name that matches no loaded scene
    // gives null, as with Elsewhere below.
    EXPECT_EQ(nw::Objects::Find("Untitled:/R1/C1/G"), g);
    EXPECT_EQ(nw::Objects::Find("Elsewhere:/R1"), nullptr);
    EXPECT_EQ(g->Path(), "/R1/C1/G");
}

TEST_F(Search, DestroyedObjectsAreSkippedAtOnce) {
    // No frame is stepped after this, so the checks below see the state right after the call. G
    // goes with its parent, even for searches that include inactive objects.
    nw::Objects::Destroy(c1);
    EXPECT_EQ(Names(nw::Objects::FindObjectsOfType<SrBase>(true)), (Names_{"R1", "R2"}));
    EXPECT_EQ(nw::Objects::FindWithTag("Enemy"), c2);
    EXPECT_EQ(nw::Objects::Find("/R1/C1", true), nullptr);
    EXPECT_EQ(nw::Objects::Find("G", true), nullptr);
}

TEST_F(Search, PersistentSceneIsSearchedLast) {
    nw::Objects::DontDestroyOnLoad(r1);
    // R1 was created first, but after the move R2 is alone in the active scene and comes before
    // the whole R1 tree.
    EXPECT_EQ(Names(nw::Objects::FindObjectsOfType<SrBase>()), (Names_{"R2", "R1", "C1", "G"}));
    // A path without a scene name still reaches the persistent scene.
    EXPECT_EQ(nw::Objects::Find("/R1/C1/G"), g);
    EXPECT_EQ(nw::Objects::Find("DontDestroyOnLoad:/R1"), r1);
}

TEST(SearchAcrossLoads, PersistentObjectsSurviveASceneLoad) {
    // Declared before the engine, so the folder is removed only after the engine is gone.
    nw::test::TestContent content;
    content.WriteSceneList({{"One", "scenes/One.json"}, {"Two", "scenes/Two.json"}});
    content.Write("scenes/One.json", nw::test::SceneFile({
        R"({"name": "Keeper", "tag": "Keep", "components": [{"class": "SrBase"}], "children": [{"name": "Kid"}]})",
        R"({"name": "Local", "components": [{"class": "SrBase"}]})"}));
    content.Write("scenes/Two.json", nw::test::SceneFile({R"({"name": "There", "components": [{"class": "SrDerived"}]})"}));
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError err;
    // The list gives the scenes their indices, so it must be read before scene 0 can be loaded.
    ASSERT_TRUE(engine.content().LoadSceneList(&err)) << err.ToString();
    std::string msg;
    ASSERT_TRUE(engine.LoadSceneNow(0, &msg)) << msg;

    nw::SceneObject* keeper = nw::Objects::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    nw::Objects::DontDestroyOnLoad(keeper->transform().Find("Kid")->sceneObject());  // moves the whole root
    // A Ref can be tested after its object is destroyed, which a plain pointer would not allow.
    nw::Ref<nw::SceneObject> local(nw::Objects::Find("Local"));
    ASSERT_TRUE(nw::SceneManagement::LoadScene("Two"));
    EXPECT_FALSE(local);
    // The same pointer as before the load, so the object was kept and not built again.
    EXPECT_EQ(nw::Objects::Find("Keeper"), keeper);
    EXPECT_EQ(nw::Objects::Find("/Keeper/Kid")->transform().parent(), &keeper->transform());
    EXPECT_EQ(nw::Objects::FindWithTag("Keep"), keeper);
    // There, an SrDerived in the new active scene, comes before the persistent Keeper. Local went
    // with scene One.
    EXPECT_EQ(Names(nw::Objects::FindObjectsOfType<SrBase>()), (Names_{"There", "Keeper"}));
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Two");
}

}  // namespace
