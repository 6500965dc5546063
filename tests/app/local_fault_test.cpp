// The game on a broken device: read-only data folder, full disk, a store that is not SQLite, a
// saved game that is a folder. Each run happens in a child process with its own limits.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "config/food_info.h"
#include "config/game_settings.h"
#include "config/remote_file_loader.h"
#include "config/table_parsers.h"
#include "core/game_files.h"
#include "core/game_root.h"
#include "engine/file_system.h"
#include "engine/sqlite_key_value_store.h"
#include "engine/web_service.h"
#include "kitchen/purchase_bar.h"
#include "scene/game_session.h"
#include "support/child_process.h"
#include "support/readable_assets.h"
#include "support/sqlite_integrity.h"
#include "support/temp_dir.h"

namespace snackboard {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kStoredCoins = 1234;

enum class Limit { None, ReadOnly, FullDisk };

struct LocalFault {
    const char* name;
    Limit limit;
    bool storedProgress;  // a store with progress exists before the run
    std::function<void(const std::string& data)> prepare;
    const char* logFragment;  // what the log must say about it ("" for nothing)
};

void StoreProgress(const std::string& data) {
    auto store = SqliteKeyValueStore::Open(data + "/prefs.sqlite");
    store->SetInt("merged_coin", kStoredCoins);
    store->SetInt("tutorial_show", 1);
    ASSERT_TRUE(store->Save());
}

std::string IntegrityCheck(const std::string& path) { return SqliteIntegrity(path, SQLITE_OPEN_READONLY); }

void SetTreeMode(const fs::path& root, bool writable) {
    auto mode = [&](const fs::path& p) {
        bool dir = fs::is_directory(p);
        fs::permissions(p, writable ? (dir ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec
                                           : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                 fs::perms::others_read)
                                    : (dir ? fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec
                                           : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read));
    };
    for (const auto& entry : fs::recursive_directory_iterator(root)) mode(entry.path());
    mode(root);
}

// Runs the start-up to its end in this (child) process; prints what a player would notice.
int StartGame(const std::string& data, const std::string& cache, const std::string& assets, bool buyAPiece = false) {
    RunOptions options;
    options.headless = true;
    options.seed = 7;
    options.folders.dataDir = data;
    options.folders.cacheDir = cache;
    options.folders.assetsDir = assets;
    GameSession session(options);
    GameRoot* root = session.Root();
    if (!root) return 3;
    World& world = session.GetWorld();
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (root->startupState != StartupState::Running && root->startupState != StartupState::Failed &&
           std::chrono::steady_clock::now() < deadline) {
        world.StepFrames(1);
        if (world.services.web->ActiveCount() > 0) std::this_thread::sleep_for(1ms);
    }
    if (buyAPiece && root->purchaseBar) {
        root->purchaseBar->OnClickPurchaseBtn();
        world.StepFrames(60);
    }
    std::printf("\nresult: running=%d coins=%d tutorial=%d foods=%s\n", root->startupState == StartupState::Running,
                world.services.store->GetInt("merged_coin", 500), world.services.store->GetInt("tutorial_show", 0),
                TableSourceName(root->tableSources[std::string(kFoodInfoFile)]));
    session.Shutdown();
    return root->startupState == StartupState::Running ? 0 : 1;
}

void ApplyLimit(Limit limit) {
    if (limit == Limit::FullDisk) {
        // Every write that would grow a file fails with EFBIG instead of killing the process.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    if (limit == Limit::ReadOnly && ::geteuid() == 0) {
        // Root writes through file modes; a plain user does not.
        ::setgroups(0, nullptr);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(4);
    }
}

TEST(LocalFaults, TheGameStartsAndLosesNothingOnABrokenDevice) {
    const std::vector<LocalFault> cases = {
        {"read-only data folder with progress", Limit::ReadOnly, true, {}, "prefs.sqlite"},
        {"read-only empty data folder", Limit::ReadOnly, false, {}, ""},
        {"full disk with progress", Limit::FullDisk, true, {}, "prefs.sqlite"},
        {"full disk on a first launch", Limit::FullDisk, false, {}, ""},
        {"store that is not SQLite", Limit::None, false,
         [](const std::string& data) { FileSystem::WriteFileAtomic(data + "/prefs.sqlite", "coins=1234\nlevel=3\n"); },
         "not usable"},
        {"saved game that is a folder", Limit::None, true,
         [](const std::string& data) { fs::create_directories(data + "/saved_game/inner"); }, "saved game"},
    };
    const testing::ReadableAssets assets;
    ASSERT_FALSE(assets.Path().empty());
    for (const LocalFault& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const std::string data = dir / "data";
        const std::string cache = dir / "cache";
        fs::create_directories(data);
        fs::create_directories(cache);
        if (c.storedProgress) StoreProgress(data);
        if (c.prepare) c.prepare(data);
        if (c.limit == Limit::ReadOnly) {
            SetTreeMode(dir.Path(), false);
            fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
            fs::permissions(cache, fs::perms::all);  // the temporary folder stays usable
        }

        testing::ChildResult run = testing::RunInChild(
            [&] {
                ApplyLimit(c.limit);
                return StartGame(data, cache, assets.Path());
            },
            40s);
        if (c.limit == Limit::ReadOnly) SetTreeMode(dir.Path(), true);

        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("result: running=1"), std::string::npos) << run.output;
        if (*c.logFragment) {
            EXPECT_NE(run.output.find(c.logFragment), std::string::npos) << run.output;
        }
        if (c.storedProgress) {
            // The run plays on the stored progress, even where it cannot write it back.
            std::string expected = "coins=" + std::to_string(kStoredCoins) + " tutorial=1";
            EXPECT_NE(run.output.find(expected), std::string::npos) << run.output;
            // Whatever happened, the stored progress is intact on disk.
            EXPECT_EQ(IntegrityCheck(data + "/prefs.sqlite"), "ok");
            auto store = SqliteKeyValueStore::Open(data + "/prefs.sqlite");
            EXPECT_EQ(store->GetInt("merged_coin", 0), kStoredCoins);
        }
        if (std::string(c.name) == "store that is not SQLite") {
            // The unreadable file is moved aside, not deleted: somebody may want it back.
            bool keptAside = false;
            for (const auto& entry : fs::directory_iterator(data)) {
                if (entry.path().filename().string().find("broken") != std::string::npos &&
                    FileSystem::ReadFile(entry.path().string()).bytes == "coins=1234\nlevel=3\n") {
                    keptAside = true;
                }
            }
            EXPECT_TRUE(keptAside);
        }
        if (std::string(c.name) == "saved game that is a folder") {
            // Moved aside whole, so the next save can write the file.
            bool keptAside = false;
            for (const auto& entry : fs::directory_iterator(data)) {
                std::string name = entry.path().filename().string();
                if (name.find("saved_game") == 0 && name.find("unreadable") != std::string::npos &&
                    fs::is_directory(entry.path() / "inner")) {
                    keptAside = true;
                }
            }
            EXPECT_TRUE(keptAside);
        }
    }
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
}

// Caps the child's heap a little above what it holds now, so a read that never ends fails there
// instead of taking the machine's memory (the sanitizers' shadow counts as data too).
void CapHeapGrowth(size_t bytes) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return;
    char line[256];
    long dataKb = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmData: %ld kB", &dataKb) == 1) break;
    }
    std::fclose(status);
    if (dataKb < 0) return;
    rlimit cap{};
    cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(dataKb) * 1024 + bytes;
    ::setrlimit(RLIMIT_DATA, &cap);
}

enum class Odd { Pipe, LinkToZero, PastLimit };

// `text` padded with blanks to one byte past `limit`: a file the reader would otherwise take.
void WritePastLimit(const std::string& path, const std::string& text, size_t limit) {
    std::string padded = text;
    padded.resize(limit + 1, '\n');
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, padded).ok);
}

TEST(LocalFaults, PipesDevicesAndHugeFilesReadAsUnreadableFiles) {
    struct Case {
        const char* name;
        const char* file;  // in the data folder
        Odd odd;
        const char* reason;  // in the log line naming the file
        const char* after;   // what the start-up then says it did
    };
    const std::string tables = SNACKBOARD_TEST_TABLES_DIR;
    const testing::ReadableAssets assets;
    ASSERT_FALSE(assets.Path().empty());
    const Case cases[] = {
        {"saved game as a pipe", "saved_game", Odd::Pipe, "not a regular file (a named pipe)", "moved it to"},
        {"saved game as a link to /dev/zero", "saved_game", Odd::LinkToZero, "not a regular file (a character device)",
         "moved it to"},
        {"saved game past its limit", "saved_game", Odd::PastLimit, "larger than the limit of 4194304 bytes",
         "moved it to"},
        {"settings as a pipe", "settings.json", Odd::Pipe, "not a regular file (a named pipe)", "foods=packaged"},
        {"settings as a link to /dev/zero", "settings.json", Odd::LinkToZero, "not a regular file (a character device)",
         "foods=packaged"},
        {"settings past their limit", "settings.json", Odd::PastLimit, "larger than the limit of 4194304 bytes",
         "foods=packaged"},
        {"cached table as a pipe", "download/food_info.csv", Odd::Pipe, "not a regular file (a named pipe)",
         "foods=packaged"},
        {"cached table as a link to /dev/zero", "download/food_info.csv", Odd::LinkToZero,
         "not a regular file (a character device)", "foods=packaged"},
        {"cached table past its limit", "download/food_info.csv", Odd::PastLimit,
         "larger than the limit of 33554432 bytes", "foods=packaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const std::string data = dir / "data";
        const std::string cache = dir / "cache";
        fs::create_directories(data + "/download");
        fs::create_directories(cache);
        StoreProgress(data);
        const std::string path = data + "/" + c.file;
        if (c.odd == Odd::Pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        if (c.odd == Odd::LinkToZero) fs::create_symlink("/dev/zero", path);
        if (c.odd == Odd::PastLimit) {
            // Each would be taken whole if it were short: a saved game, a settings file that
            // names a host, the packaged food table.
            if (std::string(c.file) == "saved_game") {
                WritePastLimit(path, R"({"checkerInfo":[],"foodInfo":[]})", files::kSavedGameMaxBytes);
            } else if (std::string(c.file) == "settings.json") {
                WritePastLimit(path, R"({"config_url": "http://127.0.0.1:9/tables/"})", kSettingsFileMaxBytes);
            } else {
                WritePastLimit(path, FileSystem::ReadFile(tables + "/food_info.csv").bytes, kMaxTableFileBytes);
            }
        }

        testing::ChildResult run = testing::RunInChild(
            [&] {
                CapHeapGrowth(size_t{1} << 30);
                return StartGame(data, cache, assets.Path());
            },
            40s);

        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("result: running=1 coins=1234 tutorial=1"), std::string::npos) << run.output;
        // One warning names the file and why it was not read.
        const std::string named = path + ": " + c.reason;
        EXPECT_NE(run.output.find(named), std::string::npos) << named << "\n" << run.output;
        EXPECT_NE(run.output.find(c.after), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("http://127.0.0.1:9"), std::string::npos) << run.output;
    }
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
}

// The board a broken store would lose: a saved game beside the store with progress.
constexpr const char* kSavedBoard =
    R"({"foodInfo":[{"type":0,"level":3,"coins":56,"exp":16,"name":"Muffin","row":0,"col":1,"chewNum":2,"chewType":4}],)"
    R"("checkerInfo":[{"isLocked":false,"unlockLevel":0,"unlockCoin":0,"spawnFoodId":0}]})";

std::vector<fs::path> Entries(const std::string& folder, const std::string& fragment) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(fragment) != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

TEST(LocalFaults, ABrokenStoreNeverWipesTheBoard) {
    const testing::ReadableAssets assets;
    struct Case {
        const char* name;
        std::function<void(const std::string& store)> breakIt;
        bool unprivileged;  // run as a plain user, for whom file modes hold
        bool movedAside;    // the store is moved aside, and the saved game with it
        int coins;          // what the run played on, after its purchase
    };
    const Case cases[] = {
        {"store that is not SQLite", [](const std::string& p) { FileSystem::WriteFileAtomic(p, "coins=1234\n"); },
         false, true, 500},
        {"empty store file", [](const std::string& p) { FileSystem::WriteFileAtomic(p, ""); }, false, true, 500},
        {"store that is a folder",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directories(p + "/inner");
         },
         false, true, 500},
        // Nothing can be read, so the run is a first start kept in memory.
        {"store without read permission", [](const std::string& p) { fs::permissions(p, fs::perms::none); }, true,
         false, 500},
        {"read-only store in a writable folder",
         [](const std::string& p) { fs::permissions(p, fs::perms::owner_read | fs::perms::others_read); }, true, false,
         kStoredCoins - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const std::string data = dir / "data";
        const std::string cache = dir / "cache";
        fs::create_directories(data);
        fs::create_directories(cache);
        StoreProgress(data);
        ASSERT_TRUE(FileSystem::WriteFileAtomic(data + "/saved_game", kSavedBoard).ok);
        const std::string store = data + "/prefs.sqlite";
        const std::string storeBytes = FileSystem::ReadFile(store).bytes;
        c.breakIt(store);
        if (c.unprivileged) {
            // A plain user may write the folders but not the store.
            for (const std::string& folder : {dir.Path(), data, cache}) fs::permissions(folder, fs::perms::all);
            fs::permissions(data + "/saved_game", fs::perms::all);
        }

        // The run buys a piece: with a store that cannot keep the coins, the board must not keep it.
        testing::ChildResult run = testing::RunInChild(
            [&] {
                if (c.unprivileged) ApplyLimit(Limit::ReadOnly);
                return StartGame(data, cache, assets.Path(), true);
            },
            40s);
        if (fs::exists(store)) fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("result: running=1 coins=" + std::to_string(c.coins)), std::string::npos)
            << run.output;

        const auto savedAside = Entries(data, "saved_game.unreadable-");
        if (c.movedAside) {
            // One warning names the store, where it went and where the saved game went.
            ASSERT_EQ(savedAside.size(), 1u) << run.output;
            EXPECT_EQ(FileSystem::ReadFile(savedAside[0].string()).bytes, kSavedBoard) << "nothing is deleted";
            const auto storeAside = Entries(data, "prefs.sqlite.broken-");
            ASSERT_EQ(storeAside.size(), 1u);
            bool named = false;
            std::istringstream lines(run.output);
            for (std::string line; std::getline(lines, line);) {
                named = named || (line.find("[warning]") != std::string::npos &&
                                  line.find(storeAside[0].string()) != std::string::npos &&
                                  line.find(savedAside[0].string()) != std::string::npos);
            }
            EXPECT_TRUE(named) << run.output;
        } else {
            // Coins and board stay in memory together for the run: the files are as they were.
            EXPECT_TRUE(savedAside.empty());
            EXPECT_EQ(FileSystem::ReadFile(data + "/saved_game").bytes, kSavedBoard);
            EXPECT_EQ(FileSystem::ReadFile(store).bytes, storeBytes);
        }
    }
    FoodInfo::maxLevel = FoodInfo::initialMaxLevel;
}

}  // namespace
}  // namespace snackboard
