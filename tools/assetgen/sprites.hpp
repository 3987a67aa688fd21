// Every game image: its path under the output folder, its size and how it is drawn.
#pragma once

#include "image.hpp"

#include <string>
#include <vector>

namespace ag {

struct SpriteDef {
    std::string path;  // relative to the output folder, e.g. "graphics/blob.bmp"
    int w, h;
    Shader shader;
};

const std::vector<SpriteDef>& spriteDefs();

// Large images get fewer supersamples: they are never drawn minified enough to need more.
inline Image renderSprite(const SpriteDef& s) { return render(s.w, s.h, s.shader, s.w * s.h >= 128 * 128 ? 2 : 3); }

}  // namespace ag
