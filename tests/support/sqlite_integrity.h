// SQLite's own integrity check of a store file, for tests that break or kill the game around it.
#pragma once

#include <sqlite3.h>

#include <string>

namespace snackboard {

// "ok" for a sound file, SQLite's first complaint otherwise, "cannot open" when it does not open.
inline std::string SqliteIntegrity(const std::string& path, int openFlags) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, openFlags, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

}  // namespace snackboard
