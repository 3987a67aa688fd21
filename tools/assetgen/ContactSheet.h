/*
 * Declares the contact-sheet builder and its label-and-image pairs.
 */
#pragma once

#include "Image.h"

#include <string>
#include <vector>

namespace ag {

struct NamedImage {
  std::string name;
  Image img;
};

Image contactSheet(const std::vector<NamedImage>& images);

}  // namespace ag
