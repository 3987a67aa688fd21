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

}  // namespace ag
