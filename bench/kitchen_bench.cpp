// The kitchen's fixed step while the cool-down runs (ns), and drawing a request set for the largest request row (µs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "config/game_settings.h"
#include "core/game_root.h"
#include "engine/image.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/service_setup.h"
#include "engine/world.h"
#include "kitchen/purchase_bar.h"
#include "kitchen/request_bar.h"
#include "scene/scene_builder.h"

namespace snackboard {
namespace {

const std::string kAssets = SNACKBOARD_ASSETS_DIR;

// The real scene after its start-up, past the tutorial.
struct Game {
    World world;
    GameRoot* root = nullptr;

    Game() {
        Log::SetQuiet(true);
        InstallHeadlessServices(world, 1);
        world.services.store->SetInt("tutorial_show", 1);
        GameSettings settings;
        root = BuildScene(world, kAssets, settings);
        if (!root) return;
        root->packagedFolder = kAssets + "/tables";
        for (int i = 0; i < 600 && root->startupState != StartupState::Running; ++i) world.StepFrames(1);
    }
    bool Ready() const { return root && root->startupState == StartupState::Running; }
};

void BM_PurchaseBarFixedStep(benchmark::State& state) {
    Game game;
    if (!game.Ready()) {
        state.SkipWithError("start-up did not finish");
        return;
    }
    PurchaseBar* bar = game.root->purchaseBar.Get();
    bar->info.cdTime = 1 << 30;  // always counting, never due: the step every frame pays
    for (auto _ : state) {
        bar->FixedUpdate();
        benchmark::DoNotOptimize(bar->foodProgress.Get());
    }
}
BENCHMARK(BM_PurchaseBarFixedStep);

void BM_RequestBarResetLargestRow(benchmark::State& state) {
    Game game;
    if (!game.Ready()) {
        state.SkipWithError("start-up did not finish");
        return;
    }
    // The row that asks for the most foods from the widest level range.
    const auto& table = game.root->requestInfoList;
    auto largest = std::max_element(table.begin(), table.end(), [](const RequestInfo& a, const RequestInfo& b) {
        return std::pair(a.reqCountHigh, a.reqLevelHigh - a.reqLevelLow) <
               std::pair(b.reqCountHigh, b.reqLevelHigh - b.reqLevelLow);
    });
    game.world.services.store->SetInt("merged_player_level", static_cast<int>(largest - table.begin()));
    RequestBar* bar = game.root->requestBar.Get();
    int frame = 0;
    for (auto _ : state) {
        bar->ResetBar();
        if (++frame % 64 == 0) {
            // Old slots are freed at the end of a frame.
            state.PauseTiming();
            game.world.StepFrames(1);
            state.ResumeTiming();
        }
    }
    state.counters["slots"] = static_cast<double>(bar->requestList.size());
}
BENCHMARK(BM_RequestBarResetLargestRow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
