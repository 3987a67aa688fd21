#pragma once
// Points per enemy kind.

namespace zen {

// Points of the table at an index. Destroyed enemies are looked up at kind x multiplier, so
// at higher multipliers most kinds index past the table: every such index, and any index
// not in the table, is worth 0.
int scoreValue(int index);

}  // namespace zen
