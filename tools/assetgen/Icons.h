// The desktop icon: the player's ship, nose up, glowing on a dark rounded tile. PNG at the
// sizes desktops look for, and an SVG of the same drawing for any other size.
#pragma once

#include "Image.h"
#include "Jobs.h"

#include <string>

namespace ag {

inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

RgbaImage renderIcon(int size);
std::string iconSvg();

// hicolor/SIZExSIZE/apps/NAME.png for every size and hicolor/scalable/apps/NAME.svg.
std::vector<Job> iconJobs(const std::string& name);

}  // namespace ag
