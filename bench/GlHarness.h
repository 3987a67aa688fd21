#pragma once
// A minimal instanced OpenGL sprite renderer, drawing a recorded stream's images on the game's
// window with a context of its own: the floor the game's GL renderer is measured against. Each
// option moves one thing from the minimal path toward the game renderer's, so that the cost of
// each can be measured on its own, interleaved with the rest in one process.
// ZENTARA_HARNESS_VERBOSE=1 prints the window's colour bits and whether its back buffer keeps
// its picture over a swap.
#include <SDL.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "bench/ReplayTargets.h"

namespace zen::bench {

struct GlHarnessOptions {
  std::string name;
  bool instanceColour = false;  // the tint per quad, an attribute and a varying (else a uniform)
  bool flatColour = false;      // that varying taken from the provoking vertex, not interpolated
  bool gameLayout = false;      // the game's four vec4 per quad and its vertex shader
  bool atlas = false;           // the image on a 1024 x 512 page with a border (else its own texture)
  int atlasPad = 0;             // texels added to that page's width (rows then not 4 KB apart)
  bool canvas = false;          // drawn into an RGBA8 texture, blitted to the window at present
  bool bgraCanvas = false;      // that texture given in the window's BGRA byte order
  bool opaqueCanvas = false;    // that texture without alpha (RGB8), as the window
  int canvasPad = 0;            // texels added to that texture's width, beyond what is drawn
  bool drawnPresent = false;    // that texture copied to the window by a drawn triangle, not a blit
  bool expanded = false;        // four vertices per quad and an index buffer, not instanced
  bool orphan = false;          // the buffer re-specified every frame instead of rewritten in place
  bool uber = false;            // one fragment shader for sprites, ovals and glows, by a uniform
  // Away from the game's path, to see what the fill itself costs (the pictures change):
  bool nearest = false;  // nearest texel instead of bilinear filtering
  bool mipmaps = false;  // a mipmap chain, so small sprites sample a level near their size
  bool opaque = false;   // no blending
};

// Draws only the first image of a scene; other draws are skipped (sprite fields are made of one).
class GlHarnessTarget : public ReplayTarget {
 public:
  // On window (whose GL attributes are set); nullptr when no context can be made.
  static std::unique_ptr<GlHarnessTarget> create(SDL_Window* window, const GlHarnessOptions& options);
  ~GlHarnessTarget() override;
  const char* name() const override { return options_.name.c_str(); }
  void prepare(const Scene& scene) override;
  void drawFrame(const Scene& scene, const std::vector<DrawOp>& frame) override;
  // The frame last drawn, drawn again on a cleared target and read back.
  bool screenshot(const std::string& path) override;
  void activate() override { SDL_GL_MakeCurrent(window_, context_); }

 private:
  struct Instance {
    float v[16];
  };
  GlHarnessTarget(SDL_Window* window, const GlHarnessOptions& options) : window_(window), options_(options) {}
  bool init();
  void draw(const std::vector<DrawOp>& frame);
  void toWindow();

  SDL_Window* window_;
  SDL_GLContext context_ = nullptr;
  GlHarnessOptions options_;
  GLuint copyProgram_ = 0, copyVao_ = 0;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, texture_ = 0, canvasTexture_ = 0, canvasFbo_ = 0;
  GLint uSize_ = -1, uUv_ = -1, uColour_ = -1;
  std::string loadedPath_;
  float imageW_ = 0, imageH_ = 0, uv_[4] = {0, 0, 1, 1};
  size_t vboBytes_ = 0;
  int iboQuads_ = 0;
  std::vector<float> data_;
  std::vector<DrawOp> lastFrame_;
};

}  // namespace zen::bench
