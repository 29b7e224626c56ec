/*
 * Guards one play of a level with a single flag: StartLevel clears it, FinishLevel sets it, and
 * while it is set further finishes and failures are ignored.
 */
#include "levels/Level.h"

#include "levels/LevelManager.h"
#include "nw/Log.h"
#include "nw/Objects.h"

void Level::Bind(nw::ClassBuilder<Level>& b) {
    b.Field("onLevelStart", &Level::onLevelStart)
        .Field("onLevelFinished", &Level::onLevelFinished)
        .Field("onLevelFailed", &Level::onLevelFailed)
        .Method("StartLevel", &Level::StartLevel)
        .Method("FinishLevel", &Level::FinishLevel)
        .Method("LevelFailed", &Level::LevelFailed)
        .Property("finished", &Level::finished);
}
NW_REGISTER(Level)

namespace {
RAZUDIZ::LevelManagement::LevelManager* SceneLevelManager() {
    auto* manager = nw::Objects::FindObjectOfType<RAZUDIZ::LevelManagement::LevelManager>();
    if (!manager) nw::Log::Error("Level: no level manager in the loaded scenes");
    return manager;
}
}  // namespace

void Level::StartLevel() {
    finished_ = false;
    onLevelStart.Invoke();
}

void Level::FinishLevel() {
    if (finished_) return;
    // Set before the list runs, so a handler that calls FinishLevel or LevelFailed again returns
    // at once instead of recursing.
    finished_ = true;
    onLevelFinished.Invoke();
    if (auto* manager = SceneLevelManager()) manager->FinishLevel();
}

void Level::LevelFailed() {
    if (finished_) return;
    // A failure leaves the flag unset, so a later finish still counts.
    onLevelFailed.Invoke();
    if (auto* manager = SceneLevelManager()) manager->LevelFailed();
}
