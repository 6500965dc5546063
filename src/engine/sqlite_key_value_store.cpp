// SQLite-backed key-value store: open with recovery, load into memory, write pending changes on
// Save.
#include "engine/sqlite_key_value_store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <exception>
#include <filesystem>

#include "engine/file_system.h"
#include "engine/log.h"

namespace snackboard {
namespace {

// `value` has no declared type, so SQLite keeps each value's own storage class (integer or text).
// No CHECK on it: the integrity check would then reject the whole file for one odd row, where
// loading can simply skip that row.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// "file:" URI that reads the file as it stands, without locks or a shared-memory file.
std::string ImmutableUri(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::string uri = "file:";
    for (char c : (ec ? std::filesystem::path(path) : absolute).string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

void SqliteKeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteKeyValueStore::SqliteKeyValueStore(std::string file, Durability writes)
    : path(std::move(file)), durability(writes) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // A throw out of a destructor ends the process: the last saves fail with a log line instead.
    try {
        if (db && (!saved.empty() || savedDeleteAll) && !Write(saved, savedDeleteAll)) {
            Log::Error("cannot save key-value store {}: {}; its saves of this run are not in the file", path,
                       sqlite3_errmsg(db));
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } catch (const std::exception& e) {
        try {
            Log::Error("cannot save key-value store {}: {}; its saves of this run are not in the file", path, e.what());
        } catch (...) {
        }
    }
    Disconnect();
}

void SqliteKeyValueStore::Disconnect() {
    upsert.reset();
    remove.reset();
    begin.reset();
    commit.reset();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::string& path, Durability durability,
                                                               Report report) {
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(path, durability));
    std::string reason;
    Verdict verdict = store->Connect(reason);
    if (verdict == Verdict::Unusable) {
        MoveResult moved = FileSystem::MoveAside(path, "broken-" + LocalStamp());
        if (moved.ok) {
            // A journal left beside the broken file belongs to it, not to the fresh one.
            for (const char* suffix : {"-wal", "-journal"}) {
                if (FileSystem::Exists(path + suffix)) FileSystem::Rename(path + suffix, moved.newPath + suffix);
            }
            FileSystem::Remove(path + "-shm");
            if (report == Report::Log) {
                Log::Warning("key-value store {} is not usable ({}); moved it to {} and starting empty", path, reason,
                             moved.newPath);
            }
            store->movedAside = MoveAside{moved.newPath, reason};
            verdict = store->Connect(reason);
        } else {
            reason += "; " + moved.error;
        }
    }
    if (verdict == Verdict::Failed && FileSystem::Exists(path)) {
        // The progress is worth loading even where it cannot be saved. A WAL store needs its
        // shared-memory file to be read normally; where that cannot be made, the file is read as
        // it stands.
        std::string readReason;
        verdict = store->Connect(readReason, Access::ReadOnly);
        if (verdict != Verdict::Ready) verdict = store->Connect(readReason, Access::Immutable);
        if (verdict != Verdict::Ready) reason += "; reading it: " + readReason;
    }
    if (verdict != Verdict::Ready) {
        store->Disconnect();
        Log::Error("cannot open key-value store {}: {}; values stay in memory for this run only", path, reason);
    } else if (store->readOnly) {
        Log::Warning(
            "key-value store {} can be read but not written ({}); progress is loaded and "
            "changes stay in memory for this run",
            path, reason.empty() ? "read-only" : reason);
    }
    return store;
}

SqliteKeyValueStore::Verdict SqliteKeyValueStore::Connect(std::string& reason, Access access) {
    Disconnect();
    values.DeleteAll();
    pending.clear();
    pendingDeleteAll = false;
    saved.clear();
    savedDeleteAll = false;
    readOnly = access != Access::ReadWrite;

    std::error_code ec;
    std::filesystem::path file(path);
    if (std::filesystem::is_directory(file, ec)) {
        reason = "it is a folder";
        return Verdict::Unusable;
    }
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        reason = "it is not a regular file";
        return Verdict::Unusable;
    }
    // Every store this game wrote has at least its header; an empty file lost what it held.
    if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
        reason = "it is empty";
        return Verdict::Unusable;
    }
    if (access == Access::ReadWrite && file.has_parent_path()) {
        FileResult made = FileSystem::CreateDirectories(file.parent_path().string());
        if (!made.ok) {
            reason = made.error;
            return Verdict::Failed;
        }
    }

    int code = SQLITE_OK;
    if (access == Access::ReadWrite) {
        code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else if (access == Access::ReadOnly) {
        code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    } else {
        code = sqlite3_open_v2(ImmutableUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (code != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        Disconnect();
        return IsCorruption(code) ? Verdict::Unusable : Verdict::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // A file without write permission opens "read-write" all the same, read-only underneath.
    if (sqlite3_db_readonly(db, "main") == 1) readOnly = true;
    Verdict verdict = CheckAndLoad(reason);
    if (verdict != Verdict::Ready) Disconnect();
    return verdict;
}

SqliteKeyValueStore::Verdict SqliteKeyValueStore::CheckAndLoad(std::string& reason) {
    auto fail = [&](int code) {
        reason = sqlite3_errmsg(db);
        return IsCorruption(code) ? Verdict::Unusable : Verdict::Failed;
    };
    auto prepare = [&](const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return code;
    };

    // The first read is what notices foreign or damaged bytes.
    Statement check;
    int code = prepare("PRAGMA quick_check", check);
    if (code != SQLITE_OK) return fail(code);
    code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return fail(code);
    std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") {
        reason = "integrity check: " + verdict;
        return Verdict::Unusable;
    }
    check.reset();

    // A table of another shape would make every Save fail. Checked before anything is changed, so
    // the file moved aside keeps its bytes.
    Statement columns;
    code = prepare("PRAGMA table_info(kv)", columns);
    if (code != SQLITE_OK) return fail(code);
    std::map<std::string, int> primaryKeyRank;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        primaryKeyRank[ColumnText(columns.get(), 1)] = sqlite3_column_int(columns.get(), 5);
    }
    if (code != SQLITE_DONE) return fail(code);
    columns.reset();
    if (!primaryKeyRank.empty() && primaryKeyRank != std::map<std::string, int>{{"key", 1}, {"value", 0}}) {
        reason = "table kv has an unexpected schema";
        return Verdict::Unusable;
    }

    if (!readOnly) {
        // FULL makes each committed Save survive a power cut, not just a crash of the game. A
        // throwaway store's folder is gone after the run, so it syncs nothing, locks once and
        // keeps its journal in memory: a commit writes only the changed pages, with no WAL frames
        // and checksums to make.
        const char* pragmas =
            durability == Durability::PowerCut
                ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                : "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;";
        code = sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail(code);
        code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return fail(code);
    } else if (primaryKeyRank.empty()) {
        return Verdict::Ready;  // nothing stored yet, and nothing can be
    }

    Statement rows;
    code = prepare("SELECT key, value FROM kv", rows);
    if (code != SQLITE_OK) return fail(code);
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key = ColumnText(rows.get(), 0);
        int type = sqlite3_column_type(rows.get(), 1);
        if (type == SQLITE_TEXT) {
            values.SetString(key, ColumnText(rows.get(), 1));
            continue;
        }
        sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
        if (type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX) {
            values.SetInt(key, static_cast<int>(number));
        } else {
            Log::Warning("key-value store {}: ignoring key \"{}\" with a value that is not an int or a text", path,
                         key);
        }
    }
    if (code != SQLITE_DONE) return fail(code);
    if (readOnly) return Verdict::Ready;

    code = prepare(
        "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value",
        upsert);
    if (code != SQLITE_OK) return fail(code);
    code = prepare("DELETE FROM kv WHERE key = ?1", remove);
    if (code != SQLITE_OK) return fail(code);
    code = prepare("BEGIN IMMEDIATE", begin);
    if (code != SQLITE_OK) return fail(code);
    code = prepare("COMMIT", commit);
    if (code != SQLITE_OK) return fail(code);
    return Verdict::Ready;
}

int SqliteKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    return values.GetInt(key, defaultValue);
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value) {
    values.SetInt(key, value);
    pending[key] = value;
}

std::string SqliteKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return values.GetString(key, defaultValue);
}

void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    values.SetString(key, value);
    pending[key] = value;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) const { return values.HasKey(key); }

void SqliteKeyValueStore::DeleteKey(const std::string& key) {
    values.DeleteKey(key);
    pending[key] = std::nullopt;
}

void SqliteKeyValueStore::DeleteAll() {
    values.DeleteAll();
    pending.clear();
    pendingDeleteAll = true;
}

bool SqliteKeyValueStore::Save() {
    if (!db) return false;  // the error was logged when the file could not be opened
    if (pending.empty() && !pendingDeleteAll) return true;
    if (readOnly) return false;  // said once when the store was opened
    if (durability == Durability::Throwaway) {
        // Nobody reads the file before the run ends: the saves are written when the store closes.
        if (pendingDeleteAll) {
            saved.clear();
            savedDeleteAll = true;
        }
        for (auto& [key, value] : pending) saved[key] = std::move(value);
        pending.clear();
        pendingDeleteAll = false;
        return true;
    }
    if (!Write(pending, pendingDeleteAll)) {
        // Saves come often; one line per run of failures is enough.
        if (!saveFailureLogged) {
            Log::Error("cannot save key-value store {}: {}; changes stay in memory and are retried at the next save",
                       path, sqlite3_errmsg(db));
        }
        saveFailureLogged = true;
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    saveFailureLogged = false;
    pending.clear();
    pendingDeleteAll = false;
    return true;
}

namespace {

// Runs a statement without results once and leaves it ready for the next run.
bool RunOnce(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE;
}

}  // namespace

bool SqliteKeyValueStore::Write(const std::map<std::string, std::optional<StoreValue>>& changes, bool deleteAll) {
    if (!RunOnce(begin.get())) return false;
    if (deleteAll && sqlite3_exec(db, "DELETE FROM kv", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* statement = value ? upsert.get() : remove.get();
        sqlite3_reset(statement);
        sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (value) {
            if (const int* number = std::get_if<int>(&*value)) {
                sqlite3_bind_int(statement, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) return false;
    }
    return RunOnce(commit.get());
}

}  // namespace snackboard
