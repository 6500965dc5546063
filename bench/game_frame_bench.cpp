// The whole game stepped headless on the virtual clock, as the simulator and the tests run it: no drawing, no sleeping.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_session.h"
#include "core/game_root.h"
#include "engine/log.h"
#include "scene/game_session.h"

namespace snackboard {
namespace {

RunOptions Options(const std::filesystem::path& dir) {
    return BenchSessionOptions((dir / "data").string(), (dir / "cache").string());
}

// Runs the start-up to the playable board, then some game time so the first guest is in.
bool RunToPlay(GameSession& session, double extraSeconds) {
    World& world = session.GetWorld();
    GameRoot* root = session.Root();
    for (int frames = 0; root && frames < 100000; ++frames) {
        if (root->startupState == StartupState::Running) break;
        if (root->startupState == StartupState::Failed) return false;
        world.StepFrames(1);
    }
    if (!root || root->startupState != StartupState::Running) return false;
    world.StepSeconds(extraSeconds);
    return true;
}

// Runs `measure` on a game at play, in a folder of its own removed afterwards.
template <typename Measure>
void AtPlay(benchmark::State& state, const char* folder, Measure measure) {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dir);
    {
        GameSession session(Options(dir));
        if (!RunToPlay(session, 10)) {
            state.SkipWithError("the game did not reach the board");
            return;
        }
        measure(session.GetWorld());
    }
    std::filesystem::remove_all(dir);
}

// One game minute a round (3,600 frames at 60 fps); reports game seconds per wall second.
void BM_GameMinute(benchmark::State& state) {
    AtPlay(state, "snackboard-game-frame-bench", [&](World& world) {
        for (auto _ : state) world.StepFrames(3600);
        state.counters["game_s_per_wall_s"] =
            benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["components"] = static_cast<double>(world.ComponentCount());
    });
}
BENCHMARK(BM_GameMinute)->Unit(benchmark::kMillisecond);

// A single frame of the same game, for the per-frame cost.
void BM_GameFrame(benchmark::State& state) {
    AtPlay(state, "snackboard-game-frame-bench-1", [&](World& world) {
        for (auto _ : state) world.Step(1.0 / 60.0);
        state.SetItemsProcessed(state.iterations());
    });
}
BENCHMARK(BM_GameFrame);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
