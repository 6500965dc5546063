// Forking the game binary with piped standard streams, reading its dumps, and killing it on cue.
#include "app/game_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace snackboard::testing {

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int in = -1;  // the game's standard input, or -1
    int out = -1;
    int err = -1;
};

Child Spawn(const std::string& script, const std::string& data, const std::string& assets, bool pipeInput) {
    Child child;
    int in[2] = {-1, -1};
    int out[2];
    int err[2];
    if ((pipeInput && ::pipe(in) != 0) || ::pipe(out) != 0 || ::pipe(err) != 0) return child;
    child.pid = ::fork();
    if (child.pid == 0) {
        if (pipeInput) {
            ::dup2(in[0], STDIN_FILENO);
            ::close(in[0]);
            ::close(in[1]);
        }
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (int fd : {out[0], err[0], out[1], err[1]}) ::close(fd);
        ::execl(SNACKBOARD_GAME_BINARY, SNACKBOARD_GAME_BINARY, "--headless", "--script", script.c_str(), "--data-dir",
                data.c_str(), "--assets-dir", assets.c_str(), "--seed", "7", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pipeInput) {
        ::close(in[0]);
        child.in = in[1];
    }
    ::close(out[1]);
    ::close(err[1]);
    child.out = out[0];
    child.err = err[0];
    return child;
}

// Reads both streams until they close, the deadline passes or `stop` says so; then kills if asked.
template <typename Stop>
GameRun Collect(Child& child, Clock::time_point deadline, Stop stop) {
    GameRun run;
    std::string text;
    size_t parsedUpTo = 0;
    const auto started = Clock::now();
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            ::kill(child.pid, SIGKILL);
            run.killed = true;
            break;
        }
        pollfd fds[2] = {{outOpen ? child.out : -1, POLLIN, 0}, {errOpen ? child.err : -1, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(std::min<long long>(left, 50))) <= 0) continue;
        char buffer[8192];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                (i == 0 ? outOpen : errOpen) = false;
                continue;
            }
            if (i == 0 && text.empty()) {
                run.firstDump = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
            }
            (i == 0 ? text : run.errors).append(buffer, static_cast<size_t>(n));
        }
        for (size_t end; (end = text.find('\n', parsedUpTo)) != std::string::npos; parsedUpTo = end + 1) {
            if (auto line = ParseJson(std::string_view(text).substr(parsedUpTo, end - parsedUpTo), "dump")) {
                run.dumps.push_back(*line);
            }
        }
        if (stop(run)) {
            ::kill(child.pid, SIGKILL);
            run.killed = true;
            break;
        }
    }
    for (int fd : {child.in, child.out, child.err}) {
        if (fd >= 0) ::close(fd);
    }
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) run.killed = true;
    return run;
}

}  // namespace

std::string FrozenTablesAssets(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(folder) / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(SNACKBOARD_ASSETS_DIR)) {
        if (entry.path().filename() == "tables") continue;
        fs::create_directory_symlink(fs::absolute(entry.path()), assets / entry.path().filename());
    }
    fs::create_directory_symlink(SNACKBOARD_TEST_TABLES_DIR, assets / "tables");
    return assets.string();
}

GameRun RunGame(const std::string& script, const std::string& data, const std::string& assets,
                std::chrono::milliseconds killAfter) {
    Child child = Spawn(script, data, assets, false);
    if (child.pid < 0) return {};
    return Collect(child, Clock::now() + killAfter, [](const GameRun&) { return false; });
}

GameRun DriveGame(const std::vector<std::string>& lines, const std::string& data, const std::string& assets,
                  int killAtDump) {
    Child child = Spawn("-", data, assets, true);
    if (child.pid < 0) return {};
    std::string input;
    int dumps = 0;
    for (const std::string& line : lines) {
        input += line + "\n";
        if (killAtDump > 0 && line == "dump" && ++dumps == killAtDump) break;
    }
    // A script is far below a pipe's buffer: the write never waits for the game.
    const ssize_t written = ::write(child.in, input.data(), input.size());
    (void)written;
    if (killAtDump == 0) {
        ::close(child.in);
        child.in = -1;
    }
    const size_t want = static_cast<size_t>(killAtDump);
    return Collect(child, Clock::now() + std::chrono::seconds(60),
                   [want](const GameRun& run) { return want > 0 && run.dumps.size() >= want; });
}

std::vector<std::string> OrderOpening() {
    return {"set tutorial_show 1", "set merged_player_level 20", "set merged_exp 14440", "set merged_coin 100000"};
}

std::string OrderBoard(const std::vector<int>& order) {
    const int unlockLevel[12] = {0, 0, 0, 0, 0, 1, 2, 4, 6, 9, 12, 16};
    const int unlockCoin[12] = {0, 0, 0, 0, 0, 100, 250, 600, 1200, 2500, 5000, 10000};
    const int spawn[12] = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4};
    std::string cells;
    for (int n = 0; n < 12; ++n) {
        cells += std::string(n ? "," : "") + "{\"isLocked\":" + (n >= 5 ? "true" : "false") +
                 ",\"unlockLevel\":" + std::to_string(unlockLevel[n]) +
                 ",\"unlockCoin\":" + std::to_string(unlockCoin[n]) + ",\"spawnFoodId\":" + std::to_string(spawn[n]) +
                 "}";
    }
    std::string pieces;
    for (size_t i = 0; i <= order.size() && i < 5; ++i) {
        const int level = i < order.size() ? order[i] : 1;
        pieces += std::string(i ? "," : "") + "{\"type\":0,\"level\":" + std::to_string(level) +
                  ",\"row\":" + std::to_string(i / 4) + ",\"col\":" + std::to_string(i % 4) + "}";
    }
    return "{\"foodInfo\":[" + pieces + "],\"checkerInfo\":[" + cells + "]}";
}

}  // namespace snackboard::testing
