// Start-up time of the real program: from launch to the first title frame presented (the first
// trace line of the title screen), assets on disk, no score server configured; and the peak
// memory of such a run. Each run launches the game with the CPU renderer and then with OpenGL,
// so the two are compared under the same load; figures end in _cpu and _gl.
//
//   zentara_bench_startup PATH/TO/zentara [--runs N] [--json FILE]
//
// Needs a display (xvfb-run). The trace goes through a FIFO, so its lines arrive as the frames
// are presented.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

using namespace zen::bench;
namespace fs = std::filesystem;

namespace {

struct Launch {
  double firstFrameMs = -1, titleMs = -1, titleCpuMs = -1, peakRssMb = 0;
  bool cleanExit = false;
};

// CPU time of every thread of the process so far, exited ones included (in clock ticks, so
// 10 ms steps): unlike the wall clock it hardly moves with the load of other programs.
double processCpuMs(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return -1;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // Fields 14 and 15 (user and system time) follow the command name, which may hold spaces.
  const char* p = std::strrchr(buf, ')');
  unsigned long long utime = 0, stime = 0;
  if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return -1;
  return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool isTitleLine(const std::string& line) {
  auto k = line.find("\"screen\"");
  if (k == std::string::npos) return false;
  auto v = line.find('"', line.find(':', k) + 1);
  return v != std::string::npos && line.compare(v, 7, "\"title\"") == 0;
}

Launch launch(const std::string& game, const char* renderer, int extraTitleFrames) {
  Launch r;
  fs::path dir = fs::temp_directory_path() / ("zentara-startup-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string fifo = (dir / "trace.fifo").string();
  if (mkfifo(fifo.c_str(), 0600) != 0) return r;

  const auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    unsetenv("ZENTARA_SCORE_SERVER");
    setenv("ZENTARA_RENDERER", renderer, 1);
    execl(game.c_str(), game.c_str(), "--trace", fifo.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  FILE* in = std::fopen(fifo.c_str(), "r");
  char buf[65536];
  int titleFrames = 0;
  bool stopped = false;
  while (in && std::fgets(buf, sizeof buf, in)) {
    const std::string line = buf;
    if (r.firstFrameMs < 0) r.firstFrameMs = microsSince(t0) / 1000;
    if (isTitleLine(line)) {
      if (r.titleMs < 0) {
        r.titleMs = microsSince(t0) / 1000;
        r.titleCpuMs = processCpuMs(pid);
      }
      // A few more frames, then the window manager's close (SDL turns SIGTERM into quit).
      if (++titleFrames > extraTitleFrames && !stopped) {
        kill(pid, SIGTERM);
        stopped = true;
      }
    }
    if (!stopped && microsSince(t0) > 30e6) {
      kill(pid, SIGKILL);
      stopped = true;
    }
  }
  if (in) std::fclose(in);
  int status = 0;
  rusage u{};
  wait4(pid, &status, 0, &u);
  r.peakRssMb = u.ru_maxrss / 1024.0;
  r.cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  fs::remove_all(dir);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zentara_bench_startup PATH/TO/zentara [--runs N] [--json FILE]\n");
    return 2;
  }
  std::string game = fs::absolute(argv[1]).string(), json;
  int runs = 5;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--json" && i + 1 < argc)
      json = argv[++i];
  }
  Report report;
  const char* renderers[] = {"cpu", "gl"};
  struct Figures {
    std::vector<double> title, first, rss, cpu;
    int clean = 0;
  } figures[2];
  for (const char* r : renderers) launch(game, r, 5);  // files into the page cache
  for (int i = 0; i < runs; ++i) {
    for (int k = 0; k < 2; ++k) {
      Launch l = launch(game, renderers[k], 60);
      if (l.titleMs < 0) {
        std::fprintf(stderr, "run %d (%s): no title frame\n", i + 1, renderers[k]);
        continue;
      }
      Figures& f = figures[k];
      f.title.push_back(l.titleMs);
      f.first.push_back(l.firstFrameMs);
      f.rss.push_back(l.peakRssMb);
      if (l.titleCpuMs >= 0) f.cpu.push_back(l.titleCpuMs);
      f.clean += l.cleanExit;
    }
  }
  for (int k = 0; k < 2; ++k) {
    const Figures& f = figures[k];
    const std::string suffix = std::string("_") + renderers[k];
    if (f.title.empty()) return 1;
    report.add("startup_to_title_median" + suffix, median(f.title), "ms");
    report.add("startup_to_title_min" + suffix, *std::min_element(f.title.begin(), f.title.end()), "ms");
    report.add("startup_to_first_frame_median" + suffix, median(f.first), "ms");
    if (!f.cpu.empty()) report.add("startup_to_title_cpu_median" + suffix, median(f.cpu), "ms");
    report.add("startup_title_peak_rss" + suffix, *std::max_element(f.rss.begin(), f.rss.end()), "MB");
    report.add("startup_clean_exits" + suffix, f.clean, "of " + std::to_string(runs));
  }
  return report.writeJson(json) ? 0 : 1;
}
