// Saved games in the preference store: what is saved (active saveable objects only, the player's
// place and items), how records find their objects again (by name, unmatched ones skipped), and that
// a damaged or refused saved game changes nothing.
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/kits/fps/SavedGame.h"
#include "nw/FirstPersonKit.h"
#include "nw/PreferenceStore.h"
#include "nw/SceneObject.h"
#include "nw/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nw::fps::SaveRecord;

// A saveable object carrying one of each value.
class SgCounter : public nw::fps::SaveableObject {
    NW_COMPONENT(SgCounter, nw::fps::SaveableObject)
public:
    int count = 0;
    float level = 0;
    bool flag = false;
    SaveRecord GetSaveRecord() override {
        // Begins with the base class's record and fills in only the three values, since this class
        // sets no name itself and loading finds objects by name.
        SaveRecord r = SaveableObject::GetSaveRecord();
        r.intValue = count;
        r.floatValue = level;
        r.boolValue = flag;
        return r;
    }
    // Copies the values without testing them. It relies on CheckSaveRecord having accepted the
    // record first.
    void ApplySaveRecord(const SaveRecord& r) override {
        count = r.intValue;
        level = r.floatValue;
        flag = r.boolValue;
    }
    // Negative counts never happen here: a record with one is damaged.
    bool CheckSaveRecord(const SaveRecord& r, std::string* why) override {
        // why is written only on refusal; its text ends up in the logged error after the object's
        // name.
        if (r.intValue >= 0) return true;
        *why = "a negative count";
        return false;
    }
};
NW_REGISTER(SgCounter)

class SavedGames : public ::testing::Test {
protected:
    nw::Engine engine;
    nw::fps::SaveGameManager* manager = nullptr;

    void SetUp() override {
        manager = nw::SceneObject::Create("SaveManager")->AddComponent<nw::fps::SaveGameManager>();
        // The same key is used by the tests that write a saved game straight into the preference
        // store.
        manager->saveKey = "slot1";
    }
    // Derives all three values from count so that they can be told apart after a load: 3 gives
    // level 1.5 and a true flag, 4 gives level 2 and a false one.
    SgCounter* Make(const std::string& name, int count, nw::Transform* parent = nullptr) {
        auto* c = nw::SceneObject::Create(name, parent)->AddComponent<SgCounter>();
        c->count = count;
        c->level = count * 0.5f;
        c->flag = count % 2 == 1;
        return c;
    }
    std::string stored() const { return nw::Prefs().GetString("slot1"); }
    // Error lines logged while f runs.
    template <class F>
    std::vector<std::string> Errors(F&& f) {
        std::vector<std::string> lines;
        // Listens only while f runs. The listener holds a reference to the local vector, so it is
        // removed before the function returns.
        int id = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) {
            if (l.level == nw::LogLevel::Error) lines.push_back(l.text);
        });
        f();
        nw::LogSink::RemoveListener(id);
        return lines;
    }
};

TEST_F(SavedGames, RoundTripRestoresEveryActiveObjectThePlayerAndTheItems) {
    SgCounter* fuse = Make("FuseBox", 3);
    SgCounter* portal = Make("Portal", 4);
    nw::SceneObject* player = nw::fps::CreatePlayer();
    player->transform().SetPosition({4, 0, -2});
    player->transform().SetEulerAngles({0, 90, 0});
    player->GetComponent<nw::fps::FPSPlayer>()->pitch = 12;
    player->GetComponent<nw::fps::Inventory>()->Add("Fuse");
    EXPECT_FALSE(manager->HasSavedGame());
    ASSERT_TRUE(manager->SaveGame());
    EXPECT_TRUE(manager->HasSavedGame());

    // What the test saved is now changed, so the checks after LoadGame can pass only if the values
    // really were restored.
    fuse->count = 0, fuse->level = 0, fuse->flag = false;
    portal->count = 9;
    player->transform().SetPosition({0, 0, 0});
    player->transform().SetEulerAngles({0, 0, 0});
    player->GetComponent<nw::fps::FPSPlayer>()->pitch = 0;
    player->GetComponent<nw::fps::Inventory>()->Clear();
    ASSERT_TRUE(manager->LoadGame());
    EXPECT_EQ(fuse->count, 3);
    EXPECT_FLOAT_EQ(fuse->level, 1.5f);
    EXPECT_TRUE(fuse->flag);
    EXPECT_EQ(portal->count, 4);
    // Position and angle are compared with a small tolerance, since they are floating-point values
    // that went through text and back.
    EXPECT_NEAR((player->transform().position() - nw::Vector3{4, 0, -2}).Magnitude(), 0, 1e-4);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90, 1e-3);
    // The upward or downward look is kept in the player component and not in the transform, so it
    // is checked separately from the yaw above.
    EXPECT_FLOAT_EQ(player->GetComponent<nw::fps::FPSPlayer>()->pitch, 12);
    EXPECT_EQ(player->GetComponent<nw::fps::Inventory>()->items, std::vector<std::string>{"Fuse"});

    // NewGame removes the stored entry, and with nothing stored LoadGame returns false.
    EXPECT_TRUE(manager->NewGame());
    EXPECT_FALSE(manager->HasSavedGame());
    EXPECT_FALSE(manager->LoadGame());
}

TEST_F(SavedGames, InactiveObjectsNeitherSaveNorLoadAndUnmatchedRecordsAreSkipped) {
    SgCounter* shown = Make("Shown", 1);
    nw::SceneObject* parent = nw::SceneObject::Create("Closet");
    SgCounter* hidden = Make("Hidden", 2, &parent->transform());
    // Hidden is not switched off itself; it is inactive through its parent, and that must be
    // enough to leave it out.
    parent->SetActive(false);

    std::vector<SaveRecord> records = nw::fps::CollectSaveRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Shown");

    // A saved game from elsewhere: one record matches, one names nothing here, one names an
    // object that is inactive now.
    nw::fps::SavedGame game;
    game.records = {{.name = "Gone", .intValue = 7}, {.name = "Shown", .intValue = 5}, {.name = "Hidden", .intValue = 6}};
    nw::Prefs().SetString("slot1", nw::fps::EncodeSavedGame(game));
    // Loading succeeds although two of the three records find no active object. Unmatched records
    // are not an error.
    ASSERT_TRUE(manager->LoadGame());
    EXPECT_EQ(shown->count, 5);
    EXPECT_EQ(hidden->count, 2);
    // The return value counts the records that were applied: of the three, only "Shown" finds an
    // active object.
    EXPECT_EQ(nw::fps::ApplySaveRecords(game.records), 1);
}

TEST_F(SavedGames, ARefusedRecordAppliesNothingAndSaysWhichOnceOnly) {
    SgCounter* first = Make("First", 1);
    SgCounter* second = Make("Second", 2);
    nw::fps::SavedGame game;
    // The good record comes first. If records were checked and applied one at a time, First would
    // already hold 8 by the time Second was refused.
    game.records = {{.name = "First", .intValue = 8}, {.name = "Second", .intValue = -1}};
    nw::Prefs().SetString("slot1", nw::fps::EncodeSavedGame(game));
    std::vector<std::string> errors = Errors([&] { EXPECT_FALSE(manager->LoadGame()); });
    EXPECT_EQ(first->count, 1);  // checked before any record was applied
    EXPECT_EQ(second->count, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Second\" is damaged: a negative count"), std::string::npos) << errors[0];
}

TEST_F(SavedGames, ADamagedSavedGameLoadsNothingAndNamesTheFault) {
    SgCounter* fuse = Make("FuseBox", 3);
    // In order: a list element that is no object, an object without records, text where a number
    // belongs, input that is cut off, an item that is no string, a position with two numbers
    // instead of three, and a number in the text field.
    const char* damaged[] = {"[{\"name\": \"FuseBox\", \"intValue\": 1}, 7]", "{\"name\": 1}",
                             "[{\"name\": \"FuseBox\", \"intValue\": \"x\"}]", "[{\"name\": \"FuseBox\"",
                             R"({"records": [{"name": "FuseBox", "intValue": 1}], "items": [3]})",
                             R"({"records": [], "player": {"position": [1, 2], "yaw": 0, "pitch": 0}})",
                             R"({"records": [{"name": "FuseBox", "text": 5}]})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        nw::Prefs().SetString("slot1", text);
        std::vector<std::string> errors = Errors([&] { EXPECT_FALSE(manager->LoadGame()); });
        // The first and fifth texts contain a good record that would set the count to 1. It must
        // stay at 3, because the fault elsewhere refuses the whole saved game.
        EXPECT_EQ(fuse->count, 3);
        ASSERT_EQ(errors.size(), 1u);
        // The error line names the preference key, so the damaged entry can be found.
        EXPECT_NE(errors[0].find("slot1"), std::string::npos);
    }
    // The first saved games were a plain array of records: they still load.
    nw::Prefs().SetString("slot1", R"([{"name": "FuseBox", "intValue": 1}])");
    EXPECT_TRUE(manager->LoadGame());
    EXPECT_EQ(fuse->count, 1);
}

TEST_F(SavedGames, TextRecordsRoundTripAndTheWholeGameIsOneEntry) {
    nw::fps::SavedGame game;
    // The text holds a line break and quotation marks, which have to be escaped in the stored form
    // and come back unchanged.
    game.records = {{.name = "Level", .intValue = 6, .text = "a 0.1 1\nq - \"quoted\" text"}};
    game.items = {"Fuse", "Key"};
    nw::fps::SavedGame back;
    std::string error;
    ASSERT_TRUE(nw::fps::DecodeSavedGame(nw::fps::EncodeSavedGame(game), back, &error)) << error;
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].text, game.records[0].text);
    EXPECT_EQ(back.items, game.items);
    // No player was put into this game, and decoding must report that instead of giving a player
    // at default values.
    EXPECT_FALSE(back.hasPlayer);
    ASSERT_NE(back.Find("Level"), nullptr);
    EXPECT_EQ(back.Find("Nothing"), nullptr);

    Make("FuseBox", 3);
    // There is no player in this scene, and saving still works with just the objects.
    ASSERT_TRUE(manager->SaveGame());
    EXPECT_FALSE(stored().empty());
    ASSERT_TRUE(nw::fps::ReadSavedGame("slot1", back, &error)) << error;
    // back still held the decoded game from above. One record now shows that reading replaces the
    // old contents and does not add to them.
    EXPECT_EQ(back.records.size(), 1u);
    EXPECT_FALSE(nw::fps::ReadSavedGame("no such slot", back, &error));
    // A missing entry returns false but leaves the error empty, which lets a caller tell "nothing
    // saved" from "saved but damaged".
    EXPECT_TRUE(error.empty());
}

}  // namespace
