/*
 * Maps an index to a point value from a fixed 33-entry table, returning 0 for any index outside
 * 0..32.
 */
#include "gameplay/Scoring.h"

#include <array>
#include <cstddef>

namespace zen {
namespace {

// Index = enemy kind number.
constexpr std::array<int, 33> kScoreValue = {
    0,                            // 0
    30,  50,   250,  0,    1000,  // 1 grunt .. 5 crawler
    250, 150,  300,  1000, 200,   // 6 .. 10
    250, 1000, 1000, 250,  250,   // 11 .. 15
    200, 150,  250,  200,  250,   // 16 .. 20
    30,  1000, 10,   15,   15,    // 21 .. 25
    0,   0,    0,    0,    10,    // 26 .. 30
    10,  0,                       // 31, 32
};

}  // namespace

int scoreValue(int index) {
  // Also rejects negative indices. For example kind 5 at multiplier 10 looks up 50, which gives 0.
  if (index < 0 || index >= static_cast<int>(kScoreValue.size())) return 0;
  return kScoreValue[static_cast<std::size_t>(index)];
}

}  // namespace zen
