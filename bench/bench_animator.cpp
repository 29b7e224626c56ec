// Loading an animator controller grows with its size: a scene whose animator names a controller
// of N states, each with one transition to the next and one event, loaded whole (read, checked,
// built). The complexity fit over N shows whether any step is worse than linear.
// The content folder is written under $TMPDIR (or /tmp) for each size and removed after it.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {
namespace fs = std::filesystem;

// A content folder of its own, removed when done.
struct Folder {
    fs::path dir;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "nw-bench-anim-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        dir = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative, std::ios::binary) << text;
    }
};

std::string Controller(int states) {
    std::string s = R"({"class": "AnimatorController", "fields": {"parameters": [{"name": "go", "type": "Trigger"}], "states": [)";
    for (int i = 0; i < states; ++i) {
        s += fmt::format(R"({}{{"name": "S{}", "length": 1, "events": [{{"time": 0.5, "functionName": "Step"}}],)"
                         R"( "transitions": [{{"to": "S{}", "conditions": [{{"parameter": "go", "mode": "Trigger"}}]}}]}})",
                         i ? ", " : "", i, (i + 1) % states);
    }
    return s + "]}}";
}

void BM_LoadAnimatorController(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Folder content;
    content.Write("scenes.json", R"({"scenes": [{"name": "Level", "file": "scenes/Level.json"}]})");
    content.Write("anim/big.json", Controller(n));
    content.Write("scenes/Level.json", R"({"objects": [{"name": "Clown", "components": [{"class": "Animator", )"
                                       R"("fields": {"controller": {"asset": "anim/big.json"}}}]}]})");
    for (auto _ : state) {
        nw::Engine engine(nw::EngineOptions{.contentDir = content.dir});
        nw::LoadError listError;
        if (!engine.content().LoadSceneList(&listError)) throw std::runtime_error(listError.ToString());
        std::string error;
        if (!engine.LoadSceneNow(0, &error)) throw std::runtime_error(error);
        benchmark::DoNotOptimize(engine);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LoadAnimatorController)->RangeMultiplier(2)->Range(2500, 40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
