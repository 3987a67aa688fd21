// The CPU renderer against a slow reference, through every kernel build this machine runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "ReferenceRaster.h"
#include "TestCanvas.h"
#include "platform/FontFace.h"
#include "platform/cpu/CpuGraphics.h"
#include "platform/cpu/RasterKernels.h"

namespace zen {
namespace {

namespace fs = std::filesystem;

// A small canvas keeps every kernel build and case quick; kRarePixels is 8000 / 1000 = 8 pixels.
constexpr int kWidth = 100, kHeight = 80;
// Every pixel within 1/255 of the reference in every channel, but for a few where a texel
// position rounded to the filter's 8-bit weights meets a steep step between texels and both
// results sit near a rounding boundary: those within 2.
constexpr int kTolerance = 1;
constexpr int kRareTolerance = 2;
constexpr int kRarePixels = kWidth * kHeight / 1000;

// Something under every shape, so that blending shows.
uint32_t backgroundAt(int x, int y) {
  return static_cast<uint32_t>((x * 37 + y * 11) & 255) << 16 | static_cast<uint32_t>((x * 5 + y * 23) & 255) << 8 |
         static_cast<uint32_t>((x * y) & 255);
}

// Colourful, with black (transparent) texels scattered through it.
RgbaImage patternImage(int w, int h) {
  RgbaImage im{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &im.pixels[(static_cast<size_t>(y) * w + x) * 4];
      const bool clear = (x + 2 * y) % 7 == 0;
      // max(1, w - 1) keeps the 1x1 case from dividing by zero.
      p[0] = clear ? 0 : static_cast<uint8_t>(40 + x * 215 / std::max(1, w - 1));
      p[1] = clear ? 0 : static_cast<uint8_t>(255 - y * 200 / std::max(1, h - 1));
      p[2] = clear ? 0 : static_cast<uint8_t>((x * 31 + y * 17) & 255);
      p[3] = clear ? 0 : 255;
    }
  return im;
}

// The pattern inside an off-centre disc, clear around it: the renderer skips what filtering
// cannot reach from its ink, and must not skip more.
RgbaImage discImage(int w, int h) {
  RgbaImage im = patternImage(w, h);
  // For the 30x26 cases the disc is centred at (18, 10.4) with radius 7.8; everything outside
  // becomes transparent.
  const double cx = w * 0.6, cy = h * 0.4, r = std::min(w, h) * 0.3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > r)
        std::fill_n(&im.pixels[(static_cast<size_t>(y) * w + x) * 4], 4, uint8_t{0});
  return im;
}

// A soft grey glow, the kind the renderer computes from a fitted profile.
RgbaImage glowImage(int size) {
  RgbaImage im{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
      // Brightness falls as (1 - d^2)^2 from the centre; zero texels at the edge stay transparent,
      // as the loader would make them.
      const double q = std::max(0.0, 1 - (dx * dx + dy * dy));
      const uint8_t v = static_cast<uint8_t>(std::lround(255 * q * q));
      uint8_t* p = &im.pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = v ? 255 : 0;
    }
  return im;
}

std::vector<uint8_t> fontBytes() {
  // The path comes from ZENTARA_TEST_FONT; a missing file gives an empty vector.
  std::ifstream in(ZENTARA_TEST_FONT, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Difference {
  int max = 0;
  int beyondOne = 0;  // pixels off by more than 1 in some channel
  double mean = 0;
};

// No channel may be off by more than 2, and if any is off by 2, at most kRarePixels pixels may be
// off by more than 1.
void expectNearReference(const Difference& d) {
  EXPECT_LE(d.max, kRareTolerance) << "mean " << d.mean;
  if (d.max > kTolerance) {
    EXPECT_LE(d.beyondOne, kRarePixels);
  }
}

class CpuRenderer : public ::testing::Test {
 protected:
  // One temporary folder per process for the whole suite, removed after its last test.
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("zentara_cpu_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // loadImage takes a path, so test images go through a BMP file; reused names are overwritten
  // case by case.
  static std::string writeBmp(const std::string& name, const RgbaImage& im) {
    const std::string path = (dir_ / name).string();
    const auto bytes = encodeBmp(im);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // A renderer on a fresh canvas painted with the background.
  std::unique_ptr<CpuGraphics> renderer(const RasterKernels& kernels, int threads = 1) {
    // canvas_ is shared by every renderer a test makes; each call repaints it and zeroes shows so
    // present calls can be counted.
    auto g = std::make_unique<CpuGraphics>(canvas_, threads);
    g->setKernels(kernels);
    EXPECT_TRUE(g->openDisplay(kWidth, kHeight, 0));
    canvas_.shows = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) canvas_.pixels()[y * canvas_.stride() + x] = backgroundAt(x, y) | 0x5A000000u;
    return g;
  }

  static reference::Canvas referenceCanvas() {
    // The unsure flags start clear; pixels flagged unsure are skipped in compare.
    reference::Canvas c{kWidth, kHeight, {}, std::vector<uint8_t>(kWidth * kHeight, 0)};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) c.pixels.push_back(backgroundAt(x, y));
    return c;
  }

  // Collects the largest channel error, how many pixels exceed 1, and the mean.
  static Difference compare(CpuGraphics& g, const reference::Canvas& want) {
    RgbaImage got;
    EXPECT_TRUE(g.readCanvas(&got));
    Difference d;
    long total = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      if (want.unsure[i]) continue;
      const uint8_t* p = &got.pixels[static_cast<size_t>(i) * 4];
      const uint32_t w = want.pixels[i];
      const int diffs[3] = {std::abs(p[0] - static_cast<int>(w >> 16 & 255)),
                            std::abs(p[1] - static_cast<int>(w >> 8 & 255)),
                            std::abs(p[2] - static_cast<int>(w & 255))};
      if (std::max({diffs[0], diffs[1], diffs[2]}) > 1) ++d.beyondOne;
      for (int k : diffs) {
        d.max = std::max(d.max, k);
        total += k;
      }
    }
    // The mean divides by every pixel, skipped ones included.
    d.mean = static_cast<double>(total) / (kWidth * kHeight * 3);
    return d;
  }

  TestCanvas canvas_;
  static fs::path dir_;
};

fs::path CpuRenderer::dir_;

DrawState stateOf(int blend, float alpha, uint8_t r, uint8_t g, uint8_t b, float sx, float sy, float rotation) {
  DrawState s;
  s.blend = blend, s.alpha = alpha, s.r = r, s.g = g, s.b = b, s.scaleX = sx, s.scaleY = sy, s.rotation = rotation;
  return s;
}

// Short names keep the case tables readable.
constexpr int A = kBlendAlpha, Add = kBlendAdditive;

TEST_F(CpuRenderer, ImagesMatchTheReferenceThroughEveryKernel) {
  struct Case {
    const char* name;
    int w, h;  // image size
    float x, y;
    DrawState state;
    bool disc = false;  // the pattern only inside a disc
  };
  const Case cases[] = {
      {"plain", 16, 16, 50, 40, stateOf(A, 1, 255, 255, 255, 1, 1, 0)},
      {"odd size on half pixels", 33, 17, 50.5f, 40.5f, stateOf(A, 1, 255, 255, 255, 1, 1, 0)},
      {"single texel stretched", 1, 1, 30, 30, stateOf(A, 1, 255, 255, 255, 9, 5, 0)},
      {"rotated 30", 32, 32, 50, 40, stateOf(A, 1, 255, 255, 255, 1, 1, 30)},
      {"rotated 90", 20, 12, 47.3f, 39.8f, stateOf(A, 1, 255, 255, 255, 1, 1, 90)},
      {"rotated 237.5, scaled up", 24, 16, 50, 40, stateOf(A, 1, 255, 255, 255, 2.5f, 1.7f, 237.5f)},
      {"scaled down", 64, 48, 50, 40, stateOf(A, 1, 255, 255, 255, 0.4f, 0.3f, -20)},
      {"mirrored", 24, 16, 50, 40, stateOf(A, 1, 255, 255, 255, -1, 1, 15)},
      {"upside down", 24, 16, 50, 40, stateOf(A, 1, 255, 255, 255, 1.3f, -1.5f, 0)},
      {"zero scale", 24, 16, 50, 40, stateOf(A, 1, 255, 255, 255, 0, 1, 0)},
      {"half alpha, tinted", 32, 32, 50, 40, stateOf(A, 0.5f, 255, 128, 0, 1, 1, 10)},
      {"faint", 32, 32, 50, 40, stateOf(A, 0.2f, 10, 200, 90, 1.2f, 1.2f, 0)},
      {"additive", 32, 32, 50, 40, stateOf(Add, 1, 255, 255, 255, 1, 1, 45)},
      {"additive tinted faint", 32, 32, 50, 40, stateOf(Add, 0.3f, 90, 255, 30, 1.5f, 1.5f, 200)},
      {"off the left edge", 32, 32, 3, 40, stateOf(A, 1, 255, 255, 255, 1, 1, 20)},
      {"off the right edge", 32, 32, 97, 40, stateOf(Add, 1, 255, 255, 255, 1, 1, 0)},
      {"off the top edge", 32, 32, 50, -5, stateOf(A, 0.7f, 255, 255, 255, 1, 1, 60)},
      {"off the bottom edge", 32, 32, 50, 78, stateOf(Add, 1, 200, 100, 255, 1, 1, 0)},
      {"off a corner", 32, 32, 99, 79, stateOf(A, 1, 255, 255, 255, 1, 1, 33)},
      {"larger than the canvas", 140, 110, 50, 40, stateOf(A, 1, 255, 255, 255, 1.1f, 1.1f, 7)},
      {"wholly off the canvas", 32, 32, 200, 40, stateOf(A, 1, 255, 255, 255, 1, 1, 0)},
      // Large images have textures of their own in GL: their edge texels repeat.
      {"own texture, edge repeats", 520, 40, 50, 40, stateOf(A, 1, 255, 255, 255, 0.15f, 1, 12)},
      {"disc", 30, 26, 50, 40, stateOf(Add, 1, 255, 255, 255, 1, 1, 0), true},
      {"disc rotated 45, scaled up", 30, 26, 50, 40, stateOf(A, 1, 255, 255, 255, 2.2f, 1.6f, 45), true},
      {"disc rotated 160, mirrored", 30, 26, 50, 40, stateOf(Add, 0.8f, 255, 200, 90, -1.9f, 2.1f, 160), true},
      {"disc scaled down", 30, 26, 50, 40, stateOf(A, 1, 255, 255, 255, 0.6f, 0.45f, -72), true},
      {"disc off the top edge", 30, 26, 40, 2, stateOf(A, 1, 255, 255, 255, 2, 2, 300), true},
  };
  // Every case runs once per kernel build this machine can run, each on a fresh renderer.
  for (const RasterKernels* kernels : runnableRasterKernels())
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kernels->name) + ": " + c.name);
      const RgbaImage image = c.disc ? discImage(c.w, c.h) : patternImage(c.w, c.h);
      auto g = renderer(*kernels);
      // The handle belongs to this case's renderer, so the shared file name cannot mix up cases.
      const ImageHandle handle = g->loadImage(writeBmp("pattern.bmp", image));
      ASSERT_NE(handle, kNoImage);
      g->state() = c.state;
      g->drawImage(handle, c.x, c.y);

      auto want = referenceCanvas();
      reference::Quad q;
      q.shape = reference::Shape::Image;
      // The flag is false only for the 520-wide case, the one the table marks as having its own
      // texture with repeating edge texels.
      q.image = {&image, c.w <= 512 && c.h <= 510};
      q.px = c.x, q.py = c.y;
      // Negative scales give negative sizes, which mirror the quad; the half-size offset centres
      // it on (x, y), so 24 wide at scale -1 gives w = -24 and ox = 12.
      q.w = static_cast<double>(c.w) * c.state.scaleX, q.h = static_cast<double>(c.h) * c.state.scaleY;
      q.ox = -0.5 * q.w, q.oy = -0.5 * q.h;
      reference::draw(want, q, c.state);
      expectNearReference(compare(*g, want));
    }
}

TEST_F(CpuRenderer, RectanglesOvalsAndGlowsMatchTheReference) {
  const RgbaImage glow = glowImage(32);
  RadialGlowProfile profile;
  // The glow must qualify for the computed path, or the glow cases would test plain texture
  // drawing instead.
  ASSERT_TRUE(drawableAsRadialGlow(glow, &profile));
  enum Kind { Rect, Oval, Glow };
  struct Case {
    const char* name;
    Kind kind;
    float x, y, w, h;  // glows: w is unused, the image's size counts
    DrawState state;
  };
  const Case cases[] = {
      {"the veil", Rect, 0, 0, kWidth, kHeight, stateOf(A, 0.4f, 0, 0, 0, 1, 1, 0)},
      {"light veil", Rect, 0, 0, kWidth, kHeight, stateOf(A, 0.2f, 0, 0, 0, 1, 1, 0)},
      {"small rect", Rect, 10.5f, 20.25f, 7, 3, stateOf(A, 1, 255, 40, 90, 1, 1, 0)},
      {"rotated rect", Rect, 50, 40, 30, 12, stateOf(Add, 0.6f, 40, 90, 255, 1, 1, 33)},
      {"rect over the edge", Rect, -10, 70, 200, 30, stateOf(A, 0.5f, 255, 255, 255, 1, 1, 0)},
      {"scaled rect", Rect, 20, 20, 10, 10, stateOf(A, 1, 0, 255, 0, 2, -1.5f, 0)},
      {"small oval", Oval, 40, 30, 8, 8, stateOf(A, 1, 255, 255, 255, 1, 1, 0)},
      {"big oval", Oval, 10, 8, 70, 50, stateOf(Add, 0.8f, 255, 128, 0, 1, 1, 0)},
      {"rotated oval", Oval, 50, 40, 40, 14, stateOf(A, 0.5f, 30, 200, 255, 1, 1, 70)},
      {"oval off the edge", Oval, 80, -10, 40, 40, stateOf(A, 1, 255, 0, 0, 1, 1, 0)},
      {"glow", Glow, 50, 40, 0, 0, stateOf(Add, 1, 255, 255, 255, 1, 1, 0)},
      {"big tinted glow", Glow, 40, 35, 0, 0, stateOf(Add, 0.7f, 255, 120, 40, 3, 2.5f, 30)},
      {"faint glow, fringe cut", Glow, 50, 40, 0, 0, stateOf(Add, 0.05f, 255, 255, 255, 2, 2, 0)},
      {"glow off the corner", Glow, 2, 78, 0, 0, stateOf(Add, 1, 100, 255, 100, 1.5f, 1.5f, 0)},
  };
  for (const RasterKernels* kernels : runnableRasterKernels())
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kernels->name) + ": " + c.name);
      auto g = renderer(*kernels);
      g->state() = c.state;
      reference::Quad q;
      q.px = c.x, q.py = c.y;
      q.w = c.w * c.state.scaleX, q.h = c.h * c.state.scaleY;
      if (c.kind == Rect) {
        g->fillRect(c.x, c.y, c.w, c.h);
        q.shape = reference::Shape::Rect;
      } else if (c.kind == Oval) {
        g->fillOval(c.x, c.y, c.w, c.h);
        q.shape = reference::Shape::Oval;
      } else {
        g->drawImage(g->loadImage(writeBmp("glow.bmp", glow)), c.x, c.y);
        // k turns a colour byte and alpha into brightness 0..1; the brightest channel sets the
        // reach, so "faint glow" with red 255 and alpha 0.05 uses reach(0.05).
        const float k = c.state.alpha / 255.0f;
        q.shape = reference::Shape::Glow;
        q.profile = profile;
        q.reach = profile.reach(std::max({c.state.r * k, c.state.g * k, c.state.b * k}));
        // The reference quad shrinks to the reach, matching a renderer that skips the fringe too
        // dim to change a pixel.
        q.w = glow.width * c.state.scaleX * q.reach, q.h = glow.height * c.state.scaleY * q.reach;
        q.ox = -0.5 * q.w, q.oy = -0.5 * q.h;
      }
      auto want = referenceCanvas();
      reference::draw(want, q, c.state);
      expectNearReference(compare(*g, want));
    }
}

TEST_F(CpuRenderer, TextMatchesItsGlyphsDrawnByTheReference) {
  const auto bytes = fontBytes();
  auto face = FontFace::load(bytes, 15);
  ASSERT_TRUE(face);
  // Ends in a two-byte UTF-8 sequence that decodeText turns into one code point beyond ASCII.
  const std::string text = "Wave 21 \xC3\xA9";
  for (const RasterKernels* kernels : runnableRasterKernels())
    for (float rotation : {0.0f, 90.0f, 12.0f}) {
      SCOPED_TRACE(std::string(kernels->name) + " at " + std::to_string(rotation));
      auto g = renderer(*kernels);
      g->setFont(g->loadFont(bytes, 15));
      const DrawState state = stateOf(A, 0.9f, 255, 220, 120, 1.25f, 1, rotation);
      g->state() = state;
      g->drawText(text, 12, 30);
      // Height is the face's line height, independent of the text and of scale.
      EXPECT_EQ(g->textHeight(text), face->lineHeight());

      auto want = referenceCanvas();
      int pen = 0;
      std::vector<RgbaImage> glyphs;  // kept alive while drawn
      for (uint32_t cp : decodeText(text)) {
        const GlyphBitmap bm = face->render(cp);
        if (bm.width > 0) {
          RgbaImage im{bm.width, bm.height, {}};
          // Glyph coverage becomes alpha over white, so the state's colour and alpha tint it as
          // they would an image.
          for (uint8_t c : bm.coverage) im.pixels.insert(im.pixels.end(), {255, 255, 255, c});
          reference::Quad q;
          q.shape = reference::Shape::Image;
          q.image = {&im, true};
          q.px = 12, q.py = 30;
          // Each glyph sits at the pen plus its left bearing, and below the baseline by ascent
          // minus top, all scaled.
          q.ox = (pen + bm.left) * state.scaleX, q.oy = (face->ascent() - bm.top) * state.scaleY;
          q.w = bm.width * state.scaleX, q.h = bm.height * state.scaleY;
          reference::draw(want, q, state);
        }
        // The pen advances for glyphs with no bitmap too, such as spaces.
        pen += bm.advance;
      }
      // textWidth is the summed advance, without scale.
      EXPECT_EQ(g->textWidth(text), pen);
      expectNearReference(compare(*g, want));
    }
}

// A busy frame: many overlapping sprites, rects, ovals and the veil; enough of them that
// threads start drawing before the frame is over.
void drawBusyFrame(CpuGraphics& g, ImageHandle sprite, ImageHandle glow) {
  // 2000 deterministic draws mixing blends, alphas, rotations and scales; positions run from -5 to
  // 104 across and -5 to 84 down, so some spill off every edge.
  for (int i = 0; i < 2000; ++i) {
    g.resetDrawState();
    g.setBlend(i % 3 ? kBlendAdditive : kBlendAlpha);
    g.setAlpha(0.3f + (i % 7) * 0.1f);
    g.setColour(255 - i * 3, 100 + i, 50 + i * 2);
    g.setRotation(i * 17.0f);
    g.setScale(0.5f + (i % 5) * 0.4f, 0.5f + (i % 4) * 0.5f);
    const float x = static_cast<float>((i * 37) % 110) - 5, y = static_cast<float>((i * 23) % 90) - 5;
    if (i % 4 == 0)
      g.fillOval(x, y, 12, 9);
    else if (i % 4 == 1)
      g.fillRect(x, y, 9, 5);
    else
      g.drawImage(i % 4 == 2 ? sprite : glow, x, y);
  }
  // The closing veil covers the whole canvas, so every band has work left at the end of the frame.
  g.resetDrawState();
  g.setColour(0, 0, 0);
  g.setAlpha(0.4f);
  g.fillRect(0, 0, kWidth, kHeight);
}

TEST_F(CpuRenderer, BandsDrawTheSamePictureAsOne) {
  const std::string sprite = writeBmp("sprite.bmp", patternImage(20, 14));
  const std::string glow = writeBmp("glow.bmp", glowImage(32));
  RgbaImage one;
  // Thread counts include 7, which does not divide the 80 rows evenly.
  for (int threads : {1, 2, 3, 7}) {
    SCOPED_TRACE(threads);
    auto g = renderer(bestRasterKernels(), threads);
    EXPECT_EQ(g->threads(), threads);
    // Banding is used exactly when there is more than one thread.
    EXPECT_EQ(g->bands() == 1, threads == 1);
    const ImageHandle s = g->loadImage(sprite), gl = g->loadImage(glow);
    for (int frame = 0; frame < 3; ++frame) {
      drawBusyFrame(*g, s, gl);
      g->present();
    }
    // Each present reaches the canvas once.
    EXPECT_EQ(canvas_.shows, 3);
    RgbaImage got;
    ASSERT_TRUE(g->readCanvas(&got));
    if (threads == 1)
      one = got;
    else
      EXPECT_TRUE(got.pixels == one.pixels);
  }
}

TEST_F(CpuRenderer, GrabbedScreensAndScreenshotsSeeWhatIsPending) {
  auto g = renderer(bestRasterKernels(), 2);
  g->setColour(255, 0, 0);
  g->fillRect(10, 10, 20, 20);  // recorded, not yet drawn
  // The rectangle is only recorded, yet grabScreen and the screenshot below must include it.
  const ImageHandle grab = g->grabScreen();
  ASSERT_NE(grab, kNoImage);
  EXPECT_EQ(g->imageWidth(grab), kWidth);
  EXPECT_EQ(g->imageHeight(grab), kHeight);

  const std::string path = (dir_ / "shot.bmp").string();
  ASSERT_TRUE(g->saveScreenshot(path));
  auto shot = loadBmpFile(path);
  ASSERT_TRUE(shot);
  // Pixel (15, 15) lies inside the rectangle from (10, 10) to (30, 30).
  const uint8_t* p = &shot->pixels[(15 * kWidth + 15) * 4];
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);

  // The grab drawn back over a cleared canvas, where it was, gives the picture back.
  RgbaImage before;
  ASSERT_TRUE(g->readCanvas(&before));
  g->clear();
  g->resetDrawState();
  // drawImage centres on (x, y), so a full-canvas grab drawn at the canvas centre lands exactly
  // where it was taken.
  g->drawImage(grab, kWidth / 2.0f, kHeight / 2.0f);
  g->freeImage(grab);  // drawn first: the command still needed its texels
  // A freed handle reports width 0.
  EXPECT_EQ(g->imageWidth(grab), 0);
  RgbaImage after;
  ASSERT_TRUE(g->readCanvas(&after));
  EXPECT_TRUE(after.pixels == before.pixels);
}

TEST_F(CpuRenderer, NothingIsDrawnWithoutADisplayOrAnImage) {
  // No openDisplay here: drawing, presenting and reading must all do nothing or fail.
  CpuGraphics g(canvas_, 2);
  g.fillRect(0, 0, 10, 10);
  g.drawImage(0, 5, 5);
  g.present();
  EXPECT_EQ(canvas_.shows, 0);
  RgbaImage im;
  EXPECT_FALSE(g.readCanvas(&im));
  EXPECT_EQ(g.loadImage((dir_ / "missing.bmp").string()), kNoImage);
  // A display with zero width is refused.
  EXPECT_FALSE(g.openDisplay(0, 10, 0));
}

TEST(RasterKernelChoice, TheEnvironmentCanForceAnyRunnableBuild) {
  const auto builds = runnableRasterKernels();
  ASSERT_FALSE(builds.empty());
  for (const RasterKernels* k : builds) {
    EXPECT_EQ(rasterKernelsNamed(k->name), k);
    ::setenv("ZENTARA_CPU_KERNELS", k->name, 1);
    EXPECT_EQ(&bestRasterKernels(), k);
  }
  ::setenv("ZENTARA_CPU_KERNELS", "no-such-build", 1);
  // An unknown name falls back to the first runnable build, the same choice as with the variable
  // unset.
  EXPECT_EQ(&bestRasterKernels(), builds.front());
  EXPECT_EQ(rasterKernelsNamed("no-such-build"), nullptr);
  ::unsetenv("ZENTARA_CPU_KERNELS");
  EXPECT_EQ(&bestRasterKernels(), builds.front());
}

}  // namespace
}  // namespace zen
