// Cost of making data durable: one Save of ten changed keys, one atomic write of a 2 KB file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/sqlite_key_value_store.h"

namespace {
namespace fs = std::filesystem;
using snackboard::FileSystem;
using snackboard::SqliteKeyValueStore;

// fsync is the cost being measured, so the folder must be on a real disk: set TMPDIR if /tmp is
// tmpfs.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "store_bench_XXXXXX").string();
        // mkdtemp fills in the six X's inside the buffer it is given, so pattern has to be a
        // mutable string and afterwards holds the name of the folder just created.
        path = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal through ec instead of throwing, because
        // an exception leaving a destructor would end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// Per-operation percentiles, which repetition statistics (means of runs) cannot give.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    // With no samples, micros.size() - 1 would wrap round and back() would be undefined, so an
    // empty run gets no counters.
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // Takes the sample at rank q without interpolating, which relies on the sort above. With 250
    // samples, 0.99 * 250 = 247.5 is cut to index 247, and the median is index 125. The min keeps
    // a q of 1 inside the vector.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// Times a single call on the monotonic clock, so a change of the system time cannot distort a
// sample. The return value of op is dropped, so the callers report failures from inside their
// lambdas.
template <typename Op>
double TimeMicros(Op&& op) {
    auto start = std::chrono::steady_clock::now();
    op();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_SqliteSaveTenChangedKeys(benchmark::State& state) {
    BenchFolder folder;
    // Declared after folder, so the store is destroyed before the folder holding its database is
    // removed.
    auto store = SqliteKeyValueStore::Open(folder.path + "/prefs.sqlite");
    const std::string keys[] = {"merged_coin",   "merged_exp",  "merged_player_level", "level_num", "maxfood_num",
                                "tutorial_show", "is_sound_on", "is_music_on",         "Adult",     "verifyTime"};
    std::vector<double> micros;
    int round = 0;
    for (auto _ : state) {
        // Setting the keys is kept out of the benchmark's own time; the percentiles leave it out
        // as well, since TimeMicros wraps Save alone.
        state.PauseTiming();
        // Gives every key a value it did not have in the previous iteration: 1 in the first, 2 in
        // the second, and so on.
        ++round;
        for (const std::string& key : keys) store->SetInt(key, round);
        state.ResumeTiming();
        micros.push_back(TimeMicros([&] {
            // SkipWithError does not leave the loop body: the failing call's time is still pushed,
            // and the loop ends at its next check.
            if (!store->Save()) state.SkipWithError("save failed");
        }));
    }
    ReportPercentiles(state, micros);
}
// Two seconds at least, to gather samples for the tail: with ten of them, p99 would be index 9,
// the same as the maximum.
BENCHMARK(BM_SqliteSaveTenChangedKeys)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_WriteFileAtomic2KB(benchmark::State& state) {
    BenchFolder folder;
    // The same path is used throughout, so every write after the first replaces an existing file.
    std::string path = folder.path + "/saved_game";
    std::string bytes(2048, '{');
    std::vector<double> micros;
    for (auto _ : state) {
        micros.push_back(TimeMicros([&] {
            if (!FileSystem::WriteFileAtomic(path, bytes).ok) state.SkipWithError("write failed");
        }));
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_WriteFileAtomic2KB)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    snackboard::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows from argv; whatever is left is reported
    // and stops the run before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
