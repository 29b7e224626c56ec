// Ref<T>: weak handles that read null once their target is destroyed, also after the slot is reused.
#include "engine/core/Engine.h"
#include "nw/Objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Follows weak handles through destruction and checks when they stop giving out their target. The
// tests build objects on a live engine, keep handles or ids to them, call Destroy and then Step to
// finish the frame, and look at the handles again. RfSpecial derives from RfThing, so the same
// targets also serve to test handles converted to a base type and lookups by base class.
class RfThing : public nw::Component {
    NW_COMPONENT(RfThing, nw::Component)
public:
    nw::Ref<RfThing> buddy;
};
NW_REGISTER(RfThing)

class RfSpecial : public RfThing {
    NW_COMPONENT(RfSpecial, RfThing)
};
NW_REGISTER(RfSpecial)

TEST(Ref, ReadsNullOnlyAfterTheEndOfFrameDestruction) {
    nw::Engine engine;
    nw::SceneObject* o = nw::SceneObject::Create("A");
    RfThing* c = o->AddComponent<RfThing>();
    nw::Ref<nw::SceneObject> objectRef(o);
    nw::Ref<RfThing> componentRef(c);
    nw::Ref<nw::Component> baseRef = componentRef;

    // Destroy only schedules the end of the object. Both handles still give the pointer here, and
    // Step is what completes the destruction.
    nw::Objects::Destroy(o);
    EXPECT_EQ(objectRef.Get(), o) << "still there until the end of the frame";
    EXPECT_EQ(componentRef.Get(), c);
    engine.Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(componentRef == nullptr);
    EXPECT_EQ(componentRef.operator->(), nullptr);
    EXPECT_THROW((void)*componentRef, std::logic_error) << "never a read through null";
    EXPECT_THROW((void)*nw::Ref<RfThing>(), std::logic_error);
}

TEST(Ref, ReusedSlotDoesNotReviveAnOldRef) {
    nw::Engine engine;
    nw::SceneObject* o = nw::SceneObject::Create("Old");
    nw::Ref<RfThing> old(o->AddComponent<RfThing>());
    const nw::ObjectId oldId = old.Id();
    nw::Objects::Destroy(o);
    engine.Step();
    ASSERT_FALSE(old);

    // Make objects until one lands in the freed slot.
    std::vector<RfThing*> made;
    RfThing* reuse = nullptr;
    nw::SceneObject* holder = nw::SceneObject::Create("New");
    // Which slot comes next is not assumed: components are added until one has the old index, with
    // 64 tries as the limit.
    for (int i = 0; i < 64 && !reuse; ++i) {
        RfThing* t = holder->AddComponent<RfThing>();
        if (t->Id().index == oldId.index) reuse = t;
    }
    ASSERT_NE(reuse, nullptr) << "the freed slot was never handed out again";
    // The index is equal by now, so the generation is what tells the old id from the new one.
    EXPECT_NE(reuse->Id().generation, oldId.generation);
    EXPECT_FALSE(old) << "an old handle must not read the new object";
    EXPECT_EQ(nw::Object::FromId(oldId), nullptr);
    EXPECT_EQ(nw::Object::FromId(reuse->Id()), reuse);
}

TEST(Ref, DestroyedComponentLeavesTheObjectsOtherRefsAlive) {
    nw::Engine engine;
    nw::SceneObject* o = nw::SceneObject::Create("A");
    auto* a = o->AddComponent<RfThing>();
    auto* b = o->AddComponent<RfSpecial>();
    a->buddy = b;
    nw::Ref<RfThing> refA(a);
    nw::Objects::Destroy(b);
    engine.Step();
    EXPECT_TRUE(refA);
    EXPECT_FALSE(a->buddy) << "a field holding the destroyed component reads null";
    // Both components would match RfThing, since b is an RfSpecial; after the frame a is the one
    // left.
    EXPECT_EQ(o->GetComponent<RfThing>(), a);
}

TEST(Ref, ComparesByTarget) {
    nw::Engine engine;
    nw::SceneObject* o = nw::SceneObject::Create("A");
    auto* s = o->AddComponent<RfSpecial>();
    nw::Ref<RfSpecial> special(s);
    nw::Ref<RfThing> thing = special;  // a derived handle converts to its base
    EXPECT_EQ(thing.Get(), s);
    EXPECT_TRUE(nw::Ref<RfThing>(s) == thing);
    EXPECT_TRUE(nw::Ref<RfThing>() == nullptr);
    EXPECT_FALSE(nw::Ref<RfThing>(nullptr));
}

}  // namespace
