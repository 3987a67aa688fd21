/*
 * Implements the generator's image toolkit: 2D signed-distance shapes, an Ink accumulator that
 * turns distances into added colour, a supersampling renderer, BMP encode and decode, a zlib-free
 * PNG encoder, and a small bitmap font. Shapes return distances in pixels, negative inside. Ink
 * methods turn those distances into colour through coverage. render averages a shader's samples
 * for each pixel, then bleeds overdriven colour to white, fades the border and drops faint values
 * to black.
 */
#include "Image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace ag {

// Errors from creating folders are ignored here; a missing folder then shows up as a failed open.
// The result is false if either the open or the write fails.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

// Rotating (1, 0) by 90 gives (0, 1).
V2 rotate(V2 p, float deg) {
  float a = deg2rad(deg), c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The angle is measured from +y toward +x, as in regularPolygon. Removing the nearest whole sector
// maps every point into the sector centred on +y, so a shape drawn once there repeats n times
// around the origin. With n = 4, a point at 100 degrees lands at 10 degrees. n must be positive.
V2 foldSectors(V2 p, int n) {
  float r = len(p);
  float a = std::atan2(p.x, p.y);
  float sector = 2.0f * kPi / static_cast<float>(n);
  a -= sector * std::round(a / sector);
  return {r * std::sin(a), r * std::cos(a)};
}

float sdCircle(V2 p, V2 c, float r) { return len(p - c) - r; }
float sdRing(V2 p, V2 c, float r, float halfWidth) { return std::fabs(len(p - c) - r) - halfWidth; }

// The projection parameter is clamped to [0, 1] so the nearest point stays between a and b. A
// zero-length segment falls back to the distance to a.
float sdSegment(V2 p, V2 a, V2 b) {
  V2 pa = p - a, ba = b - a;
  float denom = dot(ba, ba);
  float h = denom > 0 ? clampf(dot(pa, ba) / denom, 0.0f, 1.0f) : 0.0f;
  return len(pa - ba * h);
}
float sdCapsule(V2 p, V2 a, V2 b, float r) { return sdSegment(p, a, b) - r; }

// Outside the box, this is the length of the per-axis excess; inside, it is the axis gap closest
// to zero. With half (1, 1), p (3, 0) gives 2 and p (0.5, 0) gives -0.5.
float sdBox(V2 p, V2 c, V2 half) {
  V2 d{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
  V2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return len(o) + std::min(std::max(d.x, d.y), 0.0f);
}

// Keeps the smallest squared distance to any edge. Each edge that the crossing test hits flips the
// sign, so the parity of crossings makes the result negative inside. Needs at least one vertex.
float sdPolygon(V2 p, const V2* v, size_t n) {
  float d = dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
    V2 e = v[j] - v[i];
    V2 w = p - v[i];
    V2 b = w - e * clampf(dot(w, e) / dot(e, e), 0.0f, 1.0f);
    d = std::min(d, dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Unsigned distance to an open chain: the last point is not joined back to the first. With fewer
// than two points, the result stays 1e9.
float sdPolyline(V2 p, const V2* pts, size_t n) {
  float d = 1e9f;
  for (size_t i = 1; i < n; ++i) d = std::min(d, sdSegment(p, pts[i - 1], pts[i]));
  return d;
}

// Approximate: the distance is measured in unit-circle space and scaled by the smaller radius. It
// is exact only for circles, but its zero set is the true ellipse.
float sdEllipse(V2 p, V2 c, V2 r) {
  V2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
  return (len(q) - 1.0f) * std::min(r.x, r.y);
}

// Far apart, this returns the smaller distance. Where a equals b, it dips k/4 below them, which
// rounds the join. k must be nonzero.
float opSmoothUnion(float a, float b, float k) {
  float h = clampf(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return mixf(b, a, h) - k * h * (1.0f - h);
}

// Vertex i lies at startDeg + 360 i / n degrees from +y toward +x. With startDeg 0, the first
// vertex is straight along +y from c.
std::vector<V2> regularPolygon(int n, float radius, float startDeg, V2 c) {
  std::vector<V2> v;
  for (int i = 0; i < n; ++i) {
    float a = deg2rad(startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(n));
    v.push_back({c.x + radius * std::sin(a), c.y + radius * std::cos(a)});
  }
  return v;
}

// Gives a half-pixel-wide edge: d = 0 gives 0.5, d <= -0.25 gives 1, and d >= 0.25 gives 0.
float coverage(float d) { return clampf(0.5f - d * 2.0f, 0.0f, 1.0f); }

// Every Ink method adds to c, so later shapes brighten earlier ones instead of covering them.
void Ink::fill(float d, V3 col, float k) { c = c + col * (coverage(d) * k); }

// Weight runs from kEdge at the boundary to kCore at depth pixels inside. depth must be nonzero.
void Ink::shade(float d, V3 col, float kEdge, float kCore, float depth) {
  float cov = coverage(d);
  if (cov <= 0.0f) return;
  float t = clampf(-d / depth, 0.0f, 1.0f);
  c = c + col * (cov * mixf(kEdge, kCore, t));
}

// The stroke is centred on the outline, and a = 0 marks its edge. A white core about a third as
// wide is added on top. The glow decays outside the stroke and fades out where the stroke already
// covers.
void Ink::line(float d, V3 col, float halfWidth, float glowRadius, float glowAmount) {
  float a = std::fabs(d) - halfWidth;
  float cov = coverage(a);
  c = c + col * cov;
  c = c + kWhite * (0.5f * coverage(std::fabs(d) - halfWidth * 0.35f));
  if (glowAmount > 0.0f) c = c + col * (glowAmount * std::exp(-std::max(a, 0.0f) / glowRadius) * (1.0f - cov));
}

void Ink::glow(float d, V3 col, float radius, float amount) {
  c = c + col * (amount * std::exp(-std::max(d, 0.0f) / radius));
}

Image render(int w, int h, const Shader& shader, int ss) {
  Image img;
  img.w = w;
  img.h = h;
  img.rgb.assign(static_cast<size_t>(w) * h * 3, 0);
  const float inv = 1.0f / static_cast<float>(ss * ss);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      V3 acc;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          V2 p{static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(ss) -
                   static_cast<float>(w) * 0.5f,
               static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(ss) -
                   static_cast<float>(h) * 0.5f};
          acc = acc + shader(p);
        }
      acc = acc * inv;
      // Overdriven colour bleeds into white, like a real neon tube.
      float m = std::max({acc.r, acc.g, acc.b});
      // Adds half the brightest channel's excess to all three channels; after clamping, that
      // channel stays at 1 while the others rise toward it.
      if (m > 1.0f) {
        float extra = 0.5f * (m - 1.0f);
        acc = acc + kWhite * extra;
      }
      // Measures the distance from the pixel centre to the nearest border. The fade is
      // smoothstepped over 2.5 pixels, or over a sixth of the shorter side on small images, so
      // outer pixels are darkened.
      float edge = std::min({static_cast<float>(px) + 0.5f, static_cast<float>(w - px) - 0.5f,
                             static_cast<float>(py) + 0.5f, static_cast<float>(h - py) - 0.5f});
      float fade = smoothstep(0.0f, std::min(2.5f, static_cast<float>(std::min(w, h)) / 6.0f), edge);
      uint8_t* o = img.at(px, py);
      float ch[3];
      ch[0] = clampf(acc.r, 0.0f, 1.0f) * fade * 255.0f;
      ch[1] = clampf(acc.g, 0.0f, 1.0f) * fade * 255.0f;
      ch[2] = clampf(acc.b, 0.0f, 1.0f) * fade * 255.0f;
      // Faint glow tails would draw as a dark fringe where the game alpha-blends
      // a sprite: below the knee the glow ramps down to pure black (transparent).
      const float kneeLo = 8.0f, kneeHi = 24.0f;
      float m2 = std::max({ch[0], ch[1], ch[2]});
      // Scales all channels so the brightest value maps 8..24 linearly onto 0..24: 16 becomes 24 *
      // 8 / 16 = 12, anything below 8 becomes 0, and values of 24 or more are unchanged.
      float k = m2 < kneeLo ? 0.0f : (m2 < kneeHi ? kneeHi * (m2 - kneeLo) / ((kneeHi - kneeLo) * m2) : 1.0f);
      for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>(std::lround(ch[i] * k));
    }
  }
  return img;
}

// Writes a 54-byte header (14-byte file header plus 40-byte info header) followed by 24-bit
// pixels. Rows are padded to a multiple of 4 bytes, so a 5-pixel row takes 16 bytes.
std::vector<uint8_t> encodeBmp(const Image& img) {
  const uint32_t rowBytes = (static_cast<uint32_t>(img.w) * 3 + 3) & ~3u;
  const uint32_t dataSize = rowBytes * static_cast<uint32_t>(img.h);
  std::vector<uint8_t> b;
  b.reserve(54 + dataSize);
  b.push_back('B');
  b.push_back('M');
  put32(b, 54 + dataSize);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(img.w));
  put32(b, static_cast<uint32_t>(img.h));
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);
  put32(b, dataSize);
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  // A positive height in the header means rows run bottom to top, and each pixel is written as
  // blue, green, red.
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) {
      const uint8_t* p = img.at(x, y);
      b.push_back(p[2]);
      b.push_back(p[1]);
      b.push_back(p[0]);
    }
    for (uint32_t pad = static_cast<uint32_t>(img.w) * 3; pad < rowBytes; ++pad) b.push_back(0);
  }
  return b;
}

static uint32_t rd32(const std::vector<uint8_t>& b, size_t o) {
  return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24);
}

// Accepts only uncompressed 24-bit files with a width of 1..4096 and a height of up to 4096 either
// way; a negative height marks a top-down file. out is changed only after every check has passed,
// including that all rows fit in the buffer.
bool decodeBmp(const std::vector<uint8_t>& b, Image& out) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  uint32_t off = rd32(b, 10);
  int32_t w = static_cast<int32_t>(rd32(b, 18)), h = static_cast<int32_t>(rd32(b, 22));
  uint16_t bpp = static_cast<uint16_t>(b[28] | (b[29] << 8));
  if (bpp != 24 || rd32(b, 30) != 0 || w <= 0 || h == 0 || w > 4096 || std::abs(h) > 4096) return false;
  bool bottomUp = h > 0;
  int hh = std::abs(h);
  size_t rowBytes = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
  if (off + rowBytes * hh > b.size()) return false;
  out.w = w;
  out.h = hh;
  out.rgb.assign(static_cast<size_t>(w) * hh * 3, 0);
  for (int y = 0; y < hh; ++y) {
    // For bottom-up files, memory row y reads file row hh-1-y, so the image always has its top row
    // first in memory.
    size_t row = off + rowBytes * static_cast<size_t>(bottomUp ? hh - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = out.at(x, y);
      p[0] = b[row + x * 3 + 2];
      p[1] = b[row + x * 3 + 1];
      p[2] = b[row + x * 3 + 0];
    }
  }
  return true;
}

// PNG with uncompressed deflate blocks: no zlib needed, only used for review sheets and icons.
static uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  // This is PNG's CRC-32, built from the reflected polynomial into a table on the first call.
  // Passing an earlier result as crc continues that checksum.
  static std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

static void putBE32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>((v >> s) & 0xff));
}

// Each chunk is a length, the type, the data, and a CRC over type and data only, all big-endian.
static void pngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putBE32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> td(type, type + 4);
  td.insert(td.end(), data.begin(), data.end());
  out.insert(out.end(), td.begin(), td.end());
  putBE32(out, crc32(td.data(), td.size()));
}

// Rows of `channels` bytes per pixel (colour type 2 for RGB, 6 for RGBA).
static std::vector<uint8_t> encodePngRows(int w, int h, int channels, const uint8_t* pixels) {
  // Each scanline gets a leading filter byte of 0 (no filter), so raw holds h * (1 + rowBytes)
  // bytes.
  const size_t rowBytes = static_cast<size_t>(w) * channels;
  std::vector<uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels + y * rowBytes, pixels + (y + 1) * rowBytes);
  }
  // After the zlib header come stored deflate blocks of up to 65535 bytes. Each block has a
  // final-block flag, its length, and the ones' complement of that length. When raw is empty, the
  // do-while still writes one final empty block.
  std::vector<uint8_t> z{0x78, 0x01};
  size_t pos = 0;
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    put16(z, static_cast<uint32_t>(n));
    put16(z, static_cast<uint32_t>(~n & 0xffff));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed data, which forms the zlib trailer.
  uint32_t a = 1, bsum = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    bsum = (bsum + a) % 65521;
  }
  putBE32(z, (bsum << 16) | a);

  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> ihdr;
  putBE32(ihdr, static_cast<uint32_t>(w));
  putBE32(ihdr, static_cast<uint32_t>(h));
  const uint8_t colourType = channels == 4 ? 6 : 2;
  ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
  pngChunk(out, "IHDR", ihdr);
  pngChunk(out, "IDAT", z);
  pngChunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> encodePng(const Image& img) { return encodePngRows(img.w, img.h, 3, img.rgb.data()); }

std::vector<uint8_t> encodePng(const RgbaImage& img) { return encodePngRows(img.w, img.h, 4, img.rgba.data()); }

// 5x7 glyphs, one byte per row, bit 4 = leftmost column.
static const uint8_t* glyph(char ch) {
  static const uint8_t kBlank[7] = {0, 0, 0, 0, 0, 0, 0};
  static const uint8_t kLetters[26][7] = {
      {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
      {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
      {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
      {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
      {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
      {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
      {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
      {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
      {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
      {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
      {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
      {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
      {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}};
  static const uint8_t kDigits[10][7] = {
      {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
      {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
      {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
      {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
      {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}};
  static const uint8_t kLower[26][7] = {
      {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}, {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E},
      {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}, {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F},
      {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}, {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08},
      {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}, {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11},
      {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}, {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C},
      {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}, {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},
      {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}, {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11},
      {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}, {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10},
      {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}, {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10},
      {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}, {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06},
      {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}, {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04},
      {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}, {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11},
      {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}, {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}};
  static const uint8_t kDot[7] = {0, 0, 0, 0, 0, 0x0C, 0x0C};
  static const uint8_t kSlash[7] = {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10};
  static const uint8_t kUnder[7] = {0, 0, 0, 0, 0, 0, 0x1F};
  static const uint8_t kDash[7] = {0, 0, 0, 0x1F, 0, 0, 0};
  // Characters without a glyph, including space, fall through to the blank glyph.
  if (ch >= 'a' && ch <= 'z') return kLower[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return kLetters[ch - 'A'];
  if (ch >= '0' && ch <= '9') return kDigits[ch - '0'];
  switch (ch) {
    case '.':
      return kDot;
    case '/':
      return kSlash;
    case '_':
      return kUnder;
    case '-':
      return kDash;
    default:
      return kBlank;
  }
}

// Each character advances 6 columns per scale step (5 drawn plus a gap), so "ab" at scale 2 is 24
// pixels wide, including one trailing blank column.
int labelWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale; }

// Only set bits are written, so the background shows between strokes. Each bit becomes a
// scale-by-scale block, and pixels past the image edge are skipped.
void drawLabel(Image& img, int x, int y, const std::string& text, int scale, const uint8_t col[3]) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* g = glyph(text[i]);
    for (int row = 0; row < 7; ++row)
      for (int colIdx = 0; colIdx < 5; ++colIdx) {
        if (!(g[row] & (0x10 >> colIdx))) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            int px = x + (static_cast<int>(i) * 6 + colIdx) * scale + sx;
            int py = y + row * scale + sy;
            if (px < 0 || py < 0 || px >= img.w || py >= img.h) continue;
            std::memcpy(img.at(px, py), col, 3);
          }
      }
  }
}

}  // namespace ag
