/*
 * Builds a plain-text reply from a copy of the body, with its charset and no sniffing, and, when
 * asked, a closed connection.
 */
#include "PlainText.h"

namespace zscore {

MHD_Response* textResponse(const std::string& body, bool close) {
  auto* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, kPlainText);
  MHD_add_response_header(r, kContentTypeOptions, "nosniff");
  if (close) MHD_add_response_header(r, MHD_HTTP_HEADER_CONNECTION, "close");
  return r;
}

}  // namespace zscore
