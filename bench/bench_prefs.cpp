// Preference store costs: what a frame with writes costs the main thread, how long until it is
// on disk, and what committing the same writes one by one would cost instead.
// The file lives under $TMPDIR (or /tmp); point TMPDIR at the disk you want to measure.
#include "engine/prefs/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWrites = 80;

// A store in a fresh folder, with entry names shaped like the game's level flags.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "nw-bench-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        store_.emplace(dir_ / "prefs.sqlite3");
        for (int i = 0; i < kWrites; ++i) names_.push_back("bOOlleVEl" + std::to_string(i) + "UNLOCkedbOOl");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    nw::SqlitePreferenceStore& store() { return *store_; }
    const std::string& name(int i) const { return names_[static_cast<size_t>(i)]; }

private:
    fs::path dir_;
    std::optional<nw::SqlitePreferenceStore> store_;
    std::vector<std::string> names_;
};

// (1) The main thread's share: 80 writes and the hand-over at the end of the frame. Timed by
// hand so the Flush that gives every frame an idle writer, as in play, is left out; a fixed
// count keeps the untimed Flushes from stretching the run.
void BM_FrameMainThread(benchmark::State& state) {
    BenchStore b;
    int round = 0;
    for (auto _ : state) {
        ++round;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kWrites; ++i) b.store().SetInt(b.name(i), round + i);
        b.store().EndFrame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        b.store().Flush();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_FrameMainThread)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

// (2) From the first write until the frame is committed: one transaction of 80 rows.
void BM_FrameUntilCommitted(benchmark::State& state) {
    BenchStore b;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kWrites; ++i) b.store().SetInt(b.name(i), round + i);
        b.store().Flush();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_FrameUntilCommitted)->Unit(benchmark::kMicrosecond)->UseRealTime();

// (3) The same 80 writes as 80 transactions, each waited for before the next.
void BM_EightyTransactions(benchmark::State& state) {
    BenchStore b;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kWrites; ++i) {
            b.store().SetInt(b.name(i), round + i);
            b.store().Flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_EightyTransactions)->Unit(benchmark::kMicrosecond)->UseRealTime();

// (3b) 80 frames of one write each, handed over without waiting, then one Flush: frames that
// reach a busy writer are joined into its next transaction.
void BM_EightyFramesThenFlush(benchmark::State& state) {
    BenchStore b;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kWrites; ++i) {
            b.store().SetInt(b.name(i), round + i);
            b.store().EndFrame();
        }
        b.store().Flush();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_EightyFramesThenFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
