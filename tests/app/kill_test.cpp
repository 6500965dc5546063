// SIGKILL at chosen and at random moments of a scripted session: the store stays sound, and the
// store and the saved game together hold coins, experience, level, pieces, cells and the counter
// of one moment the game really had, which the next start shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_process.h"
#include "core/saved_info.h"
#include "engine/file_system.h"
#include "engine/sqlite_key_value_store.h"
#include "kitchen/counter_state.h"
#include "support/sqlite_integrity.h"
#include "support/temp_dir.h"
#include "util/store_keys.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::DriveGame;
using testing::GameRun;
using testing::RunGame;

// Pieces as sorted [row, col, type, level] and the cells' locks: what the saved game holds.
struct BoardState {
    std::vector<std::vector<int>> pieces;
    std::vector<bool> locks;
    bool operator<(const BoardState& o) const { return std::tie(pieces, locks) < std::tie(o.pieces, o.locks); }
    bool operator==(const BoardState& o) const { return pieces == o.pieces && locks == o.locks; }
};

// The counters and the board: what the next start must show together.
struct Moment {
    int coin = 500;
    int exp = 0;
    int level = 0;
    BoardState board;
    auto Counters() const { return std::tie(coin, exp, level); }
    bool operator==(const Moment& o) const { return Counters() == o.Counters() && board == o.board; }
};

BoardState BoardOf(const Json& dump) {
    BoardState state;
    for (const Json& p : dump["pieces"]) state.pieces.push_back(p.get<std::vector<int>>());
    std::sort(state.pieces.begin(), state.pieces.end());
    for (const Json& c : dump["cells"]) state.locks.push_back(c["isLocked"].get<bool>());
    return state;
}

Moment MomentOf(const Json& dump) {
    return {dump["coin"].get<int>(), dump["exp"].get<int>(), dump["level"].get<int>(), BoardOf(dump)};
}

BoardState BoardOf(const SavedInfo& saved) {
    BoardState state;
    for (const FoodInfo& f : saved.foodInfo) state.pieces.push_back({f.row, f.col, f.type, f.level});
    std::sort(state.pieces.begin(), state.pieces.end());
    for (const CheckerInfo& c : saved.checkerInfo) state.locks.push_back(c.isLocked);
    return state;
}

// Whether `saved` could be the board part way from `before` to `after`: every cell holds what it
// held in one of the two. One frame can hold two board changes (a kitchen piece landing while
// another is moved), each saved by itself.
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

// What the data folder holds after a kill, read the way the next start reads it.
struct OnDisk {
    std::string integrity = "ok";
    Moment stored;                   // the store's counters with the store's board (or the file's)
    bool hasBoard = false;           // some board is on disk
    std::optional<BoardState> file;  // the saved-game file by itself
    OwedReward owed{0, 0};           // summed
    std::optional<CounterState> counter;
    std::string problem;
};

OnDisk Read(const std::string& data) {
    OnDisk disk;
    const std::string store = data + "/prefs.sqlite";
    std::optional<BoardState> inStore;
    if (FileSystem::Exists(store)) {
        // Opened for writing, as the game opens it, so a journal left by the kill is rolled in first.
        disk.integrity = SqliteIntegrity(store, SQLITE_OPEN_READWRITE);
        auto values = SqliteKeyValueStore::Open(store);
        disk.stored.coin = values->GetInt(keys::kCoin.name, keys::kCoin.defaultValue);
        disk.stored.exp = values->GetInt(keys::kExp.name, 0);
        disk.stored.level = values->GetInt(keys::kPlayerLevel.name, 0);
        if (values->HasKey(keys::kSavedGame)) {
            SavedGameRead read = ReadSavedGameJson(values->GetString(keys::kSavedGame), "store");
            if (read.ok)
                inStore = BoardOf(read.saved);
            else
                disk.problem = "the store's saved game does not read: " + read.error;
        }
        std::string error;
        if (values->HasKey(keys::kOwedRewards)) {
            auto owed = ParseRewards(values->GetString(keys::kOwedRewards), error);
            if (!owed) disk.problem = "owed rewards do not read: " + error;
            for (const auto& [coin, exp] : owed.value_or(std::vector<OwedReward>{})) {
                disk.owed.first += coin;
                disk.owed.second += exp;
            }
        }
        disk.counter = ReadCounterState(*values, {}, {}, error);
    }
    if (FileSystem::Exists(data + "/saved_game")) {
        ReadResult file = FileSystem::ReadFile(data + "/saved_game");
        SavedGameRead read = ReadSavedGameJson(file.bytes, "saved_game");
        if (read.ok)
            disk.file = BoardOf(read.saved);
        else
            disk.problem = "the saved game does not read: " + read.error + ": " + file.bytes;
    }
    disk.hasBoard = inStore || disk.file;
    if (disk.hasBoard) disk.stored.board = inStore ? *inStore : *disk.file;
    return disk;
}

// The session: past the tutorial at level 20 with coins to spend, on a saved board that holds the
// first guest's order. It feeds that guest, moves a piece, buys kitchen pieces and every locked cell,
// then merges, swaps and sells on the full board, dumping the state after every frame.
struct Session {
    std::vector<std::string> lines;
    int dumps = 0;
    std::map<std::string, std::vector<int>> marks;  // a moment's name -> the numbers of the dumps right after it

    void Add(const std::string& line) {
        lines.push_back(line);
        if (line == "dump") ++dumps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Add("frames 1");
            Add("dump");
        }
    }
    // The action, its dump at once (the moment to kill at), then more frames.
    void Step(const std::string& action, int frames, const std::string& mark = "") {
        Add(action);
        Add("dump");
        if (!mark.empty()) marks[mark].push_back(dumps);
        Frames(frames);
    }
    std::string Script() const {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text + "quit\n";
    }
};

int Kills() {
    const char* text = std::getenv("SNACKBOARD_KILLS");
    return text ? std::max(1, std::atoi(text)) : 20;
}

unsigned KillSeed() {
    const char* text = std::getenv("SNACKBOARD_KILL_SEED");
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 1u;
}

class KillTest : public ::testing::Test {
protected:
    snackboard::testing::TempDir dir;
    std::string assets = snackboard::testing::FrozenTablesAssets(dir.Path());
    int runs = 0;

    // A fresh data folder with the session's starting board.
    std::string Fresh(const std::string& board) {
        const std::string data = dir / ("run" + std::to_string(runs++));
        std::filesystem::create_directories(data);
        if (!board.empty()) {
            EXPECT_TRUE(FileSystem::WriteFileAtomic(data + "/saved_game", board).ok);
        }
        return data;
    }
    GameRun NextStart(const std::string& data) { return DriveGame({"dump", "quit"}, data, assets); }
};

TEST_F(KillTest, KillsNeverLeaveAStateTheGameDidNotHave) {
    // The first guest's order, so the board can hold it.
    Session probe;
    for (const std::string& line : testing::OrderOpening()) probe.Add(line);
    probe.Add("wait 3");
    probe.Add("dump");
    GameRun asked = DriveGame(probe.lines, Fresh(""), assets);
    ASSERT_EQ(asked.dumps.size(), 1u) << asked.errors;
    std::vector<int> order;
    for (const Json& r : asked.dumps[0]["requests"]) order.push_back(r[1].get<int>());
    ASSERT_EQ(order.size(), 4u);
    const std::string board = testing::OrderBoard(order);

    Session session;
    for (const std::string& line : testing::OrderOpening()) session.Add(line);
    session.Add("dump");
    session.Add("wait 3");
    session.Add("dump");
    for (int i = 0; i < 3; ++i) {
        session.Step("drag 0," + std::to_string(i) + " guest", 10, i == 0 ? "feed" : "");
        // Onto the cell the feed just emptied, before the kitchen's next piece can land there.
        if (i == 1) session.Step("drag 1,0 0,1", 8, "move");
        session.Add("wait 5");  // the guest takes no food while it chews
        session.Add("dump");
    }
    session.Step("drag 0,3 guest", 400, "last feed");  // chewing, the reward's wait, the pay, the next guest
    // The kitchen keeps the open cells full: a sale makes room for each purchase, unless the
    // kitchen's own piece lands there first.
    for (const char* cell : {"1,1", "1,2", "1,3", "2,0", "2,1", "2,2", "2,3"}) {
        session.Step("drag 0,0 bin", 8);
        session.Step("click purchase", 8, "purchase");
        session.Step("click unlock " + std::string(cell), 8, "bought cell");
    }
    for (const char* drag : {"0,0 0,1", "0,2 0,3", "1,0 1,1", "0,1 0,3", "1,2 2,2", "2,0 2,1", "0,3 bin", "2,3 0,3"}) {
        session.Step("drag " + std::string(drag), 8);
    }
    const std::string scriptPath = dir / "session.script";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(scriptPath, session.Script()).ok);

    // One run to the end: every state the session passes through, and how long it takes.
    auto started = Clock::now();
    GameRun reference = RunGame(scriptPath, Fresh(board), assets, 120s);
    auto length = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    ASSERT_EQ(reference.exitCode, 0) << reference.errors;
    ASSERT_EQ(static_cast<int>(reference.dumps.size()), session.dumps);
    std::vector<Moment> moments;
    // Before the start-up: the prepared board, with each opening "set" saved one after another.
    const BoardState prepared = MomentOf(reference.dumps[0]).board;
    for (const auto& [coin, exp, level] : {std::tuple{500, 0, 0}, {500, 0, 20}, {500, 14440, 20}}) {
        moments.push_back({coin, exp, level, prepared});
    }
    std::vector<Moment> dumped;
    for (const Json& dump : reference.dumps) dumped.push_back(MomentOf(dump));
    moments.insert(moments.end(), dumped.begin(), dumped.end());
    const auto& moved = MomentOf(reference.dumps[static_cast<size_t>(session.marks["move"][0] - 1)]).board.pieces;
    ASSERT_TRUE(std::count(moved.begin(), moved.end(), std::vector<int>{0, 1, 0, 1}) == 1) << "the move happened";
    const Json& lastFed = reference.dumps[static_cast<size_t>(session.marks["last feed"][0] - 1)];
    ASSERT_EQ(lastFed["requests"].size(), 4u);
    for (const Json& r : lastFed["requests"]) ASSERT_TRUE(r[2].get<bool>()) << "the board held the whole order";
    // The reward, as the reference paid it: the one rise of the coins after the last feed.
    OwedReward reward{0, 0};
    int waitDump = 0;  // a dump in the reward's wait: the guest leaves, nothing is paid yet
    for (size_t i = static_cast<size_t>(session.marks["last feed"][0]); i < dumped.size(); ++i) {
        if (dumped[i].coin > dumped[i - 1].coin) {
            reward = {dumped[i].coin - dumped[i - 1].coin, dumped[i].exp - dumped[i - 1].exp};
            break;
        }
        if (reference.dumps[i]["guest"].is_object() && reference.dumps[i]["guest"]["isExiting"].get<bool>() &&
            waitDump == 0) {
            waitDump = static_cast<int>(i) + 1 + 20;  // well inside the 1.4 s
        }
    }
    ASSERT_GT(reward.first, 0);
    ASSERT_GT(waitDump, 0);
    ASSERT_EQ(dumped[static_cast<size_t>(waitDump - 1)].coin, dumped[static_cast<size_t>(waitDump - 2)].coin);

    // A state on disk is one the session had: a dump's, or, within a frame whose counters did not
    // change, a board part way between two dumps.
    auto had = [&](const Moment& m) {
        for (size_t i = 0; i < moments.size(); ++i) {
            if (moments[i] == m) return true;
            if (i > 0 && moments[i - 1].Counters() == m.Counters() && moments[i].Counters() == m.Counters() &&
                Between(m.board, moments[i - 1].board, moments[i].board)) {
                return true;
            }
        }
        return false;
    };
    auto hadBoard = [&](const BoardState& b) {
        for (size_t i = 0; i < moments.size(); ++i) {
            if (moments[i].board == b || (i > 0 && Between(b, moments[i - 1].board, moments[i].board))) return true;
        }
        return false;
    };
    int withBoard = 0;
    int neverHad = 0;
    auto check = [&](const std::string& data) {
        OnDisk disk = Read(data);
        EXPECT_EQ(disk.integrity, "ok");
        EXPECT_TRUE(disk.problem.empty()) << disk.problem;
        if (disk.file) {
            EXPECT_TRUE(hadBoard(*disk.file)) << "the saved-game file is no board the session had";
        }
        if (disk.hasBoard) {
            ++withBoard;
            const bool known = had(disk.stored);
            if (!known) ++neverHad;
            EXPECT_TRUE(known) << "coins " << disk.stored.coin << ", exp " << disk.stored.exp << " and the board on "
                               << "disk are no moment the session had";
        }
        EXPECT_TRUE(disk.owed == OwedReward(0, 0) || disk.owed == reward)
            << disk.owed.first << " coins owed, the reward is " << reward.first;

        // The next start shows that moment, with an owed reward paid once.
        GameRun next = NextStart(data);
        EXPECT_EQ(next.exitCode, 0) << next.errors;
        if (next.dumps.size() != 1u) {
            ADD_FAILURE() << "no dump at the next start: " << next.errors;
            return disk;
        }
        const Json& shown = next.dumps[0];
        EXPECT_EQ(shown["coin"].get<int>(), disk.stored.coin + disk.owed.first);
        EXPECT_EQ(shown["exp"].get<int>(), disk.stored.exp + disk.owed.second);
        if (disk.hasBoard && shown["isGameReady"].get<bool>()) {
            EXPECT_EQ(BoardOf(shown), disk.stored.board);
        }
        // An order under way comes back with its ticks and its guest.
        if (disk.owed.first == 0 && disk.counter) {
            const auto& stored = disk.counter->requests;
            if (std::any_of(stored.begin(), stored.end(), [](const StoredRequest& r) { return !r.finished; })) {
                std::vector<StoredRequest> shownRequests;
                for (const Json& r : shown["requests"]) {
                    shownRequests.push_back({r[0].get<int>(), r[1].get<int>(), r[2].get<bool>()});
                }
                EXPECT_EQ(shownRequests, stored);
            }
            if (disk.counter->guestId && shown["guest"].is_object()) {
                EXPECT_EQ(shown["guest"]["id"].get<int>(), *disk.counter->guestId);
            }
        }
        return disk;
    };

    // Right after each kind of change, while the writer may still be behind the store.
    int bought = 0;  // a purchase the kitchen did not beat to the free cell
    for (int dump : session.marks["purchase"]) {
        const Moment& before = dumped[static_cast<size_t>(dump - 2)];
        const Moment& after = dumped[static_cast<size_t>(dump - 1)];
        if (after.coin < before.coin && after.board.pieces.size() > before.board.pieces.size()) {
            bought = dump;
            break;
        }
    }
    ASSERT_GT(bought, 0) << "no purchase went through";
    const std::pair<const char*, int> chosen[] = {{"purchase", bought},
                                                  {"bought cell", session.marks["bought cell"][0]},
                                                  {"feed", session.marks["feed"][0]},
                                                  {"reward wait", waitDump},
                                                  {"move", session.marks["move"][0]}};
    for (const auto& [name, dump] : chosen) {
        SCOPED_TRACE(std::string("killed right after: ") + name);
        const std::string data = Fresh(board);
        GameRun killed = DriveGame(session.lines, data, assets, dump);
        ASSERT_TRUE(killed.killed);
        ASSERT_EQ(static_cast<int>(killed.dumps.size()), dump) << killed.errors;
        const Moment atKill = MomentOf(killed.dumps.back());
        OnDisk disk = check(data);
        EXPECT_EQ(disk.stored, atKill) << "the store holds the moment of the kill";
        if (std::string(name) == "reward wait") {
            EXPECT_EQ(disk.owed, reward) << "owed through the wait";
        }
    }

    // Random moments: a quarter anywhere in the run, the rest once the session plays.
    std::mt19937 random(KillSeed());
    std::uniform_int_distribution<long long> anywhere(0, length.count());
    std::uniform_int_distribution<long long> playing(reference.firstDump.count(), length.count());
    std::uniform_int_distribution<int> quarter(0, 3);
    for (int kill = 0; kill < Kills(); ++kill) {
        const long long at = quarter(random) == 0 ? anywhere(random) : playing(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + " at " + std::to_string(at) + " ms (seed " +
                     std::to_string(KillSeed()) + ")");
        const std::string data = Fresh(board);
        RunGame(scriptPath, data, assets, std::chrono::milliseconds(at));
        check(data);
    }
    std::printf(
        "%d random kills and %zu chosen ones, %d with a board on disk, %d of them a moment the session "
        "never had\n",
        Kills(), std::size(chosen), withBoard, neverHad);
}

}  // namespace
}  // namespace snackboard
