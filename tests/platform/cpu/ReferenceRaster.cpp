/*
 * Rasterises one quad onto a Canvas by testing every pixel centre. Each centre is mapped into the
 * quad's unit square (s, t) and shaded by its Shape: a bilinear texture, a flat colour, an
 * antialiased oval or a polynomial glow. The result is blended into the 0x00RRGGBB pixel in 8-bit
 * premultiplied form. Pixels whose centres fall within a tiny margin of a side are flagged in
 * canvas.unsure, whether or not they end up drawn.
 */
#include "ReferenceRaster.h"

#include <algorithm>
#include <cmath>

namespace zen::reference {
namespace {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

// Reads one texel as premultiplied doubles in [0,1]. Off the image it gives transparent black when
// transparentEdge is set, and otherwise the nearest edge texel.
Rgba texel(const Image& im, int x, int y) {
  const RgbaImage& p = *im.rgba;
  if (im.transparentEdge) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return {};
  } else {
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
  }
  const uint8_t* t = &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4];
  const double a = t[3] / 255.0;
  return {t[0] / 255.0 * a, t[1] / 255.0 * a, t[2] / 255.0 * a, a};
}

Rgba bilinear(const Image& im, double u, double v) {
  // u and v are in texel units, with texel k's centre at k + 0.5, so the half-texel shift makes fx
  // and fy the offsets from the upper-left neighbour's centre: u = 1.5 lands exactly on texel 1,
  // while u = 1.0 mixes texels 0 and 1 equally.
  const double x = u - 0.5, y = v - 0.5;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  const Rgba t[4] = {texel(im, x0, y0), texel(im, x0 + 1, y0), texel(im, x0, y0 + 1), texel(im, x0 + 1, y0 + 1)};
  const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  Rgba out;
  for (int k = 0; k < 4; ++k) {
    out.r += t[k].r * w[k], out.g += t[k].g * w[k], out.b += t[k].b * w[k], out.a += t[k].a * w[k];
  }
  return out;
}

// Clamps to [0,1] and rounds to the nearest 8-bit level: 0.5 gives 127.5, which lround takes to
// 128.
int to8(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

// Expects canvas.pixels and canvas.unsure to hold width × height entries each, row by row.
void draw(Canvas& canvas, const Quad& q, const DrawState& state) {
  const double rad = state.rotation * (3.14159265358979323846 / 180.0);
  // The cosine and sine pass through float, so the rotation carries single precision; a zero angle
  // uses exactly 1 and 0.
  const double cs = state.rotation == 0 ? 1.0 : static_cast<float>(std::cos(rad));
  const double sn = state.rotation == 0 ? 0.0 : static_cast<float>(std::sin(rad));
  const double alpha = std::clamp<double>(state.alpha, 0, 1);
  const Rgba colour{state.r / 255.0 * alpha, state.g / 255.0 * alpha, state.b / 255.0 * alpha, alpha};
  // Nothing would show: zero alpha or a flat quad, and additive black adds zero to every channel.
  // These returns also leave unsure untouched.
  if (alpha <= 0 || q.w == 0 || q.h == 0) return;
  if (state.blend == kBlendAdditive && state.r == 0 && state.g == 0 && state.b == 0) return;
  // The quad's corners in (s, t), and pixel derivatives of them, for the oval's edge.
  const double sx = cs / q.w, sy = sn / q.w, tx = -sn / q.h, ty = cs / q.h;
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      const double dx = x + 0.5 - q.px, dy = y + 0.5 - q.py;
      // The pixel centre relative to the pivot, rotated back by the state's angle, less the first
      // corner's offset, in units of the quad's size; the pixel is inside when 0 <= s, t < 1.
      const double s = (dx * cs + dy * sn - q.ox) / q.w;
      const double t = (-dx * sn + dy * cs - q.oy) / q.h;
      const size_t i = static_cast<size_t>(y) * canvas.width + x;
      const double margin = 0.02;  // pixels
      // Distance in pixels to the nearest side line. The (-1, 2) window below keeps pixels that
      // merely lie on a side's extension, far from the quad, from being flagged.
      const double edge =
          std::min({std::fabs(s * q.w), std::fabs((1 - s) * q.w), std::fabs(t * q.h), std::fabs((1 - t) * q.h)});
      // Half-open on the right and bottom, so a centre lying exactly on a side shared by two
      // adjacent quads is drawn by only one of them.
      const bool inside = s >= 0 && s < 1 && t >= 0 && t < 1;
      if (edge < margin && (inside || (s > -1 && s < 2 && t > -1 && t < 2))) canvas.unsure[i] = 1;
      if (!inside) continue;
      Rgba src;
      const double lx = 2 * s - 1, ly = 2 * t - 1;
      switch (q.shape) {
        case Shape::Image: {
          const Rgba tex = bilinear(q.image, s * q.image.rgba->width, t * q.image.rgba->height);
          src = {tex.r * colour.r, tex.g * colour.g, tex.b * colour.b, tex.a * colour.a};
          break;
        }
        case Shape::Rect:
          src = colour;
          break;
        case Shape::Oval: {
          const double d = std::hypot(lx, ly);
          // fw estimates how far d moves per pixel step: lx and ly change by 2·sx and 2·tx per x
          // pixel and by 2·sy and 2·ty per y pixel, and each change is projected onto the radial
          // direction (lx, ly)/d.
          const double fw = (std::fabs(lx * 2 * sx + ly * 2 * tx) + std::fabs(lx * 2 * sy + ly * 2 * ty)) / d;
          // Coverage falls linearly across about one pixel centred on the rim: it is 0.5 at d = 1,
          // and with fw = 0.1, d = 0.95 gives 1 while d = 1.05 gives 0.
          const double cover = std::clamp((1 - d) / std::max(fw, 1e-4) + 0.5, 0.0, 1.0);
          src = {colour.r * cover, colour.g * cover, colour.b * cover, colour.a * cover};
          break;
        }
        case Shape::Glow: {
          const double qq = (lx * lx + ly * ly) * q.reach * q.reach;
          const auto& c = q.profile.c;
          // Horner form of (1 - qq)(c0 + c1·qq + c2·qq² + c3·qq³), where qq is the squared radius
          // scaled by reach; the value is zero from qq = 1 outward and never negative.
          double v = qq < 1 ? std::max(0.0, (1 - qq) * (c[0] + qq * (c[1] + qq * (c[2] + qq * c[3])))) : 0.0;
          v = std::min(v, 1.0);
          src = {colour.r * v, colour.g * v, colour.b * v, colour.a * v};
          break;
        }
      }
      const uint32_t dst = canvas.pixels[i];
      const int d[3] = {static_cast<int>(dst >> 16 & 255), static_cast<int>(dst >> 8 & 255),
                        static_cast<int>(dst & 255)};
      // The source is rounded to 8 bits before blending. The destination's top byte is ignored and
      // written back as zero.
      const int sc[3] = {to8(src.r), to8(src.g), to8(src.b)};
      const int sa = to8(src.a);
      uint32_t out = 0;
      for (int k = 0; k < 3; ++k) {
        // Additive blending saturates the plain sum. Otherwise it is premultiplied over: src +
        // dst·(255 - sa)/255, so sc = 128, sa = 128, d = 200 gives 128 + round(99.6) = 228.
        const int v = state.blend == kBlendAdditive
                          ? std::min(255, sc[k] + d[k])
                          : std::min(255, sc[k] + static_cast<int>(std::lround(d[k] * (255 - sa) / 255.0)));
        out = out << 8 | static_cast<uint32_t>(v);
      }
      canvas.pixels[i] = out;
    }
}

}  // namespace zen::reference
