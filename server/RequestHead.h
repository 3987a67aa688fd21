// A first look at a request head before the HTTP library takes the
// connection: whether it has all arrived, and whether it is one the library
// would answer wrongly.
#pragma once

#include <cstddef>
#include <string_view>

namespace zscore {

// Longest head the server takes; the library refuses longer ones itself.
inline constexpr std::size_t kMaxHeadBytes = 8192;

enum class HeadState {
  Incomplete,  // wait for more bytes
  Complete,    // hand it to the library
  Bad,         // answer 400 ourselves
};

struct HeadLook {
  HeadState state = HeadState::Incomplete;
  std::string_view method;  // of the request line, once complete or bad
  std::string_view target;
};

// `bytes` are what has arrived so far. Bad: a control character (a NUL
// among them) in the request line, which the library would cut the target
// at; HTTP/1.1 without exactly one Host; a Content-Length that is not a
// plain decimal number, or two that differ (the library sends its 400 for
// those twice). A head that reaches kMaxHeadBytes unfinished is Complete:
// the library refuses it.
HeadLook lookAtHead(std::string_view bytes);

}  // namespace zscore
