// Fuse boxes, object states and portals: their records, what applying one does, and the whole
// trip through a saved game of the first-person kit.
#include "engine/core/Engine.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/PreferenceStore.h"
#include "nw/Transform.h"
#include "world/FuseBox.h"
#include "world/ObjectStateManager.h"
#include "world/PortalTeleporter.h"

#include <gtest/gtest.h>

namespace {

using nw::Vector3;

// At 60 frames a second some frames would pass without a physics step, and a portal test that
// walks in and steps once could miss the contact.
nw::EngineOptions FiftyFps() {
    nw::EngineOptions o;
    o.fps = 50;  // one physics step per frame
    return o;
}

// Fixture with an engine, a save manager and empty preferences. Tests change an object, save,
// change it again and load, or hand a record straight to the object.
class SaveableWorld : public ::testing::Test {
protected:
    nw::Engine engine{FiftyFps()};
    nw::fps::SaveGameManager* saves = nullptr;

    void SetUp() override {
        // The store is emptied before and after each test, so that no saved game carries over into
        // another one.
        nw::Prefs().DeleteAll();
        saves = nw::SceneObject::Create("Saves")->AddComponent<nw::fps::SaveGameManager>();
    }
    void TearDown() override { nw::Prefs().DeleteAll(); }

    static nw::SceneObject* Make(const char* name, Vector3 at = {}) {
        nw::SceneObject* o = nw::SceneObject::Create(name);
        o->transform().SetPosition(at);
        return o;
    }
    FuseBox* MakeFuseBox(const char* name) {
        auto* box = Make(name)->AddComponent<FuseBox>();
        // The fuse has to be set before the first frame, because the box hides it in its start.
        box->fuse = Make("Fuse");
        return box;
    }
};

// These objects keep their state in the flag alone, so the two number fields must stay at 0.
void ExpectRecord(const nw::fps::SaveRecord& r, const char* name, bool flag) {
    EXPECT_EQ(r.name, name);
    EXPECT_EQ(r.intValue, 0);
    EXPECT_EQ(r.floatValue, 0.0f);
    EXPECT_EQ(r.boolValue, flag);
}

TEST_F(SaveableWorld, RecordsCarryTheObjectNameAndTheOneFlag) {
    auto* box = MakeFuseBox("Box");
    auto* state = Make("Note")->AddComponent<ObjectStateManager>();
    auto* portal = Make("Portal")->AddComponent<PortalTeleporter>();
    engine.Step();
    ExpectRecord(box->GetSaveRecord(), "Box", false);
    ExpectRecord(state->GetSaveRecord(), "Note", false);
    ExpectRecord(portal->GetSaveRecord(), "Portal", false);
    // Both objects change without a frame in between, so a record has to reflect the state at the
    // moment it is asked for.
    box->placeBattery();
    state->Enable();
    ExpectRecord(box->GetSaveRecord(), "Box", true);
    ExpectRecord(state->GetSaveRecord(), "Note", true);
}

TEST_F(SaveableWorld, FuseBoxHidesItsFuseUntilPlacedAndComesBackPlaced) {
    auto* box = MakeFuseBox("Box");
    nw::SceneObject* fuse = box->fuse.Get();
    engine.Step();
    EXPECT_FALSE(fuse->activeSelf());
    box->placeBattery();
    EXPECT_TRUE(box->hasFuse());
    EXPECT_TRUE(fuse->activeSelf());
    ASSERT_TRUE(saves->SaveGame());

    // A fresh box of the same name, as after reloading the level.
    box->sceneObject()->SetName("Old");
    auto* again = MakeFuseBox("Box");
    engine.Step();
    // The new fuse must be hidden first, or the check after loading would prove nothing.
    ASSERT_FALSE(again->fuse->activeSelf());
    ASSERT_TRUE(saves->LoadGame());
    EXPECT_TRUE(again->hasFuse());
    EXPECT_TRUE(again->fuse->activeSelf());
}

TEST_F(SaveableWorld, FuseBoxRestoredWithoutTheFuseLeavesTheFuseAsItIs) {
    auto* box = MakeFuseBox("Box");
    engine.Step();
    // The record's values are name, integer, float, flag and text; only the flag matters here.
    box->ApplySaveRecord({"Box", 0, 0, false, ""});
    EXPECT_FALSE(box->fuse->activeSelf());  // hidden since its start
    box->placeBattery();
    // The flag goes back to false, but the fuse object stays visible, since a record without the
    // fuse does not touch it.
    box->ApplySaveRecord({"Box", 0, 0, false, ""});
    EXPECT_FALSE(box->hasFuse());
    EXPECT_TRUE(box->fuse->activeSelf());  // placed since: nothing takes it out
}

TEST_F(SaveableWorld, HasPlayedKeepsTheObjectOnUntilASavedGameIsLoaded) {
    auto* state = Make("Ghost")->AddComponent<ObjectStateManager>();
    state->shouldBeEnabled = true;
    engine.Step();
    // Clears shouldBeEnabled and leaves the object active, so the flag and the object differ until
    // a load applies the flag.
    state->HasPlayed();
    EXPECT_FALSE(state->shouldBeEnabled);
    EXPECT_TRUE(state->sceneObject()->activeSelf());
    ASSERT_TRUE(saves->SaveGame());
    // Turns the flag on again after the save, so loading has something to undo.
    state->Enable();
    ASSERT_TRUE(saves->LoadGame());
    EXPECT_FALSE(state->shouldBeEnabled);
    EXPECT_FALSE(state->sceneObject()->activeSelf());

    // A record saying "on" brings an inactive object back.
    state->ApplySaveRecord({"Ghost", 0, 0, true, ""});
    EXPECT_TRUE(state->shouldBeEnabled);
    EXPECT_TRUE(state->sceneObject()->activeSelf());
}

TEST_F(SaveableWorld, AnInactiveObjectStateWritesNoRecordAndKeepsItsAuthoredState) {
    auto* state = Make("Hidden")->AddComponent<ObjectStateManager>();
    state->shouldBeEnabled = true;
    engine.Step();
    // The object is inactive only while the game is saved, and is active again before the load.
    state->sceneObject()->SetActive(false);
    ASSERT_TRUE(saves->SaveGame());
    state->sceneObject()->SetActive(true);
    // Changes the flag after the save. Had a record been written, it would have said true and the
    // load would have brought that back, so a flag that stays false shows there was none.
    state->HasPlayed();
    ASSERT_TRUE(saves->LoadGame());
    EXPECT_FALSE(state->shouldBeEnabled);  // no record: untouched
    EXPECT_TRUE(state->sceneObject()->activeSelf());
}

// Adds a player, a portal with its destination at z 50, and a pair of objects to swap: "After"
// starts off and "Before" starts on.
class Portals : public SaveableWorld {
protected:
    nw::SceneObject* player = nullptr;
    PortalTeleporter* portal = nullptr;
    nw::SceneObject* toEnable = nullptr;
    nw::SceneObject* toDisable = nullptr;

    void SetUp() override {
        // The base set-up runs first, since it clears the preferences and creates the save
        // manager.
        SaveableWorld::SetUp();
        player = nw::fps::CreatePlayer();
        // The volume is 2 wide and reaches 1 from its centre, so a player at x 20 starts well
        // outside.
        player->transform().SetPosition({20, 0, 0});
        nw::SceneObject* volume = Make("Portal");
        auto* box = volume->AddComponent<nw::BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        portal = volume->AddComponent<PortalTeleporter>();
        portal->portalPos = &Make("Destination", {0, 0, 50})->transform();
        toEnable = Make("After");
        toEnable->SetActive(false);
        toDisable = Make("Before");
        portal->objectToEnable = toEnable;
        portal->objectToDisable = toDisable;
        // Lets the starts run while the player is still outside, so each test begins with a portal
        // that has not fired.
        engine.Step();
    }
    // Puts the player in the middle of the volume and runs one frame, which holds the one physics
    // step that reports the contact.
    void WalkIn() {
        player->transform().SetPosition({0, 0, 0});
        engine.Step();
    }
    // True only when both halves of the swap have happened, so a half-done swap counts as none.
    bool Swapped() const { return toEnable->activeSelf() && !toDisable->activeSelf(); }
};

TEST_F(Portals, ARepeatingPortalMovesThePlayerReArmsAtOnceAndNeverSwaps) {
    WalkIn();
    EXPECT_TRUE(Vector3::Approximately(player->transform().position(), {0, 0, 50}));
    EXPECT_FALSE(Swapped());
    // Being moved away is leaving the volume: the next physics step re-arms the portal.
    engine.Step();
    EXPECT_FALSE(portal->hasTriggered());
    // The portal was armed again, so the second visit moves the player just like the first.
    WalkIn();
    EXPECT_TRUE(Vector3::Approximately(player->transform().position(), {0, 0, 50}));
    EXPECT_FALSE(Swapped());
}

TEST_F(Portals, AOneShotPortalSwapsOnceAndStaysFired) {
    portal->triggerOnce = true;
    WalkIn();
    EXPECT_TRUE(Swapped());
    engine.Step();
    EXPECT_TRUE(portal->hasTriggered());
    // Undoes half of the swap by hand, so a second firing would show by switching this object off
    // again.
    toDisable->SetActive(true);
    WalkIn();  // fired already: the player stays where it walked to
    EXPECT_TRUE(Vector3::Approximately(player->transform().position(), {0, 0, 0}));
    EXPECT_TRUE(toDisable->activeSelf());
}

TEST_F(Portals, ObjectsNotTaggedPlayerPassThrough) {
    nw::SceneObject* crate = Make("Crate", {0, 0, 0});
    // The crate sits inside the volume with a collider but without the Player tag, so the tag
    // alone decides that nothing happens.
    crate->AddComponent<nw::SphereCollider>();
    engine.Step();
    EXPECT_FALSE(portal->hasTriggered());
    EXPECT_TRUE(Vector3::Approximately(crate->transform().position(), {0, 0, 0}));
}

TEST_F(Portals, RestoringAFiredRecordSwapsWhateverTriggerOnceSays) {
    ASSERT_FALSE(portal->triggerOnce);
    // The player never enters here. The record by itself marks the portal as fired and swaps the
    // objects.
    portal->ApplySaveRecord({"Portal", 0, 0, true, ""});
    EXPECT_TRUE(portal->hasTriggered());
    EXPECT_TRUE(Swapped());
}

TEST_F(Portals, AFiredOneShotPortalSurvivesASavedGame) {
    portal->triggerOnce = true;
    WalkIn();
    ASSERT_TRUE(saves->SaveGame());
    // After the save the two objects are put back and an unfired record is applied, so the state
    // checked below has to come from the saved game.
    toEnable->SetActive(false);
    toDisable->SetActive(true);
    portal->ApplySaveRecord({"Portal", 0, 0, false, ""});
    ASSERT_TRUE(saves->LoadGame());
    EXPECT_TRUE(portal->hasTriggered());
    EXPECT_TRUE(Swapped());
}

}  // namespace
