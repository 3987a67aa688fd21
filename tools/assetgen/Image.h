// Image canvas, signed-distance drawing helpers and BMP/PNG encoding.
//
// Sprites are written as small "shaders": a function from a point (pixels,
// origin at the image centre, y down) to a colour. The renderer supersamples
// every pixel, so edges come out anti-aliased without any rasteriser.
#pragma once

#include "Common.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace ag {

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

struct V3 {
  float r = 0, g = 0, b = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline V3 operator*(V3 a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline V3 mix(V3 a, V3 b, float t) { return a * (1.0f - t) + b * t; }
inline V3 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
const V3 kWhite{1, 1, 1};

// Rotate p by deg degrees (clockwise on screen, because y points down).
V2 rotate(V2 p, float deg);
// Fold p into one of n equal sectors around the origin, the sector centred on +y
// ("down"), so a shape drawn for that sector repeats n times.
V2 foldSectors(V2 p, int n);
// Mirror across the vertical axis.
inline V2 mirrorX(V2 p) { return {std::fabs(p.x), p.y}; }

// Signed distances: negative inside.
float sdCircle(V2 p, V2 c, float r);
float sdRing(V2 p, V2 c, float r, float halfWidth);
float sdSegment(V2 p, V2 a, V2 b);  // unsigned distance to a segment
float sdCapsule(V2 p, V2 a, V2 b, float r);
float sdBox(V2 p, V2 c, V2 half);
float sdPolygon(V2 p, const V2* v, size_t n);
float sdPolyline(V2 p, const V2* v, size_t n);  // unsigned, open line
inline float sdPolygon(V2 p, const std::vector<V2>& v) { return sdPolygon(p, v.data(), v.size()); }
inline float sdPolygon(V2 p, std::initializer_list<V2> v) { return sdPolygon(p, v.begin(), v.size()); }
inline float sdPolyline(V2 p, const std::vector<V2>& v) { return sdPolyline(p, v.data(), v.size()); }
inline float sdPolyline(V2 p, std::initializer_list<V2> v) { return sdPolyline(p, v.begin(), v.size()); }
float sdEllipse(V2 p, V2 c, V2 radii);  // approximate, good near the edge
inline float opUnion(float a, float b) { return a < b ? a : b; }
inline float opSub(float a, float b) { return a > -b ? a : -b; }
inline float opInter(float a, float b) { return a > b ? a : b; }
float opSmoothUnion(float a, float b, float k);

std::vector<V2> regularPolygon(int n, float radius, float startDeg = 0.0f, V2 c = {});

// Accumulates the layers of one sample. Every layer is added, as the game adds
// its sprites; the final pass rolls very bright colour toward white.
struct Ink {
  V3 c;
  // Solid interior of a shape, k = brightness.
  void fill(float d, V3 col, float k = 1.0f);
  // Interior shaded from kEdge at the rim to kCore at depth `depth` inside:
  // the "bright core, dark edge" look.
  void shade(float d, V3 col, float kEdge, float kCore, float depth);
  // A neon tube along the contour d = 0: coloured body, white-hot centre, soft halo.
  void line(float d, V3 col, float halfWidth, float glowRadius = 1.6f, float glowAmount = 0.55f);
  // Halo only (outside or inside), strongest at the contour.
  void glow(float d, V3 col, float radius, float amount);
};

// Coverage of a signed distance at the supersample scale.
float coverage(float d);

using Shader = std::function<V3(V2)>;

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // top row first, 3 bytes per pixel
  uint8_t* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

// Renders a shader into a w x h image with ss x ss supersampling. Glow tails
// are trimmed to pure black (transparent in the game) and the outer ring of
// pixels fades out, so nothing ends in a hard cut at the image border.
Image render(int w, int h, const Shader& shader, int ss = 3);

// With an alpha channel, for pictures shown outside the game (the desktop icons).
struct RgbaImage {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // top row first, 4 bytes per pixel, straight alpha
  uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

std::vector<uint8_t> encodeBmp(const Image& img);      // 24-bit, bottom-up
std::vector<uint8_t> encodePng(const Image& img);      // 8-bit RGB, stored deflate
std::vector<uint8_t> encodePng(const RgbaImage& img);  // 8-bit RGBA, stored deflate
bool decodeBmp(const std::vector<uint8_t>& bytes, Image& out);

// A 5x7 bitmap font for labels: draws text at (x, y) scaled by `scale`.
void drawLabel(Image& img, int x, int y, const std::string& text, int scale, const uint8_t col[3]);
int labelWidth(const std::string& text, int scale);

}  // namespace ag
