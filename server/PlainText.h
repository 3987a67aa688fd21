// The plain-text replies every room of the server sends (tables, errors, the
// heads refused before the library sees them) in one look: the charset they
// are read in and no sniffing, so that no reply is ever taken for markup.
#pragma once

#include <microhttpd.h>

#include <string>

namespace zscore {

// The game's tables hold the name bytes it sent, one Latin-1 character each
// (the web pages read them so too); the other plain texts are ASCII. A stated
// charset and no sniffing keep a browser from reading a name as markup.
inline constexpr const char* kPlainText = "text/plain; charset=iso-8859-1";
inline constexpr const char* kContentTypeOptions = "X-Content-Type-Options";

// A reply holding a copy of `body`; `close` ends the connection after it.
MHD_Response* textResponse(const std::string& body, bool close);

}  // namespace zscore
