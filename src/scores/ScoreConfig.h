#pragma once
// Where the world score tables live. Taken from the environment (ZENTARA_SCORE_SERVER as host or
// host:port, ZENTARA_SCORE_PASSWORD) or from a small file beside the settings file; the program
// has no built-in server or password. Nothing configured: online features do nothing.
#include <functional>
#include <optional>
#include <string>

#include "platform/net/TcpClient.h"

namespace zen {

inline constexpr const char* kScoreConfigFile = "Data/ScoreServer.cfg";

struct ScoreServerConfig {
  std::string scoreServerHost;  // as configured; also the Host header
  std::string scoreServerPassword;
  net::Endpoint endpoint;  // parsed from scoreServerHost
  bool hasServer() const { return !scoreServerHost.empty(); }
};

// Reads "server=HOST[:PORT]" and "password=..." lines ('#' starts a comment). A file that others
// may read is ignored, since it holds the password, and stderr says so with the fix.
std::optional<ScoreServerConfig> readScoreConfigFile(const std::string& path);

// Environment first, then the file. A value that cannot be a host name leaves the server unset.
ScoreServerConfig loadScoreServerConfig(
    const std::function<const char*(const char*)>& getEnv = [](const char* n) { return std::getenv(n); },
    const std::string& configPath = kScoreConfigFile);

}  // namespace zen
