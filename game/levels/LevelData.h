#pragma once
// One level's record in the catalogue: what the menus show, whether it may be played, the
// template the gameplay scene copies, and the run's scores (never stored).
#include "levels/LevelType.h"
#include "nw/Asset.h"
#include "nw/Class.h"

#include <string>

namespace RAZUDIZ::LevelManagement {

struct LevelData {
    NW_STRUCT(LevelData)

    std::string levelName;
    LevelType levelType = LevelType::Default;
    std::string description;
    std::string icon;  // sprite name
    bool isUnlocked = false;
    bool hasCompleted = false;
    nw::Ref<nw::Template> levelTemplate;  // its root carries a Level
    int currentScore = 0;
    int highScore = 0;

    LevelData() = default;
    LevelData(std::string name, std::string description, LevelType type, std::string icon, bool unlocked,
              nw::Ref<nw::Template> levelTemplate);

    const std::string& LevelName() const { return levelName; }
    LevelType GetLevelType() const { return levelType; }
    const std::string& Description() const { return description; }
    const std::string& Icon() const { return icon; }
    bool IsUnlocked() const { return isUnlocked; }
    bool HasCompleted() const { return hasCompleted; }
    nw::Template* LevelTemplate() const { return levelTemplate.Get(); }
    int Score() const { return currentScore; }
    int HighScore() const { return highScore; }

    void Unlock(bool active) { isUnlocked = active; }
    void Complete(bool active) { hasCompleted = active; }
    // Lowers the current score freely; the high score only ever rises.
    void SetScore(int value);
    void SetHighScore(int value) { highScore = value; }

    static void Bind(nw::ClassBuilder<LevelData>& b);
};

}  // namespace RAZUDIZ::LevelManagement
