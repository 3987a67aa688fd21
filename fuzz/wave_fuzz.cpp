// Wave files: any bytes load; CR never changes a value; a file cut after a line ending keeps the
// values of the lines before the cut and zeros after it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gameplay/WaveData.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "wave fuzz: %s\n", what);
    std::abort();
  }
}

// The 71 line fields are consecutive 4-byte ints and floats, checkpoint first, mineSpeed last.
const unsigned char* fieldBytes(const zen::waveData& w) {
  return reinterpret_cast<const unsigned char*>(&w.checkpoint);
}
constexpr size_t kFieldBytes = zen::kWaveLines * 4;

std::shared_ptr<zen::waveData> load(const std::string& s) {
  return zen::waveData::loadWave({reinterpret_cast<const unsigned char*>(s.data()), s.size()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool layoutOk = [] {
    zen::waveData w;
    return reinterpret_cast<const unsigned char*>(&w.mineSpeed) - fieldBytes(w) == (zen::kWaveLines - 1) * 4;
  }();
  check(layoutOk, "waveData line fields are not laid out as expected");

  std::string text(reinterpret_cast<const char*>(data), size);
  auto record = load(text);
  check(record != nullptr, "no record");
  check(record->waveEnemies.empty() && record->waveRescuables.empty(), "a loaded record already holds objects");

  std::string noCR;
  for (char c : text)
    if (c != '\r') noCR.push_back(c);
  auto plain = load(noCR);
  check(std::memcmp(fieldBytes(*record), fieldBytes(*plain), kFieldBytes) == 0, "CR changed a value");

  // Cut after the k-th line end.
  size_t k = size ? data[0] % (zen::kWaveLines + 1) : 0;
  size_t pos = 0, ends = 0;
  while (ends < k && pos < noCR.size()) {
    size_t next = noCR.find_first_of(std::string_view("\n\0", 2), pos);
    if (next == std::string::npos) break;
    pos = next + 1;
    ++ends;
  }
  if (ends == k) {
    auto cut = load(noCR.substr(0, pos));
    check(std::memcmp(fieldBytes(*cut), fieldBytes(*plain), k * 4) == 0, "a cut changed the lines before it");
    static const unsigned char zeros[kFieldBytes] = {};
    check(std::memcmp(fieldBytes(*cut) + k * 4, zeros, kFieldBytes - k * 4) == 0, "lines past a cut are not 0");
  }
  return 0;
}
