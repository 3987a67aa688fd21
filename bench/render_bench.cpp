// Rendering speed: heavy scenes recorded on the headless back end, replayed unpaced through the
// game's GL renderer on a real window, an SDL_Renderer reference, and the CPU renderer drawing
// into memory, interleaved.
//
//   zentara_bench_render [--frames N] [--rounds R] [--screens DIR] [--json FILE]
//                        [--only game|sdl|cpu|none]  time one renderer only (for profiling);
//                                                    none: what the scenes draw, no window
//                        [--scenes title,wave45,...] only these scenes
//                        [--split]                   also the game renderer's cost of the star-field
//                                                    glows, the darkening veil, and of nothing at all
//                        [--glow-paths]              the game renderer with the glows fetched from
//                                                    their texture and computed in the shader, in
//                                                    turn: speed and the difference of the pictures
//                        [--canvas-paths]            the game renderer with a canvas with an alpha
//                                                    channel and without, likewise
//   zentara_bench_render --gl-harness [--frames N] [--rounds R] [--screens DIR] [--json FILE]
//                        [--scenes minimal,canvas,...] the sprite fields through the game's GL renderer
//                                                    and a minimal GL program moved toward it step by
//                                                    step (--scenes: only these steps)
//   zentara_bench_render --cpu-kernels [--json FILE] the CPU renderer alone, no window: each scene
//                                                    through every kernel build, 1 thread and 1 per core
//   zentara_bench_render --sweep [--json FILE]       peak memory of start-up, title and demo games
//   zentara_bench_render --compare A.bmp B.bmp       mean difference of two pictures, in 1/255
//   zentara_bench_render --startup-steps [--json FILE] where start-up time goes, step by step
//
// Needs a display (run it under xvfb-run with a screen at least 2100 x 800: the two windows sit
// side by side so neither hides the other).
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/DrawStream.h"
#include "bench/GlHarness.h"
#include "bench/ReplayTargets.h"
#include "gameplay/NewGame.h"
#include "gameplay/WaveScreen.h"
#include "platform/BmpFile.h"
#include "platform/cpu/RasterKernels.h"
#include "platform/sdl/GlGraphics.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlCanvasTarget.h"
#include "core/ScreenStack.h"
#include "shell/StartUp.h"
#include "shell/TitleScreen.h"

using namespace zen;
using namespace zen::bench;

namespace {

struct Timing {
  double seconds = 0, cpuMs = 0;
  int frames = 0;
  double fps() const { return seconds > 0 ? frames / seconds : 0; }
  double cpuPerFrame() const { return frames ? cpuMs / frames : 0; }
};

void pump() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void playScene(ReplayTarget& t, const Scene& s, Timing* timing) {
  t.activate();
  const auto t0 = Clock::now();
  const double c0 = processCpuMs();
  for (const auto& frame : s.frames) {
    t.drawFrame(s, frame);
    pump();
  }
  if (timing) {
    timing->seconds += microsSince(t0) / 1e6;
    timing->cpuMs += processCpuMs() - c0;
    timing->frames += static_cast<int>(s.frames.size());
  }
}

// Mean absolute difference of the colour channels, in 1/255 steps; negative when unreadable.
double meanDifference(const std::string& a, const std::string& b) {
  auto ia = loadBmpFile(a), ib = loadBmpFile(b);
  if (!ia || !ib || ia->width != ib->width || ia->height != ib->height) return -1;
  double sum = 0;
  for (size_t i = 0; i < ia->pixels.size(); i += 4)
    for (int c = 0; c < 3; ++c) sum += std::abs(ia->pixels[i + c] - ib->pixels[i + c]);
  return sum / (static_cast<double>(ia->pixels.size()) / 4 * 3);
}

// A scene drawing one image from the game's graphics folder, and the image's size.
Scene oneImageScene(const std::string& name, const std::string& dataDir, const std::string& file, float* w, float* h) {
  Scene s;
  s.name = name;
  const std::string path = dataDir + "/graphics/" + file;
  auto img = loadBmpFile(path);
  *w = img ? static_cast<float>(img->width) : 32;
  *h = img ? static_cast<float>(img->height) : 32;
  s.imagePaths = {path};
  return s;
}

// Full-screen additive quads of the glow image: what this machine can fill. quads 0 measures
// the present alone.
Scene fillScene(const std::string& dataDir, int quads, int frames) {
  float bw, bh;
  Scene s = oneImageScene("fill", dataDir, "blob.bmp", &bw, &bh);
  for (int f = 0; f < frames; ++f) {
    std::vector<DrawOp> ops;
    for (int q = 0; q < std::max(quads, 1); ++q) {
      DrawOp op;
      op.kind = DrawOp::Image;
      op.ref = 0;
      op.blend = kBlendAdditive;
      op.r = op.g = op.b = 8;
      op.w = bw, op.h = bh;
      op.x = 512, op.y = 384;
      // Square pixels of the image cover the screen past its corners once smoothed edges fade.
      op.scaleX = quads ? 1024 / bw * 1.02f : 1 / bw;
      op.scaleY = quads ? 768 / bh * 1.02f : 1 / bh;
      ops.push_back(op);
    }
    s.frames.push_back(std::move(ops));
  }
  return s;
}

// Many small rotated sprites (the ship image, additive and faint) at random places, covering
// kSpriteFieldMpix per frame: what most of a busy scene is made of. The rasteriser's cost per
// pixel grows as sprites shrink (their edges cross more of its blocks).
constexpr double kSpriteFieldMpix = 4.0;

Scene spriteFieldScene(const std::string& dataDir, float size, int frames) {
  float iw, ih;
  Scene s = oneImageScene("sprites", dataDir, "blueflat.bmp", &iw, &ih);
  const int count = static_cast<int>(kSpriteFieldMpix * 1e6 / (size * size));
  uint32_t seed = 1;
  auto unit = [&seed] {  // the same field every run
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int f = 0; f < frames; ++f) {
    std::vector<DrawOp> ops(static_cast<size_t>(count));
    for (DrawOp& op : ops) {
      op.kind = DrawOp::Image;
      op.ref = 0;
      op.blend = kBlendAdditive;
      op.alpha = 0.1f;
      op.w = iw, op.h = ih;
      op.scaleX = size / iw, op.scaleY = size / ih;
      op.x = unit() * 1024, op.y = unit() * 768;
      op.rotation = unit() * 360;
    }
    s.frames.push_back(std::move(ops));
  }
  return s;
}

// Every renderer warmed up on the scene, then timed in turn, each going first in turn.
// only: the one renderer timed (empty: all).
std::vector<Timing> timeInterleaved(const std::vector<ReplayTarget*>& targets, const Scene& s, int rounds,
                                    const std::string& only = "") {
  for (ReplayTarget* t : targets) {
    t->activate();
    t->prepare(s);
    playScene(*t, s, nullptr);  // warm-up: uploads, glyphs, a full canvas
  }
  const size_t n = targets.size();
  std::vector<Timing> timing(n);
  for (int r = 0; r < rounds; ++r)
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (r + k) % n;
      if (only.empty() || only == targets[i]->name()) playScene(*targets[i], s, &timing[i]);
    }
  return timing;
}

double ratio(const Timing& a, const Timing& b) { return b.fps() > 0 ? a.fps() / b.fps() : 0; }

// Megapixels per second of drawing: the frame's time with the present's own time taken out.
double drawingRate(double mpixPerFrame, const Timing& timing, double presentMs) {
  return mpixPerFrame * 1e3 / std::max(0.1, 1000.0 / timing.fps() - presentMs);
}

bool sceneWanted(const std::string& filter, const std::string& name) {
  return filter.empty() || ("," + filter + ",").find("," + name + ",") != std::string::npos;
}

// Two paths of the game's renderer in turn on the same scenes in one run (path 0 the old, 1 the
// new): the before and after, with the pictures compared. choose(i) selects path i.
void compareGamePaths(const std::string& what, const char* const names[2], const std::function<void(int)>& choose,
                      GlGraphics& g, ReplayTarget& game, const std::vector<Scene>& scenes, int rounds,
                      const std::string& sceneFilter, const std::string& screens, Report& report) {
  const std::string dir = screens.empty() ? std::string("/tmp") : screens;
  for (const Scene& s : scenes) {
    if (!sceneWanted(sceneFilter, s.name) || s.frames.empty()) continue;
    game.prepare(s);
    Timing timing[2];
    std::string shots[2];
    for (int r = 0; r < rounds; ++r) {
      for (int k = 0; k < 2; ++k) {
        const int i = (r + k) % 2;
        choose(i);
        g.clear();
        playScene(game, s, nullptr);  // the trails of a long run before the timed frames
        playScene(game, s, &timing[i]);
        shots[i] = dir + "/" + s.name + "-" + what + "-" + names[i] + ".bmp";
        game.screenshot(shots[i]);
      }
    }
    const std::string p = "render_" + s.name + "_" + what + "_";
    for (int i = 0; i < 2; ++i) {
      report.add(p + names[i] + "_fps", timing[i].fps(), "fps");
      report.add(p + names[i] + "_cpu", timing[i].cpuPerFrame(), "ms/frame");
    }
    report.add(p + names[1] + "_speedup", timing[0].fps() > 0 ? timing[1].fps() / timing[0].fps() : 0, "x");
    report.add(p + names[1] + "_cpu_ratio", timing[1].cpuMs > 0 ? timing[0].cpuPerFrame() / timing[1].cpuPerFrame() : 0,
               "x");
    report.add(p + names[1] + "_diff", meanDifference(shots[0], shots[1]), "/255");
  }
}

int replayMain(int frames, int rounds, const std::string& screens, const std::string& only,
               const std::string& sceneFilter, bool split, bool glowPaths, bool canvasPaths, const std::string& json) {
  const std::string dataDir = dataDirectory();
  Report report;
  auto t0 = Clock::now();
  std::vector<Scene> scenes = recordHeavyScenes(dataDir, frames);
  report.add("render_record_time", microsSince(t0) / 1e6, "s");

  if (only == "none") {  // the scenes' make-up only
    for (const Scene& s : scenes) {
      std::printf("# %s: %.0f draws/frame, %.2f Mpix/frame:", s.name.c_str(), s.drawsPerFrame(),
                  s.coveredMpixPerFrame());
      auto parts = s.coveredByImage();
      for (size_t i = 0; i < parts.size() && i < 8; ++i)
        std::printf(" %s %.2f", parts[i].first.c_str(), parts[i].second);
      std::printf("\n");
    }
    return 0;
  }
  std::unique_ptr<Backend> backend = makeSdlBackend();
  if (!backend || !backend->graphics().openDisplay(1024, 768, 0)) {
    std::fprintf(stderr, "zentara_bench_render: cannot open a window (no display?)\n");
    return 1;
  }
  backend->graphics().setTitle("zentara renderer");
  if (SDL_Window* w = SDL_GL_GetCurrentWindow()) SDL_SetWindowPosition(w, 0, 0);
  GameRendererTarget game(backend->graphics());
  if (glowPaths || canvasPaths) {
    GlGraphics& g = dynamic_cast<GlGraphics&>(backend->graphics());
    if (glowPaths) {
      const char* names[2] = {"texture", "shader"};
      compareGamePaths(
          "glows", names, [&g](int i) { g.setShaderGlows(i == 1); }, g, game, scenes, rounds, sceneFilter, screens,
          report);
      g.setShaderGlows(true);
    }
    if (canvasPaths) {
      const char* names[2] = {"rgba", "rgb"};
      compareGamePaths(
          "canvas", names, [&g](int i) { g.setCanvasAlpha(i == 0); }, g, game, scenes, rounds, sceneFilter, screens,
          report);
      g.setCanvasAlpha(false);
    }
    if (!json.empty()) report.writeJson(json);
    return 0;
  }
  auto sdl = SdlRendererTarget::create(1024, 768, 1040, 0);
  if (!sdl) {
    std::fprintf(stderr, "zentara_bench_render: SDL_Renderer failed: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("# reference renderer: SDL_Renderer %s\n", sdl->driverName().c_str());
  CpuRendererTarget cpu(1024, 768);
  std::printf("# CPU renderer: %s kernels, %d threads\n", cpu.cpuGraphics().kernels().name,
              cpu.cpuGraphics().threads());
  const std::vector<ReplayTarget*> targets = {&game, sdl.get(), &cpu};
  enum { Game, Sdl, Cpu };

  double minFps = 1e30, minRatio = 1e30;
  double minCpuFps = 1e30, minCpuVsGame = 1e30, minCpuVsSdl = 1e30, maxCpuDiff = 0;
  for (const Scene& s : scenes) {
    if (!sceneWanted(sceneFilter, s.name)) continue;
    if (s.frames.empty()) {
      std::fprintf(stderr, "scene %s recorded no frames\n", s.name.c_str());
      continue;
    }
    const std::string p = "render_" + s.name;
    report.add(p + "_frames", static_cast<double>(s.frames.size()), "frames");
    report.add(p + "_draws", s.drawsPerFrame(), "draws/frame");
    report.add(p + "_covered", s.coveredMpixPerFrame(), "Mpix/frame");
    std::printf("# %s covered Mpix/frame by image:", s.name.c_str());
    auto parts = s.coveredByImage();
    for (size_t i = 0; i < parts.size() && i < 6; ++i) std::printf(" %s %.2f", parts[i].first.c_str(), parts[i].second);
    std::printf("\n");
    const std::vector<Timing> timing = timeInterleaved(targets, s, rounds, only);
    report.add(p + "_game_draw_calls", game.lastFrameStats().drawCalls, "calls/frame");
    report.add(p + "_game_fps", timing[0].fps(), "fps");
    report.add(p + "_game_cpu", timing[0].cpuPerFrame(), "ms/frame");
    report.add(p + "_sdl_fps", timing[1].fps(), "fps");
    report.add(p + "_sdl_cpu", timing[1].cpuPerFrame(), "ms/frame");
    const double speedup = ratio(timing[Game], timing[Sdl]);
    report.add(p + "_speedup", speedup, "x");
    report.add(p + "_cpu_fps", timing[Cpu].fps(), "fps");
    report.add(p + "_cpu_cpu", timing[Cpu].cpuPerFrame(), "ms/frame");
    report.add(p + "_cpu_vs_game", ratio(timing[Cpu], timing[Game]), "x");
    report.add(p + "_cpu_vs_sdl", ratio(timing[Cpu], timing[Sdl]), "x");
    minFps = std::min(minFps, timing[Game].fps());
    minRatio = std::min(minRatio, speedup);
    minCpuFps = std::min(minCpuFps, timing[Cpu].fps());
    minCpuVsGame = std::min(minCpuVsGame, ratio(timing[Cpu], timing[Game]));
    minCpuVsSdl = std::min(minCpuVsSdl, ratio(timing[Cpu], timing[Sdl]));
    if (!screens.empty()) {
      const std::string a = screens + "/" + s.name + "-game.bmp", b = screens + "/" + s.name + "-sdl.bmp";
      const std::string c = screens + "/" + s.name + "-cpu.bmp";
      game.activate();
      game.screenshot(a);
      sdl->screenshot(b);
      cpu.screenshot(c);
      report.add(p + "_game_vs_sdl_diff", meanDifference(a, b), "/255");
      const double cpuDiff = meanDifference(a, c);
      report.add(p + "_cpu_vs_game_diff", cpuDiff, "/255");
      maxCpuDiff = std::max(maxCpuDiff, cpuDiff);
    }
  }
  if (split) {
    // What each part of a scene costs the game's renderer: the scene without it, and it alone.
    struct Part {
      const char* name;
      std::function<bool(const Scene&, const DrawOp&)> is;
    };
    auto isBlob = [](const Scene& s, const DrawOp& op) {
      return op.kind == DrawOp::Image && s.imagePaths[op.ref].ends_with("/blob.bmp");
    };
    const Part parts[] = {
        {"glows", [&](const Scene& s, const DrawOp& op) { return isBlob(s, op) && std::fabs(op.scaleX) >= 2; }},
        {"veil",
         [](const Scene&, const DrawOp& op) { return op.kind == DrawOp::Rect && op.w * op.h >= 1024 * 768 / 2; }},
        {"everything", [](const Scene&, const DrawOp&) { return true; }},
    };
    for (const Scene& s : scenes) {
      if (!sceneWanted(sceneFilter, s.name)) continue;
      for (const Part& part : parts) {
        Scene without = s, alone = s;
        for (size_t f = 0; f < s.frames.size(); ++f) {
          without.frames[f].clear();
          alone.frames[f].clear();
          for (const DrawOp& op : s.frames[f]) (part.is(s, op) ? alone : without).frames[f].push_back(op);
        }
        Timing tw, ta;
        game.prepare(s);
        playScene(game, without, nullptr);
        for (int r = 0; r < rounds; ++r) {
          playScene(game, without, &tw);
          playScene(game, alone, &ta);
        }
        const std::string p = "render_" + s.name + "_split_" + part.name;
        if (std::string(part.name) != "everything") report.add(p + "_without", 1000 / tw.fps(), "ms/frame");
        report.add(p + "_alone", 1000 / ta.fps(), "ms/frame");
      }
      // The fill cost of the glows drawn into a quarter-resolution layer: each glow covering a
      // sixteenth of its pixels, plus one full-screen additive pass to add the layer back. A cost
      // model only (the picture is wrong): what such a layer could save at most.
      Scene quarter = s;
      for (auto& frame : quarter.frames) {
        for (DrawOp& op : frame) {
          if (parts[0].is(s, op)) {
            op.scaleX /= 4;
            op.scaleY /= 4;
          }
        }
        DrawOp composite;
        composite.kind = DrawOp::Rect;
        composite.blend = kBlendAdditive;
        composite.r = composite.g = composite.b = 1;
        composite.w = 1024, composite.h = 768;
        frame.push_back(composite);
      }
      Timing tq;
      playScene(game, quarter, nullptr);
      for (int r = 0; r < rounds; ++r) playScene(game, quarter, &tq);
      report.add("render_" + s.name + "_split_glows_quarter_model", 1000 / tq.fps(), "ms/frame");
      // The glows as ovals of the same size: the cost of a glow computed in the shader (a
      // radial falloff) instead of fetched from a texture. Again a cost model, not the picture.
      Scene analytic = s;
      for (auto& frame : analytic.frames) {
        for (DrawOp& op : frame) {
          if (!parts[0].is(s, op)) continue;
          const float w = op.w * op.scaleX, h = op.h * op.scaleY;
          op.kind = DrawOp::Oval;
          op.x -= w / 2, op.y -= h / 2;
          op.w = w, op.h = h;
          op.scaleX = op.scaleY = 1;
        }
      }
      Timing tn;
      playScene(game, analytic, nullptr);
      for (int r = 0; r < rounds; ++r) playScene(game, analytic, &tn);
      report.add("render_" + s.name + "_split_glows_analytic_model", 1000 / tn.fps(), "ms/frame");
    }
  }
  report.add("render_slowest_scene_game_fps", minFps, "fps");
  report.add("render_smallest_speedup", minRatio, "x");
  report.add("render_slowest_scene_cpu_fps", minCpuFps, "fps");
  report.add("render_smallest_cpu_vs_game", minCpuVsGame, "x");
  report.add("render_smallest_cpu_vs_sdl", minCpuVsSdl, "x");
  if (!screens.empty()) report.add("render_largest_cpu_vs_game_diff", maxCpuDiff, "/255");

  // The machine's ceiling: full-screen additive quads, and the present on its own.
  const int fillFrames = 40;
  // Textured (the glow image) and plain: what a texture fetch costs per pixel. Pixels per second
  // of drawing, the present's own time (measured first) taken out.
  double presentMs[3] = {0, 0, 0};
  for (int quads : {0, 8, -8}) {
    Scene s = fillScene(dataDir, std::abs(quads), fillFrames);
    if (quads < 0)
      for (auto& frame : s.frames)
        for (DrawOp& op : frame) {
          op.kind = DrawOp::Rect;
          op.x = op.y = -8;
          op.w = 1040, op.h = 784;
          op.scaleX = op.scaleY = 1;
        }
    const std::vector<Timing> timing = timeInterleaved(targets, s, rounds);
    for (int i = 0; i < 3; ++i) {
      const std::string who = targets[i]->name();
      if (quads == 0) {
        presentMs[i] = 1000.0 / timing[i].fps();
        report.add("render_present_only_" + who, presentMs[i], "ms/frame");
      } else {
        report.add(std::string(quads > 0 ? "render_fill_" : "render_fill_plain_") + who,
                   drawingRate(std::abs(quads) * 1024.0 * 768.0 / 1e6, timing[i], presentMs[i]), "Mpix/s");
      }
    }
  }
  // Sprite fields: the ceiling of both renderers on the small textured quads busy scenes are
  // made of, so the speed-up one can hope for there.
  for (float size : {16.0f, 32.0f, 64.0f}) {
    Scene s = spriteFieldScene(dataDir, size, fillFrames);
    const std::vector<Timing> timing = timeInterleaved(targets, s, rounds);
    const std::string name = "render_fill_sprites" + std::to_string(static_cast<int>(size));
    const double gameRate = drawingRate(kSpriteFieldMpix, timing[Game], presentMs[Game]);
    const double sdlRate = drawingRate(kSpriteFieldMpix, timing[Sdl], presentMs[Sdl]);
    const double cpuRate = drawingRate(kSpriteFieldMpix, timing[Cpu], presentMs[Cpu]);
    report.add(name + "_game", gameRate, "Mpix/s");
    report.add(name + "_sdl", sdlRate, "Mpix/s");
    report.add(name + "_cpu", cpuRate, "Mpix/s");
    report.add(name + "_speedup", gameRate / sdlRate, "x");
    report.add(name + "_cpu_vs_game", cpuRate / gameRate, "x");
  }
  // The reference goes first, and the game's context is current again when its renderer goes.
  sdl.reset();
  game.activate();
  return report.writeJson(json) ? 0 : 1;
}

// Each target's milliseconds and process CPU milliseconds per frame, one entry per round: every
// target warmed up, then each round plays the scene through all of them, each going first in turn.
struct RoundTimes {
  std::vector<double> ms, cpu;
};

std::vector<RoundTimes> timeRounds(const std::vector<ReplayTarget*>& targets, const Scene& s, int rounds) {
  for (ReplayTarget* t : targets) {
    t->activate();
    t->prepare(s);
    playScene(*t, s, nullptr);
  }
  const size_t n = targets.size();
  std::vector<RoundTimes> times(n);
  for (int r = 0; r < rounds; ++r)
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (r + k) % n;
      Timing t;
      playScene(*targets[i], s, &t);
      times[i].ms.push_back(1000 / t.fps());
      times[i].cpu.push_back(t.cpuPerFrame());
    }
  return times;
}

// The steps from the minimal instanced program toward the game renderer's path, one change each
// from the step it names as its base.
std::vector<GlHarnessOptions> harnessSteps() {
  std::vector<GlHarnessOptions> steps;
  auto from = [&steps](const std::string& base, const std::string& name, auto change) {
    GlHarnessOptions o;
    for (const GlHarnessOptions& s : steps)
      if (s.name == base) o = s;
    o.name = name;
    change(o);
    steps.push_back(o);
  };
  steps.push_back({.name = "minimal"});
  from("minimal", "colour_varying", [](GlHarnessOptions& o) { o.instanceColour = true; });
  from("colour_varying", "colour_flat", [](GlHarnessOptions& o) { o.flatColour = true; });
  from("minimal", "uber_fragment", [](GlHarnessOptions& o) { o.uber = true; });
  from("minimal", "game_layout", [](GlHarnessOptions& o) { o.gameLayout = true; });
  from("game_layout", "game_layout_flat", [](GlHarnessOptions& o) { o.flatColour = true; });
  from("game_layout", "atlas", [](GlHarnessOptions& o) { o.atlas = true; });
  from("atlas", "atlas_padded", [](GlHarnessOptions& o) { o.atlasPad = 16; });
  from("atlas", "canvas", [](GlHarnessOptions& o) { o.canvas = true; });
  from("canvas", "canvas_padded", [](GlHarnessOptions& o) { o.canvasPad = 16; });
  from("canvas_padded", "canvas_both_padded", [](GlHarnessOptions& o) { o.atlasPad = 16; });
  from("canvas", "canvas_drawn_present", [](GlHarnessOptions& o) { o.drawnPresent = true; });
  from("canvas", "canvas_orphan", [](GlHarnessOptions& o) { o.orphan = true; });
  from("canvas", "canvas_expanded", [](GlHarnessOptions& o) { o.expanded = true; });
  from("canvas", "canvas_flat", [](GlHarnessOptions& o) { o.flatColour = true; });
  from("canvas", "canvas_bgra", [](GlHarnessOptions& o) { o.bgraCanvas = true; });
  from("canvas", "canvas_rgb", [](GlHarnessOptions& o) { o.opaqueCanvas = true; });
  from("canvas_bgra", "canvas_bgrx", [](GlHarnessOptions& o) { o.opaqueCanvas = true; });
  from("minimal", "nearest", [](GlHarnessOptions& o) { o.nearest = true; });
  from("minimal", "mipmaps", [](GlHarnessOptions& o) { o.mipmaps = true; });
  from("minimal", "opaque", [](GlHarnessOptions& o) { o.opaque = true; });
  return steps;
}

// The sprite fields through the game's GL renderer and through a minimal instanced GL program on
// the same window, and the program moved toward the game's path one step at a time, all
// interleaved in the same rounds: medians of the rounds, megapixels per second of drawing (each
// target's present alone taken out) and process CPU milliseconds per frame.
int glHarnessMain(int frames, int rounds, const std::string& stepFilter, const std::string& screens,
                  const std::string& json) {
  const std::string dataDir = dataDirectory();
  Report report;
  std::unique_ptr<Backend> backend = makeSdlBackend();
  if (!backend || !backend->graphics().openDisplay(1024, 768, 0)) {
    std::fprintf(stderr, "zentara_bench_render: cannot open a window (no display?)\n");
    return 1;
  }
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SetWindowPosition(window, 0, 0);
  GameRendererTarget game(backend->graphics());
  std::vector<std::unique_ptr<GlHarnessTarget>> harnesses;
  std::vector<ReplayTarget*> targets = {&game};
  for (const GlHarnessOptions& o : harnessSteps()) {
    if (!sceneWanted(stepFilter, o.name)) continue;
    auto h = GlHarnessTarget::create(window, o);
    if (!h) {
      std::fprintf(stderr, "zentara_bench_render: harness step %s failed\n", o.name.c_str());
      return 1;
    }
    targets.push_back(h.get());
    harnesses.push_back(std::move(h));
  }
  const std::vector<RoundTimes> present = timeRounds(targets, fillScene(dataDir, 0, frames), rounds);
  for (size_t i = 0; i < targets.size(); ++i)
    report.add(std::string("gl_harness_present_") + targets[i]->name(), median(present[i].ms), "ms/frame");
  for (float size : {16.0f, 32.0f, 64.0f}) {
    const Scene s = spriteFieldScene(dataDir, size, frames);
    const std::vector<RoundTimes> times = timeRounds(targets, s, rounds);
    const std::string p = "gl_harness_sprites" + std::to_string(static_cast<int>(size)) + "_";
    double minimalRate = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
      const double ms = median(times[i].ms);
      const double rate = kSpriteFieldMpix * 1e3 / std::max(0.1, ms - median(present[i].ms));
      if (std::string(targets[i]->name()) == "minimal") minimalRate = rate;
      report.add(p + targets[i]->name(), rate, "Mpix/s");
      report.add(p + targets[i]->name() + "_cpu", median(times[i].cpu), "ms/frame");
      report.add(p + targets[i]->name() + "_per_cpu_second", kSpriteFieldMpix * 1e3 / median(times[i].cpu), "Mpix/s");
    }
    for (size_t i = 0; i < targets.size(); ++i)
      report.add(p + targets[i]->name() + "_vs_minimal",
                 kSpriteFieldMpix * 1e3 / std::max(0.1, median(times[i].ms) - median(present[i].ms)) / minimalRate,
                 "x");
    if (!screens.empty()) {  // the same field on a cleared canvas: both draw the same picture
      for (ReplayTarget* t : targets) {
        t->activate();
        if (t == &game) {
          backend->graphics().clear();
          game.drawFrame(s, s.frames.back());
        }
        t->screenshot(screens + "/" + p + t->name() + ".bmp");
      }
      for (ReplayTarget* t : targets)
        report.add(p + t->name() + "_diff_vs_game",
                   meanDifference(screens + "/" + p + t->name() + ".bmp", screens + "/" + p + "game.bmp"), "/255");
    }
  }
  game.activate();
  return report.writeJson(json) ? 0 : 1;
}

// The CPU renderer alone, in memory: every scene through every kernel build this processor runs,
// with one thread and with one per core, interleaved.
int cpuKernelsMain(int frames, int rounds, const std::string& sceneFilter, const std::string& json) {
  Report report;
  std::vector<Scene> scenes = recordHeavyScenes(dataDirectory(), frames);
  std::vector<std::unique_ptr<CpuRendererTarget>> owned;
  std::vector<ReplayTarget*> targets;
  std::vector<std::string> labels;
  const int cores = CpuRendererTarget(8, 8).cpuGraphics().threads();
  // ZENTARA_CPU_KERNELS: that build only (for profiling).
  std::vector<const RasterKernels*> builds = runnableRasterKernels();
  if (const char* forced = std::getenv("ZENTARA_CPU_KERNELS")) builds = {rasterKernelsNamed(forced)};
  for (const RasterKernels* k : builds)
    for (int threads : {1, cores}) {
      if (threads == 1 && cores == 1 && !labels.empty() && labels.back().starts_with(k->name)) continue;
      owned.push_back(std::make_unique<CpuRendererTarget>(1024, 768, threads));
      owned.back()->cpuGraphics().setKernels(*k);
      targets.push_back(owned.back().get());
      labels.push_back(std::string(k->name) + "_" + std::to_string(threads) + "thread");
    }
  for (const Scene& s : scenes) {
    if (!sceneWanted(sceneFilter, s.name) || s.frames.empty()) continue;
    const std::vector<Timing> timing = timeInterleaved(targets, s, rounds);
    for (size_t i = 0; i < targets.size(); ++i) {
      report.add("render_" + s.name + "_cpu_" + labels[i] + "_ms", 1000 / timing[i].fps(), "ms/frame");
      report.add("render_" + s.name + "_cpu_" + labels[i] + "_cpu", timing[i].cpuPerFrame(), "ms/frame");
    }
  }
  // The sprite fields: megapixels per second of wall time, and per second of the process's CPU
  // time (the figure that holds on a busy machine; with one thread, per core).
  for (float size : {16.0f, 32.0f, 64.0f}) {
    const Scene s = spriteFieldScene(dataDirectory(), size, 20);
    const std::vector<Timing> timing = timeInterleaved(targets, s, rounds);
    const std::string name = "render_fill_sprites" + std::to_string(static_cast<int>(size)) + "_cpu_";
    for (size_t i = 0; i < targets.size(); ++i) {
      report.add(name + labels[i], kSpriteFieldMpix * timing[i].fps(), "Mpix/s");
      report.add(name + labels[i] + "_per_cpu_second", kSpriteFieldMpix * 1000 / timing[i].cpuPerFrame(), "Mpix/s");
    }
  }
  return report.writeJson(json) ? 0 : 1;
}

// The game's back end with ZENTARA_RENDERER's renderer (OpenGL when unset).
std::unique_ptr<Backend> makeChosenBackend() {
  std::string warning;
  const char* chosen = std::getenv("ZENTARA_RENDERER");
  return makeSdlBackend(
      resolveRendererChoice(chosen ? std::nullopt : std::optional(RendererChoice::Gl), chosen, &warning));
}

// The CPU renderer showing each heavy scene in a real window (SDL's window surface, as the game
// in CPU mode does) against drawing it into memory, interleaved. Its process CPU time per frame,
// times 60, is how many cores the scene keeps busy when played at 60 Hz.
int cpuWindowMain(int frames, int rounds, const std::string& sceneFilter, const std::string& json) {
  Report report;
  std::vector<Scene> scenes = recordHeavyScenes(dataDirectory(), frames);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  auto window = SdlCanvasTarget::create();
  if (!window) return 1;
  CpuRendererTarget shown(1024, 768, 0, std::move(window));
  CpuRendererTarget memory(1024, 768);
  const std::vector<ReplayTarget*> targets = {&shown, &memory};
  double slowest = 1e30, busiest = 0;
  for (const Scene& s : scenes) {
    if (!sceneWanted(sceneFilter, s.name) || s.frames.empty()) continue;
    const std::vector<Timing> timing = timeInterleaved(targets, s, rounds);
    const std::string p = "render_" + s.name + "_cpu_";
    report.add(p + "window_fps", timing[0].fps(), "fps");
    report.add(p + "memory_fps", timing[1].fps(), "fps");
    report.add(p + "window_cpu", timing[0].cpuPerFrame(), "ms/frame");
    report.add(p + "window_cores_at_60hz", timing[0].cpuPerFrame() * 60 / 1000, "cores");
    slowest = std::min(slowest, timing[0].fps());
    busiest = std::max(busiest, timing[0].cpuPerFrame() * 60 / 1000);
  }
  report.add("render_slowest_scene_cpu_window_fps", slowest, "fps");
  report.add("render_busiest_scene_cpu_cores_at_60hz", busiest, "cores");
  return report.writeJson(json) ? 0 : 1;
}

// Start-up as the game does it, the title for a while, then the ten demonstration waves, all in
// a real window with sound: the peak resident memory of all that.
// The CPU renderer's figures end in _cpu.
int sweepMain(int framesPerWave, const std::string& json) {
  Report report;
  const std::string dataDir = dataDirectory();
  std::unique_ptr<Backend> backend = makeChosenBackend();
  if (!backend) return 1;
  const std::string suffix = dynamic_cast<GlGraphics*>(&backend->graphics()) ? "" : "_cpu";
  Input input;
  FramePump pump(*backend, input);
  GameContext ctx(*backend, input, pump);
  ctx.rng.seed(5);
  ctx.settings = Settings{};
  StartUpOptions startUp;
  startUp.dataDir = dataDir;
  startUp.width = 1024;
  startUp.height = 768;
  if (!zen::startUp(ctx, startUp)) return 1;
  ctx.turboMode = 1;
  report.add("sweep_rss_after_loading" + suffix, peakRssMb(), "MB");
  {
    ScreenStack screens(ctx, nullptr);
    screens.push(std::make_unique<TitleScreen>(ctx));
    for (int f = 0; f < 200; ++f) screens.frame();
    report.add("sweep_rss_after_title" + suffix, peakRssMb(), "MB");
    auto demo = newGame::Create(ctx, 1, 4);
    demo->demoMode = 1;
    for (int wave : {10, 20, 47, 35, 44, 19, 25, 33, 42, 43}) {
      SoloWave play(ctx, *demo, wave);
      for (int f = 0; f < framesPerWave; ++f)
        if (play.frame() >= 0) break;
    }
  }
  report.add("sweep_peak_rss" + suffix, peakRssMb(), "MB");
  return report.writeJson(json) ? 0 : 1;
}

double currentRssMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Where start-up time goes, step by step, in the order the game starts; each drawing step is
// followed by a present, and a step drawn for the first time pays for its shader variant.
int startupStepsMain(const std::string& json) {
  Report report;
  const std::string dataDir = dataDirectory();
  auto t = Clock::now();
  double cpu = processCpuMs();
  // Wall time, and the CPU time of every thread of the process (steadier on a busy machine).
  auto step = [&](const char* name) {
    report.add(std::string("startup_step_") + name, microsSince(t) / 1000, "ms");
    report.add(std::string("startup_step_") + name + "_cpu", processCpuMs() - cpu, "ms");
    report.add(std::string("startup_step_") + name + "_rss", currentRssMb(), "MB");
    t = Clock::now();
    cpu = processCpuMs();
  };
  std::unique_ptr<Backend> backend = makeChosenBackend();
  if (!backend) return 1;
  step("backend");
  Input input;
  FramePump pump(*backend, input);
  GameContext ctx(*backend, input, pump);
  Graphics& g = ctx.gfx;
  // The game's start-up with the first presents after it; the images and sounds come later.
  StartUpOptions startUp;
  startUp.dataDir = dataDir;
  startUp.width = 1024;
  startUp.height = 768;
  if (!startDisplay(ctx, startUp)) return 1;
  step("display_fonts_and_logo");
  g.present();
  step("first_present");
  g.present();
  step("second_present");
  auto drawn = [&](const char* name, const std::function<void()>& draw) {
    g.resetDrawState();
    draw();
    g.present();
    step(name);
  };
  drawn("first_rect", [&] { g.fillRect(0, 0, 1024, 768); });
  drawn("first_alpha_image", [&] { ctx.drawImage(Img::Logo, 512, 384); });
  drawn("first_text", [&] { g.drawText("Loading...", 10, 700); });
  drawn("same_three_again", [&] {
    g.fillRect(0, 0, 1024, 768);
    ctx.drawImage(Img::Logo, 512, 384);
    g.drawText("Loading...", 10, 700);
  });
  loadAssets(ctx, startUp);
  step("images_sounds_and_music");
  drawn("first_additive_image", [&] {
    g.setBlend(kBlendAdditive);
    ctx.drawImage(Img::Blob, 100, 100);
  });
  drawn("first_oval", [&] { g.fillOval(10, 10, 40, 40); });
  drawn("first_small_rect", [&] { g.fillRect(10, 10, 4, 4); });
  {
    ScreenStack screens(ctx, nullptr);
    screens.push(std::make_unique<TitleScreen>(ctx));
    step("title_setup");
    screens.frame();
    step("first_title_frame");
    screens.frame();
    step("second_title_frame");
  }
  report.add("startup_step_rss", peakRssMb(), "MB");
  return report.writeJson(json) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 120, rounds = 2, sweepFrames = 150;
  std::string screens, json, only, sceneFilter;
  bool glHarness = false, sweep = false, steps = false, split = false, glowPaths = false, canvasPaths = false,
       cpuKernels = false, cpuWindow = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--frames")
      frames = std::max(1, std::atoi(next().c_str()));
    else if (a == "--rounds")
      rounds = std::max(1, std::atoi(next().c_str()));
    else if (a == "--screens")
      screens = next();
    else if (a == "--only")
      only = next();
    else if (a == "--scenes")
      sceneFilter = next();
    else if (a == "--json")
      json = next();
    else if (a == "--sweep")
      sweep = true;
    else if (a == "--startup-steps")
      steps = true;
    else if (a == "--split")
      split = true;
    else if (a == "--glow-paths")
      glowPaths = true;
    else if (a == "--canvas-paths")
      canvasPaths = true;
    else if (a == "--cpu-kernels")
      cpuKernels = true;
    else if (a == "--cpu-window")
      cpuWindow = true;
    else if (a == "--gl-harness")
      glHarness = true;
    else if (a == "--sweep-frames")
      sweepFrames = std::max(1, std::atoi(next().c_str()));
    else if (a == "--compare" && i + 2 < argc) {
      double d = meanDifference(argv[i + 1], argv[i + 2]);
      std::printf("%.4f\n", d);
      return d < 0 ? 1 : 0;
    } else {
      std::fprintf(stderr,
                   "usage: zentara_bench_render [--frames N] [--rounds R] [--screens DIR] [--json FILE]\n"
                   "       [ZENTARA_RENDERER=cpu] zentara_bench_render --sweep [--sweep-frames N] [--json FILE]\n"
                   "       zentara_bench_render --cpu-window [--frames N] [--rounds R] [--json FILE]\n"
                   "       zentara_bench_render --gl-harness [--frames N] [--rounds R] [--screens DIR] [--json FILE]\n"
                   "       zentara_bench_render --compare A.bmp B.bmp\n");
      return 2;
    }
  }
  unsetenv("ZENTARA_SCORE_SERVER");
  if (steps) return startupStepsMain(json);
  if (cpuKernels) return cpuKernelsMain(frames, rounds, sceneFilter, json);
  if (cpuWindow) return cpuWindowMain(frames, rounds, sceneFilter, json);
  if (glHarness) return glHarnessMain(std::min(frames, 40), std::max(rounds, 5), sceneFilter, screens, json);
  return sweep ? sweepMain(sweepFrames, json)
               : replayMain(frames, rounds, screens, only, sceneFilter, split, glowPaths, canvasPaths, json);
}
