#include "platform/net/Cancellation.h"

#include <fcntl.h>
#include <unistd.h>

namespace zen::net {

Cancellation::Cancellation() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    readFd_ = fds[0];
    writeFd_ = fds[1];
  }
}

Cancellation::~Cancellation() {
  if (readFd_ >= 0) ::close(readFd_);
  if (writeFd_ >= 0) ::close(writeFd_);
}

void Cancellation::cancel() {
  if (cancelled_.exchange(true)) return;
  // The byte is never read, so the pipe stays readable for every later poll.
  if (writeFd_ >= 0) {
    char one = 1;
    [[maybe_unused]] auto n = ::write(writeFd_, &one, 1);
  }
}

}  // namespace zen::net
