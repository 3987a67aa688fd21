/*
 * Keeps, for each table, its best ranked rows and the prebuilt HTTP replies made from them. load
 * reads every table once from the store and publishes it. add merges the writer's freshly
 * committed rows into the same lists and republishes only the tables they touched. publish builds
 * a new set of replies and swaps it in under the mutex, so serve sees either the whole old set or
 * the whole new one.
 */
#include "TableCache.h"

#include "PlainText.h"

namespace zscore {

// Linear search; an unknown name yields names.size(), one past the last slot (e.g. 4 with four
// tables), so callers must pass a known table.
std::size_t TableCache::indexOf(const std::string& table) {
  const auto& names = tableNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == table) return i;
  return names.size();
}

bool TableCache::load(ScoreStore& store, std::string& error) {
  // All three per-table vectors are sized to tableNames() first, so index t is valid in each of
  // them during publish.
  replies_.assign(tableNames().size(), Replies{});
  best_.assign(tableNames().size(), {});
  added_.assign(tableNames().size(), {});
  for (std::size_t t = 0; t < tableNames().size(); ++t) {
    // Read once; from here on the cache follows our own commits.
    if (!store.top(tableNames()[t], kTableRows, best_[t], error)) {
      error = "cannot read the database: " + error;
      return false;
    }
    // Even an empty table is published, so every slot has replies before the first serve.
    publish(t);
  }
  return true;
}

void TableCache::add(const std::vector<Submission>& rows, const std::vector<std::int64_t>& ids) {
  // The scratch lists are reused; clearing them keeps rows of an earlier batch out of this merge.
  for (auto& a : added_) a.clear();
  for (std::size_t i = 0; i < rows.size(); ++i)
    added_[indexOf(rows[i].table)].push_back(Ranked{Entry{rows[i].name, rows[i].score}, ids[i]});
  for (std::size_t t = 0; t < added_.size(); ++t) {
    // Tables without new rows keep their current replies untouched.
    if (added_[t].empty()) continue;
    mergeRanked(best_[t], added_[t], kTableRows);
    publish(t);
  }
}

void TableCache::publish(std::size_t table) {
  std::vector<Entry> rows;
  rows.reserve(best_[table].size());
  for (const auto& r : best_[table]) rows.push_back(r.entry);
  std::string body = formatTable(rows);
  site_.publish(table, rows);
  Replies fresh;
  fresh.tag = entityTag(body);
  std::string cacheControl = "public, max-age=" + std::to_string(maxAgeSeconds_);
  // Fetch and submission are separate responses from the same body because they carry different
  // Cache-Control headers.
  fresh.fetch = textResponse(body, false);
  fresh.submission = textResponse(body, false);
  // Made with the body, though the library sends none with a 304: it then
  // says the length of the 200 reply, which is the only length a 304 may give.
  fresh.notModified = MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(fresh.notModified, kContentTypeOptions, "nosniff");
  // Only the fetch and the 304 get the cache lifetime (e.g. "public, max-age=5") and the
  // validator; the submission reply gets no-store instead.
  for (auto* r : {fresh.fetch, fresh.notModified}) {
    MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, cacheControl.c_str());
    MHD_add_response_header(r, MHD_HTTP_HEADER_ETAG, fresh.tag.c_str());
  }
  MHD_add_response_header(fresh.submission, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  Replies old;
  {
    std::lock_guard lock(mutex_);
    old = replies_[table];
    replies_[table] = fresh;
  }
  // The old replies are destroyed outside the lock, which keeps the time the event loops wait
  // short.
  old.destroy();
}

void TableCache::clear() {
  for (auto& replies : replies_) replies.destroy();
  replies_.clear();
}

}  // namespace zscore
