/*
 * Keeps the scores that must be sent again in a deque that is mirrored to a text file.
 * scoreQueueText writes that file one line per submission and parseScoreQueue reads it back. The
 * constructor loads the file, and every later change goes through save, which writes the whole
 * list through the injected saver and marks each entry as listed only when the write succeeds.
 * takeOldest relies on that flag: when the rewrite fails it hands out only entries the file does
 * not list, so a score sent now cannot come back from the file at the next start.
 */
#include "scores/ScoreQueue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "platform/Files.h"

namespace zen {

namespace {

// Both the constructor's file-size check and parseScoreQueue use this bound, so an oversized file
// is rejected before it is read or parsed.
constexpr std::size_t kMaxQueueFileBytes = 64 * 1024;

// Accepts only TABLE SCORE NAME split at the first two spaces. The score must fill its whole field
// as a decimal int, so "12x" or an empty field fails. The name is the rest of the line,
// percent-decoded, and after decoding it may be at most kMaxNameLength bytes.
std::optional<Submission> parseLine(std::string_view line) {
  auto firstSpace = line.find(' ');
  if (firstSpace == std::string_view::npos) return std::nullopt;
  auto secondSpace = line.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos) return std::nullopt;
  Submission s;
  s.table = std::string(line.substr(0, firstSpace));
  if (!isScoreTableName(s.table)) return std::nullopt;
  auto scoreText = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  auto [end, error] = std::from_chars(scoreText.data(), scoreText.data() + scoreText.size(), s.score);
  if (scoreText.empty() || error != std::errc() || end != scoreText.data() + scoreText.size()) return std::nullopt;
  auto name = percentDecode(line.substr(secondSpace + 1));
  if (!name || name->size() > kMaxNameLength) return std::nullopt;
  s.name = std::move(*name);
  return s;
}

}  // namespace

std::string scoreQueueText(const std::deque<Submission>& waiting) {
  std::string text = "# Scores not yet sent to the score server, oldest first: table score name\n";
  for (const auto& s : waiting) text += s.table + ' ' + std::to_string(s.score) + ' ' + percentEncode(s.name) + '\n';
  return text;
}

std::optional<std::deque<Submission>> parseScoreQueue(std::string_view text) {
  if (text.size() > kMaxQueueFileBytes) return std::nullopt;
  std::deque<Submission> waiting;
  while (!text.empty()) {
    auto nl = text.find('\n');
    auto line = text.substr(0, nl);
    // A last line without a newline is still parsed, and an empty remainder ends the loop.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (line.empty() || line.front() == '#') continue;
    auto s = parseLine(line);
    // One bad line rejects the whole text, so the constructor sets the file aside rather than
    // keeping part of it.
    if (!s) return std::nullopt;
    waiting.push_back(std::move(*s));
  }
  return waiting;
}

bool saveScoreQueueFile(const std::string& path, const std::deque<Submission>& waiting) {
  std::error_code ec;
  // An empty queue is stored as no file at all; remove with an error_code reports a missing file
  // as no error, so this returns true then.
  if (waiting.empty()) {
    std::filesystem::remove(path, ec);  // no error when there was no file
    return !ec;
  }
  auto folder = std::filesystem::path(path).parent_path();
  // Creates the parent folder first, for example Data for kScoreQueueFile; a bare file name has no
  // parent and skips this.
  if (!folder.empty()) ensureDir(folder.string());
  return writeFileAtomic(path, scoreQueueText(waiting));
}

ScoreQueue::ScoreQueue(std::string path, SaveScoreQueue saver) : path_(std::move(path)), save_(std::move(saver)) {
  // No file means an empty queue, and nothing is written.
  if (!fileExists(path_)) return;
  std::error_code ec;
  auto size = std::filesystem::file_size(path_, ec);
  std::optional<std::deque<Submission>> parsed;
  // A file over the bound, or one whose size cannot be read, is not read at all and is handled
  // like a corrupt one.
  if (!ec && size <= kMaxQueueFileBytes)
    if (auto text = readWholeFile(path_)) parsed = parseScoreQueue(*text);
  if (parsed) {
    // Entries read from the file start as listed, since the file already holds them.
    for (auto& s : *parsed) waiting_.push_back({std::move(s), true});
    if (waiting_.size() > kMaxWaitingScores) {
      dropBeyondBound();
      save();  // else the file keeps the dropped ones until the next change is written
    }
    return;
  }
  // Renaming keeps the bad content under PATH.corrupt; if the rename fails, the file stays where
  // it is and the queue starts empty.
  std::string aside = path_ + ".corrupt";
  std::filesystem::rename(path_, aside, ec);
  std::fprintf(stderr, "zentara: %s is not a score queue; %s\n", path_.c_str(),
               ec ? "it is ignored" : ("set aside as " + aside).c_str());
}

std::deque<Submission> ScoreQueue::waiting() const {
  std::deque<Submission> list;
  for (const auto& w : waiting_) list.push_back(w.submission);
  return list;
}

void ScoreQueue::addNewest(Submission submission) {
  // A new entry stays unlisted until save succeeds; if save fails it remains in memory only and
  // can still be handed out this run.
  waiting_.push_back({std::move(submission), false});
  dropBeyondBound();
  if (!save())
    std::fprintf(stderr, "zentara: cannot write %s; the score of %d on %s waits to be sent until the program ends\n",
                 path_.c_str(), waiting_.back().submission.score, waiting_.back().submission.table.c_str());
}

void ScoreQueue::returnOldest(std::vector<Submission> submissions) {
  if (submissions.empty()) return;
  std::deque<Waiting> back;
  for (auto& s : submissions) back.push_back({std::move(s), false});  // taken out, so no longer in the file
  // Inserted before the remaining entries and in the batch's order, so these are the oldest again;
  // if the queue overflows, dropBeyondBound discards from them first.
  waiting_.insert(waiting_.begin(), std::make_move_iterator(back.begin()), std::make_move_iterator(back.end()));
  dropBeyondBound();
  if (!save())
    std::fprintf(stderr, "zentara: cannot write %s; %zu scores not yet sent wait until the program ends\n",
                 path_.c_str(), submissions.size());
}

std::vector<Submission> ScoreQueue::takeOldest(std::size_t count) {
  std::deque<Waiting> taken;
  while (taken.size() < count && !waiting_.empty()) {
    taken.push_back(std::move(waiting_.front()));
    waiting_.pop_front();
  }
  // A rewrite is needed only when some taken entry is in the file; taking only unlisted ones
  // leaves the file already correct, so nothing is saved.
  const bool listed = std::any_of(taken.begin(), taken.end(), [](const Waiting& w) { return w.listed; });
  if (listed && !save()) {
    // Sent now, they would go again at the next start, from the file that still lists them.
    std::fprintf(stderr, "zentara: cannot rewrite %s; the scores it lists wait there until it can be\n", path_.c_str());
    // Restores the old order, then hands out only unlisted entries, oldest first, skipping listed
    // ones. For example, with listed A and B, unlisted C and D, and a count of 3, only C and D go
    // out.
    waiting_.insert(waiting_.begin(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
    taken.clear();
    for (auto it = waiting_.begin(); it != waiting_.end() && taken.size() < count;) {
      if (it->listed) {
        ++it;
      } else {
        taken.push_back(std::move(*it));
        it = waiting_.erase(it);
      }
    }
  }
  std::vector<Submission> out;
  for (auto& w : taken) out.push_back(std::move(w.submission));
  return out;
}

void ScoreQueue::dropBeyondBound() {
  // Drops from the front (oldest) until at most kMaxWaitingScores (20) remain, so with 22 entries
  // the two oldest go, each reported on stderr.
  while (waiting_.size() > kMaxWaitingScores) {
    const auto& dropped = waiting_.front().submission;
    std::fprintf(stderr, "zentara: too many scores waiting to be sent; the oldest (%d on %s) is dropped\n",
                 dropped.score, dropped.table.c_str());
    waiting_.pop_front();
  }
}

bool ScoreQueue::save() {
  // An empty path (the default constructor) makes save a memory-only success. The flags are set
  // only after the saver succeeds, because takeOldest trusts them to tell what the file holds.
  if (!path_.empty() && !save_(path_, waiting())) return false;
  for (auto& w : waiting_) w.listed = true;
  return true;
}

}  // namespace zen
