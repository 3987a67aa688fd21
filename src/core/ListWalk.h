#pragma once
// The one way the game walks a list of objects it owns: front to back, each element given to
// `step`, which returns true when the element is finished and is to be removed. The walk goes
// on with the next element; the removed one stays alive until its step has returned.
#include <cstddef>

namespace zen {

template <typename List, typename Step>
void walkRemoving(List& list, Step step) {
  for (std::size_t i = 0; i < list.size();) {
    auto item = list[i];
    if (step(*item))
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

}  // namespace zen
