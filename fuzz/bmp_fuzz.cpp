// Image files from the data folders (anyone may drop their own over them): any bytes decode or
// are refused; a decoded picture written back and read again is the same picture.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/BmpFile.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bmp fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto img = zen::decodeBmp({data, size});
  if (!img) return 0;
  check(img->width > 0 && img->height > 0, "empty picture accepted");
  check(img->pixels.size() == static_cast<size_t>(img->width) * img->height * 4, "pixel count");
  for (size_t i = 0; i < img->pixels.size(); i += 4) {
    const bool black = img->pixels[i] == 0 && img->pixels[i + 1] == 0 && img->pixels[i + 2] == 0;
    check(img->pixels[i + 3] == (black ? 0 : 255), "pure black is not the only transparent colour");
  }
  auto again = zen::decodeBmp(zen::encodeBmp(*img));
  check(again && again->width == img->width && again->height == img->height && again->pixels == img->pixels,
        "written picture reads back differently");
  return 0;
}
