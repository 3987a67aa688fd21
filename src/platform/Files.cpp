/*
 * Low-level file helpers over POSIX calls and std::filesystem. Reads come in two kinds: a bounded
 * head read that refuses anything but a regular file, and a whole-file read. Writes go through
 * writeFileAtomic, which chains three steps: createFreshFile makes an exclusive temporary,
 * writeAll fills it, and syncFolderOf flushes the folder after the rename. resolveDataPath lets
 * data names match files whose case differs on disk.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace zen {
namespace fs = std::filesystem;

std::string executableDir() {
  std::error_code ec;
  // Only the /proc link of the running process is read; where it cannot be read, the current
  // folder "." stands in.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

bool ensureDir(const std::string& path) {
  std::error_code ec;
  // An existing folder counts as success, since create_directories reports false when it creates
  // nothing.
  if (fs::is_directory(path, ec)) return true;
  return fs::create_directories(path, ec);
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

FileKind fileKind(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts as Regular.
  if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
  return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

std::optional<std::string> readFileHead(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK keeps the open from blocking on a FIFO; the fstat check below then rejects it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes(maxBytes, '\0');
  std::size_t done = 0;
  while (done < maxBytes) {
    const ssize_t n = ::read(fd, bytes.data() + done, maxBytes - done);
    // A read interrupted by a signal is retried; end of file or an error stops the loop, and
    // whatever was read is kept.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // The buffer was sized to maxBytes up front, so it is cut back to the bytes actually read.
  bytes.resize(done);
  return bytes;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

namespace {

// Creates a temporary file beside `path` under a name nothing stands at yet. Exclusive creation
// never follows a link planted there nor reuses a file someone else put there (a hard link to
// another file, say): such a name is passed over for the next.
int createFreshFile(const std::string& path, int mode, std::string& name) {
  // The counter gives names in the same process distinct suffixes even when the clock reads the
  // same twice.
  static std::atomic<unsigned> made{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%d-%u-%llx", static_cast<int>(::getpid()), made++,
                  static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    name = path + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Only a name collision moves on to the next attempt; any other open error returns -1 at once.
    // After 100 collisions the result is -1, with `name` holding the last name tried.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool writeAll(int fd, const std::string& contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write would otherwise loop for ever, so it counts as failure.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// So that the rename itself survives a crash.
void syncFolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool writeFileAtomic(const std::string& path, const std::string& contents, int mode) {
  std::string tmp;
  const int fd = createFreshFile(path, mode, tmp);
  if (fd < 0) return false;
  bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
  // close runs even when the write or fsync failed, so the descriptor is always released; its own
  // failure also fails the write.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}

std::string resolveDataPath(const std::string& base, const std::string& relative) {
  fs::path exact = fs::path(base) / relative;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact.string();
  fs::path current = base;
  // Each component is checked in turn, and only a missing one is searched for case-insensitively
  // among its parent's entries.
  for (const fs::path& part : fs::path(relative)) {
    fs::path next = current / part;
    if (!fs::exists(next, ec)) {
      bool found = false;
      // When the folder cannot be listed, ec is set and the loop yields nothing, so the path falls
      // back to the exact form.
      for (const auto& entry : fs::directory_iterator(current, ec)) {
        if (strcasecmp(entry.path().filename().c_str(), part.c_str()) == 0) {
          next = entry.path();
          found = true;
          break;
        }
      }
      // With no match, the exact path is returned, so callers get a path that simply does not
      // exist, e.g. "data/x.bmp" when no "X.BMP" is found.
      if (!found) return exact.string();
    }
    current = next;
  }
  return current.string();
}

}  // namespace zen
