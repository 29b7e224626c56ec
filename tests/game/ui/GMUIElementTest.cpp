// The element base finds its rectangle transform at creation, before a derived element's own
// creation code runs.
#include "engine/core/Engine.h"
#include "engine/core/SceneAccess.h"
#include "ui/GMUIElement.h"

#include <gtest/gtest.h>

namespace {

// The probe records what RectTransform() returns inside each creation hook, so the tests can check
// the order of the lookup and the derived code. Control runs from Awake into the base Awake, which
// calls the virtual Initialize and so reaches the probe's override. That override calls the base
// first, because the base does the lookup its own next lines read.
class ProbeElement : public RAZUDIZ::UI::GMUIElement {
    NW_COMPONENT(ProbeElement, RAZUDIZ::UI::GMUIElement)
public:
    nw::RectTransform* seenInAwake = nullptr;
    nw::RectTransform* seenInInitialize = nullptr;
    int initializeCalls = 0;

protected:
    void Awake() override {
        GMUIElement::Awake();
        seenInAwake = RectTransform();
    }
    void Initialize() override {
        GMUIElement::Initialize();
        ++initializeCalls;
        seenInInitialize = RectTransform();
    }
};
NW_REGISTER(ProbeElement)

class GMUIElementTest : public ::testing::Test {
protected:
    nw::Engine engine;

    // The object is created with a RectTransform as its transform, which SceneObject::Create does
    // not give it, as the test of a plain object shows. Engine::Current() must already exist,
    // which the engine member ensures.
    static nw::SceneObject* UiObject(const char* name) {
        nw::SceneObject* o = nw::SceneAccess::CreateDetached(nw::Engine::Current().ActiveScene(), name, nullptr,
                                                             &nw::ClassOf<nw::RectTransform>());
        nw::SceneAccess::RefreshActivation(*o);
        return o;
    }
};

TEST_F(GMUIElementTest, DerivedCreationFindsTheRectTransformSet) {
    nw::SceneObject* o = UiObject("Panel");
    auto* e = o->AddComponent<ProbeElement>();
    auto* rt = o->GetComponent<nw::RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(e->seenInInitialize, rt) << "the base's lookup runs before the derived Initialize's own code";
    EXPECT_EQ(e->seenInAwake, rt);
    EXPECT_EQ(e->initializeCalls, 1) << "creation runs Initialize once, through the virtual call";
    EXPECT_EQ(e->RectTransform(), rt);
}

TEST_F(GMUIElementTest, WithoutARectTransformThePropertyReadsNull) {
    nw::SceneObject* o = nw::SceneObject::Create("Plain");
    auto* e = o->AddComponent<RAZUDIZ::UI::GMUIElement>();
    EXPECT_EQ(e->RectTransform(), nullptr);
}

TEST_F(GMUIElementTest, LookupWaitsForCreation) {
    nw::SceneObject* o = UiObject("Hidden");
    // The object is inactive before the component is added, so AddComponent runs no creation hook
    // and the lookup is still pending until SetActive(true).
    o->SetActive(false);
    auto* e = o->AddComponent<ProbeElement>();
    EXPECT_EQ(e->RectTransform(), nullptr) << "nothing is created on an inactive object";
    o->SetActive(true);
    EXPECT_EQ(e->RectTransform(), o->GetComponent<nw::RectTransform>());
}

}  // namespace
