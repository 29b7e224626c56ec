// The level catalogue: the clamped current index, the score rules and the bounds checks.
#include "levels/LevelsData.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using RAZUDIZ::LevelManagement::LevelData;
using RAZUDIZ::LevelManagement::LevelsData;
using RAZUDIZ::LevelManagement::LevelType;

// Checks the level catalogue and its records as plain objects, without an engine or content files.
// Setting the current index clamps silently, while reading the current level or unlocking one by
// index throws when out of range. Fill gives the tests a list in which only the first level is
// unlocked.
void Fill(LevelsData& data, int count) {
    for (int i = 0; i < count; ++i) data.levels.emplace_back("L", "D", LevelType::Default, "", i == 0, nullptr);
}

TEST(LevelsDataTest, CurrentIndexIsClamped) {
    LevelsData data;
    Fill(data, 40);
    EXPECT_EQ(data.CurrentLevelIndex(), 0);  // a fresh run starts at the first level
    // With 40 levels the last index is 39, so 40 and 1000 both end there and -3 becomes 0.
    struct Case { int in, out; } cases[] = {{40, 39}, {-3, 0}, {39, 39}, {12, 12}, {1000, 39}};
    for (auto c : cases) {
        data.SetCurrentLevelIndex(c.in);
        EXPECT_EQ(data.CurrentLevelIndex(), c.out) << c.in;
    }
    // The last row left the index at 39, and the result must be the stored record, not a copy.
    EXPECT_EQ(&data.CurrentLevel(), &data.levels[39]);
}

TEST(LevelsDataTest, EmptyCatalogueGivesMinusOneAndRefusesTheCurrentLevel) {
    LevelsData data;
    // The upper limit is the count minus one, which is -1 for an empty list, so 2 becomes -1. A
    // negative input is set to 0 instead, and neither index names a level.
    data.SetCurrentLevelIndex(2);
    EXPECT_EQ(data.CurrentLevelIndex(), -1);
    EXPECT_THROW(data.CurrentLevel(), std::out_of_range);
    data.SetCurrentLevelIndex(-5);
    EXPECT_EQ(data.CurrentLevelIndex(), 0);
    EXPECT_THROW(data.CurrentLevel(), std::out_of_range);
}

TEST(LevelsDataTest, UnlockLevelChecksBounds) {
    LevelsData data;
    Fill(data, 3);
    data.UnlockLevel(2);
    EXPECT_TRUE(data.levels[2].IsUnlocked());
    // 3 equals the count and is the first index past the end.
    EXPECT_THROW(data.UnlockLevel(3), std::out_of_range);
    EXPECT_THROW(data.UnlockLevel(-1), std::out_of_range);
}

TEST(LevelDataTest, HighScoreOnlyRises) {
    LevelData record;
    record.SetScore(5);
    // A lower score replaces the current one but leaves the high score at 5.
    record.SetScore(3);
    EXPECT_EQ(record.Score(), 3);
    EXPECT_EQ(record.HighScore(), 5);
    record.SetScore(5);
    EXPECT_EQ(record.HighScore(), 5);
    record.SetHighScore(1);  // unconditional
    EXPECT_EQ(record.HighScore(), 1);
}

TEST(LevelDataTest, ConstructorAndFlags) {
    LevelData record("Ward", "Get out", LevelType::Default, "icon", true, nullptr);
    EXPECT_EQ(record.LevelName(), "Ward");
    EXPECT_EQ(record.Description(), "Get out");
    EXPECT_EQ(record.Icon(), "icon");
    EXPECT_TRUE(record.IsUnlocked());
    EXPECT_FALSE(record.HasCompleted());
    EXPECT_EQ(record.Score(), 0);
    EXPECT_EQ(record.HighScore(), 0);
    record.Unlock(false);  // locks it again
    EXPECT_FALSE(record.IsUnlocked());
    record.Complete(true);
    EXPECT_TRUE(record.HasCompleted());
}

}  // namespace
