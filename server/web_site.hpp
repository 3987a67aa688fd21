// The score server's web site: the pages and JSON of web_page.hpp kept as
// ready replies that follow each commit, and the few files they use
// (style sheet, icon, the game's fonts with their licence), built in.
#pragma once

#include <microhttpd.h>

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "score_rules.hpp"

namespace zscore {

// A file compiled into the server (generated at build time).
struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
// "site.css", "favicon.svg", "fonts/title.otf" and "fonts/text.otf" (or .ttf,
// as configured), "fonts/OFL.txt".
const std::vector<EmbeddedFile>& webFiles();

class WebSite {
public:
    WebSite();
    ~WebSite();
    WebSite(const WebSite&) = delete;
    WebSite& operator=(const WebSite&) = delete;

    // A table's best entries changed (and once per table at start). `table`
    // indexes tableNames(). Called by one thread at a time.
    void publish(std::size_t table, const std::vector<Entry>& rows);

    // Queues the reply when the raw request target names a page or file of
    // the site; false for any other target.
    bool answer(MHD_Connection* con, std::string_view rawTarget, MHD_Result& queued);

private:
    void replace(MHD_Response*& slot, MHD_Response* fresh);

    std::vector<std::vector<Entry>> tables_;  // the publisher's alone

    std::mutex mutex_;  // guards the page replies; in-flight replies hold their own reference
    MHD_Response* front_ = nullptr;
    std::vector<MHD_Response*> pages_;
    std::vector<MHD_Response*> json_;

    std::map<std::string, MHD_Response*, std::less<>> files_;  // by path, fixed after start
};

}  // namespace zscore
