// Guest rig parsing: the eight packaged rigs from text to skeletons, as the scene build does at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/skeleton_data.h"

namespace snackboard {
namespace {

// Times turning rig JSON text into skeleton data, without the disk. The .json files of the rigs
// folder are first read into memory, each kept with its path, and every timed round then parses
// the whole set, so the reported time is for all rigs together, not for one.
void BM_ParseEightRigs(benchmark::State& state) {
    Log::SetQuiet(true);
    std::vector<std::pair<std::string, std::string>> rigs;
    size_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FileSystem::Join(SNACKBOARD_ASSETS_DIR, "rigs"))) {
        if (entry.path().extension() != ".json") continue;
        ReadResult read = FileSystem::ReadFile(entry.path().string());
        // Counted before the move below, which may leave read.bytes empty.
        bytes += read.bytes.size();
        rigs.emplace_back(entry.path().string(), std::move(read.bytes));
    }
    for (auto _ : state) {
        for (const auto& [path, text] : rigs) {
            auto rig = SkeletonData::Parse(text, path);
            if (!rig->IsValid()) state.SkipWithError("a packaged rig does not parse");
            benchmark::DoNotOptimize(rig);
        }
    }
    // One round's bytes times the rounds: 400,000 bytes over 100 rounds give 40,000,000.
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["rigs"] = static_cast<double>(rigs.size());
}
BENCHMARK(BM_ParseEightRigs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
