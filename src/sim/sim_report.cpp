// Writing the simulator's table, summary and plot.
#include "sim/sim_report.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

namespace snackboard {

namespace fs = std::filesystem;

// Turns finished player runs into a CSV table and a JSON summary, then has a Python script draw
// the plot. The table and summary functions only read the runs and leave storing the result to the
// caller. Drawing starts a child process that is given the path of progress.csv, so that file must
// be on disk first. An empty script path stands for "not found" between the search and the
// drawing, which turns it into a message. Levels are held from 0 and written from 1 in both
// outputs.
void WriteProgressCsv(const std::vector<PlayerRun>& runs, std::ostream& out) {
    out << "player,seed,minute,level,exp,coins,pieces,open_cells,guests_served,pieces_bought,merged,recycled,"
           "coins_earned,coins_spent,top_food,guests_met\n";
    for (const PlayerRun& run : runs) {
        for (const ProgressRow& r : run.rows) {
            out << fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n", r.player, run.seed, r.minute,
                               r.level + 1, r.exp, r.coins, r.pieces, r.openCells, r.served, r.bought, r.merged,
                               r.recycled, r.earned, r.spent, r.topFood, r.guestsMet);
        }
    }
}

// Sorts its own copy, so the caller's order stays. With 10, 20, 40 and q 0.9 the position is 0.9 *
// 2 = 1.8, so the result lies 0.8 of the way from 20 to 40: 36.
double Percentile(std::vector<double> values, double q) {
    // Must come before the size() - 1 below, which is unsigned and would wrap on an empty list.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const size_t low = static_cast<size_t>(std::floor(at));
    // At q = 1, or with a single value, low is already the last index; the cap keeps high inside
    // the list.
    const size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

namespace {

// Halves go away from zero. 0.123456 with 4 digits becomes 1234.56, then 1235, then 0.1235.
double Round(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

}  // namespace

Json BuildSummary(const std::vector<PlayerRun>& runs, double hours, const std::string& bot, uint64_t seed) {
    Json summary = Json::object();
    summary["bot"] = bot;
    summary["seed"] = seed;
    summary["players"] = runs.size();
    summary["hours"] = hours;
    size_t topLevel = 0;
    // The longest list sets the number of level entries, so each entry has at least one player
    // behind it.
    for (const PlayerRun& run : runs) topLevel = std::max(topLevel, run.levelReachedAt.size());
    Json levels = Json::array();
    for (size_t level = 0; level < topLevel; ++level) {
        std::vector<double> minutes;
        for (const PlayerRun& run : runs) {
            // Players that never got this far are left out, not counted as 0, which would pull the
            // times down.
            if (level < run.levelReachedAt.size()) minutes.push_back(run.levelReachedAt[level] / 60.0);
        }
        Json entry = Json::object();
        entry["level"] = level + 1;  // as the screen shows it
        entry["players_reached"] = minutes.size();
        entry["minutes_median"] = Round(Percentile(minutes, 0.5), 2);
        entry["minutes_p10"] = Round(Percentile(minutes, 0.1), 2);
        entry["minutes_p90"] = Round(Percentile(minutes, 0.9), 2);
        levels.push_back(std::move(entry));
    }
    summary["levels"] = std::move(levels);
    Json players = Json::array();
    std::vector<double> coinRates, guestRates;
    for (const PlayerRun& run : runs) {
        Json p = Json::object();
        p["player"] = run.player;
        p["seed"] = run.seed;
        p["game_hours"] = Round(run.gameSeconds / 3600.0, 4);
        p["ok"] = run.ok;
        if (!run.ok) p["failure"] = run.failure;
        const double playedHours = run.gameSeconds / 3600.0;
        // A run with no rows or no game time is still listed, but without level and rates.
        if (!run.rows.empty() && playedHours > 0) {
            const ProgressRow& last = run.rows.back();
            // Rates use the minute of the last row, not gameSeconds, because the totals come from
            // that row. 900 coins earned by minute 90 give 900 / 1.5 = 600 per hour.
            const double lastHours = last.minute / 60.0;
            const double coinsPerHour = lastHours > 0 ? static_cast<double>(last.earned) / lastHours : 0;
            const double guestsPerHour = lastHours > 0 ? last.served / lastHours : 0;
            p["level"] = last.level + 1;
            p["coins_per_hour"] = Round(coinsPerHour, 1);
            p["guests_per_hour"] = Round(guestsPerHour, 2);
            // A last row at minute 0 has no rate; its placeholder 0 must not enter the medians.
            if (lastHours > 0) {
                coinRates.push_back(coinsPerHour);
                guestRates.push_back(guestsPerHour);
            }
        }
        p["wall_seconds"] = Round(run.wallSeconds, 3);
        players.push_back(std::move(p));
    }
    summary["coins_per_hour_median"] = Round(Percentile(coinRates, 0.5), 1);
    summary["guests_per_hour_median"] = Round(Percentile(guestRates, 0.5), 2);
    summary["per_player"] = std::move(players);
    return summary;
}

std::string FindPlotScript(const std::string& assetsDir) {
    std::vector<fs::path> candidates;
    if (!assetsDir.empty()) candidates.push_back(fs::path(assetsDir).parent_path() / "tools" / "plot_progress.py");
    // Fallback relative to the current directory, tried after the path beside the assets.
    candidates.push_back(fs::path("tools") / "plot_progress.py");
    for (const fs::path& p : candidates) {
        std::error_code ec;
        // The error_code form makes an unreadable path count as absent instead of throwing.
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

namespace {

// Arguments go to the interpreter as they are: no shell reads the paths.
int RunPython(const char* python, const std::string& script, const std::string& csv, const std::string& png,
              bool quiet) {
    // The child becomes the interpreter while the parent waits. The result is the raw wait status,
    // to be decoded with the W macros, or -1 when forking or waiting failed.
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (quiet) {
            // Only standard error is silenced. If /dev/null cannot be opened, the script still
            // runs, with its messages showing.
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
        }
        execlp(python, python, script.c_str(), csv.c_str(), png.c_str(), static_cast<char*>(nullptr));
        // Reached only when execlp failed. _exit skips exit handlers and the buffers copied from
        // the parent, which could otherwise be written twice; DrawPlot reads 127 as a missing
        // interpreter.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means wait again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace

bool DrawPlot(const std::string& script, const std::string& outDir, std::string& message) {
    if (script.empty()) {
        message = "simulate: tools/plot_progress.py not found; progress.png was not drawn";
        return false;
    }
    const std::string csv = (fs::path(outDir) / "progress.csv").string();
    const std::string png = (fs::path(outDir) / "progress.png").string();
    // The interpreter on the PATH first, then the system's own, where the Debian package installs matplotlib.
    int status = 0;
    const char* pythons[] = {"python3", "/usr/bin/python3"};
    for (const char* python : pythons) {
        // Only the last try speaks: the first one's missing matplotlib is no news if the second has it.
        status = RunPython(python, script, csv, png, python != pythons[1]);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    }
    // After the loop, status belongs to the second interpreter. A child ended by a signal has no
    // exit code and gets -1, which leads to the general message.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return true;
    if (code == 3) {
        message =
            "simulate: matplotlib is not installed (Debian package python3-matplotlib); progress.png was not drawn";
    } else if (code == 127) {
        message = "simulate: python3 is not installed; progress.png was not drawn";
    } else {
        message = fmt::format("simulate: {} failed (status {}); progress.png was not drawn", script, code);
    }
    return false;
}

}  // namespace snackboard
