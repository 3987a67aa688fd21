/*
 * Serves the site: built-in files become persistent responses once at construction, while pages
 * and JSON are rebuilt lazily. publish stores a table's rows and marks the front page and that
 * table's two views stale. answer looks files up first without the lock, then routes the path and,
 * under the mutex, rebuilds the view if needed before queuing it. The destructor drops every
 * response still held.
 */
#include "WebSite.h"

namespace zscore {

namespace {

// Only the page's own style sheet, fonts and icon; no script at all.
constexpr const char* kContentSecurityPolicy =
    "default-src 'none'; style-src 'self'; font-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// Pages follow the tables and may be cached as briefly as the game's fetches;
// the built-in files change only with the server.
constexpr const char* kPageCaching = "public, max-age=5";
// One day.
constexpr const char* kFileCaching = "public, max-age=86400";

struct ContentType {
  std::string_view suffix;
  const char* type;
};
constexpr ContentType kContentTypes[] = {
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml; charset=utf-8"},
    {".otf", "font/otf"},
    {".ttf", "font/ttf"},
    {".txt", "text/plain; charset=utf-8"},
};

const char* contentTypeFor(std::string_view name) {
  // The first suffix that matches wins; e.g. "fonts/OFL.txt" gives text/plain.
  for (const auto& c : kContentTypes)
    if (name.ends_with(c.suffix)) return c.type;
  return "application/octet-stream";
}

// Pages and files alike get the same security headers.
MHD_Response* withHeaders(MHD_Response* r, const char* type, const char* caching) {
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, caching);
  MHD_add_response_header(r, "Content-Security-Policy", kContentSecurityPolicy);
  MHD_add_response_header(r, "X-Content-Type-Options", "nosniff");
  MHD_add_response_header(r, "Referrer-Policy", "no-referrer");
  MHD_add_response_header(r, "X-Frame-Options", "DENY");  // for browsers before frame-ancestors
  return r;
}

MHD_Response* pageResponse(const std::string& body, const char* type) {
  // Copied because the body is a temporary that ends when the caller returns.
  auto* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  return withHeaders(r, type, kPageCaching);
}

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";

}  // namespace

// One slot per table, so publish's at() and current's [t] are in range.
WebSite::WebSite() : tables_(tableNames().size()), pages_(tableNames().size()), json_(tableNames().size()) {
  for (const auto& f : webFiles()) {
    // Persistent because the embedded bytes last as long as the program; keyed by "/" plus the
    // name, e.g. "/site.css".
    auto* r = MHD_create_response_from_buffer(f.size, const_cast<unsigned char*>(f.data), MHD_RESPMEM_PERSISTENT);
    files_[std::string("/") + f.name] = withHeaders(r, contentTypeFor(f.name), kFileCaching);
  }
}

WebSite::~WebSite() {
  auto drop = [](View& v) {
    if (v.reply) MHD_destroy_response(v.reply);
  };
  drop(front_);
  for (auto& v : pages_) drop(v);
  for (auto& v : json_) drop(v);
  for (auto& [path, r] : files_) MHD_destroy_response(r);
}

void WebSite::publish(std::size_t table, const std::vector<Entry>& rows) {
  std::lock_guard lock(mutex_);
  tables_.at(table) = rows;
  // The front page shows every table, so any table's change makes it stale.
  front_.stale = pages_[table].stale = json_[table].stale = true;
}

// Called with mutex_ held; only stale views are rebuilt, the rest are returned as they are.
MHD_Response* WebSite::current(const WebRoute& route) {
  const std::size_t t = route.table;
  switch (route.view) {
    case WebRoute::View::Front:
      return front_.upToDate([&] { return pageResponse(renderFrontPage(tables_), kHtml); });
    case WebRoute::View::TablePage:
      return pages_[t].upToDate([&] { return pageResponse(renderTablePage(t, tables_[t]), kHtml); });
    case WebRoute::View::TableJson:
      return json_[t].upToDate([&] { return pageResponse(renderTableJson(t, tables_[t]), kJson); });
  }
  return nullptr;
}

bool WebSite::answer(MHD_Connection* con, std::string_view rawTarget, MHD_Result& queued) {
  auto path = splitTarget(rawTarget).path;
  // files_ does not change after construction, so this lookup takes no lock.
  if (auto file = files_.find(path); file != files_.end()) {
    queued = MHD_queue_response(con, MHD_HTTP_OK, file->second);
    return true;
  }
  auto route = webRoute(path);
  if (!route) return false;
  // The lock stays held through queuing, because a later rebuild destroys the view's current
  // response.
  std::lock_guard lock(mutex_);
  queued = MHD_queue_response(con, MHD_HTTP_OK, current(*route));
  return true;
}

}  // namespace zscore
