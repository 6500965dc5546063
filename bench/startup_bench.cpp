// Headless start-up with the packaged tables: session set-up (store, sprites, scene) and the run to a playable board.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_session.h"
#include "core/game_root.h"
#include "engine/log.h"
#include "engine/web_service.h"
#include "scene/game_session.h"

namespace snackboard {
namespace {

RunOptions Options(const std::string& dataDir) { return BenchSessionOptions(dataDir, dataDir + "/cache"); }

// From nothing to the end of the splash count; the 100 splash frames run on the virtual clock.
void BM_HeadlessStartup(benchmark::State& state) {
    Log::SetQuiet(true);
    std::string dir = (std::filesystem::temp_directory_path() / "snackboard-startup-bench").string();
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        GameSession session(Options(dir));
        World& world = session.GetWorld();
        GameRoot* root = session.Root();
        int frames = 0;
        while (root && root->startupState != StartupState::Running && root->startupState != StartupState::Failed &&
               frames < 100000) {
            world.StepFrames(1);
            ++frames;
        }
        benchmark::DoNotOptimize(frames);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
