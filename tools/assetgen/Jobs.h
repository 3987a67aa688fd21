// One job per output file; jobs are independent so they can run on any thread
// without changing a single output byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ag {

struct Job {
  std::string path;  // relative to the output folder
  std::function<std::vector<uint8_t>()> make;
};

std::vector<Job> imageJobs();
std::vector<Job> soundJobs();
std::vector<Job> musicJobs();

}  // namespace ag
