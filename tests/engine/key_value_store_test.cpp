// Key-value store: the shared contract on both stores, then persistence and recovery of the SQLite
// file.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "engine/file_system.h"
#include "engine/log.h"
#include "engine/memory_key_value_store.h"
#include "engine/sqlite_key_value_store.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace snackboard {
namespace {
namespace fs = std::filesystem;

using TempFolder = snackboard::testing::TempDir;

// Runs SQL on the file over a connection of its own, so a test can make tables and rows that no
// store call would write. The ASSERT inside returns from this helper only: after a failed open the
// calling test goes on.
void RawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must go back through sqlite3_free, which also takes
    // the null that a successful call leaves.
    sqlite3_free(error);
    sqlite3_close(db);
}

// ---- the contract, on both implementations ----

struct StoreFactory {
    const char* name;
    // Gets the fixture's folder so that a store with a file puts it there, and each test starts
    // with no file.
    std::function<std::unique_ptr<KeyValueStore>(const TempFolder&)> make;
};

// Every TEST_P below runs once per factory, each time with a new folder and a new store, so an
// expectation here binds all the stores listed at the end of this section.
class KeyValueStoreContract : public ::testing::TestWithParam<StoreFactory> {
protected:
    // Must stay above the store: members are built in order and destroyed in reverse, so the
    // folder exists when the factory runs and the store is destroyed before the folder is.
    TempFolder folder;
    std::unique_ptr<KeyValueStore> store = GetParam().make(folder);
};

TEST_P(KeyValueStoreContract, MissingAndMistypedKeysGiveTheDefault) {
    EXPECT_EQ(store->GetInt("merged_coin", 500), 500);
    EXPECT_EQ(store->GetInt("merged_coin"), 0);
    EXPECT_EQ(store->GetString("FirstEnter", "none"), "none");
    EXPECT_FALSE(store->HasKey("FirstEnter"));

    store->SetInt("Adult", -1);
    store->SetString("verifyDate", "2024-01-02 03:04:05");
    // Each default differs from the stored value, so a store that wrongly fell back to it would
    // show: -1 against 7 here.
    EXPECT_EQ(store->GetInt("Adult", 7), -1);
    EXPECT_EQ(store->GetString("verifyDate"), "2024-01-02 03:04:05");
    // No conversion between types: the stored number -1 read as text gives the default "d", not
    // "-1", and the date read as a number gives 9.
    EXPECT_EQ(store->GetString("Adult", "d"), "d");
    EXPECT_EQ(store->GetInt("verifyDate", 9), 9);
    EXPECT_TRUE(store->HasKey("Adult"));
    EXPECT_TRUE(store->HasKey("verifyDate"));

    // A write of the other type replaces the value and its type.
    store->SetString("Adult", "yes");
    EXPECT_EQ(store->GetInt("Adult", 3), 3);
    EXPECT_EQ(store->GetString("Adult"), "yes");
}

TEST_P(KeyValueStoreContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "three");
    store->DeleteKey("a");
    // Deleting a key that is not there must do nothing; "b" is read afterwards to see that its
    // value is still there.
    store->DeleteKey("never_set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);

    store->DeleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->HasKey(key)) << key;
    // The reset must leave a working store: a key that was just wiped can be set again and saved.
    store->SetInt("b", 5);
    EXPECT_EQ(store->GetInt("b"), 5);
    // The plain memory store must report success too, unlike a SQLite store that fell back to
    // memory, whose Save returns false.
    EXPECT_TRUE(store->Save());
}

TEST_P(KeyValueStoreContract, ExtremeIntsAndOddTextsRoundTrip) {
    // The length 10 counts the zero byte, 3 + 1 + 6. Without it the string would be built from a C
    // string and end at "nul".
    const std::string odd[] = {"",          "x'); DROP TABLE kv;--", "quote\"and'both", std::string("nul\0inside", 10),
                               "ünïcødé 🍔", std::string(100000, 'z')};
    for (const std::string& text : odd) {
        // Each text is both key and value, so both must survive empty text, quotes, an inner zero
        // byte and 100000 characters. The default "default" is none of them, which tells a stored
        // empty text from a missing key.
        store->SetString(text, text);
        EXPECT_EQ(store->GetString(text, "default"), text);
    }
    store->SetInt("min", INT32_MIN);
    store->SetInt("max", INT32_MAX);
    EXPECT_EQ(store->GetInt("min"), INT32_MIN);
    EXPECT_EQ(store->GetInt("max"), INT32_MAX);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreContract,
    ::testing::Values(StoreFactory{"Memory", [](const TempFolder&) { return std::make_unique<MemoryKeyValueStore>(); }},
                      StoreFactory{"Sqlite",
                                   [](const TempFolder& f) -> std::unique_ptr<KeyValueStore> {
                                       return SqliteKeyValueStore::Open(f.Path("prefs.sqlite"));
                                   }},
                      StoreFactory{"SqliteThrowaway",
                                   [](const TempFolder& f) -> std::unique_ptr<KeyValueStore> {
                                       return SqliteKeyValueStore::Open(f.Path("prefs.sqlite"),
                                                                        SqliteKeyValueStore::Durability::Throwaway);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the SQLite file ----

class SqliteStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from the folder, so it has to be declared after it.
    std::string path = folder.Path("data/prefs.sqlite");  // the folder is made on open
    LogCapture log;
};

TEST_F(SqliteStoreTest, SavedValuesSurviveReopenAndUnsavedOnesDoNot) {
    {
        // The inner scope closes this store before the next open, so the checks below read the
        // file and not this store's memory.
        auto store = SqliteKeyValueStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("merged_coin", 1234);
        store->SetString("FirstEnter", "1");
        // SQL in both key and value: if either were pasted into a statement, the quote would end
        // the literal and the other rows or the table would be at risk.
        store->SetString("x'); DROP TABLE kv;--", "'); DELETE FROM kv;--");
        store->SetInt("gone", 1);
        ASSERT_TRUE(store->Save());
        // A deletion after the last save is lost as well, so "gone" is expected back after the
        // reopen.
        store->DeleteKey("gone");
        store->SetInt("merged_coin", 99);  // after the last save: lost like in a crash
        store->SetInt("unsaved", 1);
    }
    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_EQ(store->GetInt("merged_coin"), 1234);
    EXPECT_EQ(store->GetString("FirstEnter"), "1");
    EXPECT_EQ(store->GetString("x'); DROP TABLE kv;--"), "'); DELETE FROM kv;--");
    EXPECT_TRUE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("unsaved"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "")) << "a clean file needs no recovery";

    store->DeleteKey("gone");
    // One save carries a deletion, a reset and a later write. Their order matters: a reset applied
    // last would take "after_reset" with it.
    store->DeleteAll();
    store->SetInt("after_reset", 2);
    ASSERT_TRUE(store->Save());
    // The right side runs first, so the new store opens while the old one is still open; the old
    // one closes at the assignment. What was saved must be visible to a second connection.
    store = SqliteKeyValueStore::Open(path);
    EXPECT_FALSE(store->HasKey("merged_coin"));
    EXPECT_FALSE(store->HasKey("FirstEnter"));
    EXPECT_EQ(store->GetInt("after_reset"), 2);
}

// It syncs nothing and holds its lock, but what it saved is in the file once it is closed.
TEST_F(SqliteStoreTest, ThrowawayStoreKeepsItsSavesAcrossAReopen) {
    const auto throwaway = SqliteKeyValueStore::Durability::Throwaway;
    {
        auto store = SqliteKeyValueStore::Open(path, throwaway);
        ASSERT_TRUE(store->IsPersistent());
        for (int i = 1; i <= 3; ++i) {
            store->SetInt("merged_coin", i);
            ASSERT_TRUE(store->Save());
        }
        store->SetInt("unsaved", 1);
    }
    // Opened with the default durability: the file must be readable whichever mode wrote it.
    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_EQ(store->GetInt("merged_coin"), 3);
    EXPECT_FALSE(store->HasKey("unsaved"));
    // Closed before the next open because a plain assignment would open the new store first, while
    // this one still has the file, and the throwaway store wants the lock for itself.
    store.reset();
    store = SqliteKeyValueStore::Open(path, throwaway);
    EXPECT_EQ(store->GetInt("merged_coin"), 3);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, ""));
}

// Random writes, deletions, resets and saves: after the store closes, the file holds exactly what
// the last save saw, whichever durability, however many saves there were.
TEST_F(SqliteStoreTest, TheFileHoldsWhatTheLastSaveSaw) {
    // The fixed seed gives the same sequence in each run, so a failure can be repeated from its
    // trace.
    std::mt19937 random(29);
    for (auto durability : {SqliteKeyValueStore::Durability::PowerCut, SqliteKeyValueStore::Durability::Throwaway}) {
        for (int run = 0; run < 6; ++run) {
            SCOPED_TRACE(fmt::format(
                "{} run {}", durability == SqliteKeyValueStore::Durability::PowerCut ? "durable" : "throwaway", run));
            std::map<std::string, std::string> now;     // what the store holds
            // Starts empty: a run that never saves must leave a file without any of the keys, even
            // if it wrote some.
            std::map<std::string, std::string> atSave;  // what it held at its last save
            {
                auto store = SqliteKeyValueStore::Open(path, durability);
                // From 0 to 39 steps; with 0 the store is only opened and closed.
                const int steps = static_cast<int>(random() % 40);
                for (int step = 0; step < steps; ++step) {
                    const std::string key = "k" + std::to_string(random() % 6);
                    // Of eight outcomes one deletes, one resets in a third of its cases, two save
                    // and the other four write. Resets stay rare, about one step in 24, so that
                    // values have time to gather.
                    switch (random() % 8) {
                        case 0:
                            store->DeleteKey(key);
                            now.erase(key);
                            break;
                        case 1:
                            if (random() % 3 == 0) {
                                store->DeleteAll();
                                now.clear();
                            }
                            break;
                        case 2:
                        case 3:
                            ASSERT_TRUE(store->Save());
                            // The copy is taken only after a successful save; later changes touch
                            // the other map alone and must not reach the file.
                            atSave = now;
                            break;
                        default: {
                            const std::string value = std::to_string(random() % 100);
                            store->SetString(key, value);
                            now[key] = value;
                        }
                    }
                }
            }
            auto reopened = SqliteKeyValueStore::Open(path);
            // Goes through all six possible keys, not just the saved ones, so a deleted or unsaved
            // key that is still in the file is found too.
            for (int k = 0; k < 6; ++k) {
                const std::string key = "k" + std::to_string(k);
                EXPECT_EQ(reopened->HasKey(key), atSave.count(key) == 1) << key;
                if (atSave.count(key)) {
                    EXPECT_EQ(reopened->GetString(key), atSave[key]) << key;
                }
            }
            // The store lets go of the file before its folder is removed. The whole folder goes,
            // with whatever lies beside the file, because the next run's maps start empty and the
            // file has to match.
            reopened.reset();
            fs::remove_all(fs::path(path).parent_path());
        }
    }
    EXPECT_FALSE(log.Contains(LogLevel::Warning, ""));
}

std::string JournalModeOf(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    std::string mode;
    // The text belongs to the statement, so it is copied into the string before the statement is
    // finalized.
    if (sqlite3_step(statement) == SQLITE_ROW) mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
}

TEST_F(SqliteStoreTest, UsesWriteAheadLogging) {
    // The temporary store is destroyed at the end of this statement, so it is closed before the
    // mode is read.
    SqliteKeyValueStore::Open(path)->Save();
    EXPECT_EQ(JournalModeOf(path), "wal");
}

// A throwaway run on a player's file must not leave it without its write-ahead log: the next
// durable open puts it back, whichever store had the file last.
TEST_F(SqliteStoreTest, DurableStoreKeepsItsLogAfterAThrowawayOne) {
    const auto throwaway = SqliteKeyValueStore::Durability::Throwaway;
    const auto durable = SqliteKeyValueStore::Durability::PowerCut;
    // The value the previous store saved. It starts at 0, which is also what GetInt gives for the
    // missing key on the first open.
    int value = 0;
    // The order covers durable to throwaway, throwaway to throwaway and throwaway to durable, so
    // each kind of change of mode is met at least once.
    for (auto durability : {durable, throwaway, throwaway, durable, throwaway, durable}) {
        {
            auto store = SqliteKeyValueStore::Open(path, durability);
            ASSERT_TRUE(store->IsPersistent());
            EXPECT_EQ(store->GetInt("merged_coin"), value);
            store->SetInt("merged_coin", ++value);
            ASSERT_TRUE(store->Save());
            if (durability == throwaway) {
                EXPECT_FALSE(fs::exists(path + "-wal")) << "its journal is in memory";
            }
        }
        // Read after the inner scope has closed the store. Only durable rounds are checked, as
        // nothing is asked of the mode a throwaway store leaves.
        if (durability == durable) {
            EXPECT_EQ(JournalModeOf(path), "wal");
        }
    }
    EXPECT_FALSE(log.Contains(LogLevel::Warning, ""));
}

// The block runs in a child process, so the parent never has the file open while it is written. 40
// was saved and 41 was not, so the parent must read 40 from what the child left behind.
TEST_F(SqliteStoreTest, ProcessDyingWithoutCleanupKeepsSavedValues) {
    EXPECT_EXIT(
        {
            auto store = SqliteKeyValueStore::Open(path);
            store->SetInt("merged_exp", 40);
            store->Save();
            store->SetInt("merged_exp", 41);
            store.release();  // no destructor, no close: the WAL is left as a crash leaves it
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("merged_exp"), 40);
}

TEST_F(SqliteStoreTest, FailedSaveKeepsWritesForTheNextSave) {
    auto store = SqliteKeyValueStore::Open(path);
    store->SetInt("level_num", 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything, so the store's save fails for the
    // lock alone and the rollback leaves the file as it was.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->Save());  // the writer lock is taken
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save key-value store " + path));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // No SetInt in between: the value 3 can only come from the write the failed save kept.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("level_num"), 3);
}

struct BrokenCase {
    const char* name;
    // Called when the folder exists but nothing is at the path yet; it leaves there something the
    // store cannot use.
    std::function<void(const std::string& path)> breakIt;
};

// Adds a parameter to the fixture above, so these cases share its path and its log capture.
class SqliteRecoveryTest : public SqliteStoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(SqliteRecoveryTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    // Made here because breakIt runs before any store is opened, and sqlite3_open does not create
    // missing folders.
    fs::create_directories(fs::path(path).parent_path());
    GetParam().breakIt(path);
    bool wasFolder = fs::is_directory(path);
    // Taken before the open, which puts a new file at this path; it is compared with the moved
    // file below.
    std::string before = wasFolder ? "" : FileSystem::ReadFile(path).bytes;

    auto store = SqliteKeyValueStore::Open(path);
    ASSERT_TRUE(store->IsPersistent());
    // The DamagedHeader case had saved this key, so finding it would mean the old file is still in
    // use.
    EXPECT_FALSE(store->HasKey("merged_coin"));

    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        std::string name = entry.path().string();
        if (name.find(".broken-") != std::string::npos) aside.push_back(name);
    }
    // Exactly one: the log, MovedAside and the folder must all name the same new path.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, path));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, aside[0]));
    EXPECT_EQ(fs::is_directory(aside[0]), wasFolder);
    ASSERT_TRUE(store->MovedAside());
    EXPECT_EQ(store->MovedAside()->newPath, aside[0]);
    if (!wasFolder) {
        // Compared with == inside EXPECT_TRUE, so a failure prints the message and not kilobytes
        // of raw bytes.
        EXPECT_TRUE(FileSystem::ReadFile(aside[0]).bytes == before) << "the broken bytes are kept";
    }

    // The replacement has to be a full store: it saves, and a second store reads the value back
    // from the file.
    store->SetInt("merged_coin", 7);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("merged_coin"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Broken, SqliteRecoveryTest,
    ::testing::Values(
        BrokenCase{"Garbage", [](const std::string& p) { FileSystem::WriteFileAtomic(p, std::string(4096, '\x5a')); }},
        BrokenCase{"DamagedHeader",
                   [](const std::string& p) {
                       {
                           // Closed by the inner scope before the bytes are read and rewritten
                           // below.
                           auto store = SqliteKeyValueStore::Open(p);
                           store->SetInt("merged_coin", 1);
                           store->Save();
                       }
                       std::string bytes = FileSystem::ReadFile(p).bytes;
                       // A SQLite file begins with a 16-byte signature. The new text is 16 bytes
                       // as well, so the rest of the file keeps its place and only the signature
                       // is wrong.
                       bytes.replace(0, 16, "not sqlite here!");
                       FileSystem::WriteFileAtomic(p, bytes);
                   }},
        BrokenCase{"OtherColumns", [](const std::string& p) { RawExec(p, "CREATE TABLE kv (k TEXT, v INTEGER)"); }},
        BrokenCase{"NoPrimaryKey",
                   [](const std::string& p) { RawExec(p, "CREATE TABLE kv (key TEXT, value INTEGER)"); }},
        BrokenCase{"Empty", [](const std::string& p) { FileSystem::WriteFileAtomic(p, ""); }},
        BrokenCase{"Folder",
                   [](const std::string& p) {
                       fs::create_directories(p);
                       // The file inside makes the folder non-empty, so it has to be moved with
                       // its content.
                       FileSystem::WriteFileAtomic(p + "/inside", "x");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, UnopenablePathFallsBackToMemory) {
    // A regular file where the path needs a folder: nothing can be created beneath it, whatever
    // rights the test runs with.
    FileSystem::WriteFileAtomic(folder.Path("file"), "x");
    std::string impossible = folder.Path("file/prefs.sqlite");
    auto store = SqliteKeyValueStore::Open(impossible);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open key-value store " + impossible));
    store->SetInt("is_sound_on", 0);
    // The stored 0 differs from the default 1, so the memory fallback really holds the value.
    EXPECT_EQ(store->GetInt("is_sound_on", 1), 0);
    EXPECT_FALSE(store->Save()) << "nothing was made durable";
}

TEST_F(SqliteStoreTest, StoreThatCannotBeWrittenLoadsItsValuesAndKeepsChangesInMemory) {
    struct Case {
        const char* name;
        bool folderReadOnly;
        bool fileReadOnly;
    };
    for (const Case& c :
         {Case{"read-only folder", true, false}, Case{"read-only file", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file with its own rights.
        fs::remove_all(folder.Path("data"));
        {
            auto store = SqliteKeyValueStore::Open(path);
            store->SetInt("merged_coin", 1234);
            store->SetInt("tutorial_show", 1);
            store->SetString("FirstEnter", "true");
            ASSERT_TRUE(store->Save());
        }
        // Lets other users enter the temporary folder; otherwise the child could fail there and
        // not at the rights under test.
        fs::permissions(folder.Path(""), fs::perms(0755));
        if (c.fileReadOnly) fs::permissions(path, fs::perms(0444));
        // The file alone being writable is not enough: SQLite creates its log and journal files
        // next to it, which a read-only folder prevents.
        if (c.folderReadOnly) fs::permissions(folder.Path("data"), fs::perms(0555));

        // Each failed check sets one bit of the child's exit status.
        int failed = snackboard::testing::RunUnprivileged([&] {
            LogCapture capture;
            auto store = SqliteKeyValueStore::Open(path);
            // The child reports through its exit status, as expectations that fail there would not
            // reach this process. The bits 1, 2, 4, 8 and 16 add up to at most 31, which fits; a
            // status of 6 means the loaded values and the handling of changes both failed.
            int bits = 0;
            // Both at once: the store still counts as persistent because it is backed by the file,
            // though it cannot write to it.
            if (!store->IsPersistent() || !store->IsReadOnly()) bits |= 1;
            if (store->GetInt("merged_coin") != 1234 || store->GetString("FirstEnter") != "true" ||
                store->GetInt("tutorial_show") != 1) {
                bits |= 2;
            }
            store->SetInt("merged_coin", 5);
            // Saving twice checks that each attempt reports failure and that the new value stays
            // readable. The next check then wants each message once, not once per save.
            if (store->Save() || store->Save() || store->GetInt("merged_coin") != 5) bits |= 4;
            if (capture.Count("can be read but not written") != 1 || capture.Count("changes stay in memory") != 1)
                bits |= 8;
            if (capture.Contains(LogLevel::Error, "")) bits |= 16;
            return bits;
        });
        // Write access is given back before the file is opened again below and before the next
        // case removes the folder.
        fs::permissions(folder.Path("data"), fs::perms(0755));
        fs::permissions(path, fs::perms(0644));
        EXPECT_EQ(failed, 0);
        // The file itself is as it was.
        EXPECT_EQ(SqliteKeyValueStore::Open(path)->GetInt("merged_coin"), 1234);
    }
}

TEST_F(SqliteStoreTest, RowsOfForeignTypesAreSkipped) {
    // Opening and dropping the store at once creates the table that the insert below needs.
    SqliteKeyValueStore::Open(path);
    // Written by hand, as another tool might.
    RawExec(path, "INSERT INTO kv VALUES ('real', 1.5), ('huge', 9000000000), ('ok', 4)");
    auto store = SqliteKeyValueStore::Open(path);
    EXPECT_FALSE(store->HasKey("real"));
    // 9000000000 is beyond the 32-bit limit of 2147483647. The row is skipped and not cut down to
    // some other number, while "ok" next to it still loads.
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_EQ(store->GetInt("ok"), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"huge\""));
    EXPECT_FALSE(log.Contains("moved it")) << "one odd row is no reason to drop the file";
}

}  // namespace
}  // namespace snackboard
