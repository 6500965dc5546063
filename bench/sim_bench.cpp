// The balance simulator's speed: one player's simulated hour, and the scaling from one thread to all cores.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "engine/log.h"
#include "sim/sim_player.h"
#include "sim/simulate.h"

namespace snackboard {
namespace {

SimOptions Options(double hours) {
    SimOptions options;
    options.hours = hours;
    options.seed = 1;
    options.assetsDir = SNACKBOARD_ASSETS_DIR;
    options.plot = false;
    options.progressBar = false;
    options.stallMinutes = 0;  // a stuck player still plays its whole hour, so every round does the same work
    return options;
}

// One player, one game hour, start-up included, invariants on (as `simulate` runs by default).
// The aim is at most 0.36 s a round: 10,000 times real time.
void BM_SimulatedHour(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    SimOptions options = Options(1.0);
    options.check = state.range(0) != 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        PlayerRun run = RunPlayer(options, 0);
        gameSeconds += run.gameSeconds;
        benchmark::DoNotOptimize(run.rows.data());
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    Log::SetMinimumLevel(LogLevel::Debug);
}
BENCHMARK(BM_SimulatedHour)->ArgName("check")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// As many players as threads, a quarter of a game hour each: total game seconds per wall second.
void BM_SimulateScaling(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    const auto out = std::filesystem::temp_directory_path() / "snackboard-sim-bench";
    SimOptions options = Options(0.25);
    options.players = static_cast<int>(state.range(0));
    options.threads = options.players;
    options.outDir = out.string();
    for (auto _ : state) {
        std::ostringstream sink;
        benchmark::DoNotOptimize(RunSimulate(options, sink, sink));
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(
        900.0 * options.players * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    Log::SetMinimumLevel(LogLevel::Debug);
}
BENCHMARK(BM_SimulateScaling)
    ->ArgName("threads")
    ->Apply([](benchmark::internal::Benchmark* b) {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        for (int n = 1; n < cores; n *= 2) b->Arg(n);
        b->Arg(cores);
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace snackboard
BENCHMARK_MAIN();
