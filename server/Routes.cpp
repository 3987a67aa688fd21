/*
 * Answers a request once its head is whole. Methods other than GET and requests with a body get
 * error replies, table paths are served from the cache, other paths go to the web site, and
 * submissions pass the rate gate before the commit writer queues them. A queued submission's
 * request is suspended. The writer's thread calls answer, which stores the outcome in each
 * connection and resumes it, and the loop then calls request again in the Waiting phase to send
 * the table or 503. Error replies are built once and shared, and completed logs each connection.
 */
#include "Routes.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

#include "Connection.h"
#include "PlainText.h"

namespace zscore {

// Tries IPv4 and then IPv6, and prints the parsed address back, so one address written two ways
// (leading zeros, upper-case hex) comes out as one text; a port, brackets or spaces make it no
// literal, and the result is nothing.
std::optional<std::string> canonicalAddress(const char* text) {
  unsigned char bytes[sizeof(in6_addr)];
  char out[INET6_ADDRSTRLEN];
  for (int family : {AF_INET, AF_INET6})
    if (inet_pton(family, text, bytes) == 1 && inet_ntop(family, bytes, out, sizeof out)) return std::string(out);
  return std::nullopt;
}

Routes::Routes(const Options& options, std::string password, TableCache& cache, WebSite& site, CommitWriter& writer,
               AccessLog& log)
    : options_(options),
      password_(std::move(password)),
      cache_(cache),
      site_(site),
      writer_(writer),
      log_(log),
      gate_(options.ratePerMinute) {
  // Built once and queued on any number of connections; each closes its connection. reply takes
  // only the statuses listed here, since errors_.at throws for any other.
  errors_[400] = textResponse("bad request", true);
  errors_[403] = textResponse("forbidden", true);
  errors_[404] = textResponse("not found", true);
  errors_[405] = textResponse("method not allowed", true);
  errors_[413] = textResponse("request body not allowed", true);
  errors_[429] = textResponse("too many submissions", true);
  errors_[503] = textResponse("storage unavailable", true);
  // The only method this server answers.
  MHD_add_response_header(errors_[405], MHD_HTTP_HEADER_ALLOW, "GET");
}

void Routes::clear() {
  // Left empty, so a second call, such as the destructor's after an explicit one, destroys nothing
  // twice.
  for (auto& [code, r] : errors_) MHD_destroy_response(r);
  errors_.clear();
}

MHD_Result Routes::reply(MHD_Connection* con, Connection& connection, unsigned status) {
  // The status is kept for the access log; Done makes later calls for the same request, such as
  // for body bytes, return at once.
  connection.status = static_cast<int>(status);
  connection.phase = Phase::Done;
  return MHD_queue_response(con, status, errors_.at(status));
}

MHD_Result Routes::serveTable(MHD_Connection* con, Connection& connection, const std::string& table,
                              TableCache::Kind kind) {
  connection.phase = Phase::Done;
  // Only a fetch honours If-None-Match; a submission's reply always carries the table.
  const char* ifNoneMatch = kind == TableCache::Kind::Fetch
                                ? MHD_lookup_connection_value(con, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH)
                                : nullptr;
  // The cache picks the status and reply; the callback records the status for the log and queues
  // the reply.
  return cache_.serve(table, kind, ifNoneMatch, [&](unsigned status, MHD_Response* reply) {
    connection.status = static_cast<int>(status);
    return MHD_queue_response(con, status, reply);
  });
}

MHD_Result Routes::request(MHD_Connection* con, Connection& connection, const char* method) {
  // Second call, after answer resumed the request: the writer stored 200 for a commit and 503
  // otherwise. The target is routed again from rawUri because the first call's Request was not
  // kept.
  if (connection.phase == Phase::Waiting) {
    int result = connection.result.load();
    if (result != 200) return reply(con, connection, 503);
    auto req = routeRequest(connection.rawUri);
    return serveTable(con, connection, req.table, TableCache::Kind::Submission);
  }
  if (connection.phase == Phase::Done) return MHD_YES;  // body bytes after our reply

  // First call for this request. requester starts as the socket's peer, and it stays so unless the
  // proxy's X-Real-IP is an address literal.
  connection.method = method ? method : "";
  connection.requester = connection.client;
  if (connection.viaTrustedProxy) {
    // The proxy names the player; it is trusted to keep connections
    // that it sends whole requests on.
    const char* named = MHD_lookup_connection_value(con, MHD_HEADER_KIND, "X-Real-IP");
    if (auto address = named ? canonicalAddress(named) : std::nullopt) connection.requester = *address;
  } else {
    // One request per connection: a second head would arrive straight at
    // the library, past the deadline for a whole head.
    MHD_set_connection_value(con, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONNECTION, "close");
  }
  if (connection.method != MHD_HTTP_METHOD_GET) return reply(con, connection, 405);
  const char* length = MHD_lookup_connection_value(con, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  const char* chunked = MHD_lookup_connection_value(con, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
  // Any body is refused: a chunked one, or a Content-Length other than exactly "0", so "00" gets
  // 413 too.
  if (chunked || (length && std::strcmp(length, "0") != 0)) return reply(con, connection, 413);

  auto req = routeRequest(connection.rawUri);
  switch (req.route) {
    case Route::NotFound:
      // A path that is no table goes to the web site first; it is 404 only when the site has no
      // page for it.
      if (MHD_Result queued; site_.answer(con, connection.rawUri, queued)) {
        connection.status = 200;
        connection.phase = Phase::Done;
        return queued;
      }
      return reply(con, connection, 404);
    case Route::BadQuery:
      return reply(con, connection, 400);
    case Route::Fetch:
      return serveTable(con, connection, req.table, TableCache::Kind::Fetch);
    case Route::Submit:
      break;
  }
  Submission sub;
  Verdict verdict;
  {
    // The gate's per-client buckets are shared by every loop's thread; the lock is held for the
    // check alone.
    std::lock_guard lock(gateMutex_);
    verdict = gate_.check(connection.requester, req, password_, options_.range, Connection::Clock::now(), sub);
  }
  switch (verdict) {
    case Verdict::TooMany:
      return reply(con, connection, 429);
    case Verdict::Forbidden:
      return reply(con, connection, 403);
    case Verdict::BadRequest:
    case Verdict::OutOfRange:
      return reply(con, connection, 400);
    case Verdict::Accept:
      break;
  }
  // The callback marks the request Waiting, suspends it and counts it in unanswered_; a submission
  // the writer does not take is answered 503 at once.
  bool queued = writer_.submit(std::move(sub), &connection, [&] {
    connection.phase = Phase::Waiting;
    connection.suspended = true;
    ++unanswered_;
    MHD_suspend_connection(con);
  });
  return queued ? MHD_YES : reply(con, connection, 503);
}

void Routes::answer(const std::vector<CommitWriter::Pending>& group, bool committed) {
  // Runs on the writer's thread. Each result is stored before the resume so that the loop's next
  // call reads it; resumed_ is reused from group to group and touched by this thread alone.
  resumed_.clear();
  for (const auto& p : group) {
    p.waiter->result.store(committed ? 200 : 503);
    resumed_.push_back(p.waiter);
  }
  Listener::resume(resumed_);
}

void Routes::completed(Connection& connection) {
  // Clearing the flag here makes a submission leave unanswered_ once, whether it was answered or
  // its connection ended while waiting.
  if (connection.suspended) {
    connection.suspended = false;
    --unanswered_;
  }
  // requester is empty when request never ran for the connection, and the socket's peer is logged
  // then.
  log_.write(connection.requester.empty() ? connection.client : connection.requester, connection.method,
             connection.rawUri, connection.status, connection.start);
  connection.rawUri.clear();
  // Gives back the memory of a long target, which clear alone keeps.
  connection.rawUri.shrink_to_fit();
}

}  // namespace zscore
