// The game's static fronts on a hot path: a global component's Instance() and the top food level, with and without a
// world.
#include <benchmark/benchmark.h>

#include "config/food_info.h"
#include "engine/log.h"
#include "engine/service_setup.h"
#include "engine/world.h"
#include "pieces/audio_manager.h"
#include "util/localization.h"

namespace snackboard {
namespace {

// What every cell asks each frame: the language revision, through Localization::Instance().
void BM_InstanceInWorld(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    InstallHeadlessServices(world);
    world.CreateObject("Localization")->AddComponent<Localization>();
    world.CreateObject("AudioManager")->AddComponent<AudioManager>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LanguageRevision());
        benchmark::DoNotOptimize(AudioManager::Instance());
        benchmark::ClobberMemory();  // read again each time, as a frame would
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_InstanceInWorld);

// A tool with no world asks the same and gets nothing.
void BM_InstanceNoWorld(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(AudioManager::Instance());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstanceNoWorld);

// The merge and hint paths compare against the top level.
void BM_MaxLevelInWorld(benchmark::State& state) {
    World world;
    InstallHeadlessServices(world);
    int sum = 0;
    for (auto _ : state) {
        int level = FoodInfo::maxLevel;
        benchmark::DoNotOptimize(sum += level);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaxLevelInWorld);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
