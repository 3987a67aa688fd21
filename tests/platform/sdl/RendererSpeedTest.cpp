// Speed figures of the real renderer. Not part of the regular run (they take a while and mean
// little on a busy machine): run with
//   tests/with-xvfb.sh test_platform --gtest_also_run_disabled_tests --gtest_filter='*Speed*'
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/BmpFile.h"
#include "platform/sdl/GlGraphics.h"
#include "platform/sdl/SdlBackend.h"

namespace zen {
namespace {

// Wall time in milliseconds from SDL's high-resolution counter; only the difference between two
// readings is meaningful.
double wallMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sums user and system CPU time in milliseconds; for example 1 s user plus 250000 us system gives
// 1250 ms.
double cpuMs() {  // the whole process: the game's thread and the rasteriser's
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// A soft round glow like the game's blob.
std::string writeGlow(int size) {
  // Starts fully opaque white so alpha stays 255; the loop then overwrites only red, green and
  // blue.
  RgbaImage im{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // dx and dy are the pixel centre's offset from the image centre in image widths, each within
      // -0.5 to 0.5.
      double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
      // Brightness falls linearly from 1 at the centre to 0 at distance 0.5, so the corners are
      // black; for size 32 the pixel at (16, 16) is about 0.022 from the centre and gets v of
      // about 0.956.
      double v = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) * 2);
      uint8_t* p = &im.pixels[(static_cast<size_t>(y) * size + x) * 4];
      // A warm tint: red, green and blue are v scaled by 255, 200 and 120.
      p[0] = static_cast<uint8_t>(v * 255), p[1] = static_cast<uint8_t>(v * 200), p[2] = static_cast<uint8_t>(v * 120);
    }
  // A fixed name in the temp directory, so each run overwrites the same file.
  std::string path = (std::filesystem::temp_directory_path() / "zentara_speed_glow.bmp").string();
  auto bytes = encodeBmp(im);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Per-frame averages: wall milliseconds, process CPU milliseconds, submission microseconds per
// sprite, and present milliseconds.
struct Figures {
  double frameMs, cpuMsPerFrame, submitUsPerSprite, presentMs;
};

// Runs draw for the given number of frames and averages the timings. glFinish after flushToGpu
// makes the GPU finish the batch before present is timed, so presentMs covers only the present;
// frameMs spans draw, GPU work, present and event polling.
template <typename Draw>
Figures measure(Backend& backend, GlGraphics& g, int frames, int sprites, Draw draw) {
  for (int i = 0; i < 3; ++i) draw(), g.present();  // warm up: caches, shader variants
  glFinish();
  double submit = 0, present = 0;
  const double w0 = wallMs(), c0 = cpuMs();
  for (int f = 0; f < frames; ++f) {
    const double s0 = wallMs();
    draw();
    submit += wallMs() - s0;
    g.flushToGpu();
    glFinish();
    const double p0 = wallMs();
    g.present();
    glFinish();
    present += wallMs() - p0;
    Input in;
    backend.pollEvents(in);
  }
  // Dividing by std::max(1, sprites) keeps a zero count from dividing by zero; for example 200 ms
  // of submit over 40 frames of 5000 sprites gives 200 * 1000 / 40 / 5000 = 1 us per sprite.
  return {(wallMs() - w0) / frames, (cpuMs() - c0) / frames, submit * 1000.0 / frames / std::max(1, sprites),
          present / frames};
}

// The DISABLED_ prefix keeps gtest from running this unless disabled tests are asked for.
TEST(DISABLED_RendererSpeed, Figures) {
  auto backend = makeSdlBackend();
  ASSERT_NE(backend, nullptr);
  // A dynamic_cast to a reference throws if the backend's graphics is not a GlGraphics.
  auto& g = dynamic_cast<GlGraphics&>(backend->graphics());
  ASSERT_TRUE(g.openDisplay(1024, 768, 0));
  ImageHandle glow = g.loadImage(writeGlow(32));
  ASSERT_NE(glow, kNoImage);
  const int kSprites = 5000;

  // Both sprite paths at both scales: four printed lines.
  for (bool instanced : {true, false}) {
    g.setInstancedQuads(instanced);
    const char* path = instanced ? "instanced" : "expanded";
    for (float scale : {1.0f, 0.125f}) {  // 32x32, and 4x4 to see the per-sprite cost without fill
      auto f = measure(*backend, g, 40, kSprites, [&] {
        g.resetDrawState();
        g.setBlend(kBlendAdditive);
        g.setScale(scale, scale);
        g.setAlpha(0.5f);
        for (int i = 0; i < kSprites; ++i)
          g.drawImage(glow, static_cast<float>((i * 37) % 1024), static_cast<float>((i * 91) % 768));
      });
      std::printf(
          "sprites %s %dpx: %.2f ms/frame, %.0f sprites/s, process CPU %.2f us/sprite, submit %.3f us/sprite, draw "
          "calls %d\n",
          path, static_cast<int>(32 * scale), f.frameMs, kSprites * 1000.0 / f.frameMs,
          f.cpuMsPerFrame * 1000.0 / kSprites, f.submitUsPerSprite, g.lastFrameStats().drawCalls);
    }
  }
  // Restores instanced quads for the fill measurements that follow.
  g.setInstancedQuads(true);

  // Fill ceiling: full-screen additive quads, textured and untextured.
  const int kLayers = 20;
  // Pixels touched per frame: 20 full 1024 x 768 layers, 15,728,640 pixels.
  const double pix = 1024.0 * 768.0 * kLayers;
  auto tex = measure(*backend, g, 10, kLayers, [&] {
    g.resetDrawState();
    g.setBlend(kBlendAdditive);
    g.setAlpha(0.02f);
    g.setScale(1024.0f / 30, 768.0f / 30);  // the glow's bright middle stretched over the screen
    for (int i = 0; i < kLayers; ++i) g.drawImage(glow, 512, 384);
  });
  // pix / frameMs gives pixels per millisecond; dividing by 1000 more turns it into megapixels per
  // second.
  std::printf("fill textured additive: %.1f Mpix/s (%.2f ms per full screen), %.1f Mpix per CPU-second\n",
              pix / tex.frameMs / 1000.0, tex.frameMs / kLayers, pix / tex.cpuMsPerFrame / 1000.0);
  auto solid = measure(*backend, g, 10, kLayers, [&] {
    g.resetDrawState();
    g.setBlend(kBlendAdditive);
    g.setAlpha(0.02f);
    for (int i = 0; i < kLayers; ++i) g.fillRect(0, 0, 1024, 768);
  });
  std::printf("fill untextured additive: %.1f Mpix/s, %.1f Mpix per CPU-second\n", pix / solid.frameMs / 1000.0,
              pix / solid.cpuMsPerFrame / 1000.0);
  // One translucent black full-screen rectangle, a frame with almost no work, leaves mostly the
  // fixed per-frame cost and the present.
  auto veil = measure(*backend, g, 40, 1, [&] {
    g.resetDrawState();
    g.setColour(0, 0, 0);
    g.setAlpha(0.2f);
    g.fillRect(0, 0, 1024, 768);
  });
  std::printf("veil-only frame: %.2f ms (process CPU %.2f ms), present (blit + swap) %.2f ms\n", veil.frameMs,
              veil.cpuMsPerFrame, veil.presentMs);
  // Reads the first line of /proc/loadavg into a static buffer so the returned pointer outlives
  // the lambda; if the file can't be opened the default "?" stays, and a failed read leaves an
  // empty string.
  std::printf("load average while measuring: %s", [] {
    static char buf[64] = "?\n";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
      if (!std::fgets(buf, sizeof buf, f)) buf[0] = 0;
      std::fclose(f);
    }
    return buf;
  }());
}

}  // namespace
}  // namespace zen
