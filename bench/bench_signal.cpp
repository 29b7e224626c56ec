// Listener costs: a raise over owned listeners (each checks its owner) against ownerless ones,
// and a listener that connects on enable and disconnects on disable, as level buttons do.
#include "nw/EventList.h"
#include "nw/Signal.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_RaiseOwned(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<nw::Object>> owners;
    nw::Signal<int> signal;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        owners.push_back(std::make_unique<nw::Object>());
        signal.Connect(owners.back().get(), [&sum](int v) { sum += v; });
    }
    for (auto _ : state) {
        signal.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RaiseOwned)->Arg(1)->Arg(8)->Arg(64);

void BM_RaiseOwnerless(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    nw::Signal<int> signal;
    int sum = 0;
    for (int i = 0; i < n; ++i) signal.Connect([&sum](int v) { sum += v; });
    for (auto _ : state) {
        signal.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RaiseOwnerless)->Arg(1)->Arg(8)->Arg(64);

// An empty event list, the common case: most lists in a scene never get a listener.
void BM_InvokeEmptyEventList(benchmark::State& state) {
    nw::EventList<> list;
    for (auto _ : state) list.Invoke();
}
BENCHMARK(BM_InvokeEmptyEventList);

void BM_ConnectRaiseDisconnect(benchmark::State& state) {
    auto owner = std::make_unique<nw::Object>();
    nw::EventList<> list;
    int clicks = 0;
    for (auto _ : state) {
        const int id = list.AddListener(owner.get(), [&clicks] { ++clicks; });
        list.Invoke();
        list.RemoveListener(id);
    }
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_ConnectRaiseDisconnect);

}  // namespace

BENCHMARK_MAIN();
