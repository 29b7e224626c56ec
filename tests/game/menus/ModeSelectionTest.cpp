// The mode-selection screen and the baby-mode object lists: the stored difficulty level, the
// highlighted button and description, and the level group each mode opens.
#include "../levels/GameFixture.h"

#include "menus/BabyModeManager.h"
#include "menus/ModeManager.h"
#include "menus/ModeSelection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a menu of five buttons, five descriptions and three level groups, and checks how the mode
// screen ties them to one stored number. The screen's object starts inactive, so a test can
// prepare the store before SetActive(true) makes the screen read it. SelectMode then stores a
// value and moves the highlight, and EnableLevelSelection opens the group that belongs to it. The
// object lists of the baby mode read the same stored number when enabled.
class ModeSelectionTest : public nw::test::GameFixture {
protected:
    ModeSelection* modes = nullptr;

    void SetUp() override {
        std::string objects;
        std::string buttons, descriptions;
        for (int v = 0; v < 5; ++v) {
            std::string n = std::to_string(v);
            // Each object ends in a comma and a space; the Modes object is appended last, which
            // keeps the array valid JSON.
            objects += R"({"id": "b)" + n + R"(", "name": "Button)" + n +
                       R"(", "children": [{"name": "Label"}, {"name": "Selected", "active": false}]}, )";
            objects += R"({"id": "d)" + n + R"(", "name": "Description)" + n + R"(", "active": false}, )";
            // These lists have nothing appended after them, so the comma goes before each entry
            // except the first.
            buttons += std::string(v ? ", " : "") + R"({"ref": "b)" + n + R"("})";
            descriptions += std::string(v ? ", " : "") + R"({"ref": "d)" + n + R"("})";
        }
        for (int g = 0; g < 3; ++g)
            objects += R"({"id": "g)" + std::to_string(g) + R"(", "name": "Group)" + std::to_string(g) +
                       R"(", "active": false}, )";
        content.WriteSceneList({{"Menu", "scenes/Menu.json"}});
        content.Write("scenes/Menu.json", R"({"objects": [)" + objects + R"({"name": "Modes", "active": false,
            "components": [{"class": "ModeSelection", "fields": {"difficultyButtons": [)" + buttons +
            R"(], "difficultyDescriptions": [)" + descriptions +
            R"(], "modesLevels": [{"ref": "g0"}, {"ref": "g1"}, {"ref": "g2"}]}}]}]})");
        StartEngine();
        Load(0);
        // The true argument lets the lookup find the object while it is inactive.
        modes = nw::Objects::Find("Modes", true)->GetComponent<ModeSelection>();
    }
    bool Marker(int v) { return nw::Objects::Find("/Button" + std::to_string(v) + "/Selected", true)->activeSelf(); }
    bool Description(int v) { return nw::Objects::Find("Description" + std::to_string(v), true)->activeSelf(); }
    bool Group(int g) { return nw::Objects::Find("Group" + std::to_string(g), true)->activeSelf(); }
};

TEST_F(ModeSelectionTest, FreshInstallationSelectsBabyAndStoresIt) {
    // Checked before enabling, so the 0 found later must have been written by the screen. The -1
    // default below tells a stored 0 from a missing entry.
    EXPECT_FALSE(prefs.HasKey("difficultyLevel"));
    modes->sceneObject()->SetActive(true);
    EXPECT_EQ(modes->selectedDifficulty, 0);
    EXPECT_EQ(prefs.GetInt("difficultyLevel", -1), 0);
    EXPECT_TRUE(Marker(0));
    EXPECT_TRUE(Description(0));
    EXPECT_EQ(modes->selectedDifficultyButton->name(), "Button0");
}

TEST_F(ModeSelectionTest, EnablingHighlightsTheStoredValue) {
    prefs.SetInt("difficultyLevel", 4);
    modes->sceneObject()->SetActive(true);
    EXPECT_TRUE(Marker(4));
    EXPECT_FALSE(Marker(0));
}

TEST_F(ModeSelectionTest, EachValueStoresHighlightsAndOpensItsGroup) {
    modes->sceneObject()->SetActive(true);
    // Values 0, 2 and 4 open groups 0, 1 and 2 and send one event each. For 1 and 3 the group is
    // -1, which equals no g in the loop, so all three groups must stay closed.
    struct Case { int value; const char* event; int group; } cases[] = {
        {2, "Ghost Mode Selected!", 1}, {0, "Baby Mode Selected!", 0}, {4, "NightMare Mode Selected!", 2},
        {3, nullptr, -1}, {1, nullptr, -1}};
    for (auto c : cases) {
        // Closed by hand before each case, so an open group can only come from this case's call.
        for (int g = 0; g < 3; ++g) nw::Objects::Find("Group" + std::to_string(g), true)->SetActive(false);
        analytics.clear();
        modes->SelectMode(c.value);
        modes->EnableLevelSelection();
        EXPECT_EQ(prefs.GetInt("difficultyLevel", -1), c.value);
        // Checks all five values, so the marker and description of the previous case must have
        // been switched off as well.
        for (int v = 0; v < 5; ++v) {
            EXPECT_EQ(Marker(v), v == c.value) << c.value << " marker " << v;
            EXPECT_EQ(Description(v), v == c.value) << c.value << " description " << v;
        }
        for (int g = 0; g < 3; ++g) EXPECT_EQ(Group(g), g == c.group) << c.value << " group " << g;
        if (c.event) EXPECT_EQ(analytics, std::vector<std::string>{c.event});
        else EXPECT_TRUE(analytics.empty());
    }
}

TEST_F(ModeSelectionTest, ValueWithoutAButtonIsStoredAndReportedNotCrashed) {
    modes->sceneObject()->SetActive(true);
    // Buttons exist for 0 to 4 only. The value 7 is still stored and an error is reported, while
    // the marker set on enabling stays on button 0.
    modes->SelectMode(7);
    EXPECT_EQ(prefs.GetInt("difficultyLevel", -1), 7);
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(Marker(0));  // the highlight stays where it was
}

TEST_F(ModeSelectionTest, BabyModeManagerSwitchesObjectsOffInTheEasiestValues) {
    auto* obj = nw::SceneObject::Create("Hazard");
    auto* holder = nw::SceneObject::Create("Holder");
    // Inactive before the component is added, so the stored value is not applied until the list is
    // filled and the holder is switched on.
    holder->SetActive(false);
    auto* baby = holder->AddComponent<BabyModeManager>();
    baby->nonBabyModeObjects = {obj};
    // The limit lies between 1 and 2: a status of 2 leaves the object on, 1 switches it off.
    baby->SetNonBabyModeObjStatus(2);
    EXPECT_TRUE(obj->activeSelf());
    baby->SetNonBabyModeObjStatus(1);
    EXPECT_FALSE(obj->activeSelf());
    obj->SetActive(true);
    prefs.SetInt("difficultyLevel", 3);
    holder->SetActive(true);  // enabling reads the stored value
    EXPECT_TRUE(obj->activeSelf());
    holder->SetActive(false);
    // With the store empty the next enable reads 0, which is below the limit, so the object goes
    // off again.
    prefs.DeleteAll();  // missing: 0, Baby
    holder->SetActive(true);
    EXPECT_FALSE(obj->activeSelf());
}

// A new manager starts in Story, and SetCurrentMode replaces the mode.
TEST(ModeManagerTest, HoldsItsMode) {
    ModeManager m;
    EXPECT_EQ(m.currentMode, ModeType::Story);
    m.SetCurrentMode(ModeType::Endless);
    EXPECT_EQ(m.currentMode, ModeType::Endless);
}

}  // namespace
