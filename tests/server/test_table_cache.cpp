// The replies kept for fetches, without the server around them: read from
// the store once, then following each commit handed to them, so that a
// cache revalidating against the old validator gets the new table.
#include <gtest/gtest.h>

#include "ServerHarness.h"
#include "TableCache.h"

namespace {

using namespace zscore;

struct Served {
  unsigned status = 0;
  std::string tag;
  std::string caching;
};

class ScoreServerTableCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = harness::makeTempDir("table-cache");
    std::string error;
    ASSERT_TRUE(store.open((dir / "scores.db").string(), 0, error)) << error;
    ASSERT_TRUE(store.insertBatch({{"ZTarcade7", "high", 300}, {"ZTarcade7", "low", 100}}, error)) << error;
    ASSERT_TRUE(cache.load(store, error)) << error;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  Served serve(const std::string& table, TableCache::Kind kind, const char* ifNoneMatch = nullptr) {
    Served served;
    cache.serve(table, kind, ifNoneMatch, [&](unsigned status, MHD_Response* reply) {
      served.status = status;
      const char* tag = MHD_get_response_header(reply, MHD_HTTP_HEADER_ETAG);
      const char* caching = MHD_get_response_header(reply, MHD_HTTP_HEADER_CACHE_CONTROL);
      served.tag = tag ? tag : "";
      served.caching = caching ? caching : "";
      return MHD_YES;
    });
    return served;
  }
  static std::string tagOf(const std::vector<Entry>& rows) { return entityTag(formatTable(rows)); }

  std::filesystem::path dir;
  ScoreStore store;
  WebSite site;
  TableCache cache{site, 7};
};

TEST_F(ScoreServerTableCache, ACommitReplacesTheRepliesOfItsTablesOnly) {
  const std::string before = tagOf({{"high", 300}, {"low", 100}});
  const std::string extendBefore = serve("ZTextend7", TableCache::Kind::Fetch).tag;
  EXPECT_EQ(serve("ZTarcade7", TableCache::Kind::Fetch).tag, before);
  EXPECT_EQ(serve("ZTarcade7", TableCache::Kind::Fetch, before.c_str()).status, MHD_HTTP_NOT_MODIFIED);

  // Rows the writer committed: one of them ties with a stored score, and
  // ranks after it as the later one.
  cache.add({{"ZTarcade7", "mid", 200}, {"ZTasteroids7", "rock", 5}, {"ZTarcade7", "tie", 300}}, {10, 11, 12});

  const std::string after = tagOf({{"high", 300}, {"tie", 300}, {"mid", 200}, {"low", 100}});
  Served revalidated = serve("ZTarcade7", TableCache::Kind::Fetch, before.c_str());
  EXPECT_EQ(revalidated.status, MHD_HTTP_OK);
  EXPECT_EQ(revalidated.tag, after);
  EXPECT_EQ(revalidated.caching, "public, max-age=7");
  EXPECT_EQ(serve("ZTarcade7", TableCache::Kind::Fetch, after.c_str()).status, MHD_HTTP_NOT_MODIFIED);
  EXPECT_EQ(serve("ZTasteroids7", TableCache::Kind::Fetch).tag, tagOf({{"rock", 5}}));
  EXPECT_EQ(serve("ZTextend7", TableCache::Kind::Fetch).tag, extendBefore);

  // A submission's answer is the same table, never to be stored by a cache.
  Served answer = serve("ZTarcade7", TableCache::Kind::Submission);
  EXPECT_EQ(answer.status, MHD_HTTP_OK);
  EXPECT_EQ(answer.caching, "no-store");
}

}  // namespace
