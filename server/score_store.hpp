// SQLite storage of submitted scores. One instance per thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "score_rules.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zscore {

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
    bool insertBatch(const std::vector<Submission>& rows, std::string& error);

    bool top(const std::string& table, std::size_t limit, std::vector<Entry>& out,
             std::string& error);

private:
    bool exec(const char* sql, std::string& error);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* top_ = nullptr;
};

}  // namespace zscore
