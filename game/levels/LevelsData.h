#pragma once
// The shared level catalogue: every level's record in play order, and the index of the level to
// be played. Loaded once per run and shared by every scene, so the flags written into the records
// and the current index carry from the menu into the gameplay scene and back. Nothing here is
// stored; the level manager saves the flags.
#include "levels/LevelData.h"
#include "nw/Asset.h"

#include <vector>

namespace RAZUDIZ::LevelManagement {

class LevelsData : public nw::Asset {
    NW_ASSET(LevelsData, nw::Asset)
public:
    static void Bind(nw::ClassBuilder<LevelsData>& b);

    std::vector<LevelData> levels;

    std::vector<LevelData>& Levels() { return levels; }
    // Throws std::out_of_range when CurrentLevelIndex is outside the list.
    LevelData& CurrentLevel();
    int CurrentLevelIndex() const { return currentLevelIndex_; }

    // Clamped to the list: below 0 gives 0, past the end gives the last index (-1 for an empty
    // list, which CurrentLevel then refuses).
    virtual void SetCurrentLevelIndex(int index);
    // Throws std::out_of_range for an index outside the list.
    void UnlockLevel(int index);

    // A load opens the current level only.
    std::vector<std::string> TemplatesInPlay() const override;

protected:
    // Scene data and the console get an error line instead of an exception.
    void UnlockLevelChecked(int index);
    void SetCurrentLevelIndexValue(int index) { currentLevelIndex_ = index; }

private:
    int currentLevelIndex_ = 0;  // for the run only, never part of the file
};

}  // namespace RAZUDIZ::LevelManagement
