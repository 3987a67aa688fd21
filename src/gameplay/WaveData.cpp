/*
 * Builds a waveData record from a wave file's bytes. readSettingLines splits them into kWaveLines
 * lines, and each line is stored into the member named at the same position in kLines. Each
 * entry's kind picks the parser: decimal int, real, or real truncated to an int. The order of
 * kLines thus defines the file format, and inserting or moving an entry shifts every later line.
 */
#include "gameplay/WaveData.h"

#include <climits>
#include <string>
#include <variant>

#include "core/Settings.h"

namespace zen {
namespace {

// How each line is read: an int field, a real field, or a real truncated into an int.
struct IntLine {
  // Pointer to a member of waveData, written through by loadWave.
  int waveData::*field;
};
struct RealLine {
  float waveData::*field;
};
struct TruncatedLine {
  int waveData::*field;
};
using LineField = std::variant<IntLine, RealLine, TruncatedLine>;

using W = waveData;
// clang-format off
const LineField kLines[kWaveLines] = {
    IntLine{&W::checkpoint}, RealLine{&W::enemyBulletSpeed}, IntLine{&W::gruntHitPoints},
    IntLine{&W::rescuableCount}, IntLine{&W::gruntCount}, RealLine{&W::gruntSpeed},
    IntLine{&W::hunterCount}, RealLine{&W::hunterSpeed}, IntLine{&W::shooterCount},
    RealLine{&W::shooterSpeed}, IntLine{&W::shooterFireInterval}, IntLine{&W::invincibleCount},
    RealLine{&W::invincibleSpeed}, IntLine{&W::crawlerCount}, RealLine{&W::crawlerSpeed},
    IntLine{&W::crawlerFireInterval}, IntLine{&W::spikyBallCount}, RealLine{&W::spikyBallSpeed},
    IntLine{&W::gunnerCount}, RealLine{&W::gunnerSpeed}, IntLine{&W::gunnerFireInterval},
    IntLine{&W::fourWayCount}, RealLine{&W::fourWaySpeed}, IntLine{&W::fourWayFireInterval},
    IntLine{&W::spinnerCount}, RealLine{&W::spinnerSpeed}, IntLine{&W::spinnerFireInterval},
    RealLine{&W::spinnerSpinRate}, IntLine{&W::launcherCount}, RealLine{&W::launcherSpeed},
    TruncatedLine{&W::launcherInterval}, IntLine{&W::threeWayCount}, RealLine{&W::threeWaySpeed},
    IntLine{&W::threeWayFireInterval}, IntLine{&W::shurikenGeneratorCount}, RealLine{&W::shurikenGeneratorSpeed},
    IntLine{&W::shurikenGeneratorInterval}, IntLine{&W::gruntGeneratorCount}, RealLine{&W::gruntGeneratorSpeed},
    IntLine{&W::gruntGeneratorInterval}, IntLine{&W::spreaderCount}, RealLine{&W::spreaderSpinRate},
    IntLine{&W::spreaderFireInterval}, IntLine{&W::electrodeCount}, RealLine{&W::electrodeSpeed},
    IntLine{&W::electrodeFireInterval}, IntLine{&W::circlerCount}, RealLine{&W::circlerSpeed},
    IntLine{&W::circlerFireInterval}, IntLine{&W::ringShooterCount}, RealLine{&W::ringShooterSpeed},
    IntLine{&W::ringShooterFireInterval}, IntLine{&W::tripleRingCount}, RealLine{&W::tripleRingSpeed},
    IntLine{&W::tripleRingFireInterval}, IntLine{&W::skimmerCount}, RealLine{&W::skimmerSpeed},
    IntLine{&W::skimmerFireInterval}, IntLine{&W::asteroidCount}, RealLine{&W::asteroidSpeed},
    IntLine{&W::orbitGruntCount}, RealLine{&W::orbitGruntSpeed}, IntLine{&W::laserCrawlerCount},
    RealLine{&W::laserCrawlerSpeed}, IntLine{&W::laserCrawlerFireInterval}, RealLine{&W::generatorChildSpeed},
    RealLine{&W::spareReal1}, RealLine{&W::spareReal2}, IntLine{&W::gruntImage},
    IntLine{&W::orbitGruntImage}, RealLine{&W::mineSpeed},
};
// clang-format on

// Decimal only (no "%" or "$" forms in wave files).
int parseWaveInt(const std::string& line) {
  // Leading whitespace is skipped; a blank or all-space line reads as 0.
  size_t i = line.find_first_not_of(" \t\v\f");
  if (i == std::string::npos) return 0;
  if (line[i] == '%' || line[i] == '$') return 0;
  // A sign followed by either prefix also gives 0; every other line goes to parseSettingInt.
  if ((line[i] == '+' || line[i] == '-') && i + 1 < line.size() && (line[i + 1] == '%' || line[i + 1] == '$')) return 0;
  return parseSettingInt(line);
}

// Truncates toward zero; a value beyond the int range saturates instead of being undefined.
int truncateToInt(float v) {
  // NaN fails this test as well, and v != v tells it apart: NaN gives 0, while values at or below
  // -2^31 give INT_MIN.
  if (!(v > -2147483648.0f)) return v != v ? 0 : INT_MIN;
  // 2^31 is exact as a float, so every smaller float fits an int. For example 3e9 gives INT_MAX,
  // and -7.9 gives -7.
  if (v >= 2147483648.0f) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

std::shared_ptr<waveData> waveData::loadWave(std::span<const unsigned char> source) {
  auto record = std::make_shared<waveData>();
  std::string_view bytes(reinterpret_cast<const char*>(source.data()), source.size());
  // The loop reads lines[0] to lines[kWaveLines - 1], so it relies on readSettingLines returning
  // at least that many.
  std::vector<std::string> lines = readSettingLines(bytes, kWaveLines);
  for (int i = 0; i < kWaveLines; ++i) {
    const std::string& line = lines[i];
    // std::visit calls the lambda with the entry's own alternative, and if constexpr picks that
    // alternative's parser at compile time.
    std::visit(
        [&](auto&& f) {
          using T = std::decay_t<decltype(f)>;
          if constexpr (std::is_same_v<T, IntLine>)
            record.get()->*f.field = parseWaveInt(line);
          else if constexpr (std::is_same_v<T, RealLine>)
            record.get()->*f.field = parseSettingReal(line);
          else
            record.get()->*f.field = truncateToInt(parseSettingReal(line));
        },
        kLines[i]);
  }
  return record;
}

}  // namespace zen
