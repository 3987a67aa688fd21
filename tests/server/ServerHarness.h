// Starts the real zentara-scored on an ephemeral loopback port and talks raw
// HTTP to it. Shared by the server and the score-client tests.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef ZENTARA_SCORED_PATH
#error "ZENTARA_SCORED_PATH must name the server binary"
#endif

namespace harness {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline std::filesystem::path makeTempDir(const std::string& tag) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() /
             ("zentara-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

struct ServerProcess {
  pid_t pid = -1;
  int port = 0;
  std::string stderrPath;
  // Run the server without root's power to ignore file permissions, so that
  // a read-only file stays read-only even for root.
  bool honourFilePermissions = false;
  // Open-file limit (soft, hard) to start the server with.
  std::optional<std::pair<rlim_t, rlim_t>> fileLimit;

  ServerProcess() = default;
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() { stop(); }

  // Starts the server; returns false if it exits or never says where it
  // listens. `password` empty = start without one.
  bool start(const std::filesystem::path& db, const std::string& password, const std::vector<std::string>& extra = {},
             const std::string& listen = "127.0.0.1:0", const std::string& stderrFile = "") {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    stderrPath = stderrFile.empty() ? (db.parent_path() / "server.err").string() : stderrFile;
    std::vector<std::string> args = {ZENTARA_SCORED_PATH, "--listen", listen, "--db", db.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (err >= 0) dup2(err, 2);
      if (password.empty())
        unsetenv("ZENTARA_SCORE_PASSWORD");
      else
        setenv("ZENTARA_SCORE_PASSWORD", password.c_str(), 1);
      if (fileLimit) {
        rlimit l{fileLimit->first, fileLimit->second};
        setrlimit(RLIMIT_NOFILE, &l);
      }
      if (honourFilePermissions)
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    std::string line;
    auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline && line.find('\n') == std::string::npos) {
      pollfd p{out[0], POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buf[256];
        auto n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
      }
    }
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening ", 0) != 0 || colon == std::string::npos) {
      waitExit(2000);
      return false;
    }
    port = std::atoi(line.c_str() + colon + 1);
    return port > 0;
  }

  // Exit status once the process has ended, or nullopt on time-out.
  std::optional<int> waitExit(int ms) {
    if (pid <= 0) return std::nullopt;
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(5000);
    }
    return std::nullopt;
  }

  void kill9() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }

  void stop() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      if (!waitExit(3000)) kill9();
    }
  }

  // User plus system CPU time the server has used so far.
  std::chrono::milliseconds cpuTime() const {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fields = stat.substr(stat.rfind(')') + 2);  // after the command name
    std::istringstream words(fields);
    std::string word;
    long long ticks = 0;
    for (int i = 3; i <= 15 && words >> word; ++i)
      if (i >= 14) ticks += std::stoll(word);  // utime, stime
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
  }

  // Sockets the server holds open: its listening socket and the connections
  // it has accepted and not yet closed.
  int openSockets() const {
    int sockets = 0;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
      sockets += std::filesystem::read_symlink(fd.path(), error).string().rfind("socket:", 0) == 0;
    return sockets;
  }

  std::string stderrText() const {
    std::ifstream in(stderrPath);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

// Whether `done()` comes true within `timeout`, asking every few milliseconds:
// a wait that ends as soon as it can, with a deadline only a fault reaches.
template <class Done>
bool eventually(Done done, std::chrono::milliseconds timeout = 10s) {
  auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    usleep(5000);
  }
  return true;
}

// From a chosen loopback source address ("127.0.0.7"), or the default one.
inline int connectLoopback(int port, const char* from = nullptr) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (from) {
    sockaddr_in src{};
    src.sin_family = AF_INET;
    inet_pton(AF_INET, from, &src.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0) {
      close(fd);
      return -1;
    }
  }
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

inline bool sendAll(int fd, const std::string& data) {
  std::size_t off = 0;
  while (off < data.size()) {
    auto n = send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads until the peer closes or the deadline passes; `closed` tells which.
inline std::string readAll(int fd, std::chrono::milliseconds timeout, bool* closed = nullptr) {
  std::string out;
  auto deadline = Clock::now() + timeout;
  if (closed) *closed = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return out;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[16384];
    auto n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) {
      if (closed) *closed = true;
      return out;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
}

struct Reply {
  int status = 0;  // 0: no parsable reply
  std::string headers;
  std::string body;
  bool closed = false;
};

inline Reply parseReply(const std::string& raw) {
  Reply r;
  if (raw.rfind("HTTP/1.", 0) == 0 && raw.size() >= 12) r.status = std::atoi(raw.c_str() + 9);
  auto split = raw.find("\r\n\r\n");
  if (split != std::string::npos) {
    r.headers = raw.substr(0, split);
    r.body = raw.substr(split + 4);
  }
  return r;
}

// A header's value (names in any case), or "" when it is missing.
inline std::string headerValue(const Reply& r, const std::string& name) {
  auto lower = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  auto at = lower(r.headers).find("\r\n" + lower(name) + ":");
  if (at == std::string::npos) return {};
  at += name.size() + 3;
  auto value = r.headers.substr(at, r.headers.find("\r\n", at) - at);
  auto first = value.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : value.substr(first);
}

// Sends raw bytes and reads the whole answer.
inline Reply rawRequest(int port, const std::string& bytes, std::chrono::milliseconds timeout = 10s) {
  int fd = connectLoopback(port);
  if (fd < 0) return {};
  sendAll(fd, bytes);
  bool closed = false;
  auto raw = readAll(fd, timeout, &closed);
  close(fd);
  auto r = parseReply(raw);
  r.closed = closed;
  return r;
}

// The way the game asks: HTTP/1.0, one connection per request.
inline Reply get(int port, const std::string& target) {
  return rawRequest(port, "GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
}

inline std::string tablePath(const std::string& table) { return "/members/orvane/" + table + ".php"; }

inline std::string encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

inline std::string submitTarget(const std::string& table, const std::string& password, const std::string& encodedName,
                                const std::string& score) {
  return tablePath(table) + "?password=" + encode(password) + "&name=" + encodedName + "&score=" + score;
}

}  // namespace harness
