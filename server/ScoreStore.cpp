/*
 * Keeps submitted scores in one SQLite table through a single connection whose statements `open`
 * prepares once; later calls reuse them and reset them afterwards so they can be bound again.
 * `insertBatch` writes a group of submissions in one BEGIN IMMEDIATE…COMMIT transaction, rolls
 * back on any failure and notes in `full_` whether the database had run out of room. `top` reads a
 * board's best rows by score, then row id, and `mergeRanked` keeps that same order for rows just
 * inserted. `moveCheckpoints` and the checkpoint methods let the caller run the log's checkpoints
 * itself instead of inside a commit.
 */
#include "ScoreStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

namespace zscore {

// `best` must already be sorted by `ranksBefore` and hold at most `limit` rows. Once it is full, a
// row that does not beat the last one is skipped; otherwise it goes in at its sorted place and the
// overflow row is dropped. Example with limit 2: best 90 (id 1), 80 (id 2) plus 85 (id 3) gives
// 90, 85, 80, then 80 is popped.
void mergeRanked(std::vector<Ranked>& best, const std::vector<Ranked>& added, std::size_t limit) {
  for (const auto& r : added) {
    if (best.size() >= limit && !ranksBefore(r, best.back())) continue;
    best.insert(std::upper_bound(best.begin(), best.end(), r, ranksBefore), r);
    if (best.size() > limit) best.pop_back();
  }
}

ScoreStore::~ScoreStore() {
  // Statements are finalized before the connection is closed, since SQLite will not close a
  // connection while its statements are still live.
  for (auto* st : {begin_, commit_, rollback_, insert_, top_}) sqlite3_finalize(st);
  if (db_) sqlite3_close(db_);
}

bool ScoreStore::exec(const char* sql, std::string& error) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    error = msg ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    return false;
  }
  return true;
}

// For statements whose rows are not read (BEGIN, COMMIT, ROLLBACK). The reset on both paths lets
// the same prepared statement run again.
bool ScoreStore::step(sqlite3_stmt* st, std::string& error) {
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
    sqlite3_reset(st);
    return true;
  }
  // The failure is read before the reset, so the message and code are those of this step.
  noteFailure(error);
  sqlite3_reset(st);
  return false;
}

void ScoreStore::noteFailure(std::string& error) {
  error = sqlite3_errmsg(db_);
  // SQLITE_FULL is what a write past max_page_count gives, so `full()` can tell a store at its
  // size cap from other failures.
  full_ = sqlite3_errcode(db_) == SQLITE_FULL;
}

bool ScoreStore::open(const std::string& path, std::uint64_t maxBytes, std::string& error) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "cannot open database";
    return false;
  }
  // Waits up to two seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  // A read-only file still opens; its writes fail later and are answered
  // as errors. WAL needs a writable file, so only insist on it when we can write.
  bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  writable_ = !readOnly;
  if (!readOnly) {
    if (!exec("PRAGMA journal_mode=WAL", error)) return false;
    // After a checkpoint the log is reused in place; this cuts back the
    // file it leaves behind should a checkpoint ever fall behind.
    if (!exec("PRAGMA journal_size_limit=1048576", error)) return false;
  }
  if (!exec("PRAGMA synchronous=FULL", error)) return false;
  // The schema is only created when the file is writable. Names are stored as blobs so their bytes
  // come back unchanged, and the index follows top's ordering.
  if (!readOnly && !exec("CREATE TABLE IF NOT EXISTS scores ("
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
    // The cap is counted in pages of the database's own page size, or 4096 when that cannot be
    // read, and is at least one page. Example: 10,000,000 bytes with 4096-byte pages gives 2441
    // pages.
    std::int64_t pageSize = 4096;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      pageSize = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    auto pages = std::max<std::uint64_t>(1, maxBytes / static_cast<std::uint64_t>(pageSize));
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    if (!exec(sql.c_str(), error)) return false;
  }
  auto prepare = [&](const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK;
  };
  if (!prepare("BEGIN IMMEDIATE", &begin_) || !prepare("COMMIT", &commit_) || !prepare("ROLLBACK", &rollback_) ||
      !prepare("INSERT INTO scores(board, name, score, submitted_at) VALUES(?1,?2,?3,?4)", &insert_) ||
      !prepare("SELECT name, score, id FROM scores WHERE board=?1 "
               "ORDER BY score DESC, id ASC LIMIT ?2",
               &top_)) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

int ScoreStore::walHook(void* self, sqlite3*, const char*, int frames) {
  static_cast<ScoreStore*>(self)->onWalFrames_(frames);
  return SQLITE_OK;
}

void ScoreStore::moveCheckpoints(std::function<void(int)> onWalFrames) {
  onWalFrames_ = std::move(onWalFrames);
  // Replaces SQLite's automatic checkpoint, which is a wal hook too.
  sqlite3_wal_hook(db_, &ScoreStore::walHook, this);
}

bool ScoreStore::checkpoint(std::string& error) {
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Busy: another connection's checkpoint is under way, which does the same work.
  if (rc == SQLITE_OK || rc == SQLITE_BUSY) return true;
  error = sqlite3_errmsg(db_);
  return false;
}

bool ScoreStore::checkpointAll(int mode, std::string& error) {
  // Unlike `checkpoint`, a busy result here counts as a failure.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr) == SQLITE_OK) return true;
  error = sqlite3_errmsg(db_);
  return false;
}

bool ScoreStore::catchUp(std::string& error) { return checkpointAll(SQLITE_CHECKPOINT_RESTART, error); }

bool ScoreStore::emptyLog(std::string& error) { return checkpointAll(SQLITE_CHECKPOINT_TRUNCATE, error); }

bool ScoreStore::insertBatch(const std::vector<Submission>& rows, std::string& error) {
  std::vector<std::int64_t> ids;
  return insertBatch(rows, ids, error);
}

bool ScoreStore::insertBatch(const std::vector<Submission>& rows, std::vector<std::int64_t>& ids, std::string& error) {
  ids.clear();
  // Cleared first so that `full()` describes only this call. An empty batch still begins and
  // commits, and returns true with no ids.
  full_ = false;
  if (!step(begin_, error)) return false;
  auto now = static_cast<sqlite3_int64>(std::time(nullptr));
  for (const auto& r : rows) {
    // SQLITE_STATIC binds point into `rows` without copying. Clearing the bindings after each row
    // leaves no pointer into `rows` bound once the call returns.
    sqlite3_bind_text(insert_, 1, r.table.data(), static_cast<int>(r.table.size()), SQLITE_STATIC);
    sqlite3_bind_blob(insert_, 2, r.name.data(), static_cast<int>(r.name.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 3, r.score);
    sqlite3_bind_int64(insert_, 4, now);
    bool ok = sqlite3_step(insert_) == SQLITE_DONE;
    if (!ok) noteFailure(error);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (!ok) {
      std::string ignored;
      // The rollback's own error is ignored so that `error` keeps the insert's message.
      step(rollback_, ignored);
      ids.clear();
      return false;
    }
    ids.push_back(sqlite3_last_insert_rowid(db_));
  }
  if (!step(commit_, error)) {
    std::string ignored;
    // A failed COMMIT can leave the transaction open, for example when it is busy. It is rolled
    // back only if it is still open.
    if (!sqlite3_get_autocommit(db_)) step(rollback_, ignored);
    ids.clear();
    return false;
  }
  return true;
}

// Rows come back in `ranksBefore` order. A zero-length name can give a null blob pointer, which is
// read as an empty name. On failure, `out` keeps the rows read so far.
bool ScoreStore::top(const std::string& table, std::size_t limit, std::vector<Ranked>& out, std::string& error) {
  out.clear();
  sqlite3_bind_text(top_, 1, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
  sqlite3_bind_int64(top_, 2, static_cast<sqlite3_int64>(limit));
  int rc;
  while ((rc = sqlite3_step(top_)) == SQLITE_ROW) {
    Ranked r;
    auto* p = static_cast<const char*>(sqlite3_column_blob(top_, 0));
    r.entry.name.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(top_, 0)));
    r.entry.score = static_cast<std::int32_t>(sqlite3_column_int64(top_, 1));
    r.id = sqlite3_column_int64(top_, 2);
    out.push_back(std::move(r));
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  sqlite3_reset(top_);
  sqlite3_clear_bindings(top_);
  return rc == SQLITE_DONE;
}

bool ScoreStore::top(const std::string& table, std::size_t limit, std::vector<Entry>& out, std::string& error) {
  std::vector<Ranked> ranked;
  out.clear();
  if (!top(table, limit, ranked, error)) return false;
  for (auto& r : ranked) out.push_back(std::move(r.entry));
  return true;
}

}  // namespace zscore
