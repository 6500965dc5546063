// SIGKILL at random moments of a scripted session: the store stays sound, the saved game is a state
// the game really had, and the next start restores it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <tuple>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/saved_info.h"
#include "engine/file_system.h"
#include "engine/json_fields.h"
#include "engine/sqlite_key_value_store.h"
#include "support/temp_dir.h"
#include "support/sqlite_integrity.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Pieces as sorted [row, col, type, level] and the cells' locks: what the saved game holds.
struct BoardState {
    std::vector<std::vector<int>> pieces;
    std::vector<bool> locks;
    bool operator<(const BoardState& o) const { return std::tie(pieces, locks) < std::tie(o.pieces, o.locks); }
    bool operator==(const BoardState& o) const { return pieces == o.pieces && locks == o.locks; }
};

struct GameRun {
    std::vector<Json> dumps;
    int exitCode = -1;
    bool killed = false;
    std::string errors;
    std::chrono::milliseconds firstDump{0};  // when the first output arrived
};

// The game binary on `script`, killed after `killAfter` unless it ends first.
GameRun RunGame(const std::string& script, const std::string& data, std::chrono::milliseconds killAfter) {
    GameRun run;
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return run;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        ::close(out[1]);
        ::close(err[1]);
        ::execl(SNACKBOARD_GAME_BINARY, SNACKBOARD_GAME_BINARY, "--headless", "--script", script.c_str(), "--data-dir",
                data.c_str(), "--assets-dir", SNACKBOARD_ASSETS_DIR, "--seed", "7", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    std::string text;
    const auto started = Clock::now();
    auto deadline = started + killAfter;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            run.killed = true;
            break;
        }
        pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(std::min<long long>(left, 50))) <= 0) continue;
        char buffer[8192];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                (i == 0 ? outOpen : errOpen) = false;
            } else {
                if (i == 0 && text.empty()) {
                    run.firstDump = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
                }
                (i == 0 ? text : run.errors).append(buffer, static_cast<size_t>(n));
            }
        }
    }
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) run.killed = true;
    // A line cut by the kill is not a state the test saw.
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        if (auto line = ParseJson(std::string_view(text).substr(start, end - start), "dump")) run.dumps.push_back(*line);
    }
    return run;
}

BoardState FromDump(const Json& dump) {
    BoardState state;
    for (const Json& p : dump["pieces"]) state.pieces.push_back(p.get<std::vector<int>>());
    std::sort(state.pieces.begin(), state.pieces.end());
    for (const Json& c : dump["cells"]) state.locks.push_back(c["isLocked"].get<bool>());
    return state;
}

// Whether `saved` could be the board part way from `before` to `after`: every cell holds what it
// held in one of the two. A step of the session (a drag, a few frames) can hold two changes, say a
// kitchen piece landing while another is sold, and the writer may catch the board between them.
bool Between(const BoardState& saved, const BoardState& before, const BoardState& after) {
    if (saved.locks.size() != before.locks.size() || before.locks.size() != after.locks.size()) return false;
    auto at = [](const BoardState& s, int row, int col) -> std::vector<int> {
        for (const auto& p : s.pieces) {
            if (p[0] == row && p[1] == col) return p;
        }
        return {};
    };
    for (const auto& p : saved.pieces) {
        if (std::count_if(saved.pieces.begin(), saved.pieces.end(),
                          [&](const auto& q) { return q[0] == p[0] && q[1] == p[1]; }) != 1) {
            return false;
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            auto piece = at(saved, row, col);
            if (piece != at(before, row, col) && piece != at(after, row, col)) return false;
        }
    }
    for (size_t n = 0; n < saved.locks.size(); ++n) {
        if (saved.locks[n] != before.locks[n] && saved.locks[n] != after.locks[n]) return false;
    }
    return true;
}

BoardState FromSaved(const SavedInfo& saved) {
    BoardState state;
    for (const FoodInfo& f : saved.foodInfo) state.pieces.push_back({f.row, f.col, f.type, f.level});
    std::sort(state.pieces.begin(), state.pieces.end());
    for (const CheckerInfo& c : saved.checkerInfo) state.locks.push_back(c.isLocked);
    return state;
}

// Opened for writing, as the game opens it, so a journal left by the kill is rolled in first.
std::string StoreIntegrity(const std::string& path) { return SqliteIntegrity(path, SQLITE_OPEN_READWRITE); }

int Kills() {
    const char* text = std::getenv("SNACKBOARD_KILLS");
    return text ? std::max(1, std::atoi(text)) : 20;
}

unsigned KillSeed() {
    const char* text = std::getenv("SNACKBOARD_KILL_SEED");
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 1u;
}

TEST(KillTest, RandomKillsNeverLoseOrCorruptTheGame) {
    testing::TempDir dir;
    // Past the tutorial with coins to spend: buy pieces and cells until the board is full, then
    // move pieces about.
    std::string script = "set tutorial_show 1\nset merged_player_level 20\nset merged_coin 100000\ndump\n";
    for (const char* cell : {"1,1", "1,2", "1,3", "2,0", "2,1", "2,2", "2,3"}) {
        script += "click purchase\nframes 8\ndump\nclick unlock " + std::string(cell) + "\nframes 8\ndump\n";
    }
    for (int i = 0; i < 4; ++i) script += "click purchase\nframes 8\ndump\n";
    // Merges, swaps and moves on the full board, and a sale.
    for (const char* move : {"0,0 0,1", "0,2 0,3", "1,0 1,1", "0,1 0,3", "1,2 2,2", "2,0 2,1", "0,3 bin", "2,3 0,3"}) {
        script += "drag " + std::string(move) + "\nframes 8\ndump\n";
    }
    script += "quit\n";
    const std::string scriptPath = dir / "session.script";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(scriptPath, script).ok);
    const std::string restorePath = dir / "restore.script";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(restorePath, "dump\nquit\n").ok);

    // One run to the end: every state the session passes through, and how long it takes.
    auto started = Clock::now();
    GameRun reference = RunGame(scriptPath, dir / "reference", 60s);
    auto length = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    ASSERT_EQ(reference.exitCode, 0) << reference.errors;
    ASSERT_GT(reference.dumps.size(), 10u);
    std::vector<BoardState> steps;
    std::set<int> coins;
    for (const Json& dump : reference.dumps) {
        steps.push_back(FromDump(dump));
        coins.insert(dump["coin"].get<int>());
    }
    const std::set<BoardState> states(steps.begin(), steps.end());
    auto hadState = [&](const BoardState& saved) {
        if (states.count(saved)) return true;
        for (size_t i = 1; i < steps.size(); ++i) {
            if (Between(saved, steps[i - 1], steps[i])) return true;
        }
        return false;
    };

    // A quarter of the kills anywhere in the run, the rest once the session plays, where it saves.
    std::mt19937 random(KillSeed());
    std::uniform_int_distribution<long long> anywhere(0, length.count());
    std::uniform_int_distribution<long long> playing(reference.firstDump.count(), length.count());
    std::uniform_int_distribution<int> quarter(0, 3);
    int withSavedGame = 0;
    for (int kill = 0; kill < Kills(); ++kill) {
        const long long at = quarter(random) == 0 ? anywhere(random) : playing(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " at " + std::to_string(at) + " ms (seed " +
                     std::to_string(KillSeed()) + ")");
        const std::string data = dir / ("kill" + std::to_string(kill));
        GameRun killed = RunGame(scriptPath, data, std::chrono::milliseconds(at));

        const std::string store = data + "/prefs.sqlite";
        int storedCoins = 500;  // what a store without the key reads as
        if (FileSystem::Exists(store)) {
            EXPECT_EQ(StoreIntegrity(store), "ok");
            auto values = SqliteKeyValueStore::Open(store);
            storedCoins = values->GetInt("merged_coin", 500);
            EXPECT_TRUE(storedCoins == 500 || coins.count(storedCoins) == 1) << storedCoins;
        }
        std::optional<BoardState> saved;
        if (FileSystem::Exists(data + "/saved_game")) {
            ReadResult file = FileSystem::ReadFile(data + "/saved_game");
            ASSERT_TRUE(file.ok);
            SavedGameRead read = ReadSavedGameJson(file.bytes, "saved_game");
            ASSERT_TRUE(read.ok) << read.error << ": " << file.bytes;
            saved = FromSaved(read.saved);
            EXPECT_TRUE(hadState(*saved)) << "the saved game is no state the session had: " << file.bytes;
            ++withSavedGame;
        }

        // The next start picks up where the killed run stopped.
        GameRun next = RunGame(restorePath, data, 60s);
        ASSERT_EQ(next.exitCode, 0) << next.errors;
        ASSERT_EQ(next.dumps.size(), 1u);
        const Json& restored = next.dumps[0];
        EXPECT_EQ(restored["coin"].get<int>(), storedCoins);
        if (saved && restored["isGameReady"].get<bool>()) {
            EXPECT_EQ(FromDump(restored), *saved);
        }
    }
    std::printf("%d kills, %d with a saved game on disk\n", Kills(), withSavedGame);
}

}  // namespace
}  // namespace snackboard
