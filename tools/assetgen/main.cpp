// assetgen: writes every image, sound effect and music track the game loads.
//
//   assetgen OUTPUT_DIR              generate all assets under OUTPUT_DIR
//   assetgen --contact-sheet FILE    one picture of every image (.png or .bmp)
//   assetgen --icons OUTPUT_DIR NAME the desktop icons, as OUTPUT_DIR/hicolor/.../NAME.png|svg
#include "ContactSheet.h"
#include "Icons.h"
#include "Jobs.h"
#include "Sprites.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace ag {

std::vector<Job> imageJobs() {
  std::vector<Job> jobs;
  for (const SpriteDef& s : spriteDefs()) jobs.push_back({s.path, [&s] { return encodeBmp(renderSprite(s)); }});
  return jobs;
}

}  // namespace ag

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: assetgen OUTPUT_DIR\n       assetgen --contact-sheet FILE.png|FILE.bmp\n"
               "       assetgen --icons OUTPUT_DIR NAME\n");
  return 2;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int contactSheet(const std::string& file) {
  std::vector<ag::NamedImage> images;
  for (const ag::SpriteDef& s : ag::spriteDefs()) images.push_back({s.path, ag::renderSprite(s)});
  ag::Image sheet = ag::contactSheet(images);
  auto bytes = endsWith(file, ".bmp") || endsWith(file, ".BMP") ? ag::encodeBmp(sheet) : ag::encodePng(sheet);
  if (!ag::writeFile(file, bytes)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}

// Runs the jobs on a few threads, each writing its file under outDir.
int runJobs(std::vector<ag::Job> jobs, const std::string& outDir) {
  auto start = std::chrono::steady_clock::now();
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex logMutex;
  auto worker = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      std::vector<uint8_t> bytes = jobs[i].make();
      std::string path = outDir + "/" + jobs[i].path;
      if (bytes.empty() || !ag::writeFile(path, bytes)) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "assetgen: failed to write %s\n", path.c_str());
        failed = true;
      }
    }
  };
  unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("assetgen: %zu files in %s (%.2f s)\n", jobs.size(), outDir.c_str(), secs);
  return failed ? 1 : 0;
}

int generateAll(const std::string& outDir) {
  // Slowest first, so the two workers finish together.
  std::vector<ag::Job> jobs = ag::musicJobs();
  for (auto* list : {&ag::imageJobs, &ag::soundJobs})
    for (ag::Job& j : (*list)()) jobs.push_back(std::move(j));
  return runJobs(std::move(jobs), outDir);
}

bool plainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name[0] != '.' && name[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--contact-sheet") return contactSheet(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "--icons" && plainName(argv[3]))
    return runJobs(ag::iconJobs(argv[3]), argv[2]);
  if (argc == 2 && argv[1][0] != '-') return generateAll(argv[1]);
  return usage();
}
