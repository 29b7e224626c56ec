/*
 * Builds a level record, keeps its current and high score in step, and binds its fields by name.
 */
#include "levels/LevelData.h"

namespace RAZUDIZ::LevelManagement {

// Completion and both scores are not parameters; they start at false and 0 from their
// declarations.
LevelData::LevelData(std::string name, std::string description_, LevelType type, std::string icon_, bool unlocked,
                     nw::Ref<nw::Template> levelTemplate_)
    : levelName(std::move(name)),
      levelType(type),
      description(std::move(description_)),
      icon(std::move(icon_)),
      isUnlocked(unlocked),
      levelTemplate(levelTemplate_) {}

void LevelData::SetScore(int value) {
    int previousHigh = highScore;
    currentScore = value;
    // With a high score of 50, a value of 30 gives 30 and 50, and a value of 70 gives 70 for both;
    // an equal value changes nothing here.
    if (previousHigh < value) highScore = value;
}

void LevelData::Bind(nw::ClassBuilder<LevelData>& b) {
    b.Field("levelName", &LevelData::levelName)
        .Field("levelType", &LevelData::levelType)
        .Field("description", &LevelData::description)
        .Field("icon", &LevelData::icon)
        .Field("isUnlocked", &LevelData::isUnlocked)
        .Field("hasCompleted", &LevelData::hasCompleted)
        .Field("levelTemplate", &LevelData::levelTemplate)
        .Field("currentScore", &LevelData::currentScore)
        .Field("highScore", &LevelData::highScore);
}
NW_REGISTER(LevelData)

}  // namespace RAZUDIZ::LevelManagement
