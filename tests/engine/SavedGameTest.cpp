// Saved games kept in a file: what is saved (active saveable objects only), how records find their
// objects again (by name, unmatched ones skipped), and that a save replaces the file whole or not
// at all.
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/kits/fps/SavedGame.h"
#include "nw/FirstPersonKit.h"
#include "nw/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nw::fps::SaveRecord;

// A saveable object carrying one of each value.
class SgCounter : public nw::fps::SaveableObject {
    NW_COMPONENT(SgCounter, nw::fps::SaveableObject)
public:
    int count = 0;
    float level = 0;
    bool flag = false;
    SaveRecord GetSaveRecord() override {
        SaveRecord r = SaveableObject::GetSaveRecord();
        r.intValue = count;
        r.floatValue = level;
        r.boolValue = flag;
        return r;
    }
    void ApplySaveRecord(const SaveRecord& r) override {
        count = r.intValue;
        level = r.floatValue;
        flag = r.boolValue;
    }
};
NW_REGISTER(SgCounter)

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path MakeSavesDir() {
    std::string pattern = (fs::temp_directory_path() / "nw-saves-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
}

class SavedGames : public ::testing::Test {
protected:
    fs::path dir = MakeSavesDir();
    nw::Engine engine{nw::EngineOptions{.savedGames = dir}};
    nw::fps::SaveGameManager* manager = nullptr;

    void SetUp() override {
        manager = nw::SceneObject::Create("SaveManager")->AddComponent<nw::fps::SaveGameManager>();
        manager->saveKey = "slot1";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    SgCounter* Make(const std::string& name, int count, nw::Transform* parent = nullptr) {
        auto* c = nw::SceneObject::Create(name, parent)->AddComponent<SgCounter>();
        c->count = count;
        c->level = count * 0.5f;
        c->flag = count % 2 == 1;
        return c;
    }
    fs::path file() const { return dir / "slot1.save"; }
};

TEST_F(SavedGames, RoundTripRestoresEveryActiveObjectByName) {
    SgCounter* fuse = Make("FuseBox", 3);
    SgCounter* portal = Make("Portal", 4);
    EXPECT_FALSE(manager->HasSavedGame());
    ASSERT_TRUE(manager->SaveGame());
    EXPECT_TRUE(manager->HasSavedGame());
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(dir / "slot1.save.tmp"));

    fuse->count = 0, fuse->level = 0, fuse->flag = false;
    portal->count = 9;
    ASSERT_TRUE(manager->LoadGame());
    EXPECT_EQ(fuse->count, 3);
    EXPECT_FLOAT_EQ(fuse->level, 1.5f);
    EXPECT_TRUE(fuse->flag);
    EXPECT_EQ(portal->count, 4);

    EXPECT_TRUE(manager->NewGame());
    EXPECT_FALSE(manager->HasSavedGame());
    EXPECT_FALSE(manager->LoadGame());
}

TEST_F(SavedGames, InactiveObjectsNeitherSaveNorLoadAndUnmatchedRecordsAreSkipped) {
    SgCounter* shown = Make("Shown", 1);
    nw::SceneObject* parent = nw::SceneObject::Create("Closet");
    SgCounter* hidden = Make("Hidden", 2, &parent->transform());
    parent->SetActive(false);

    std::vector<SaveRecord> records = nw::fps::CollectSaveRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Shown");

    // A saved game from elsewhere: one record matches, one names nothing here, one names an
    // object that is inactive now.
    records = {{.name = "Gone", .intValue = 7}, {.name = "Shown", .intValue = 5}, {.name = "Hidden", .intValue = 6}};
    std::string error;
    ASSERT_TRUE(nw::fps::WriteSavedGameFile(file(), records, &error)) << error;
    ASSERT_TRUE(manager->LoadGame());
    EXPECT_EQ(shown->count, 5);
    EXPECT_EQ(hidden->count, 2);
    EXPECT_EQ(nw::fps::ApplySaveRecords(records), 1);
}

TEST_F(SavedGames, AFailedSaveLeavesThePreviousFileWhole) {
    Make("FuseBox", 3);
    ASSERT_TRUE(manager->SaveGame());
    const std::string before = ReadAll(file());
    // The temporary file cannot be made: the save fails, says so, and the old file stands.
    fs::create_directory(dir / "slot1.save.tmp");
    std::vector<std::string> lines;
    int id = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) { lines.push_back(l.text); });
    EXPECT_FALSE(manager->SaveGame());
    nw::LogSink::RemoveListener(id);
    EXPECT_EQ(ReadAll(file()), before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("slot1.save.tmp"), std::string::npos);
}

TEST_F(SavedGames, ADamagedFileLoadsNothingAndNamesTheFault) {
    SgCounter* fuse = Make("FuseBox", 3);
    const char* damaged[] = {"", "[{\"name\": \"FuseBox\", \"intValue\": 1}, 7]", "{\"name\": 1}",
                             "[{\"name\": \"FuseBox\", \"intValue\": \"x\"}]", "[{\"name\": \"FuseBox\""};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
        std::vector<std::string> lines;
        int id = nw::LogSink::AddListener([&](const nw::LogSink::Line& l) { lines.push_back(l.text); });
        EXPECT_FALSE(manager->LoadGame());
        nw::LogSink::RemoveListener(id);
        EXPECT_EQ(fuse->count, 3);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("slot1"), std::string::npos);
    }
}

TEST_F(SavedGames, KeysThatAreNotPlainFileNamesStayOutOfTheFileSystem) {
    for (const char* key : {"../escape", "a/b", "..", "", "tab\tkey"})
        EXPECT_TRUE(nw::fps::SavedGameFileFor(key).empty()) << key;
    EXPECT_EQ(nw::fps::SavedGameFileFor("slot1"), file());
    // Such a key keeps its saved game in the preference store instead.
    Make("FuseBox", 3);
    manager->saveKey = "../escape";
    ASSERT_TRUE(manager->SaveGame());
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.save"));
    EXPECT_TRUE(manager->HasSavedGame());
    EXPECT_TRUE(manager->NewGame());
}

}  // namespace
