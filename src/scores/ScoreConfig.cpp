/*
 * Builds the score server settings from the environment or from a key=value file.
 * readScoreConfigFile accepts only a regular file of at most 64 KiB with no group or other
 * permission bits. loadScoreServerConfig takes the server from the environment when it is set, and
 * otherwise the whole file.
 */
#include "scores/ScoreConfig.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zen {

namespace {

// Strips spaces, tabs, CR and LF from both ends; an all-blank string becomes empty.
std::string trim(std::string s) {
  auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  while (!s.empty() && !notSpace(s.back())) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && !notSpace(s[i])) ++i;
  return s.substr(i);
}

// A host that net::parseEndpoint rejects leaves both fields as they were. In a fresh config,
// hasServer then stays false.
void setServer(ScoreServerConfig& c, const std::string& host) {
  if (auto e = net::parseEndpoint(host)) {
    c.scoreServerHost = host;
    c.endpoint = *e;
  }
}

}  // namespace

std::optional<ScoreServerConfig> readScoreConfigFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // Any group or other bit, execute included, rejects the file.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    // Made under the usual umask the file is readable by all: say why world scores stay off.
    std::fprintf(stderr,
                 "zentara: not using %s: it holds the score server password and group or others can read it; "
                 "make it private with: chmod 600 %s\n",
                 path.c_str(), path.c_str());
    return std::nullopt;
  }
  // The size comes from stat before reading, so a file over the cap gives nothing rather than part
  // of a config.
  if (st.st_size > 64 * 1024) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  ScoreServerConfig c;
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    auto key = trim(line.substr(0, eq));
    // Only the first '=' splits the line, so a password may hold '='. A repeated key keeps its
    // last accepted value; an invalid later server keeps the earlier one.
    auto value = trim(line.substr(eq + 1));
    if (key == "server")
      setServer(c, value);
    else if (key == "password")
      c.scoreServerPassword = value;
  }
  return c;
}

ScoreServerConfig loadScoreServerConfig(const std::function<const char*(const char*)>& getEnv,
                                        const std::string& configPath) {
  ScoreServerConfig c;
  const char* server = getEnv("ZENTARA_SCORE_SERVER");
  const char* password = getEnv("ZENTARA_SCORE_PASSWORD");
  // A server from the environment replaces the file entirely, so the file's password is lost
  // unless ZENTARA_SCORE_PASSWORD is also set.
  if (server && *server)
    setServer(c, trim(server));
  else if (auto file = readScoreConfigFile(configPath))
    c = *file;
  // The password from the environment overrides the file's and is taken untrimmed.
  if (password && *password) c.scoreServerPassword = password;
  return c;
}

}  // namespace zen
