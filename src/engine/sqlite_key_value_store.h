// The key-value store on one SQLite file (WAL journal), with values cached in memory.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/key_value_store.h"
#include "engine/memory_key_value_store.h"
#include "engine/store_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace snackboard {

// Writes change the in-memory values at once and reach the file only in Save(), as one
// transaction, so a crash loses at most the unsaved writes and never leaves a half-written file.
// The destructor does NOT save: writes after the last Save() are dropped, exactly as a crash
// would drop them. Main thread only.
class SqliteKeyValueStore : public KeyValueStore {
public:
    // Never fails. A file that is not a usable store (corrupt, another schema, a folder) is moved
    // to "<path>.broken-<yyyyMMdd-HHmmss>" with a warning and a fresh store starts at `path`. A
    // store that can be read but not written (read-only folder or file, full disk) is opened
    // read-only: its values load, changes stay in memory for the run, and one warning says so.
    // If even that is impossible the store keeps its values in memory only and logs an error.
    //
    // A Throwaway store is for a folder removed when the run ends (the simulator's players): what
    // its saves keep reaches the file in one transaction when the store closes, without the syncs
    // that let a save survive a power cut, through a journal kept in memory, under a lock held for
    // the whole run. Writes after the last Save() are dropped as usual.
    //
    // An empty file counts as unusable too: SQLite would take it for a new store, and whatever it
    // held is gone. With Report::Caller the move aside is not logged here: the caller moves what
    // belongs with the store and says so in one line (MovedAside tells it what happened).
    enum class Durability { PowerCut, Throwaway };
    enum class Report { Log, Caller };
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& path,
                                                     Durability durability = Durability::PowerCut,
                                                     Report report = Report::Log);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    // False when the file could not be written (the writes stay pending for the next Save; the
    // first failure in a row is logged), when the store is read-only, or when it runs in memory
    // only. A throwaway store writes when it closes, and logs a failure then.
    bool Save() override;
    uint64_t Revision() const override { return values.Revision(); }

    // False when the store fell back to memory only.
    bool IsPersistent() const { return db != nullptr; }
    // The file's values were loaded but nothing is written back to it.
    bool IsReadOnly() const { return readOnly; }
    const std::string& Path() const { return path; }
    // Where an unusable file went when the store was opened, and why it was unusable.
    struct MoveAside {
        std::string newPath;
        std::string reason;
    };
    const std::optional<MoveAside>& MovedAside() const { return movedAside; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    enum class Verdict { Ready, Unusable, Failed };

    SqliteKeyValueStore(std::string path, Durability durability);
    enum class Access { ReadWrite, ReadOnly, Immutable };
    Verdict Connect(std::string& reason, Access access = Access::ReadWrite);
    Verdict CheckAndLoad(std::string& reason);
    void Disconnect();
    bool Write(const std::map<std::string, std::optional<StoreValue>>& changes, bool deleteAll);

    std::string path;
    Durability durability;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    // Every Save opens and commits a transaction: prepared once instead of parsed each time.
    Statement begin;
    Statement commit;
    MemoryKeyValueStore values;
    std::map<std::string, std::optional<StoreValue>> pending;  // nullopt: deleted
    bool pendingDeleteAll = false;
    // A throwaway store's saved changes, for the file when it closes.
    std::map<std::string, std::optional<StoreValue>> saved;
    bool savedDeleteAll = false;
    bool readOnly = false;
    bool saveFailureLogged = false;
    std::optional<MoveAside> movedAside;
};

}  // namespace snackboard
