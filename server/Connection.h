// One connection the HTTP library holds, from the library's notice that it
// took it to its close: what the listener knows of it (its place under the
// caps, the peer, the loop that serves it) and the state of its request,
// which the routes keep. The listener creates and deletes it, and only the
// thread of the loop that serves it touches it, but for the commit writer's
// thread while the request waits for its commit: it reads `handle` and
// `loopWakeFd`, fixed by then, and sets `result` before it resumes it.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

#include "Admission.h"

struct MHD_Connection;

namespace zscore {

enum class Phase { Fresh, Waiting, Done };

struct Connection {
  using Clock = std::chrono::steady_clock;

  // The listener's.
  MHD_Connection* handle = nullptr;   // the library's connection
  Admission::Place* place = nullptr;  // its connection's place under the caps
  std::string client;                 // peer address as text
  bool viaTrustedProxy = false;       // the peer is the configured proxy
  int loopWakeFd = -1;                // wakes the event loop that serves it

  // The routes': the request under way.
  std::string requester;  // who asked this request: the peer, or whom the proxy names
  std::string rawUri;     // request target as sent, only kept for routing
  std::string method;
  Phase phase = Phase::Fresh;
  std::atomic<int> result{0};  // set by the writer before it resumes us
  int status = 0;
  bool suspended = false;
  Clock::time_point start;

  // A new request's head has begun (the library tells its target first).
  void beginRequest(const char* uri) {
    rawUri = uri ? uri : "";
    method.clear();
    requester.clear();
    phase = Phase::Fresh;
    result.store(0);
    status = 0;
    suspended = false;
    start = Clock::now();
  }
};

}  // namespace zscore
