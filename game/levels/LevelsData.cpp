/*
 * Holds the level list and the index of the level to play. The setter clamps, while the direct
 * accessors throw on a bad index and the bound unlock logs instead.
 */
#include "levels/LevelsData.h"

#include "nw/Log.h"

#include <stdexcept>

namespace RAZUDIZ::LevelManagement {

// The bound name UnlockLevel leads to the checked form, so a bad index from a bound call never
// reaches the throwing one.
void LevelsData::Bind(nw::ClassBuilder<LevelsData>& b) {
    b.Field("levels", &LevelsData::levels)
        .Property("CurrentLevelIndex", &LevelsData::CurrentLevelIndex)
        .Method<int>("SetCurrentLevelIndex", &LevelsData::SetCurrentLevelIndex)
        .Method<int>("UnlockLevel", &LevelsData::UnlockLevelChecked);
}
NW_REGISTER(LevelsData)

LevelData& LevelsData::CurrentLevel() { return levels.at(static_cast<size_t>(currentLevelIndex_)); }

void LevelsData::SetCurrentLevelIndex(int index) {
    // Cast to int before subtracting, so an empty list gives -1 instead of wrapping. With 3
    // levels, 5 becomes 2 and -4 becomes 0.
    int last = static_cast<int>(levels.size()) - 1;
    // The lower bound is tested first, so an empty list gives -1 for any index from 0 up.
    if (index < 0) currentLevelIndex_ = 0;
    else if (index > last) currentLevelIndex_ = last;
    else currentLevelIndex_ = index;
}

std::vector<std::string> LevelsData::TemplatesInPlay() const {
    // Tested here rather than through CurrentLevel, so a bad index yields an empty list, not an
    // exception.
    if (currentLevelIndex_ < 0 || currentLevelIndex_ >= static_cast<int>(levels.size())) return {};
    const nw::Template* level = levels[static_cast<size_t>(currentLevelIndex_)].LevelTemplate();
    if (!level) return {};
    return {level->path()};
}

// A negative index turns into a huge size_t, so at() rejects it as well.
void LevelsData::UnlockLevel(int index) { levels.at(static_cast<size_t>(index)).isUnlocked = true; }

}  // namespace RAZUDIZ::LevelManagement

namespace RAZUDIZ::LevelManagement {

void LevelsData::UnlockLevelChecked(int index) {
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        nw::Log::Error("{}: no level at index {} ({} levels)", path(), index, levels.size());
        return;
    }
    UnlockLevel(index);
}

}  // namespace RAZUDIZ::LevelManagement
