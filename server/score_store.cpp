/*
 * Wraps one SQLite connection holding the scores. open sets the journal and sync modes, creates
 * the schema, applies an optional size cap and prepares the insert and top statements that are
 * reused after that. insertBatch writes a batch in one immediate transaction, rolling it back on
 * any failure, and top reads a board's best rows. Each statement is reset before and after use so
 * it can be bound again.
 */
#include "score_store.hpp"

#include <sqlite3.h>

#include <ctime>

namespace zscore {

ScoreStore::~ScoreStore() {
    // Finalizing a null statement does nothing, so this also works after a failed open.
    sqlite3_finalize(insert_);
    sqlite3_finalize(top_);
    if (db_) sqlite3_close(db_);
}

bool ScoreStore::exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        // The message from sqlite3_exec is preferred and then freed.
        error = msg ? msg : sqlite3_errmsg(db_);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool ScoreStore::open(const std::string& path, std::uint64_t maxBytes, std::string& error) {
    // With NOMUTEX the connection must not be used by two threads at once.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open may still leave a handle, which then carries the reason.
        error = db_ ? sqlite3_errmsg(db_) : "cannot open database";
        return false;
    }
    // Waits up to 2000 ms for another connection's lock before failing as busy.
    sqlite3_busy_timeout(db_, 2000);
    // A read-only file still opens; its writes fail later and are answered
    // as errors. WAL needs a writable file, so only insist on it when we can write.
    bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        if (!exec("PRAGMA journal_mode=WAL", error)) return false;
    }
    // FULL: COMMIT returns only after the data is synced.
    if (!exec("PRAGMA synchronous=FULL", error)) return false;
    // The index follows top's ORDER BY (board, score DESC, id), so a board's best rows are read in
    // order.
    if (!readOnly &&
        !exec("CREATE TABLE IF NOT EXISTS scores ("
              " id INTEGER PRIMARY KEY,"
              " board TEXT NOT NULL,"
              " name BLOB NOT NULL,"
              " score INTEGER NOT NULL,"
              " submitted_at INTEGER NOT NULL);"
              "CREATE INDEX IF NOT EXISTS scores_rank ON scores(board, score DESC, id);",
              error))
        return false;
    if (maxBytes > 0) {
        sqlite3_stmt* st = nullptr;
        // Used if the page size cannot be read.
        std::int64_t pageSize = 4096;
        if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            pageSize = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        // E.g. a 10,000,000-byte cap with 4096-byte pages gives 2441 pages; at least 1, so a tiny
        // cap never becomes 0.
        auto pages = std::max<std::uint64_t>(1, maxBytes / static_cast<std::uint64_t>(pageSize));
        std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
        if (!exec(sql.c_str(), error)) return false;
    }
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO scores(board, name, score, submitted_at) VALUES(?1,?2,?3,?4)",
                           -1, &insert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_,
                           "SELECT name, score FROM scores WHERE board=?1 "
                           "ORDER BY score DESC, id ASC LIMIT ?2",
                           -1, &top_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool ScoreStore::insertBatch(const std::vector<Submission>& rows, std::string& error) {
    // IMMEDIATE takes the write lock at once, so a busy database fails here, after the busy
    // timeout, before any row is bound.
    if (!exec("BEGIN IMMEDIATE", error)) return false;
    // One timestamp for the whole batch.
    auto now = static_cast<sqlite3_int64>(std::time(nullptr));
    for (const auto& r : rows) {
        sqlite3_reset(insert_);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the row may change after binding.
        sqlite3_bind_text(insert_, 1, r.table.data(), static_cast<int>(r.table.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert_, 2, r.name.data(), static_cast<int>(r.name.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert_, 3, r.score);
        sqlite3_bind_int64(insert_, 4, now);
        if (sqlite3_step(insert_) != SQLITE_DONE) {
            error = sqlite3_errmsg(db_);
            sqlite3_reset(insert_);
            std::string ignored;
            // The whole batch is rolled back; a rollback error is dropped since error already
            // holds the cause.
            exec("ROLLBACK", ignored);
            return false;
        }
    }
    sqlite3_reset(insert_);
    if (!exec("COMMIT", error)) {
        std::string ignored;
        // Rolls back only when the failed COMMIT left the transaction open.
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK", ignored);
        return false;
    }
    return true;
}

bool ScoreStore::top(const std::string& table, std::size_t limit, std::vector<Entry>& out,
                     std::string& error) {
    out.clear();
    sqlite3_reset(top_);
    sqlite3_bind_text(top_, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(top_, 2, static_cast<sqlite3_int64>(limit));
    int rc;
    while ((rc = sqlite3_step(top_)) == SQLITE_ROW) {
        Entry e;
        auto* p = static_cast<const char*>(sqlite3_column_blob(top_, 0));
        // A zero-length blob can come back as null; it becomes an empty name.
        e.name.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(top_, 0)));
        // The stored 64-bit value is narrowed to 32 bits.
        e.score = static_cast<std::int32_t>(sqlite3_column_int64(top_, 1));
        out.push_back(std::move(e));
    }
    sqlite3_reset(top_);
    // The loop stops on DONE or on an error; anything but DONE fails the read.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

}  // namespace zscore
