// SQLite storage of submitted scores. One instance per thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ScoreRules.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zscore {

// A stored entry with its row id, which breaks score ties (earlier first).
struct Ranked {
  Entry entry;
  std::int64_t id = 0;
};

// Best first: higher score, then the earlier submission.
inline bool ranksBefore(const Ranked& a, const Ranked& b) {
  return a.entry.score != b.entry.score ? a.entry.score > b.entry.score : a.id < b.id;
}

// Merges freshly stored rows into a table's best `limit`, as a re-read of the
// store would give them.
void mergeRanked(std::vector<Ranked>& best, const std::vector<Ranked>& added, std::size_t limit);

class ScoreStore {
 public:
  ScoreStore() = default;
  ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // Opens or creates the database in WAL mode with full syncs. maxBytes
  // (0 = no limit) caps the file size; a full store refuses inserts.
  bool open(const std::string& path, std::uint64_t maxBytes, std::string& error);

  // All or nothing, in one transaction; true only once it is committed.
  // `ids` gets the row id of each stored row, in order.
  bool insertBatch(const std::vector<Submission>& rows, std::vector<std::int64_t>& ids, std::string& error);
  bool insertBatch(const std::vector<Submission>& rows, std::string& error);
  // Whether the last insertBatch failed for want of room.
  bool full() const { return full_; }

  bool top(const std::string& table, std::size_t limit, std::vector<Ranked>& out, std::string& error);
  bool top(const std::string& table, std::size_t limit, std::vector<Entry>& out, std::string& error);

  // Checkpoints are taken off the commit path: instead of SQLite's own
  // checkpoint inside a commit, `onWalFrames` hears the log's size after
  // each commit. Call before any insert.
  void moveCheckpoints(std::function<void(int frames)> onWalFrames);

  // A passive checkpoint (never waits for the writer). For a second
  // connection opened with `open`.
  bool checkpoint(std::string& error);

  // Copies the whole log into the database, waiting for another
  // connection's checkpoint when there is one, so that the next commit
  // writes the log from its beginning again.
  bool catchUp(std::string& error);

  // Copies the whole log into the database and cuts the log file to
  // nothing, giving its space back. False when that could not be done
  // (no room for the database to grow, another connection busy).
  bool emptyLog(std::string& error);

  bool writable() const { return writable_; }

 private:
  bool exec(const char* sql, std::string& error);
  bool checkpointAll(int mode, std::string& error);
  void noteFailure(std::string& error);
  bool step(sqlite3_stmt* st, std::string& error);
  static int walHook(void* self, sqlite3*, const char*, int frames);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
  bool writable_ = false;
  bool full_ = false;
  std::function<void(int)> onWalFrames_;
};

}  // namespace zscore
