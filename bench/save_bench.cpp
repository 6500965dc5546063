// The saved game on a full board: what SaveGameState costs the frame, and how long until the file is durable.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench_session.h"
#include "core/game_root.h"
#include "engine/log.h"
#include "pieces/food_item.h"
#include "scene/game_session.h"

namespace snackboard {
namespace {

namespace fs = std::filesystem;

// fsync is part of what is measured: point TMPDIR at a real disk if /tmp is tmpfs.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "save_bench_XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros, const std::string& prefix) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters[prefix + "p50_us"] = at(0.5);
    state.counters[prefix + "p99_us"] = at(0.99);
    state.counters[prefix + "max_us"] = micros.back();
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// A running game with every cell open and a piece on each, so the file is as long as it gets.
struct FullBoard {
    explicit FullBoard(const std::string& dir) {
        session = std::make_unique<GameSession>(BenchSessionOptions(dir, dir + "/cache"));
        root = session->Root();
        World& world = session->GetWorld();
        for (int frames = 0; root && frames < 100000; ++frames) {
            if (root->startupState == StartupState::Running || root->startupState == StartupState::Failed) break;
            world.StepFrames(1);
        }
        if (!root || root->startupState != StartupState::Running) return;
        for (auto& cell : root->checkerInfoList) cell->isLocked = false;
        for (int r = 0; r < GameRoot::rows; ++r) {
            for (int c = 0; c < GameRoot::columns; ++c) {
                if (!root->foodItems[r][c]) root->CreateFoodItem(r, c, 0, (r * 4 + c) % 10);
            }
        }
        ready = root->FlushSavedGame();
    }
    std::unique_ptr<GameSession> session;
    GameRoot* root = nullptr;
    bool ready = false;
};

// Saves back to back on a full board, each after one piece's coins changed: a save of an
// unchanged board reuses the last text, which is not what these measure. `untilDurable` also
// waits for the file to be synced and renamed in place.
void MeasureSaves(benchmark::State& state, bool untilDurable, const std::string& prefix) {
    Log::SetQuiet(true);
    BenchFolder folder;
    FullBoard board(folder.path);
    if (!board.ready) {
        state.SkipWithError("the game did not start");
        return;
    }
    FoodItem* piece = board.root->foodItems[0][0].Get();
    std::vector<double> micros;
    for (auto _ : state) {
        piece->info.coins ^= 1;
        auto start = std::chrono::steady_clock::now();
        board.root->SaveGameState();
        if (untilDurable && !board.root->FlushSavedGame()) state.SkipWithError("write failed");
        micros.push_back(Since(start));
    }
    board.root->FlushSavedGame();
    state.counters["bytes"] = static_cast<double>(board.root->LastSavedText().size());
    ReportPercentiles(state, micros, prefix);
}

// The frame's share: building the text and handing it to the writer thread.
void BM_SaveGameStateOnTheFrame(benchmark::State& state) { MeasureSaves(state, false, "frame_"); }
BENCHMARK(BM_SaveGameStateOnTheFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// From the call on the frame until the file is durable, one save at a time.
void BM_SaveGameStateUntilDurable(benchmark::State& state) { MeasureSaves(state, true, "durable_"); }
BENCHMARK(BM_SaveGameStateUntilDurable)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace snackboard

BENCHMARK_MAIN();
