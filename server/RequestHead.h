// A first look at a request head before the HTTP library takes the
// connection: whether it has all arrived, and whether it is one the library
// would answer wrongly.
#pragma once

#include <cstddef>
#include <string_view>

namespace zscore {

// Longest head the server takes, and most header lines in it. The HTTP
// library is given only heads within both, and its memory per connection is
// sized to answer every one of them: longer heads are answered here.
inline constexpr std::size_t kMaxHeadBytes = 8192;
inline constexpr std::size_t kMaxHeaderLines = 100;

enum class HeadState {
  Incomplete,  // wait for more bytes
  Complete,    // hand it to the library
  Refused,     // answer `status` ourselves
};

struct HeadLook {
  HeadState state = HeadState::Incomplete;
  unsigned status = 0;      // when refused: 400, 414, 431 or 505
  std::string_view method;  // of the request line, once it has ended (or is refused)
  std::string_view target;
};

// `bytes` are what has arrived so far. Refused: what the library would
// answer wrongly, or with replies of its own. With 400, a control character
// (a NUL among them) in the request line, which the library would cut the
// target at; a request line not of the form "METHOD TARGET HTTP/1.x"; a
// header line without a colon; HTTP/1.1 without exactly one Host; a
// Content-Length that is not a plain decimal number, or one past 64 bits, or
// two that differ (the library answers those twice). With 505, another HTTP
// version. With 414, a request line that does not end within kMaxHeadBytes;
// with 431, a head that does not, or that has more than kMaxHeaderLines
// header lines.
HeadLook lookAtHead(std::string_view bytes);

}  // namespace zscore
