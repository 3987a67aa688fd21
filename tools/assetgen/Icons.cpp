#include "Icons.h"

#include "Sprites.h"

#include <algorithm>
#include <cstdio>

namespace ag {
namespace {

// Icon space: the tile spans [-1, 1] on both axes, y down.
constexpr float kTileHalf = 0.88f;
constexpr float kTileCorner = 0.22f;
// Ship pixels per unit of icon space: the hull's 24.5 pixels of length fill 65 % of the icon.
constexpr float kShipScale = 18.8f;
// The hull's length runs from y = -11 to 13.5: this centres it on the tile.
constexpr float kShipCentreY = 1.25f;

const V3 kTileTop = rgb(16, 22, 58);
const V3 kTileBottom = rgb(4, 6, 20);
const V3 kRim = rgb(70, 215, 255);

float sdTile(V2 u) {
  const float inner = kTileHalf - kTileCorner;
  return sdBox(u, {}, {inner, inner}) - kTileCorner;
}

// Colour of one sample inside the tile; `pixelsPerUnit` turns icon space into output pixels.
V3 iconColour(V2 u, float pixelsPerUnit) {
  Ink k;
  k.c = mix(kTileTop, kTileBottom, clampf((u.y + 1.0f) * 0.5f, 0.0f, 1.0f));
  // A thin neon rim just inside the edge, as wide in pixels at every size.
  k.line(sdTile(u) * pixelsPerUnit + 1.2f, kRim * 0.45f, 0.4f, 1.2f, 0.25f);
  // Turned half round: the game's ship points down, an icon's points up.
  V2 q{-u.x * kShipScale, -u.y * kShipScale + kShipCentreY};
  k.c = k.c + playerShip(q);
  return k.c;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clampf(v, 0.0f, 1.0f) * 255.0f)); }

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
  return buf;
}

std::string hex(V3 c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", toByte(c.r), toByte(c.g), toByte(c.b));
  return buf;
}

}  // namespace

RgbaImage renderIcon(int size) {
  constexpr int ss = 4;
  RgbaImage img;
  img.w = img.h = size;
  img.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  const float half = static_cast<float>(size) * 0.5f;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      V3 acc;
      int inside = 0;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          V2 u{(static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / ss - half) / half,
               (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / ss - half) / half};
          if (sdTile(u) > 0.0f) continue;
          ++inside;
          acc = acc + iconColour(u, half);
        }
      if (inside == 0) continue;
      acc = acc * (1.0f / static_cast<float>(inside));
      // Overdriven colour bleeds into white, as in the game's sprites.
      float m = std::max({acc.r, acc.g, acc.b});
      if (m > 1.0f) acc = acc + kWhite * (0.5f * (m - 1.0f));
      uint8_t* o = img.at(px, py);
      o[0] = toByte(acc.r);
      o[1] = toByte(acc.g);
      o[2] = toByte(acc.b);
      o[3] = toByte(static_cast<float>(inside) / (ss * ss));
    }
  }
  return img;
}

std::string iconSvg() {
  const V3 cyan = rgb(70, 215, 255);
  std::string hull;
  for (V2 v : shipHull()) hull += number(v.x) + "," + number(v.y) + " ";
  hull.pop_back();
  const std::string inner = number(2 * kTileHalf), corner = number(kTileCorner);
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"-1 -1 2 2\">\n";
  svg += "  <defs>\n";
  svg += "    <linearGradient id=\"tile\" x1=\"0\" y1=\"-1\" x2=\"0\" y2=\"1\" gradientUnits=\"userSpaceOnUse\">\n";
  svg += "      <stop offset=\"0\" stop-color=\"" + hex(kTileTop) + "\"/>\n";
  svg += "      <stop offset=\"1\" stop-color=\"" + hex(kTileBottom) + "\"/>\n";
  svg += "    </linearGradient>\n";
  svg += "    <filter id=\"glow\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\">\n";
  svg += "      <feGaussianBlur stdDeviation=\"1.4\"/>\n";
  svg += "    </filter>\n";
  svg += "  </defs>\n";
  svg += "  <rect x=\"" + number(-kTileHalf) + "\" y=\"" + number(-kTileHalf) + "\" width=\"" + inner + "\" height=\"" +
         inner + "\" rx=\"" + corner + "\" fill=\"url(#tile)\" stroke=\"" + hex(kRim * 0.6f) +
         "\" stroke-width=\"0.02\"/>\n";
  // The same drawing as the pictures: the sprite's hull in its own pixels, turned nose up.
  svg += "  <g transform=\"scale(" + number(-1.0f / kShipScale) + ") translate(0," + number(-kShipCentreY) + ")\">\n";
  svg += "    <polygon points=\"" + hull + "\" fill=\"none\" stroke=\"" + hex(cyan) +
         "\" stroke-width=\"2.4\" filter=\"url(#glow)\"/>\n";
  svg += "    <polygon points=\"" + hull + "\" fill=\"" + hex(cyan * 0.45f) + "\" stroke=\"" + hex(cyan) +
         "\" stroke-width=\"1.6\" stroke-linejoin=\"round\"/>\n";
  svg +=
      "    <polygon points=\"" + hull +
      "\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.7\" stroke-width=\"0.5\" stroke-linejoin=\"round\"/>\n";
  svg += "    <line x1=\"0\" y1=\"-7\" x2=\"0\" y2=\"6\" stroke=\"" + hex(cyan * 0.8f) + "\" stroke-width=\"0.9\"/>\n";
  svg += "    <circle cx=\"0\" cy=\"4.5\" r=\"2.6\" fill=\"#ffffff\" filter=\"url(#glow)\"/>\n";
  svg += "    <circle cx=\"0\" cy=\"4.5\" r=\"1.8\" fill=\"#ffffff\"/>\n";
  svg += "    <circle cx=\"-5.5\" cy=\"-8.5\" r=\"1.4\" fill=\"#ff50c8\" filter=\"url(#glow)\"/>\n";
  svg += "    <circle cx=\"5.5\" cy=\"-8.5\" r=\"1.4\" fill=\"#ff50c8\" filter=\"url(#glow)\"/>\n";
  svg += "  </g>\n";
  svg += "</svg>\n";
  return svg;
}

std::vector<Job> iconJobs(const std::string& name) {
  std::vector<Job> jobs;
  for (int size : kIconSizes) {
    std::string dim = std::to_string(size);
    jobs.push_back(
        {"hicolor/" + dim + "x" + dim + "/apps/" + name + ".png", [size] { return encodePng(renderIcon(size)); }});
  }
  jobs.push_back({"hicolor/scalable/apps/" + name + ".svg", [] {
                    std::string svg = iconSvg();
                    return std::vector<uint8_t>(svg.begin(), svg.end());
                  }});
  return jobs;
}

}  // namespace ag
