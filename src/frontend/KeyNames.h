#pragma once
#include <string>

namespace zen {

// Printable name of a Windows virtual-key code; "" for a code without a name (Escape among them).
std::string keyName(int code);

}  // namespace zen
