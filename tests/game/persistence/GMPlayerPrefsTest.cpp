// The typed store's entry names are the saved-game format: every name is checked byte for byte
// against what lands in the preference store.
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/reflect/Codecs.h"
#include "persistence/GMKeys.h"
#include "persistence/GMPlayerPrefs.h"
#include "nw/PreferenceStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RAZUDIZ::DataManagement::GMKeys;
using RAZUDIZ::DataManagement::GMPlayerPrefs;

// Saves values through the typed facade and reads the raw entries back from an in-memory store,
// and the other way round. An entry's name is the kind's tag, the key and the tag again, so key
// "k" saved as an int becomes "InTEgeRkInTEgeR". The facade has no store of its own: it works on
// the one installed by SetPrefs, which each test sets up fresh.
class GMPlayerPrefsTest : public ::testing::Test {
protected:
    nw::MemoryPreferenceStore store;
    void SetUp() override { nw::SetPrefs(&store); }
    // The store is destroyed with the fixture, so the global pointer must be cleared first or it
    // would dangle.
    void TearDown() override { nw::SetPrefs(nullptr); }

    // Returns the names in the order the store lists them, which the test below relies on.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [name, value] : store.Entries()) out.push_back(name);
        return out;
    }
};

TEST_F(GMPlayerPrefsTest, EveryStoredNameOfTheGame) {
    // Level progress, through the bool facade.
    GMPlayerPrefs::SaveBool(true, "leVEl0UNLOCked");
    // Saving false writes an entry holding 0; it does not remove the entry or skip the write.
    GMPlayerPrefs::SaveBool(false, "leVEl12COMPLEteD");
    // Settings, through the key table.
    GMPlayerPrefs::SaveBool(false, GMKeys::ENABLE_SHADOWS_KEY);
    GMPlayerPrefs::SaveInt(1, GMKeys::GRAPHICS_LEVEL_KEY);
    GMPlayerPrefs::SaveInt(2, GMKeys::CONTROLS_TYPE_KEY);
    GMPlayerPrefs::SaveBool(true, GMKeys::ENABLE_SOUND_KEY);
    GMPlayerPrefs::SaveBool(true, GMKeys::ENABLE_MUSIC_KEY);

    // The names come in byte order, not in the order saved: capitals sort before small letters, so
    // "InTEgeR" precedes "bOOl", and "usEMUsIc" precedes "useSHadOWS" because E sorts before e.
    EXPECT_EQ(Names(), (std::vector<std::string>{
                           "InTEgeRcontrolsTypeInTEgeR", "InTEgeRgraphicsLEveLInTEgeR", "bOOlleVEl0UNLOCkedbOOl",
                           "bOOlleVEl12COMPLEteDbOOl", "bOOlusEMUsIcbOOl", "bOOluseSHadOWSbOOl", "bOOluseSOunDbOOl"}));
    // The comparison covers the kind as well as the value: bools are held as integers 1 and 0.
    EXPECT_EQ(store.Find("bOOlleVEl0UNLOCkedbOOl"), nw::PrefValue::Int(1));
    EXPECT_EQ(store.Find("bOOlleVEl12COMPLEteDbOOl"), nw::PrefValue::Int(0));
    EXPECT_EQ(store.Find("InTEgeRcontrolsTypeInTEgeR"), nw::PrefValue::Int(2));
}

// These strings are parts of the stored names. Changing a single letter's case would make entries
// already saved under the old name read as missing.
TEST_F(GMPlayerPrefsTest, TagsAndKeysAreTheGamesLiterals) {
    EXPECT_EQ(GMPlayerPrefs::INT_ENCRYPTION_STRING, "InTEgeR");
    EXPECT_EQ(GMPlayerPrefs::FLOAT_ENCRYPTION_STRING, "flOaT");
    EXPECT_EQ(GMPlayerPrefs::STRING_ENCRYPTION_STRING, "StRing");
    EXPECT_EQ(GMPlayerPrefs::BOOL_ENCRYPTION_STRING, "bOOl");
    EXPECT_EQ(GMKeys::ENABLE_SHADOWS_KEY, "useSHadOWS");
    EXPECT_EQ(GMKeys::GRAPHICS_LEVEL_KEY, "graphicsLEveL");
    EXPECT_EQ(GMKeys::CONTROLS_TYPE_KEY, "controlsType");
    EXPECT_EQ(GMKeys::ENABLE_SOUND_KEY, "useSOunD");
    EXPECT_EQ(GMKeys::ENABLE_MUSIC_KEY, "usEMUsIc");
}

TEST_F(GMPlayerPrefsTest, EachKindUsesItsOwnNameAndKind) {
    // Four saves under one key leave four separate entries, since each kind wraps the key in its
    // own tag. Only the bool shares its stored kind, an integer, with another.
    GMPlayerPrefs::SaveInt(7, "k");
    GMPlayerPrefs::SaveFloat(1.5f, "k");
    GMPlayerPrefs::SaveString("hello", "k");
    GMPlayerPrefs::SaveBool(true, "k");
    EXPECT_EQ(store.Find("InTEgeRkInTEgeR"), nw::PrefValue::Int(7));
    EXPECT_EQ(store.Find("flOaTkflOaT"), nw::PrefValue::Float(1.5f));
    EXPECT_EQ(store.Find("StRingkStRing"), nw::PrefValue::String("hello"));
    EXPECT_EQ(store.Find("bOOlkbOOl"), nw::PrefValue::Int(1));
    EXPECT_EQ(GMPlayerPrefs::LoadInt("k"), 7) << "the float under the same key leaves the int alone";
    EXPECT_EQ(GMPlayerPrefs::LoadFloat("k"), 1.5f);
    EXPECT_EQ(GMPlayerPrefs::LoadString("k"), "hello");
    EXPECT_TRUE(GMPlayerPrefs::LoadBool("k"));
}

TEST_F(GMPlayerPrefsTest, BoolsAreIntegersAndExistenceIsPerName) {
    GMPlayerPrefs::SaveBool(true, "x");
    EXPECT_TRUE(GMPlayerPrefs::HasBool("x"));
    // The same key with another kind is a different name, so the bool entry does not count as an
    // int.
    EXPECT_FALSE(GMPlayerPrefs::HasInt("x"));
    EXPECT_TRUE(GMPlayerPrefs::LoadBool("x"));

    // Written straight to the store, because SaveBool writes only 1 or 0 and the test needs
    // another non-zero number.
    store.SetInt("bOOlfivebOOl", 5);
    EXPECT_TRUE(GMPlayerPrefs::LoadBool("five")) << "any non-zero integer is true";
    EXPECT_FALSE(GMPlayerPrefs::LoadBool("missing"));

    // Existence ignores the kind held under the name.
    store.SetString("InTEgeRoddInTEgeR", "not a number");
    EXPECT_TRUE(GMPlayerPrefs::HasInt("odd"));
    // An entry of the wrong kind reads as the default 0, so HasInt returning true does not promise
    // that LoadInt finds a number.
    EXPECT_EQ(GMPlayerPrefs::LoadInt("odd"), 0);
}

// Loading never fails on an absent key; callers that must tell absent from zero, empty or false
// have to ask the Has method.
TEST_F(GMPlayerPrefsTest, MissingEntriesReadAsDefaults) {
    EXPECT_EQ(GMPlayerPrefs::LoadInt("none"), 0);
    EXPECT_EQ(GMPlayerPrefs::LoadFloat("none"), 0.0f);
    EXPECT_EQ(GMPlayerPrefs::LoadString("none"), "");
    EXPECT_FALSE(GMPlayerPrefs::LoadBool("none"));
    EXPECT_FALSE(GMPlayerPrefs::HasString("none"));
}

TEST_F(GMPlayerPrefsTest, KeysAreUsedUnaltered) {
    GMPlayerPrefs::SaveBool(true, "");
    // Outer spaces and capitals go into the name as they are, so a trimmed, lower-case form of the
    // key finds nothing.
    GMPlayerPrefs::SaveInt(3, " Mixed Case ");
    EXPECT_TRUE(store.HasKey("bOOlbOOl"));
    EXPECT_TRUE(store.HasKey("InTEgeR Mixed Case InTEgeR"));
    EXPECT_FALSE(GMPlayerPrefs::HasInt("mixed case"));
}

TEST_F(GMPlayerPrefsTest, DeleteSaveDataEmptiesTheWholeStore) {
    GMPlayerPrefs::SaveInt(1, "a");
    GMPlayerPrefs::SaveBool(true, "leVEl3UNLOCked");
    // These three go in without tags, past the facade. The deletion takes them too, so it also
    // wipes entries that the typed methods did not write.
    store.SetInt("difficultyLevel", 4);
    store.SetFloat("sensitivity", 2);
    store.SetString("kit.saveGame", "{}");
    GMPlayerPrefs::DeleteSaveData();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.GetInt("difficultyLevel", 0), 0);
    EXPECT_FALSE(GMPlayerPrefs::HasInt("a"));
    EXPECT_FALSE(GMPlayerPrefs::LoadBool("leVEl3UNLOCked"));
    store.EndFrame();
    EXPECT_TRUE(store.Entries().empty()) << "the deletion is committed as well";
}

// The facade and its keys are bound as static classes: the console and scripts reach them by name,
// with named arguments, and the keys cannot be changed from there.
TEST_F(GMPlayerPrefsTest, ReachableByNameThroughTheBindTable) {
    // Looked up by class name as the console does, with no C++ call to the facade.
    const nw::ClassInfo* prefs = nw::ClassRegistry::Get().Find("GMPlayerPrefs");
    const nw::ClassInfo* keys = nw::ClassRegistry::Get().Find("GMKeys");
    ASSERT_TRUE(prefs && keys);
    EXPECT_EQ(prefs->kind, nw::ClassKind::Static);
    nw::PlainValueContext ctx;
    // Takes the first method bound under the name and passes a null instance, as a static class
    // has no object. CallArgs holds positional arguments first and named ones second.
    auto call = [&](const char* op, nw::CallArgs args) {
        nw::Json result;
        EXPECT_TRUE(nw::CallWithJson(*prefs->FindMethods(op).at(0), nullptr, args, ctx, &result)) << op << ": " << ctx.Error();
        return result;
    };
    // Named arguments are matched by name: key is given before value here, while SaveInt itself
    // takes the value first.
    call("SaveInt", {{}, {{"key", "graphicsLEveL"}, {"value", 2}}});
    EXPECT_EQ(call("LoadInt", {{"graphicsLEveL"}, {}}), 2);
    EXPECT_EQ(GMPlayerPrefs::LoadInt(GMKeys::GRAPHICS_LEVEL_KEY), 2);
    // The number was saved under the int tag, so the bool name for the same key does not exist.
    EXPECT_EQ(call("HasBool", {{"graphicsLEveL"}, {}}), false);

    const nw::FieldInfo* key = keys->FindField("GRAPHICS_LEVEL_KEY");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->get(nullptr, ctx), "graphicsLEveL");
    // The setter reports false and leaves the key unchanged, which keeps a script from redirecting
    // where the game saves.
    EXPECT_FALSE(key->set(nullptr, nw::Json("other"), ctx));
    EXPECT_EQ(GMKeys::GRAPHICS_LEVEL_KEY, "graphicsLEveL");
}

}  // namespace
