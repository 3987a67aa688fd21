#pragma once
// Files and folders.
#include <cstddef>
#include <optional>
#include <string>

namespace zen {

// Folder of the running executable (data folders live beside it).
std::string executableDir();
bool ensureDir(const std::string& path);
bool fileExists(const std::string& path);
// What a path names, links followed: nothing, a regular file, or something else (a folder, a
// FIFO, a device, a socket), which a game's own file must never be.
enum class FileKind { Missing, Regular, Other };
FileKind fileKind(const std::string& path);
std::optional<std::string> readWholeFile(const std::string& path);
// At most maxBytes from the start of a regular file; nullopt when it cannot be opened or turns
// out not to be a regular file. Opening never waits (for a FIFO's writer, say).
std::optional<std::string> readFileHead(const std::string& path, std::size_t maxBytes);
// Writes to a fresh temporary file beside the target (never one that stood there before),
// flushes it to disk, then renames it over the target, so a crash or a full disk never leaves a
// truncated file; on failure the temporary file is removed and the target left as it was.
bool writeFileAtomic(const std::string& path, const std::string& contents, int mode = 0644);
// base/relative as written when it exists; otherwise each component matched without regard to case.
std::string resolveDataPath(const std::string& base, const std::string& relative);

}  // namespace zen
