// The simulate command: a pool of threads, one world each, a progress bar, then the outputs.
#include "sim/simulate.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/folders.h"
#include "sim/balance_targets.h"
#include "sim/bot.h"
#include "sim/sim_player.h"
#include "sim/sim_report.h"

namespace snackboard {

namespace {

namespace fs = std::filesystem;

// Checks the options, plays all players on a pool of threads, then writes the table, summary and
// plot and prints the closing figures. Workers draw player indices from a shared counter and each
// fills only the slot of its own player, so results need no lock. Meanwhile the calling thread
// draws the bar from atomic progress values until the finished count reaches the number of
// players. It joins the pool before it reads any run. Failed players and missed checkpoints make
// the status 1 but do not stop the outputs.
std::string Bar(double fraction, int width) {
    const int filled = static_cast<int>(fraction * width);
    return std::string(static_cast<size_t>(std::clamp(filled, 0, width)), '#') +
           std::string(static_cast<size_t>(width - std::clamp(filled, 0, width)), '.');
}

// Old content is cut first, so a shorter text leaves no tail of the previous one. A failed open
// also gives false.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

int RunSimulate(const SimOptions& options, std::ostream& out, std::ostream& err) {
    // Written as a negation so that NaN is refused too: every comparison with NaN is false.
    if (!(options.hours > 0) || options.hours > 10000) {
        err << "simulate: --hours must be above 0 and at most 10000\n";
        return 2;
    }
    // The lower bound also matters for the thread count below, where std::clamp needs an upper
    // limit of at least 1.
    if (options.players < 1 || options.players > 100000) {
        err << "simulate: --players must be between 1 and 100000\n";
        return 2;
    }
    // This bot is made only to test the name and then dropped, so a wrong name ends the command
    // before any thread starts.
    if (!MakeBot(options.bot)) {
        std::string names;
        for (const std::string& name : BotNames()) names += (names.empty() ? "" : ", ") + name;
        err << fmt::format("simulate: no bot named \"{}\" (there are: {})\n", options.bot, names);
        return 2;
    }
    std::error_code ec;
    if (!options.tablesDir.empty() && !fs::is_directory(options.tablesDir, ec)) {
        err << fmt::format("simulate: --tables {} is not a folder\n", options.tablesDir);
        return 2;
    }
    // The error code is not read here; the folder test that follows decides, and it also accepts a
    // folder that was already there.
    fs::create_directories(options.outDir, ec);
    if (!fs::is_directory(options.outDir, ec)) {
        err << fmt::format("simulate: cannot make the output folder {}\n", options.outDir);
        return 2;
    }

    std::vector<Checkpoint> checkpoints;
    if (!options.targetsFile.empty()) {
        std::ifstream file(options.targetsFile, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        std::string error;
        // Targets are parsed before any play, so a mistake in them does not cost a whole run.
        auto parsed = file ? ParseCheckpoints(text.str(), error) : std::nullopt;
        if (!file) error = "cannot be read";
        if (!parsed) {
            err << fmt::format("simulate: --targets {}: {}\n", options.targetsFile, error);
            return 2;
        }
        checkpoints = std::move(*parsed);
    }

    // hardware_concurrency may return 0 when the number is unknown.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Threads beyond the number of players would find no work: 8 cores and 3 players give 3
    // threads.
    const int threads = std::clamp(options.threads > 0 ? options.threads : cores, 1, options.players);
    std::vector<PlayerRun> runs(static_cast<size_t>(options.players));
    // Built at full size because atomics cannot be moved. Workers keep references into it, so it
    // must not be resized while they run.
    std::vector<std::atomic<double>> played(static_cast<size_t>(options.players));
    for (auto& p : played) p = 0;
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::mutex finishedMutex;
    std::condition_variable finishedChanged;
    const auto wallStart = std::chrono::steady_clock::now();

    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // Each index goes to exactly one worker, and a worker stops at its first index past
            // the end. With 3 players and 2 threads the counter hands out 0, 1, 2, then 3 and 4 as
            // the stops.
            for (int i = next++; i < options.players; i = next++) {
                auto& mine = played[static_cast<size_t>(i)];
                // The callback runs on the worker and only stores into this player's atomic, which
                // the bar reads from the other thread.
                runs[static_cast<size_t>(i)] = RunPlayer(options, i, [&mine](double seconds) { mine = seconds; });
                {
                    // Counting under the mutex keeps the last finish from slipping in between the
                    // waiter's test and its wait, where the notification would be lost.
                    std::lock_guard<std::mutex> lock(finishedMutex);
                    ++finished;
                }
                finishedChanged.notify_all();
            }
        });
    }

    const double total = options.hours * 3600.0 * options.players;
    auto drawBar = [&] {
        double sum = 0;
        // Capped per player, so one that runs a little past the asked hours cannot push the bar
        // above 100%.
        for (const auto& p : played) sum += std::min(p.load(), options.hours * 3600.0);
        const double fraction = total > 0 ? sum / total : 1;
        // The carriage return redraws over the same line; with no newline, the flush is what makes
        // it show.
        err << fmt::format("\rsimulate [{}] {:3.0f}%  {}/{} players  {:.1f} game h", Bar(fraction, 30), fraction * 100,
                           finished.load(), options.players, sum / 3600.0)
            << std::flush;
    };
    {
        std::unique_lock<std::mutex> lock(finishedMutex);
        while (finished.load() < options.players) {
            if (options.progressBar) drawBar();
            // Waiting releases the mutex so workers can count. The timeout redraws the bar even
            // when no player finishes, and an early wake-up only repeats the loop test.
            finishedChanged.wait_for(lock, std::chrono::milliseconds(200));
        }
    }
    // The workers hold references to locals of this function, so they must have ended before it
    // goes on to return.
    for (std::thread& t : pool) t.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (options.progressBar) {
        // A player stopped early leaves its share unfilled; the bar ends full all the same.
        for (auto& p : played) p = options.hours * 3600.0;
        drawBar();
        err << '\n';
    }

    int status = 0;
    // Failures are held back until the bar has ended its line, and come out in player order
    // whatever order the players finished in.
    for (const PlayerRun& run : runs) {
        if (!run.ok) {
            err << "simulate: " << run.failure << '\n';
            status = 1;
        }
    }

    std::ostringstream csv;
    WriteProgressCsv(runs, csv);
    Json summary = BuildSummary(runs, options.hours, options.bot, options.seed);
    std::vector<CheckpointResult> measured = MeasureCheckpoints(runs, checkpoints);
    // The key is absent when there are no checkpoints.
    if (!checkpoints.empty()) summary["checkpoints"] = CheckpointsJson(measured);
    // If progress.csv cannot be written, summary.json is not tried.
    if (!WriteText(fs::path(options.outDir) / "progress.csv", csv.str()) ||
        !WriteText(fs::path(options.outDir) / "summary.json", summary.dump(2) + "\n")) {
        err << fmt::format("simulate: cannot write into {}\n", options.outDir);
        return 2;
    }
    // Comes after the writing because the plot is drawn from progress.csv on disk. A plot that
    // fails prints its message and leaves the status as it was.
    if (options.plot) {
        FolderOverrides folders;
        if (!options.assetsDir.empty()) folders.assetsDir = options.assetsDir;
        std::string message;
        if (!DrawPlot(FindPlotScript(ResolveFolders(folders).streamingAssetsPath), options.outDir, message)) {
            err << message << '\n';
        }
    }
    out << FormatCheckpoints(measured);
    for (const CheckpointResult& r : measured) {
        // All results have already gone to `out`; those outside their band are repeated on `err`
        // with the targets file and line.
        if (r.inBand) continue;
        err << fmt::format("simulate: {}:{}: ", options.targetsFile, r.checkpoint.line) << FormatCheckpoints({r});
        status = 1;
    }
    // Game time is summed over all players, so the speed counts the threads together: 4 players of
    // 10 h are 144000 s, and in 20 s of wall time that is 7200 x.
    double gameSeconds = 0;
    for (const PlayerRun& run : runs) gameSeconds += run.gameSeconds;
    out << fmt::format("simulate: {} player(s) x {} h on {} thread(s) in {:.2f} s ({:.0f} x real time); {} in {}\n",
                       options.players, options.hours, threads, wall, wall > 0 ? gameSeconds / wall : 0,
                       status == 0 ? "outputs" : "outputs (with failures)", options.outDir);
    return status;
}

}  // namespace snackboard
