#pragma once
// The four world score tables: the name the score server knows each by and the heading shown
// over it. Every part of the game refers to a table through this list.
#include <array>
#include <string_view>

namespace zen {

enum class ScoreTable { Arcade, Extend, Survival, Asteroid };

struct ScoreTableInfo {
  ScoreTable table;
  std::string_view name;
  std::string_view heading;
};

inline constexpr std::array<ScoreTableInfo, 4> kScoreTables = {{
    {ScoreTable::Arcade, "ZTarcade7", "Worlds Best Blasters"},
    {ScoreTable::Extend, "ZTextend7", "Worlds Best Survivors"},
    {ScoreTable::Survival, "ZTsurvival7", "Worlds Best Survivors"},
    {ScoreTable::Asteroid, "ZTasteroids7", "Worlds Best Asteroid Blasters"},
}};

constexpr const ScoreTableInfo& scoreTableInfo(ScoreTable t) { return kScoreTables[static_cast<int>(t)]; }
constexpr std::string_view scoreTableName(ScoreTable t) { return scoreTableInfo(t).name; }

}  // namespace zen
