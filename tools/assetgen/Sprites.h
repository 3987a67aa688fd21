// Every game image: its path under the output folder, its size and how it is drawn.
#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace ag {

struct SpriteDef {
  std::string path;  // relative to the output folder, e.g. "graphics/blob.bmp"
  int w, h;
  Shader shader;
};

const std::vector<SpriteDef>& spriteDefs();

// The player's ship (nose down, 32 x 32 pixels around the origin) and its hull outline.
V3 playerShip(V2 p);
const std::vector<V2>& shipHull();

// Large images get fewer supersamples: they are never drawn minified enough to need more.
inline Image renderSprite(const SpriteDef& s) { return render(s.w, s.h, s.shader, s.w * s.h >= 128 * 128 ? 2 : 3); }

}  // namespace ag
