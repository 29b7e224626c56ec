// The first-person and touch kits as the game drives them: the player lock, the inventory and
// hands, saved games, the player start and the menu's exit action.
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Time.h"
#include "nw/TouchKit.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nw::fps::Kit;
using Items = std::vector<std::string>;

// A saveable object whose one flag is the record's bool.
class KtSwitch : public nw::fps::SaveableObject {
    NW_COMPONENT(KtSwitch, nw::fps::SaveableObject)
public:
    bool on = false;
    // The base record is taken first and just its bool is overwritten, so whatever the base class
    // put into the record is kept.
    nw::fps::SaveRecord GetSaveRecord() override {
        auto r = SaveableObject::GetSaveRecord();
        r.boolValue = on;
        return r;
    }
    // Reads back the one value GetSaveRecord wrote, without calling the base version.
    void ApplySaveRecord(const nw::fps::SaveRecord& r) override { on = r.boolValue; }
};
NW_REGISTER(KtSwitch)

nw::EngineOptions FiftyFps() {
    nw::EngineOptions o;
    o.fps = 50;
    return o;
}

class Kits : public ::testing::Test {
protected:
    // A member, so it exists before SetUp creates the player in it, and each test gets a new one.
    nw::Engine engine{FiftyFps()};
    nw::SceneObject* player = nullptr;

    // Preferences go first: they hold the saved game under its key, and one left from an earlier
    // test would make HasSavedGame true from the start.
    void SetUp() override {
        nw::Prefs().DeleteAll();
        player = nw::fps::CreatePlayer();
    }
    void TearDown() override { nw::Prefs().DeleteAll(); }

    // These accessors dereference without a null check, so they are valid only once SetUp has
    // created the player.
    nw::fps::InteractionManager& im() { return *Kit().interaction(); }
    nw::fps::FPSPlayer& fps() { return *Kit().player(); }
    nw::fps::Inventory& inv() { return *Kit().inventory(); }

    // The name matters beyond searching: a saved record finds its object by it, so each switch in
    // a test needs its own.
    KtSwitch* Switch(const std::string& name, bool on) {
        auto* s = nw::SceneObject::Create(name)->AddComponent<KtSwitch>();
        s->on = on;
        return s;
    }
    // The cursor's visibility runs against the other flags: an enabled player has a locked, hidden
    // cursor, a disabled one a free, visible cursor.
    void ExpectEnabled(bool enabled) {
        EXPECT_EQ(im().reticleVisible, enabled);
        EXPECT_EQ(im().interactionLabelVisible, enabled);
        EXPECT_EQ(im().cursorVisible, !enabled);
        EXPECT_EQ(im().cursorLocked, enabled);
        EXPECT_EQ(fps().canMove, enabled);
        EXPECT_EQ(fps().canLook, enabled);
        EXPECT_EQ(im().IsPlayerEnabled(), enabled);
    }
};

TEST_F(Kits, ThePlayerIsFoundByNameTagAndType) {
    EXPECT_EQ(nw::Objects::Find(nw::fps::kPlayerName), player);
    EXPECT_EQ(nw::Objects::FindWithTag(nw::fps::kPlayerTag), player);
    EXPECT_EQ(Kit().playerObject(), player);
    EXPECT_EQ(Kit().interaction()->sceneObject(), player);
}

TEST_F(Kits, DisablingAndEnablingThePlayerSwitchesEveryFlag) {
    ExpectEnabled(true);
    Kit().DisablePlayer();
    ExpectEnabled(false);
    // A locked player neither moves nor turns.
    fps().Move({1, 0, 0});
    // Both axes are non-zero, so a turn that slipped past the lock would show in the pitch checked
    // below.
    fps().Look({10, 10});
    EXPECT_EQ(player->transform().position(), (nw::Vector3{0, 0, 0}));
    EXPECT_EQ(fps().pitch, 0.0f);
    Kit().EnablePlayer();
    ExpectEnabled(true);
    // The same move as before now takes effect, which shows that the zero position above came from
    // the lock.
    fps().Move({1, 0, 0});
    EXPECT_EQ(player->transform().position(), (nw::Vector3{1, 0, 0}));
}

TEST_F(Kits, SensitivityScalesLookAndSmoothingEasesIt) {
    // The first value scales the horizontal turn and the second the vertical one. Look({1, 1})
    // gives a yaw of 1 * 3 = 3 and a pitch of -(1 * 4) = -4, as upward input lowers the pitch.
    fps().SetSensitivity(3, 4);
    fps().Look({1, 1});
    EXPECT_NEAR(player->transform().eulerAngles().y, 3.0f, 1e-3f);
    EXPECT_NEAR(fps().pitch, -4.0f, 1e-4f);
    fps().SetSmoothing(true);
    // The full turn would be 2 * 3 = 6. Smoothing lets 3 of it through, on top of the yaw of 3
    // from before, so the result is 6 and not 9.
    fps().Look({2, 0});
    EXPECT_NEAR(player->transform().eulerAngles().y, 6.0f, 1e-3f);  // half of 6 on the first turn
}

TEST_F(Kits, InventoryAndHands) {
    inv().Add("key");
    inv().Add("fuse");
    inv().Add("key");
    // Remove takes out one match, the first: {key, fuse, key} becomes {fuse, key}, with the order
    // of the rest kept.
    EXPECT_TRUE(inv().Remove("key"));
    EXPECT_EQ(inv().items, (Items{"fuse", "key"}));
    EXPECT_FALSE(inv().Remove("candle"));
    EXPECT_TRUE(inv().Contains("fuse"));

    nw::SceneObject* torch = nw::SceneObject::Create("torch");
    im().Hold(torch);
    Kit().ClearInventoryAndHands();
    EXPECT_EQ(inv().Count(), 0);
    EXPECT_FALSE(im().heldObject);
    EXPECT_EQ(nw::Objects::Find("torch"), nullptr);  // destroyed, so out of every search
    // Empty hands: nothing to destroy, nothing breaks.
    im().DestroyHeldObject();
    // Destruction is completed at the end of a frame, so a step is needed to carry the torch's
    // through with the hands already empty.
    engine.Step();
}

TEST_F(Kits, PlayerStartEmptiesHandsAndGivesTheStartingItems) {
    inv().Add("old");
    im().Hold(nw::SceneObject::Create("held"));
    nw::SceneObject* startObject = nw::SceneObject::Create("start");
    // Off while it is set up: activation hands out the items, so the list must be filled before
    // the object comes on.
    startObject->SetActive(false);
    startObject->transform().SetPosition({4, 0, 7});
    auto* start = startObject->AddComponent<nw::fps::PlayerStart>();
    start->startingItems = {"map", "lighter"};
    // Activation alone replaces "old" and the held object with the starting items, in their listed
    // order.
    startObject->SetActive(true);
    EXPECT_EQ(inv().items, (Items{"map", "lighter"}));
    EXPECT_FALSE(im().heldObject);

    // Locked first, so the check below shows that UpdatePosition also enables the player, besides
    // moving it.
    Kit().DisablePlayer();
    start->UpdatePosition();
    EXPECT_EQ(player->transform().position(), (nw::Vector3{4, 0, 7}));
    ExpectEnabled(true);

    // Switching the start off empties the inventory again.
    startObject->SetActive(false);
    EXPECT_EQ(inv().Count(), 0);
}

TEST_F(Kits, SavedGamesCarryActiveSaveableObjectsByName) {
    auto* mgr = nw::SceneObject::Create("saves")->AddComponent<nw::fps::SaveGameManager>();
    KtSwitch* fuse = Switch("fuse", true);
    KtSwitch* door = Switch("door", false);
    KtSwitch* hidden = Switch("hidden", true);
    // Switched off after its flag was set, so the save passes over an object whose value is true.
    hidden->sceneObject()->SetActive(false);
    EXPECT_FALSE(mgr->HasSavedGame());
    EXPECT_FALSE(mgr->LoadGame());
    ASSERT_TRUE(mgr->SaveGame());
    EXPECT_TRUE(mgr->HasSavedGame());

    // Every flag is flipped, so a load that did nothing would fail the checks. The hidden switch
    // is active again by then, and only the lack of a record keeps it false.
    fuse->on = false;
    door->on = true;
    hidden->on = false;
    hidden->sceneObject()->SetActive(true);
    ASSERT_TRUE(mgr->LoadGame());
    EXPECT_TRUE(fuse->on);
    EXPECT_FALSE(door->on);
    EXPECT_FALSE(hidden->on);  // it was inactive at the save: no record, left as it is

    // A new game forgets the saved game and says so.
    EXPECT_TRUE(mgr->NewGame());
    EXPECT_FALSE(mgr->HasSavedGame());
    // Saved again so that the refused new game has something it could wrongly delete.
    mgr->SaveGame();
    mgr->canStartNewGame = false;
    EXPECT_FALSE(mgr->NewGame());
    EXPECT_TRUE(mgr->HasSavedGame());
}

TEST_F(Kits, ADamagedSavedGameLoadsNothingAndSaysWhere) {
    auto* mgr = nw::SceneObject::Create("saves")->AddComponent<nw::fps::SaveGameManager>();
    // Starts false because the second damaged text holds a valid record that says true; applying
    // records one by one would flip it.
    KtSwitch* fuse = Switch("fuse", false);
    std::vector<std::string> errors;
    // The listener writes to a local vector, so it has to be removed by its id before the test
    // returns.
    int id = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) {
        if (l.level == nw::LogLevel::Error) errors.push_back(l.text);
    });
    // Three kinds of damage: text that is not JSON, a list whose second record has a number for a
    // name, and a lone record where a list belongs.
    for (const char* bad : {"{not json", R"([{"name":"fuse","boolValue":true},{"name":3}])", R"({"name":"fuse"})"}) {
        SCOPED_TRACE(bad);
        errors.clear();
        nw::Prefs().SetString(mgr->saveKey, bad);
        EXPECT_FALSE(mgr->LoadGame());
        EXPECT_FALSE(fuse->on);  // the good first record is not applied either
        // An assertion that stops the test, since the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(mgr->saveKey), std::string::npos);
    }
    nw::LogSink::RemoveListener(id);
}

TEST_F(Kits, MenuPausesAndItsExitActionIsTheGames) {
    auto* menu = nw::SceneObject::Create("menu")->AddComponent<nw::fps::GameMenu>();
    menu->Open();
    EXPECT_TRUE(menu->isOpen);
    EXPECT_EQ(nw::Time::timeScale(), 0.0f);
    ExpectEnabled(false);

    std::vector<std::string> calls;
    // The action closes the menu itself, and the call list proves that it runs ahead of the onExit
    // listeners.
    menu->exitAction = [&] {
        calls.push_back("action");
        menu->Close();
    };
    menu->onExit.AddListener([&] { calls.push_back("onExit"); });
    menu->Exit();
    EXPECT_EQ(calls, (std::vector<std::string>{"action", "onExit"}));
    EXPECT_FALSE(menu->isOpen);
    EXPECT_EQ(nw::Time::timeScale(), 1.0f);
}

TEST_F(Kits, InputRigNamesItsGrandparentAsTheControlsRoot) {
    nw::SceneObject* root = nw::SceneObject::Create("Controls");
    nw::SceneObject* pad = nw::SceneObject::Create("Pad", &root->transform());
    nw::SceneObject* rigObject = nw::SceneObject::Create("Rig", &pad->transform());
    auto* rig = rigObject->AddComponent<nw::touch::InputRig>();
    EXPECT_EQ(nw::touch::FindInputRig(), rig);
    EXPECT_EQ(rig->ControlsRoot(), root);
    // Without a parent there is no grandparent either, and the answer is null.
    rigObject->transform().SetParent(nullptr);
    EXPECT_EQ(rig->ControlsRoot(), nullptr);
}

}  // namespace
