#include "platform/sdl/GlGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/BmpFile.h"
#include "platform/ImageFiles.h"

namespace zen {
namespace {

// Room for every image of the game and both fonts on one page (half of it is used). The driver
// keeps every texel of a page resident, used or not, so a page is no taller than the game needs;
// a further page is made if glyphs ever fill it. Larger pictures get textures of their own.
constexpr int kPageWidth = 1024, kPageHeight = 512;
constexpr int kLargestAtlasImage = 512;
// Rectangles at least this large skip the texture fetch (the trail veil covers the screen every
// frame); smaller ones stay in the sprite batch with the atlas's white block.
constexpr float kSolidRectArea = 16384.0f;
// Bounds the memory of one batch when a frame draws a great many quads.
constexpr size_t kMaxBatch = 65536;

// Glow quads carry their profile's coefficients where other quads carry texture coordinates, and
// in place of the corner offset (a glow is always centred) the part of the frame worth drawing.
const char* kGlowDefine = "#version 330 core\n#define GLOW\n";
const char* kPlainDefine = "#version 330 core\n";

const char* kVertexShader = R"(
layout(location = 0) in vec4 aPlace;   // pivot x, y; offset of the quad's first corner from it
layout(location = 1) in vec4 aSize;    // width, height; cosine, sine of the rotation
layout(location = 2) in vec4 aUv;      // texture rectangle u0, v0, u1, v1
layout(location = 3) in vec4 aColour;
uniform vec2 uToClip;                   // 2 / canvas width, 2 / canvas height
out vec2 vUv;
out vec4 vColour;
out vec2 vLocal;
#ifdef GLOW
flat out vec4 vProfile;
#endif
void main() {
  int c = gl_VertexID & 3;
  vec2 corner = vec2(float(c & 1), float(c >> 1));
#ifdef GLOW
  // A glow is centred on its pivot, and only the middle aPlace.z of its frame can light a pixel.
  vec2 inner = 0.5 + (corner - 0.5) * aPlace.z;
  vec2 local = (inner - 0.5) * aSize.xy;
  vLocal = inner;
  vProfile = aUv;
#else
  vec2 local = aPlace.zw + corner * aSize.xy;
  vLocal = corner;
#endif
  vec2 p = aPlace.xy + vec2(local.x * aSize.z - local.y * aSize.w, local.x * aSize.w + local.y * aSize.z);
  gl_Position = vec4(p.x * uToClip.x - 1.0, 1.0 - p.y * uToClip.y, 0.0, 1.0);
  vUv = mix(aUv.xy, aUv.zw, corner);
  vColour = aColour;
}
)";

const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUv) * vColour; }
)";

const char* kSolidFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

const char* kOvalFragment = R"(#version 330 core
in vec4 vColour;
in vec2 vLocal;
out vec4 fragColour;
void main() {
  float d = length(vLocal * 2.0 - 1.0);
  float edge = max(fwidth(d), 1e-4);
  float cover = clamp((1.0 - d) / edge + 0.5, 0.0, 1.0);
  fragColour = vColour * cover;
}
)";

// What the glow's texture would give, from the fitted profile: see RadialGlowProfile.
const char* kGlowFragment = R"(#version 330 core
in vec4 vColour;
in vec2 vLocal;
flat in vec4 vProfile;
out vec4 fragColour;
void main() {
  vec2 d = vLocal * 2.0 - 1.0;
  float s = dot(d, d);
  float v = (1.0 - s) * (vProfile.x + s * (vProfile.y + s * (vProfile.z + s * vProfile.w)));
  fragColour = vColour * (s < 1.0 ? max(v, 0.0) : 0.0);
}
)";

GLuint compile(GLenum type, const char* prefix, const char* source) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {prefix, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vertexPrefix, const char* vertex, const char* fragment) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexPrefix, vertex);
  GLuint fs = compile(GL_FRAGMENT_SHADER, "", fragment);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void setLinearClamp() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

std::unique_ptr<GlGraphics> GlGraphics::create() {
  std::unique_ptr<GlGraphics> g(new GlGraphics());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  g->window_ = GameWindow::create(SDL_WINDOW_OPENGL);
  if (!g->window_) return nullptr;
  g->context_ = SDL_GL_CreateContext(g->window_->sdl());
  if (!g->context_) return nullptr;
  SDL_GL_MakeCurrent(g->window_->sdl(), g->context_);
  if (!g->initGl()) return nullptr;
  return g;
}

GlGraphics::~GlGraphics() {
  if (context_) {
    destroyCanvas();
    for (const Image& im : images_)
      if (im.ownTexture && im.live) glDeleteTextures(1, &im.texture);
    for (const Page& p : pages_) glDeleteTextures(1, &p.texture);
    for (GLuint p : programs_)
      if (p) glDeleteProgram(p);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    SDL_GL_DeleteContext(context_);
  }
}

bool GlGraphics::initGl() {
  if (epoxy_gl_version() < 33) return false;
  programs_[static_cast<int>(Shader::Sprite)] = link(kPlainDefine, kVertexShader, kSpriteFragment);
  programs_[static_cast<int>(Shader::Solid)] = link(kPlainDefine, kVertexShader, kSolidFragment);
  programs_[static_cast<int>(Shader::Oval)] = link(kPlainDefine, kVertexShader, kOvalFragment);
  programs_[static_cast<int>(Shader::Glow)] = link(kGlowDefine, kVertexShader, kGlowFragment);
  for (int i = 0; i < static_cast<int>(Shader::Count); ++i) {
    if (!programs_[i]) return false;
    toClip_[i] = glGetUniformLocation(programs_[i], "uToClip");
  }
  // Every program is linked: the compiler's tables (megabytes in a software driver) can go.
  const bool canRelease = epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
  if (canRelease) glReleaseShaderCompiler();
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(Quad), reinterpret_cast<void*>(a * 4 * sizeof(float)));
    glVertexAttribDivisor(a, 1);
  }
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // negative scales mirror quads
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  const uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  if (!addToAtlas(2, 2, white, &white_)) return false;
  // Sample the middle of the block: pure white under any filtering.
  white_.u0 = white_.u1 = (white_.u0 + white_.u1) / 2;
  white_.v0 = white_.v1 = (white_.v0 + white_.v1) / 2;
  return glGetError() == GL_NO_ERROR;
}

// --- display ---

bool GlGraphics::openDisplay(int width, int height, int depth) {
  if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return false;
  if (open_) closeDisplay();
  if (!window_->open(width, height, depth)) return false;
  if (!createCanvas(width, height)) return false;
  width_ = width;
  height_ = height;
  vsyncCapable_ = window_->displayAt60Hz();
  swapInterval_ = -1;

  for (int i = 0; i < static_cast<int>(Shader::Count); ++i) {
    glUseProgram(programs_[i]);
    glUniform2f(toClip_[i], 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
  }
  boundProgram_ = programs_[static_cast<int>(Shader::Count) - 1];
  glViewport(0, 0, width, height);
  frameStats_ = {};
  open_ = true;
  return true;
}

void GlGraphics::closeDisplay() {
  quads_.clear();
  destroyCanvas();
  window_->close();
  open_ = false;
}

bool GlGraphics::createCanvas(int width, int height) {
  // Nothing reads the canvas's alpha (blending uses the source's, screenshots are opaque), and
  // software GL draws small sprites into a canvas without it a few per cent faster. Drawing into
  // RGB8 is not required of every driver: RGBA8 is.
  if (!canvasAlpha_ && createCanvasAs(GL_RGB8, width, height)) return true;
  return createCanvasAs(GL_RGBA8, width, height);
}

bool GlGraphics::createCanvasAs(GLint format, int width, int height) {
  destroyCanvas();
  glGenTextures(1, &canvasTexture_);
  glBindTexture(GL_TEXTURE_2D, canvasTexture_);
  boundTexture_ = canvasTexture_;
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  setLinearClamp();
  glGenFramebuffers(1, &canvasFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvasTexture_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    destroyCanvas();
    return false;
  }
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void GlGraphics::destroyCanvas() {
  if (canvasFbo_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &canvasFbo_);
  }
  if (canvasTexture_) glDeleteTextures(1, &canvasTexture_);
  if (boundTexture_ == canvasTexture_) boundTexture_ = 0;
  canvasFbo_ = canvasTexture_ = 0;
}

void GlGraphics::setTitle(std::string_view title) { window_->setTitle(title); }

std::vector<DisplayModeInfo> GlGraphics::displayModes() { return window_->displayModes(); }

// --- images ---

bool GlGraphics::addToAtlas(int w, int h, const uint8_t* rgba, AtlasEntry* out) {
  const int pageWidth = std::min(kPageWidth, maxTextureSize_);
  const int pageHeight = std::min(kPageHeight, maxTextureSize_);
  if (w + 2 > pageWidth || h + 2 > pageHeight) return false;
  std::optional<AtlasSpot> spot;
  Page* page = nullptr;
  for (Page& p : pages_) {
    if ((spot = p.packer.place(w + 2, h + 2))) {
      page = &p;
      break;
    }
  }
  if (!page) {
    Page p{0, AtlasPacker(pageWidth, pageHeight)};
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    boundTexture_ = p.texture;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pageWidth, pageHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setLinearClamp();
    pages_.push_back(std::move(p));
    page = &pages_.back();
    spot = page->packer.place(w + 2, h + 2);
    if (!spot) return false;
  }
  // The entry with its transparent border, so filtering never picks up a neighbour.
  const int bw = w + 2, bh = h + 2;
  std::vector<uint8_t> block(static_cast<size_t>(bw) * bh * 4, 0);
  for (int row = 0; row < h; ++row)
    std::memcpy(&block[(static_cast<size_t>(row + 1) * bw + 1) * 4], rgba + static_cast<size_t>(row) * w * 4,
                static_cast<size_t>(w) * 4);
  // No flush: pending quads sample other parts of the page, and GL orders the upload after
  // the draws already issued.
  glBindTexture(GL_TEXTURE_2D, page->texture);
  boundTexture_ = page->texture;
  glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
  const float sw = static_cast<float>(pageWidth), sh = static_cast<float>(pageHeight);
  out->texture = page->texture;
  out->u0 = (spot->x + 1) / sw;
  out->v0 = (spot->y + 1) / sh;
  out->u1 = (spot->x + 1 + w) / sw;
  out->v1 = (spot->y + 1 + h) / sh;
  return true;
}

ImageHandle GlGraphics::loadImage(const std::string& path) {
  auto img = loadBmpFile(path);
  if (!img || img->width <= 0 || img->height <= 0) return kNoImage;
  Image im;
  im.width = img->width;
  im.height = img->height;
  im.live = true;
  im.glow = drawableAsRadialGlow(*img, &im.profile);
  AtlasEntry e;
  if (im.width <= kLargestAtlasImage && im.height <= kLargestAtlasImage &&
      addToAtlas(im.width, im.height, img->pixels.data(), &e)) {
    im.texture = e.texture;
    im.u0 = e.u0, im.v0 = e.v0, im.u1 = e.u1, im.v1 = e.v1;
  } else {
    if (im.width > maxTextureSize_ || im.height > maxTextureSize_) return kNoImage;
    glGenTextures(1, &im.texture);
    glBindTexture(GL_TEXTURE_2D, im.texture);
    boundTexture_ = im.texture;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, im.width, im.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->pixels.data());
    setLinearClamp();
    im.ownTexture = true;
    im.u0 = 0, im.v0 = 0, im.u1 = 1, im.v1 = 1;
  }
  images_.push_back(im);
  return static_cast<ImageHandle>(images_.size() - 1);
}

int GlGraphics::imageWidth(ImageHandle image) const {
  if (image < 0 || image >= static_cast<int>(images_.size()) || !images_[image].live) return 0;
  return images_[image].width;
}

int GlGraphics::imageHeight(ImageHandle image) const {
  if (image < 0 || image >= static_cast<int>(images_.size()) || !images_[image].live) return 0;
  return images_[image].height;
}

ImageHandle GlGraphics::grabScreen() {
  if (!open_) return kNoImage;
  flush();
  Image im;
  im.width = width_;
  im.height = height_;
  im.live = true;
  im.ownTexture = true;
  glGenTextures(1, &im.texture);
  glBindTexture(GL_TEXTURE_2D, im.texture);
  boundTexture_ = im.texture;
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, width_, height_, 0);
  setLinearClamp();
  // The picture is opaque whatever blending left in the canvas's alpha.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  // The canvas's first row is its bottom line.
  im.u0 = 0, im.v0 = 1, im.u1 = 1, im.v1 = 0;
  images_.push_back(im);
  return static_cast<ImageHandle>(images_.size() - 1);
}

void GlGraphics::freeImage(ImageHandle image) {
  if (image < 0 || image >= static_cast<int>(images_.size()) || !images_[image].live) return;
  Image& im = images_[image];
  if (im.ownTexture) {
    flush();
    if (boundTexture_ == im.texture) boundTexture_ = 0;
    glDeleteTextures(1, &im.texture);
  }
  im.live = false;  // atlas space is not reused: the game frees only grabbed screens
}

// --- drawing ---

void GlGraphics::submit(Shader shader, GLuint texture, const Quad& q, float drawnShare) {
  // Every quad goes to the full-resolution canvas; this is the one place that would send large
  // faint ones to a reduced-resolution layer instead.
  const int blend = state_.blend == kBlendAdditive ? kBlendAdditive : kBlendAlpha;
  if (!quads_.empty() &&
      (shader != batchShader_ || texture != batchTexture_ || blend != batchBlend_ || quads_.size() >= kMaxBatch))
    flush();
  batchShader_ = shader;
  batchTexture_ = texture;
  batchBlend_ = blend;
  quads_.push_back(q);
  ++frameStats_.sprites;
  frameStats_.coveredPixels += std::fabs(q.w * q.h) * drawnShare;
}

namespace {

// The tint, premultiplied by alpha like every texel (so the shader does one multiply).
void tint(GlGraphics::Quad& q, const DrawState& s, float a) {
  const float k = a / 255.0f;
  q.r = s.r * k, q.g = s.g * k, q.b = s.b * k, q.a = a;
}

}  // namespace

void GlGraphics::drawImage(ImageHandle image, float x, float y) {
  if (!open_ || image < 0 || image >= static_cast<int>(images_.size()) || !images_[image].live) return;
  const Image& im = images_[image];
  const DrawState& s = state_;
  const float a = std::clamp(s.alpha, 0.0f, 1.0f);
  if (a <= 0.0f || (s.blend == kBlendAdditive && s.r == 0 && s.g == 0 && s.b == 0)) return;
  Quad q;
  q.px = x, q.py = y;
  q.w = im.width * s.scaleX, q.h = im.height * s.scaleY;
  q.ox = -0.5f * q.w, q.oy = -0.5f * q.h;
  rotationOf(s.rotation, &q.cs, &q.sn);
  if (!quadVisible(q.px, q.py, q.ox, q.oy, q.w, q.h, q.cs, q.sn, width_, height_)) return;
  tint(q, s, a);
  // Only added glows: alpha blending needs the texture's cut-out edge.
  if (im.glow && shaderGlows_ && s.blend == kBlendAdditive) {
    // Faint glows are mostly fringe that rounds away: only the middle that can light a pixel is drawn.
    const float reach = glowFringeCut_ ? im.profile.reach(std::max({q.r, q.g, q.b})) : 1.0f;
    if (reach <= 0.0f) return;
    q.ox = reach, q.oy = 0;
    q.u0 = im.profile.c[0], q.v0 = im.profile.c[1], q.u1 = im.profile.c[2], q.v1 = im.profile.c[3];
    submit(Shader::Glow, 0, q, reach * reach);
    return;
  }
  q.u0 = im.u0, q.v0 = im.v0, q.u1 = im.u1, q.v1 = im.v1;
  submit(Shader::Sprite, im.texture, q);
}

// Shared set-up of rectangles and ovals: the quad at (x, y) with the current state, or false
// when it would leave nothing on the canvas.
bool GlGraphics::primitiveQuad(float x, float y, float w, float h, Quad* q) {
  if (!open_) return false;
  const DrawState& s = state_;
  const float a = std::clamp(s.alpha, 0.0f, 1.0f);
  if (a <= 0.0f || (s.blend == kBlendAdditive && s.r == 0 && s.g == 0 && s.b == 0)) return false;
  q->px = x, q->py = y, q->ox = 0, q->oy = 0;
  q->w = w * s.scaleX, q->h = h * s.scaleY;
  rotationOf(s.rotation, &q->cs, &q->sn);
  if (!quadVisible(q->px, q->py, q->ox, q->oy, q->w, q->h, q->cs, q->sn, width_, height_)) return false;
  tint(*q, s, a);
  return true;
}

void GlGraphics::fillRect(float x, float y, float w, float h) {
  Quad q;
  if (!primitiveQuad(x, y, w, h, &q)) return;
  q.u0 = white_.u0, q.v0 = white_.v0, q.u1 = white_.u1, q.v1 = white_.v1;
  if (std::fabs(q.w * q.h) >= kSolidRectArea)
    submit(Shader::Solid, 0, q);
  else
    submit(Shader::Sprite, white_.texture, q);
}

void GlGraphics::fillOval(float x, float y, float w, float h) {
  Quad q;
  if (!primitiveQuad(x, y, w, h, &q)) return;
  q.u0 = q.v0 = q.u1 = q.v1 = 0;
  submit(Shader::Oval, 0, q);
}

void GlGraphics::applyBlend(int blend) {
  if (blend == boundBlend_) return;
  // Colours are premultiplied by alpha (texels and tints alike), so filtered edges fade out
  // instead of darkening twice.
  if (blend == kBlendAdditive)
    glBlendFunc(GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  boundBlend_ = blend;
}

void GlGraphics::flush() {
  if (quads_.empty()) return;
  if (!canvasFbo_) {
    quads_.clear();
    return;
  }
  const size_t n = quads_.size();
  const Quad* data = quads_.data();
  size_t bytes = n * sizeof(Quad);
  if (!instanced_) {
    expanded_.resize(n * 4);
    for (size_t i = 0; i < n; ++i)
      for (size_t k = 0; k < 4; ++k) expanded_[i * 4 + k] = quads_[i];
    data = expanded_.data();
    bytes *= 4;
    if (static_cast<int>(n) > iboQuads_) {
      int quadsWanted = std::max<int>(static_cast<int>(n), 4096);
      const std::vector<uint32_t> idx = quadTriangleIndices(static_cast<size_t>(quadsWanted));
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                   GL_STATIC_DRAW);
      iboQuads_ = quadsWanted;
    }
  }
  // The buffer is rewritten in place: a software driver reads the vertices when the draw is
  // issued, so nothing waits. Orphaning it instead had the driver allocate a fresh buffer for
  // every batch, and that churn left some 6 MB of the heap fragmented over a game.
  if (bytes > vboBytes_) {
    vboBytes_ = std::max(bytes, vboBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);

  const GLuint program = programs_[static_cast<int>(batchShader_)];
  if (program != boundProgram_) {
    glUseProgram(program);
    boundProgram_ = program;
  }
  if (batchShader_ == Shader::Sprite && batchTexture_ != boundTexture_) {
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    boundTexture_ = batchTexture_;
  }
  applyBlend(batchBlend_);
  const GLuint divisor = instanced_ ? 1 : 0;
  for (GLuint a = 0; a < 4; ++a) glVertexAttribDivisor(a, divisor);
  if (instanced_)
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(n));
  else
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_INT, nullptr);
  ++frameStats_.drawCalls;
  quads_.clear();
}

void GlGraphics::flushToGpu() {
  flush();
  if (open_) glFlush();
}

// --- text ---

FontHandle GlGraphics::loadFont(std::span<const uint8_t> ttfBytes, int pixelSize) {
  return fonts_.load(ttfBytes, pixelSize);
}

bool GlGraphics::makeGlyphTexture(const GlyphBitmap& bm, AtlasEntry* entry) {
  // White, premultiplied by the coverage.
  std::vector<uint8_t> rgba(bm.coverage.size() * 4);
  for (size_t i = 0; i < bm.coverage.size(); ++i)
    std::fill_n(rgba.begin() + static_cast<ptrdiff_t>(i * 4), 4, bm.coverage[i]);
  return addToAtlas(bm.width, bm.height, rgba.data(), entry);
}

void GlGraphics::drawText(std::string_view text, float x, float y) {
  if (!open_ || !fonts_.valid(font_)) return;
  const DrawState& s = state_;
  const float a = std::clamp(s.alpha, 0.0f, 1.0f);
  if (a <= 0.0f || (s.blend == kBlendAdditive && s.r == 0 && s.g == 0 && s.b == 0)) return;
  float cs, sn;
  rotationOf(s.rotation, &cs, &sn);
  fonts_.layout(
      font_, text, s.scaleX, s.scaleY,
      [this](const GlyphBitmap& bm, AtlasEntry* entry) { return makeGlyphTexture(bm, entry); },
      [&](const Fonts::Glyph& g, float ox, float oy, float w, float h) {
        if (!quadVisible(x, y, ox, oy, w, h, cs, sn, width_, height_)) return;
        const AtlasEntry& e = g.texture;
        Quad q{x, y, ox, oy, w, h, cs, sn, e.u0, e.v0, e.u1, e.v1, 0, 0, 0, 0};
        tint(q, s, a);
        submit(Shader::Sprite, e.texture, q);
      });
}

int GlGraphics::textWidth(std::string_view text) const { return fonts_.textWidth(font_, text); }

int GlGraphics::textHeight(std::string_view) const { return fonts_.textHeight(font_); }

// --- frames ---

void GlGraphics::updateSwapInterval() {
  // Vsync only where it gives exactly the game's 60 Hz; turbo never waits for the display.
  const int wanted = vsyncCapable_ && pacedPresent_ ? 1 : 0;
  if (wanted != swapInterval_) {
    SDL_GL_SetSwapInterval(wanted);
    swapInterval_ = wanted;
  }
}

void GlGraphics::present() {
  if (!open_) return;
  flush();
  lastStats_ = frameStats_;
  frameStats_ = {};
  const uint64_t t0 = SDL_GetPerformanceCounter();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_->sdl(), &dw, &dh);
  if (dw <= 0 || dh <= 0) dw = width_, dh = height_;
  const SDL_Rect fit = window_->fitCanvas(dw, dh);
  const int x = fit.x, y = fit.y, w = fit.w, h = fit.h;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  if (x != 0 || y != 0 || w != dw || h != dh) {
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const bool exact = w == width_ && h == height_;
  glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
  updateSwapInterval();
  SDL_GL_SwapWindow(window_->sdl());
  glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
  glViewport(0, 0, width_, height_);
  pacedPresent_ = false;
  lastPresentMs_ = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                   static_cast<double>(SDL_GetPerformanceFrequency());
}

void GlGraphics::clear() {
  if (!open_) return;
  quads_.clear();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

bool GlGraphics::readCanvas(RgbaImage* out) {
  if (!open_) return false;
  flush();
  out->width = width_;
  out->height = height_;
  out->pixels.resize(static_cast<size_t>(width_) * height_ * 4);
  std::vector<uint8_t> raw(out->pixels.size());
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const size_t row = static_cast<size_t>(width_) * 4;
  for (int r = 0; r < height_; ++r)
    std::memcpy(&out->pixels[static_cast<size_t>(r) * row], &raw[static_cast<size_t>(height_ - 1 - r) * row], row);
  for (size_t i = 3; i < out->pixels.size(); i += 4) out->pixels[i] = 255;
  return true;
}

bool GlGraphics::saveScreenshot(const std::string& path) {
  RgbaImage img;
  if (!readCanvas(&img)) return false;
  return writeImageFile(path, img);
}

}  // namespace zen
