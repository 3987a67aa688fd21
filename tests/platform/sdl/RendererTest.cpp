// The real drawing layer on a real (virtual) display: pixels are read back from the canvas.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/BmpFile.h"
#include "platform/sdl/GlGraphics.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/WindowManager.h"
#include "platform/sdl/FakeWindowManager.h"

namespace zen {
namespace {

namespace fs = std::filesystem;

// One pixel's channels as ints, so differences can go negative.
struct Px {
  int r, g, b;
};

// Reads the red, green and blue of pixel (x, y) from row-major RGBA bytes, four per pixel,
// ignoring alpha; x and y must lie inside the image.
Px at(const RgbaImage& im, int x, int y) {
  const uint8_t* p = &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(Px got, Px want, int tolerance = 1) {
  // Passes when every channel is within tolerance; on failure the message carries both colours.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

// Any non-zero channel counts as drawn; only pure black is unlit.
bool lit(Px p) { return p.r + p.g + p.b > 0; }

RgbaImage solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  // Alpha stays 255 from the fill; only red, green and blue are set per pixel.
  RgbaImage im{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255)};
  for (size_t i = 0; i < im.pixels.size(); i += 4) im.pixels[i] = r, im.pixels[i + 1] = g, im.pixels[i + 2] = b;
  return im;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes; a file that won't open gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shares one SDL backend and one temp directory across the whole suite. Before every test, SetUp
// reopens a 320 x 240 display, clears it and resets draw state, so a test that changes size or
// state doesn't carry it into the next.
class Renderer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    backend_ = makeSdlBackend();
    // The process id in the directory name keeps runs from sharing files; TearDownTestSuite
    // removes the directory.
    dir_ = fs::temp_directory_path() / ("zentara_renderer_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() {
    backend_.reset();
    fs::remove_all(dir_);
  }
  void SetUp() override {
    // A null backend means makeSdlBackend could not start; every test then stops here with the
    // hint.
    ASSERT_NE(backend_, nullptr) << "no display: run under xvfb-run";
    ASSERT_TRUE(gfx().openDisplay(320, 240, 0));
    gfx().clear();
    gfx().resetDrawState();
  }
  // A dynamic_cast to a reference throws if the graphics object is not a GlGraphics.
  static GlGraphics& gfx() { return dynamic_cast<GlGraphics&>(backend_->graphics()); }
  static std::string writeBmp(const std::string& name, const RgbaImage& im) {
    std::string path = (dir_ / name).string();
    auto bytes = encodeBmp(im);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // A failed read-back is recorded as a non-fatal failure and the default-constructed image is
  // returned.
  static RgbaImage canvas() {
    RgbaImage im;
    EXPECT_TRUE(gfx().readCanvas(&im));
    return im;
  }
  // ZENTARA_TEST_FONT is a macro giving the font file's path.
  static std::vector<uint8_t> fontBytes() { return readFile(ZENTARA_TEST_FONT); }

  // Static inline members are shared by the static suite hooks and helpers without an out-of-class
  // definition.
  static inline std::unique_ptr<Backend> backend_;
  static inline fs::path dir_;
};

TEST_F(Renderer, FiveThousandSpritesOfOneBlendAreAHandfulOfDrawCalls) {
  // At 1024 x 768, every position taken modulo 1024 and 768 falls on the canvas.
  ASSERT_TRUE(gfx().openDisplay(1024, 768, 0));
  ImageHandle img = gfx().loadImage(writeBmp("blob32.bmp", solidImage(32, 32, 40, 80, 160)));
  ASSERT_NE(img, kNoImage);
  FontHandle font = gfx().loadFont(fontBytes(), 20);
  for (bool instanced : {true, false}) {
    gfx().setInstancedQuads(instanced);
    gfx().setBlend(kBlendAdditive);
    gfx().setFont(font);
    for (int i = 0; i < 5000; ++i) {
      // Scale, rotation and alpha change on every sprite yet must not split the batch.
      gfx().setScale(1 + (i % 3) * 0.5f, 1 + (i % 3) * 0.5f);
      gfx().setRotation(static_cast<float>(i % 360));
      gfx().setAlpha(0.2f + (i % 5) * 0.1f);
      gfx().drawImage(img, static_cast<float>((i * 37) % 1024), static_cast<float>((i * 91) % 768));
    }
    // Text and small boxes share the atlas, so they join the same batch.
    gfx().drawText("Score 12345", 10, 10);
    gfx().fillRect(5, 5, 20, 20);
    gfx().present();
    RenderStats s = gfx().lastFrameStats();
    // 5000 images, the 10 non-space characters of the text, and the one rectangle.
    EXPECT_EQ(s.sprites, 5000 + 10 + 1) << "instanced " << instanced;
    EXPECT_GE(s.drawCalls, 1);
    EXPECT_LE(s.drawCalls, 3) << "instanced " << instanced;
    // Scales of 1, 1.5 and 2 make every sprite at least 32 x 32, so the covered area must exceed
    // 5000 * 32 * 32 = 5,120,000 pixels.
    EXPECT_GT(s.coveredPixels, 5000 * 32 * 32);
  }
  // Restores instanced quads for the tests that follow.
  gfx().setInstancedQuads(true);
}

TEST_F(Renderer, ABlendChangeFlushesTheBatch) {
  ImageHandle img = gfx().loadImage(writeBmp("dot.bmp", solidImage(4, 4, 255, 255, 255)));
  for (int i = 0; i < 10; ++i) {
    // The blend alternates on every draw, so each draw flushes: 10 draws, 10 draw calls.
    gfx().setBlend(i % 2 ? kBlendAdditive : kBlendAlpha);
    gfx().drawImage(img, 50, 50);
  }
  gfx().present();
  EXPECT_EQ(gfx().lastFrameStats().drawCalls, 10);
  // The same ten draws under one blend merge into one call.
  for (int i = 0; i < 10; ++i) gfx().drawImage(img, 50, 50);
  gfx().present();
  EXPECT_EQ(gfx().lastFrameStats().drawCalls, 1);
  // Nothing drawn: nothing issued.
  gfx().present();
  EXPECT_EQ(gfx().lastFrameStats().drawCalls, 0);
  EXPECT_EQ(gfx().lastFrameStats().sprites, 0);
}

TEST_F(Renderer, TheCanvasKeepsItsPictureAcrossPresents) {
  gfx().setColour(255, 0, 0);
  gfx().fillRect(10, 10, 30, 30);
  // A second present must leave the canvas as it was: present shows the canvas without clearing
  // it.
  gfx().present();
  gfx().present();
  RgbaImage im = canvas();
  EXPECT_TRUE(near(at(im, 25, 25), {255, 0, 0}));
  EXPECT_TRUE(near(at(im, 100, 100), {0, 0, 0}));
  // The trail veil darkens it frame by frame instead of wiping it.
  gfx().setColour(0, 0, 0);
  gfx().setAlpha(0.5f);
  // Black at alpha 0.5 over red 255 gives 127.5, read back as 128 within the tolerance of 1.
  gfx().fillRect(0, 0, 320, 240);
  gfx().present();
  EXPECT_TRUE(near(at(canvas(), 25, 25), {128, 0, 0}));
  gfx().clear();
  EXPECT_TRUE(near(at(canvas(), 25, 25), {0, 0, 0}));
}

TEST_F(Renderer, PureBlackIsTransparentAndNearBlackIsDrawn) {
  // The left half of the image is pure black; the loop below sets the right half, x from 4 to 7,
  // to (1, 1, 1).
  RgbaImage pic = solidImage(8, 8, 0, 0, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) {
      uint8_t* p = &pic.pixels[(y * 8 + x) * 4];
      p[0] = p[1] = p[2] = 1;
    }
  ImageHandle img = gfx().loadImage(writeBmp("mask.bmp", pic));
  ASSERT_NE(img, kNoImage);
  EXPECT_EQ(gfx().imageWidth(img), 8);
  gfx().setColour(255, 255, 255);
  gfx().fillRect(0, 0, 320, 240);
  gfx().drawImage(img, 104, 104);  // handle at the centre: covers 100..107
  RgbaImage im = canvas();
  // The pure-black half leaves the white background showing, matched exactly.
  EXPECT_TRUE(near(at(im, 101, 103), {255, 255, 255}, 0));
  // The near-black half is drawn as it is, so the 1 survives exactly.
  EXPECT_TRUE(near(at(im, 106, 103), {1, 1, 1}, 0));
  // Just left of the image, untouched.
  EXPECT_TRUE(near(at(im, 99, 103), {255, 255, 255}, 0));
}

TEST_F(Renderer, ColourAlphaAndBothBlendModes) {
  struct Case {
    int blend;
    Px colour;
    float alpha;
    Px expected;  // over a (100, 100, 100) background
  };
  // Additive adds colour times alpha: 100 + 100 * 0.5 = 150, 100 + 0 = 100, 100 + 60 * 0.5 = 130,
  // and white saturates at 255. Alpha mixes: 100 * 0.75 + 0 * 0.25 = 75, 100 * 0.75 + 200 * 0.25 =
  // 125, and alpha 1 replaces the background.
  const Case cases[] = {
      {kBlendAdditive, {100, 0, 60}, 0.5f, {150, 100, 130}},
      {kBlendAdditive, {255, 255, 255}, 1.0f, {255, 255, 255}},
      {kBlendAlpha, {0, 0, 200}, 0.25f, {75, 75, 125}},
      {kBlendAlpha, {20, 40, 60}, 1.0f, {20, 40, 60}},
  };
  // Large rectangles take the untextured path, small ones the sprite batch: both must agree.
  for (float size : {10.0f, 200.0f}) {
    for (const Case& c : cases) {
      // Each case repaints the grey background first, so cases don't build on each other.
      gfx().resetDrawState();
      gfx().setColour(100, 100, 100);
      gfx().fillRect(0, 0, 320, 240);
      gfx().setBlend(c.blend);
      gfx().setColour(c.colour.r, c.colour.g, c.colour.b);
      gfx().setAlpha(c.alpha);
      gfx().fillRect(0, 0, size, size);
      // (5, 5) lies inside both the 10 and the 200 square.
      EXPECT_TRUE(near(at(canvas(), 5, 5), c.expected)) << "blend " << c.blend << " size " << size;
    }
  }
}

// Nothing may depend on the canvas's own alpha: the canvas without it draws the same picture.
TEST_F(Renderer, ACanvasWithoutAlphaDrawsTheSamePicture) {
  ImageHandle img = gfx().loadImage(writeBmp("grey6.bmp", solidImage(6, 6, 90, 160, 220)));
  ASSERT_NE(img, kNoImage);
  RgbaImage pictures[2];
  for (bool withAlpha : {true, false}) {
    // The same 60 layers are drawn once with an alpha channel on the canvas and once without; the
    // two pictures must match byte for byte.
    gfx().setCanvasAlpha(withAlpha);
    for (int i = 0; i < 60; ++i) {  // translucent layers of both blends, over each other
      gfx().resetDrawState();
      gfx().setBlend(i % 3 ? kBlendAlpha : kBlendAdditive);
      gfx().setColour(255, 40 + i * 3, 255 - i * 2);
      gfx().setAlpha(0.15f + (i % 7) * 0.1f);
      gfx().setRotation(static_cast<float>(i * 23));
      gfx().setScale(2 + (i % 4), 2 + (i % 3));
      gfx().drawImage(img, static_cast<float>(60 + (i * 29) % 200), static_cast<float>(50 + (i * 17) % 140));
    }
    gfx().present();
    // pictures[0] is with canvas alpha, pictures[1] without.
    pictures[withAlpha ? 0 : 1] = canvas();
  }
  // Leaves canvas alpha off afterwards.
  gfx().setCanvasAlpha(false);
  // Guards against two all-black pictures, which would match trivially.
  EXPECT_TRUE(lit(at(pictures[1], 160, 120)));
  EXPECT_EQ(pictures[0].pixels, pictures[1].pixels);
}

TEST_F(Renderer, ImagesAreTintedScaledAndRotatedAboutTheirCentre) {
  ImageHandle img = gfx().loadImage(writeBmp("white8.bmp", solidImage(8, 8, 255, 255, 255)));
  gfx().setColour(255, 128, 0);
  // Scale 4 by 2 makes the 8 x 8 image 32 x 16 around the centre handle, covering x 144 to 175 and
  // y 112 to 127.
  gfx().setScale(4, 2);
  gfx().drawImage(img, 160, 120);  // 32 x 16 around the centre
  RgbaImage im = canvas();
  EXPECT_TRUE(near(at(im, 160 - 14, 120), {255, 128, 0}));
  EXPECT_TRUE(near(at(im, 160 + 12, 120 + 5), {255, 128, 0}));
  EXPECT_FALSE(lit(at(im, 160 + 18, 120)));
  EXPECT_FALSE(lit(at(im, 160, 120 + 10)));

  // Rotation is clockwise: a wide image turned by 90 degrees becomes tall.
  gfx().clear();
  // Scale 4 by 2 still holds, so after 90 degrees the footprint is 16 wide and 32 tall: 14 below
  // the centre is lit, 14 to the right is not.
  gfx().setRotation(90);
  gfx().drawImage(img, 160, 120);
  im = canvas();
  EXPECT_TRUE(lit(at(im, 160, 120 + 14)));
  EXPECT_FALSE(lit(at(im, 160 + 14, 120)));

  // Rectangles turn about their top-left corner: 90 degrees sends a bar pointing right downwards.
  gfx().clear();
  // resetDrawState drops the earlier scale and tint before the rectangle is turned.
  gfx().resetDrawState();
  gfx().setRotation(90);
  gfx().fillRect(100, 100, 40, 4);
  im = canvas();
  // The 40 x 4 bar from (100, 100), turned clockwise about its top-left corner, runs down from y
  // 100 to 140 over x 96 to 100, so (98, 120) is lit and the unturned spot (120, 102) is not.
  EXPECT_TRUE(lit(at(im, 98, 120)));
  EXPECT_FALSE(lit(at(im, 120, 102)));
}

// A soft round glow, grey, as the game's glow image is made.
RgbaImage glowImage(int size) {
  // Starts all zero, alpha included.
  RgbaImage im{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 0)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // dx and dy run from -1 to 1 across the image at pixel centres; s is the squared distance, 1
      // on the inscribed circle.
      const double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1, s = dx * dx + dy * dy;
      // A broad falloff that reaches 0 at s = 1, plus a narrow Gaussian core; at the centre, with
      // s near 0, the sum is about 1.1 and is clamped to 1 below.
      const double v = 0.85 * std::pow(std::max(0.0, 1 - s), 2.2) + 0.25 * std::exp(-14 * s);
      uint8_t* p = &im.pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(std::min(1.0, v) * 255));
      // Alpha is 255 wherever the grey is non-zero and 0 elsewhere, giving the cut-out edge the
      // alpha-blend check relies on.
      p[3] = p[0] ? 255 : 0;
    }
  return im;
}

TEST_F(Renderer, AddedGlowsComputedInTheShaderLookLikeTheirTexture) {
  ImageHandle glow = gfx().loadImage(writeBmp("glow16.bmp", glowImage(16)));
  ASSERT_NE(glow, kNoImage);
  // Twelve additive glows at four scales with rising alpha; the same scene is drawn by both glow
  // paths and compared.
  auto scene = [&] {
    gfx().clear();
    gfx().setBlend(kBlendAdditive);
    const float scales[] = {1, 3, 6, 9};
    for (int i = 0; i < 12; ++i) {
      gfx().setScale(scales[i % 4], scales[i % 4]);
      gfx().setColour(255, 120 + i * 10, 60);
      gfx().setAlpha(0.4f + 0.05f * i);
      gfx().drawImage(glow, 20.0f + 25.5f * i, 60.0f + (i % 3) * 60.3f);
    }
    gfx().present();
    return canvas();
  };
  gfx().setShaderGlows(false);
  RgbaImage textured = scene();
  gfx().setShaderGlows(true);
  RgbaImage computed = scene();
  double total = 0;
  int worst = 0;
  for (size_t i = 0; i < textured.pixels.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) {
      const int d = std::abs(textured.pixels[i + c] - computed.pixels[i + c]);
      total += d;
      worst = std::max(worst, d);
    }
  // The mean absolute difference over the RGB channels of every pixel.
  const double mean = total / (textured.pixels.size() / 4 * 3);
  EXPECT_GT(mean, 0.0) << "the two paths drew the very same pixels: is the shader path in use?";
  // The two paths may differ only slightly: below half a level on average and at most 16 in any
  // channel.
  EXPECT_LT(mean, 0.5);
  EXPECT_LE(worst, 16);

  // One glow 128 pixels across: bright in the middle, nothing in the corners of its quad.
  gfx().clear();
  gfx().setBlend(kBlendAdditive);
  // Scale 8 makes the 16-pixel glow 128 across; 60 pixels out in both directions is inside the
  // quad but has s of about 1.76, beyond the glow's edge.
  gfx().setScale(8, 8);
  gfx().drawImage(glow, 160, 120);
  gfx().present();
  computed = canvas();
  EXPECT_GT(at(computed, 160, 120).r, 200);
  EXPECT_FALSE(lit(at(computed, 160 + 60, 120 + 60)));
  EXPECT_FALSE(lit(at(computed, 160 - 60, 120 - 60)));

  // Alpha-blended glows keep their texture's cut-out edge: both paths give the same pixels.
  for (bool shader : {false, true}) {
    gfx().setShaderGlows(shader);
    gfx().clear();
    gfx().setBlend(kBlendAlpha);
    gfx().setScale(4, 4);
    gfx().drawImage(glow, 160, 120);
    gfx().present();
    RgbaImage im = canvas();
    // The texture pass runs first and keeps its picture for the shader pass to match exactly.
    if (!shader)
      textured = im;
    else
      EXPECT_EQ(im.pixels, textured.pixels);
  }
}

TEST_F(Renderer, FaintGlowsCutToTheirVisibleMiddleDrawTheSamePixels) {
  ImageHandle glow = gfx().loadImage(writeBmp("glow32.bmp", glowImage(32)));
  ASSERT_NE(glow, kNoImage);
  // Draws 15 additive glows with alphas down to 0.0015 over a coloured background, with or without
  // the fringe cut, and returns the picture along with the frame's covered pixel count.
  auto scene = [&](bool cut, double* covered) {
    gfx().setGlowFringeCut(cut);
    gfx().clear();
    gfx().resetDrawState();
    gfx().setColour(90, 40, 140);  // a background the glows add to, not black
    gfx().fillRect(0, 0, 320, 240);
    gfx().setBlend(kBlendAdditive);
    const float alphas[] = {0.0015f, 0.015f, 0.05f, 0.2f, 1.0f};
    const float scales[] = {1, 3.5f, 8};
    for (int i = 0; i < 15; ++i) {
      gfx().setAlpha(alphas[i % 5]);
      gfx().setScale(scales[i % 3], scales[i % 3] * 0.75f);
      gfx().setColour(255, 40 + 13 * i, 200);
      gfx().drawImage(glow, 30.0f + 19.7f * i, 50.0f + (i % 4) * 45.2f);
    }
    gfx().present();
    *covered = gfx().lastFrameStats().coveredPixels;
    return canvas();
  };
  double wholeArea = 0, cutArea = 0;
  RgbaImage whole = scene(false, &wholeArea);
  RgbaImage cut = scene(true, &cutArea);
  // Leaves the cut on afterwards.
  gfx().setGlowFringeCut(true);
  // The smaller quad interpolates its position a little differently: a rare 1-step change
  // anywhere is float noise; the fringe cut itself must change nothing.
  int differing = 0, worst = 0;
  for (size_t i = 0; i < cut.pixels.size(); ++i) {
    const int d = std::abs(cut.pixels[i] - whole.pixels[i]);
    differing += d != 0;
    worst = std::max(worst, d);
  }
  EXPECT_LE(worst, 1);
  // Fewer than one byte in a thousand may differ: 320 * 240 * 4 = 307,200 bytes allow at most 307
  // differing.
  EXPECT_LT(differing, static_cast<int>(cut.pixels.size() / 1000));
  // The cut must save more than a fifth of one 256 x 192 quad (scale 8 by 6): 0.2 * 32 * 32 * 8 *
  // 6 = 9,830.4 pixels.
  EXPECT_LT(cutArea, wholeArea - 0.2 * 32 * 32 * 8 * 6) << "the faint glows should have lost most of their frame";
}

TEST_F(Renderer, OvalsFillTheEllipseInTheirBox) {
  gfx().setColour(0, 255, 0);
  // The 40 x 20 box from (50, 50) holds an ellipse centred at (70, 60).
  gfx().fillOval(50, 50, 40, 20);
  RgbaImage im = canvas();
  EXPECT_TRUE(near(at(im, 70, 60), {0, 255, 0}));
  EXPECT_TRUE(near(at(im, 52, 60), {0, 255, 0}, 80));  // the left end of the long axis
  EXPECT_FALSE(lit(at(im, 51, 51)));                   // the box's corner is outside
  // For (88, 68), (18/20)^2 + (8/10)^2 = 1.45 > 1, so the point is outside the ellipse near the
  // box's lower-right corner.
  EXPECT_FALSE(lit(at(im, 88, 68)));
}

TEST_F(Renderer, TextIsMeasuredAndDrawnInTheCurrentFont) {
  FontHandle font = gfx().loadFont(fontBytes(), 32);
  ASSERT_GE(font, 0);
  // -1 selects no font.
  gfx().setFont(-1);
  EXPECT_EQ(gfx().textWidth("A"), 0) << "no font chosen";
  gfx().setFont(font);
  EXPECT_EQ(gfx().currentFont(), font);
  const int a = gfx().textWidth("A");
  EXPECT_GT(a, 0);
  // Two As must measure exactly twice one.
  EXPECT_EQ(gfx().textWidth("AA"), 2 * a);
  EXPECT_EQ(gfx().textWidth(""), 0);
  EXPECT_GT(gfx().textWidth("W"), gfx().textWidth("i"));
  const int h = gfx().textHeight("A");
  // The 32-size font must stand between 26 and 64 pixels tall.
  EXPECT_GE(h, 26);
  EXPECT_LE(h, 64);

  gfx().drawText("AA", 20, 30);
  RgbaImage im = canvas();
  int minX = 9999, maxX = -1, minY = 9999, maxY = -1;
  // The bounding box of all lit pixels.
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      if (lit(at(im, x, y)))
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  ASSERT_GE(maxX, 0) << "nothing drawn";
  // Ink may begin up to 2 pixels left of x, and must lie between y and y + h.
  EXPECT_GE(minX, 20 - 2);
  EXPECT_LE(maxX, 20 + 2 * a + 2);
  EXPECT_GT(maxX - minX, a);  // both letters
  EXPECT_GE(minY, 30);
  EXPECT_LE(maxY, 30 + h);

  // Scale stretches the drawing, not the measured width.
  gfx().clear();
  // Scale 2 stretches the drawn A past 1.5 a, but textWidth stays at the unscaled a.
  gfx().setScale(2, 2);
  gfx().drawText("A", 20, 30);
  im = canvas();
  int wideMax = -1;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      if (lit(at(im, x, y))) wideMax = std::max(wideMax, x);
  EXPECT_GT(wideMax, 20 + a + a / 2);
  EXPECT_EQ(gfx().textWidth("A"), a);

  // A second font switches the measures.
  FontHandle small = gfx().loadFont(fontBytes(), 15);
  gfx().setFont(small);
  EXPECT_LT(gfx().textWidth("A"), a);
}

TEST_F(Renderer, ImagesAndFontsSurviveAReopenAtAnotherSize) {
  ImageHandle img = gfx().loadImage(writeBmp("red16.bmp", solidImage(16, 16, 255, 0, 0)));
  FontHandle font = gfx().loadFont(fontBytes(), 24);
  gfx().setFont(font);
  gfx().drawText("Before", 5, 5);  // glyphs cached before the re-open
  // Closing and reopening at 800 x 600 must keep the image and font handles usable.
  gfx().closeDisplay();
  EXPECT_FALSE(gfx().isOpen());
  ASSERT_TRUE(gfx().openDisplay(800, 600, 0));
  EXPECT_EQ(gfx().width(), 800);
  EXPECT_EQ(gfx().height(), 600);
  EXPECT_EQ(gfx().imageWidth(img), 16);
  gfx().resetDrawState();
  gfx().drawImage(img, 700, 500);
  gfx().drawText("Before", 20, 20);
  gfx().present();
  RgbaImage im = canvas();
  EXPECT_EQ(im.width, 800);
  EXPECT_TRUE(near(at(im, 700, 500), {255, 0, 0}));
  bool textLit = false;
  // Some ink must land where the text was drawn with glyphs cached before the reopen.
  for (int y = 20; y < 60; ++y)
    for (int x = 20; x < 120; ++x) textLit |= lit(at(im, x, y));
  EXPECT_TRUE(textLit);
}

TEST_F(Renderer, ScreenshotsAreTheCanvasAsBmpOrPng) {
  gfx().setColour(10, 200, 30);
  gfx().fillRect(0, 0, 160, 240);
  gfx().present();
  const std::string bmp = (dir_ / "shot.bmp").string(), png = (dir_ / "shot.png").string();
  ASSERT_TRUE(gfx().saveScreenshot(bmp));
  ASSERT_TRUE(gfx().saveScreenshot(png));
  // The BMP reads back at canvas size: green on the left half, black on the right from SetUp's
  // clear.
  auto decoded = decodeBmp(readFile(bmp));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 320);
  EXPECT_EQ(decoded->height, 240);
  EXPECT_TRUE(near(at(*decoded, 10, 10), {10, 200, 30}, 0));
  EXPECT_TRUE(near(at(*decoded, 300, 10), {0, 0, 0}, 0));
  auto p = readFile(png);
  ASSERT_GT(p.size(), 33u);
  // Byte 1 of every PNG signature is 'P'.
  EXPECT_EQ(p[1], 'P');
  // Width and height are big-endian in the IHDR chunk at bytes 16 to 23, after the 8-byte
  // signature, the chunk length (4) and its type (4).
  EXPECT_EQ((p[16] << 24) | (p[17] << 16) | (p[18] << 8) | p[19], 320);
  EXPECT_EQ((p[20] << 24) | (p[21] << 16) | (p[22] << 8) | p[23], 240);
  // First row, first pixel: after the zlib header (2), block header (5) and filter byte (1).
  const size_t firstPixel = 8 + 8 + 13 + 4 + 8 + 2 + 5 + 1;
  EXPECT_EQ(p[firstPixel], 10);
  EXPECT_EQ(p[firstPixel + 1], 200);
  // A path inside a directory that doesn't exist must fail, not create it.
  EXPECT_FALSE(gfx().saveScreenshot((dir_ / "no" / "such" / "dir.png").string()));
}

TEST_F(Renderer, AGrabbedScreenIsAnUprightOpaqueImage) {
  gfx().setColour(255, 0, 0);
  gfx().fillRect(0, 0, 320, 120);
  gfx().setColour(0, 0, 255);
  gfx().fillRect(0, 120, 320, 120);
  // Grabs the current canvas, red on top and blue below, as a new image.
  ImageHandle shot = gfx().grabScreen();
  ASSERT_NE(shot, kNoImage);
  EXPECT_EQ(gfx().imageWidth(shot), 320);
  EXPECT_EQ(gfx().imageHeight(shot), 240);
  gfx().clear();
  gfx().resetDrawState();
  gfx().setColour(0, 255, 0);
  gfx().fillRect(0, 0, 320, 240);
  gfx().setColour(255, 255, 255);
  // Drawn untinted at the centre over green, the grab must come back upright: red stays on top,
  // blue below.
  gfx().drawImage(shot, 160, 120);
  RgbaImage im = canvas();
  EXPECT_TRUE(near(at(im, 100, 20), {255, 0, 0}));
  EXPECT_TRUE(near(at(im, 100, 220), {0, 0, 255}));
  gfx().present();
  // After freeing, the handle reports width 0 and draws nothing; the same holds for kNoImage and a
  // handle never issued.
  gfx().freeImage(shot);
  EXPECT_EQ(gfx().imageWidth(shot), 0);
  gfx().drawImage(shot, 160, 120);  // freed: draws nothing
  gfx().drawImage(kNoImage, 160, 120);
  gfx().drawImage(12345, 160, 120);
  gfx().present();
  EXPECT_EQ(gfx().lastFrameStats().sprites, 0);
}

TEST_F(Renderer, NothingIsSubmittedForInvisibleDraws) {
  ImageHandle img = gfx().loadImage(writeBmp("w4.bmp", solidImage(4, 4, 255, 255, 255)));
  // At -50 a 4 x 4 image ends at -48, wholly off the canvas; x 400 is past the 320-wide canvas.
  gfx().drawImage(img, -50, -50);  // off the canvas
  gfx().drawImage(img, 400, 100);
  gfx().setAlpha(0);
  // Zero alpha and additive black add nothing, so none of the four draws counts as a sprite.
  gfx().drawImage(img, 100, 100);
  gfx().setAlpha(1);
  gfx().setBlend(kBlendAdditive);
  gfx().setColour(0, 0, 0);  // adds nothing
  gfx().drawImage(img, 100, 100);
  gfx().present();
  EXPECT_EQ(gfx().lastFrameStats().sprites, 0);
  EXPECT_EQ(gfx().loadImage((dir_ / "missing.bmp").string()), kNoImage);
}

TEST_F(Renderer, MissingOrBrokenFilesLoadNothing) {
  std::ofstream((dir_ / "junk.bmp").string()) << "not a picture";
  EXPECT_EQ(gfx().loadImage((dir_ / "junk.bmp").string()), kNoImage);
  // Empty font bytes give -1, the no-font handle.
  EXPECT_EQ(gfx().loadFont({}, 20), -1);
  gfx().setFont(-1);
  // Without a font, drawing does nothing and both measures give 0.
  gfx().drawText("nothing", 10, 10);
  EXPECT_EQ(gfx().textWidth("nothing"), 0);
  EXPECT_EQ(gfx().textHeight("nothing"), 0);
}

TEST_F(Renderer, AWindowOfAnotherSizeLetterboxesAndMapsTheMouseBackToCanvasPixels) {
  // Full screen keeps the desktop's size and scales the canvas into it; a window manager does
  // the resizing, which the bare test server lacks, so the same window state is made by hand.
  ASSERT_TRUE(gfx().openDisplay(800, 600, 0));
  // The window is resized directly, and events are polled until the size takes, up to 20 tries 10
  // ms apart.
  SDL_SetWindowSize(gfx().window(), 1280, 1024);
  Input input;
  for (int i = 0; i < 20; ++i) {
    backend_->pollEvents(input);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(gfx().window(), &ww, &wh);
    if (ww == 1280 && wh == 1024) break;
    SDL_Delay(10);
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(gfx().window(), &ww, &wh);
  ASSERT_EQ(ww, 1280);
  ASSERT_EQ(wh, 1024);
  // 800 x 600 scaled by 1.6 is 1280 x 960, with 32-line bars above and below.
  int x, y;
  // The window centre (640, 512) maps to the canvas centre: (512 - 32) / 1.6 = 300.
  gfx().windowToCanvas(640, 512, &x, &y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  // The top of the picture, just below the 32-line bar, is canvas row 0.
  gfx().windowToCanvas(0, 32, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  gfx().windowToCanvas(1279, 10, &x, &y);  // in the bar: clamped to the canvas
  EXPECT_EQ(x, 799);
  EXPECT_EQ(y, 0);

  // A synthetic motion 16 window pixels right and down of the centre is 10 canvas pixels at scale
  // 1.6, giving (410, 310).
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(gfx().window());
  e.motion.x = 640 + 16;
  e.motion.y = 512 + 16;
  SDL_PushEvent(&e);
  backend_->pollEvents(input);
  EXPECT_EQ(input.mouseX(), 410);
  EXPECT_EQ(input.mouseY(), 310);

  // The letterboxed present still shows the canvas, and the canvas keeps its own size.
  gfx().setColour(255, 0, 0);
  gfx().fillRect(0, 0, 800, 600);
  gfx().present();
  EXPECT_EQ(canvas().width, 800);
  // The canvas keeps 800 x 600 and its last pixel still reads red after a letterboxed present.
  EXPECT_TRUE(near(at(canvas(), 799, 599), {255, 0, 0}));
}

// The test X server has no window manager: full screen is reached both ways by announcing one
// or not.
TEST_F(Renderer, FullScreenCoversTheDisplayAndComesBackToAWindow) {
  SDL_Window* window = gfx().window();
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  // announceWindowManager fails when the window is not on X11, and the test is skipped.
  if (!announceWindowManager(window, false))
    GTEST_SKIP() << "the window is not on X11 but on " << SDL_GetCurrentVideoDriver();
  for (bool managed : {false, true}) {
    SCOPED_TRACE(managed ? "with a window manager" : "without a window manager");
    ASSERT_TRUE(announceWindowManager(window, managed));
    EXPECT_EQ(windowManagerRunning(window), managed);
    // A third argument of 32 asks for full screen here; 0 gives a plain window.
    ASSERT_TRUE(gfx().openDisplay(800, 600, 32));
    if (managed) {
      // Asked of the window manager, which this X server lacks: only the request can be seen.
      EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      // With no window manager, the window must cover the display bounds exactly and be
      // borderless.
      int x = -1, y = -1, w = 0, h = 0;
      SDL_GetWindowPosition(window, &x, &y);
      SDL_GetWindowSize(window, &w, &h);
      EXPECT_EQ(w, bounds.w);
      EXPECT_EQ(h, bounds.h);
      EXPECT_EQ(x, bounds.x);
      EXPECT_EQ(y, bounds.y);
      EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
    }
    EXPECT_EQ(gfx().width(), 800);
    EXPECT_EQ(gfx().height(), 600);
    gfx().present();
    // Reopening with 0 must return to a 640 x 480 window with neither the full-screen nor the
    // borderless flag.
    ASSERT_TRUE(gfx().openDisplay(640, 480, 0));
    EXPECT_FALSE(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS));
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    gfx().present();
    EXPECT_EQ(canvas().width, 640);
  }
  // Restores the unmanaged state for the tests that follow.
  EXPECT_TRUE(announceWindowManager(window, false));
}

TEST_F(Renderer, DisplayModesAreListed) {
  auto modes = gfx().displayModes();
  ASSERT_FALSE(modes.empty());
  for (const DisplayModeInfo& m : modes) {
    EXPECT_GT(m.width, 0);
    EXPECT_GT(m.height, 0);
  }
  // Zero, negative and oversized widths must be refused.
  EXPECT_FALSE(gfx().openDisplay(0, 600, 0));
  EXPECT_FALSE(gfx().openDisplay(-5, 600, 0));
  EXPECT_FALSE(gfx().openDisplay(100000, 600, 0));
}

}  // namespace
}  // namespace zen
