// Saving the player's progress: RirodLevelManager::SaveLevelData writes two flags for each of the
// 40 levels (80 entries). The main thread only hands the frame's writes to the store's writer
// thread; the disk is the writer's business.
#include "engine/core/Engine.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "levels/LevelsData.h"
#include "levels/RirodLevelManager.h"
#include "persistence/GMPlayerPrefs.h"
#include "nw/SceneObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using RAZUDIZ::DataManagement::GMPlayerPrefs;
using RAZUDIZ::LevelManagement::LevelsData;

// An engine on the shipped content, a store in a scratch folder, and a level manager that is
// never woken (it only saves).
struct SaveRig {
    fs::path dir;
    std::unique_ptr<nw::Engine> engine;
    std::unique_ptr<nw::SqlitePreferenceStore> store;
    RirodLevelManager* manager = nullptr;
    LevelsData* catalogue = nullptr;

    SaveRig() {
        std::string pattern = (fs::temp_directory_path() / "nw-bench-save-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = NIGHTWARD_CONTENT_DIR});
        store = std::make_unique<nw::SqlitePreferenceStore>(dir / "prefs.sqlite3");
        engine->SetPrefs(store.get());
        nw::LoadError error;
        catalogue = static_cast<LevelsData*>(engine->content().GetAsset("data/levels.json", &error));
        nw::SceneObject* holder = nw::SceneObject::Create("LevelManager");
        holder->SetActive(false);
        manager = holder->AddComponent<RirodLevelManager>();
        manager->levelsData = catalogue;
    }
    ~SaveRig() {
        engine.reset();
        store.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Flips every flag so each save really changes all 80 entries.
    void Touch(int64_t round) {
        for (auto& record : catalogue->levels) {
            record.isUnlocked = round % 2 == 0;
            record.hasCompleted = round % 2 == 1;
        }
    }
};

// The main thread's share: 80 writes and the end-of-frame hand-over.
void BM_SaveLevelDataMainThread(benchmark::State& state) {
    SaveRig rig;
    int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.store->Flush();  // the writer is idle, as it is between saves in play
        rig.Touch(++round);
        state.ResumeTiming();
        rig.manager->SaveLevelData();
        rig.store->EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_SaveLevelDataMainThread)->Unit(benchmark::kMicrosecond);

// Until the frame that saved is durable: hand-over plus the writer's transaction.
void BM_SaveLevelDataUntilDurable(benchmark::State& state) {
    SaveRig rig;
    int64_t round = 0;
    for (auto _ : state) {
        rig.Touch(++round);
        rig.manager->SaveLevelData();
        rig.store->EndFrame();
        rig.store->Flush();
    }
}
BENCHMARK(BM_SaveLevelDataUntilDurable)->Unit(benchmark::kMicrosecond);

// The same 80 writes, each committed as a transaction of its own.
void BM_SaveLevelDataOneByOne(benchmark::State& state) {
    SaveRig rig;
    int64_t round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < rig.catalogue->levels.size(); ++i) {
            int index = static_cast<int>(i);
            GMPlayerPrefs::SaveBool(round % 2 == 0, RirodLevelManager::UnlockedKey(index));
            rig.store->Flush();
            GMPlayerPrefs::SaveBool(round % 2 == 1, RirodLevelManager::CompletedKey(index));
            rig.store->Flush();
        }
    }
}
BENCHMARK(BM_SaveLevelDataOneByOne)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
