// The server's command line and its password.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ScoreRules.h"

namespace zscore {

struct Options {
  std::string listen;
  std::string db;
  std::string passwordFile;
  std::string accessLog = "-";
  std::string trustedProxy;  // peer address whose X-Real-IP names the client
  unsigned cacheMaxAge = 5;  // seconds a cache may serve a table unasked
  unsigned threads = 2;
  unsigned maxConnections = 1024;
  unsigned perIpConnections = 64;
  unsigned timeoutSeconds = 10;
  unsigned ratePerMinute = 6;
  std::size_t maxBatch = 1024;
  std::uint64_t maxDbBytes = 0;
  ScoreRange range;
};

// False (after saying why on stderr) for an unknown option, a bad value or a
// missing --listen or --db; --help prints the usage and exits.
bool parseOptions(int argc, char** argv, Options& o);

// From --password-file, else ZENTARA_SCORE_PASSWORD (then taken out of the
// environment). False when there is none.
bool readPassword(const Options& o, std::string& password, std::string& error);

}  // namespace zscore
