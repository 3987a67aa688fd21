/*
 * Implements the benchmark's own OpenGL renderer. It builds shaders from one source by prepending
 * #define lines chosen by GlHarnessOptions, then sets up a vertex array whose layout matches those
 * defines. prepare uploads the scene's first image once per path. draw packs every matching DrawOp
 * of a frame into one buffer and issues a single draw call. toWindow presents, first copying from
 * an offscreen canvas when one is used. create, prepare, screenshot and the destructor make the
 * target's own context current; drawFrame relies on it already being current.
 */
#include "bench/GlHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/BmpFile.h"
#include "platform/ImageFiles.h"
#include "platform/QuadGeometry.h"

namespace zen::bench {
namespace {

// The atlas page size; prepare adds atlasPad texels to the width.
constexpr int kPageWidth = 1024, kPageHeight = 512;

// The minimal path takes one vec4 per quad (centre, cosine, sine) and the size, texture rectangle
// and tint from uniforms (a sprite field shares them); GAME_LAYOUT is the game's vertex shader.
const char* kVertexShader = R"(
#ifdef GAME_LAYOUT
layout(location = 0) in vec4 aPlace;
layout(location = 1) in vec4 aSize;
layout(location = 2) in vec4 aUv;
layout(location = 3) in vec4 aColour;
#else
layout(location = 0) in vec4 aPlace;
#ifdef INSTANCE_COLOUR
layout(location = 1) in vec4 aColour;
#endif
uniform vec2 uSize;
uniform vec4 uUv;
#endif
uniform vec2 uToClip;
out vec2 vUv;
#ifdef INSTANCE_COLOUR
FLAT out vec4 vColour;
#endif
#if defined(GAME_LAYOUT) || defined(UBER)
out vec2 vLocal;
#endif
void main() {
  int c = gl_VertexID & 3;
  vec2 corner = vec2(float(c & 1), float(c >> 1));
#ifdef GAME_LAYOUT
  vec2 local = aPlace.zw + corner * aSize.xy;
  vec2 rot = aSize.zw;
  vUv = mix(aUv.xy, aUv.zw, corner);
#else
  vec2 local = (corner - 0.5) * uSize;
  vec2 rot = aPlace.zw;
  vUv = mix(uUv.xy, uUv.zw, corner);
#endif
#if defined(GAME_LAYOUT) || defined(UBER)
  vLocal = corner;
#endif
  vec2 p = aPlace.xy + vec2(local.x * rot.x - local.y * rot.y, local.x * rot.y + local.y * rot.x);
  gl_Position = vec4(p.x * uToClip.x - 1.0, 1.0 - p.y * uToClip.y, 0.0, 1.0);
#ifdef INSTANCE_COLOUR
  vColour = aColour;
#endif
}
)";

// Mode 1 draws a disc whose edge is about one pixel wide, found from fwidth of the distance. Mode
// 2 scales the tint by (1 - s) times a cubic in s, the squared distance from the centre, using
// coefficients from uProfile, and gives 0 outside the circle. Mode 0, and builds without UBER,
// sample the texture times the tint.
const char* kFragmentShader = R"(
in vec2 vUv;
#ifdef INSTANCE_COLOUR
FLAT in vec4 vColour;
#else
uniform vec4 uColour;
#define vColour uColour
#endif
uniform sampler2D uTexture;
out vec4 fragColour;
#ifdef UBER
in vec2 vLocal;
uniform int uMode;
uniform vec4 uProfile;
#endif
void main() {
#ifdef UBER
  if (uMode == 1) {
    float d = length(vLocal * 2.0 - 1.0);
    float edge = max(fwidth(d), 1e-4);
    fragColour = vColour * clamp((1.0 - d) / edge + 0.5, 0.0, 1.0);
    return;
  }
  if (uMode == 2) {
    vec2 d = vLocal * 2.0 - 1.0;
    float s = dot(d, d);
    float v = (1.0 - s) * (uProfile.x + s * (uProfile.y + s * (uProfile.z + s * uProfile.w)));
    fragColour = vColour * (s < 1.0 ? max(v, 0.0) : 0.0);
    return;
  }
#endif
  fragColour = texture(uTexture, vUv) * vColour;
}
)";

// One triangle over the whole window, each pixel fetching its texel: an exact copy.
const char* kCopyVertex = R"(#version 330 core
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1));
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kCopyFragment = R"(#version 330 core
uniform sampler2D uCanvas;
out vec4 fragColour;
void main() { fragColour = texelFetch(uCanvas, ivec2(gl_FragCoord.xy), 0); }
)";

// The prefix is passed as a separate first source string, so its #version line precedes everything
// in source. Returns 0 after printing the log when compilation fails; callers treat 0 as failure.
GLuint compile(GLenum type, const std::string& prefix, const char* source) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {prefix.c_str(), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "harness shader: %s\n", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Edge clamping keeps bilinear filtering at a quad's border from blending in texels of the
// opposite edge.
void setLinearClamp(GLint minFilter = GL_LINEAR, GLint magFilter = GL_LINEAR) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// The context is made before init. On failure, the unique_ptr's destructor releases whatever init
// created, and a target without a context deletes nothing.
std::unique_ptr<GlHarnessTarget> GlHarnessTarget::create(SDL_Window* window, const GlHarnessOptions& options) {
  std::unique_ptr<GlHarnessTarget> t(new GlHarnessTarget(window, options));
  t->context_ = SDL_GL_CreateContext(window);
  if (!t->context_ || !t->init()) return nullptr;
  return t;
}

GlHarnessTarget::~GlHarnessTarget() {
  if (!context_) return;
  // Made current first so that the deletes reach this target's objects; names still 0 are ignored
  // by GL.
  activate();
  glDeleteProgram(program_);
  glDeleteProgram(copyProgram_);
  glDeleteVertexArrays(1, &copyVao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &texture_);
  glDeleteTextures(1, &canvasTexture_);
  glDeleteFramebuffers(1, &canvasFbo_);
  SDL_GL_DeleteContext(context_);
}

bool GlHarnessTarget::init() {
  activate();
  // Swaps do not wait for the display's refresh, so frame times reflect the rendering.
  SDL_GL_SetSwapInterval(0);
  const GlHarnessOptions& o = options_;
  std::string defines = "#version 330 core\n";
  if (o.gameLayout) defines += "#define GAME_LAYOUT\n";
  // The game layout always carries a colour per quad, so it turns on INSTANCE_COLOUR too.
  if (o.gameLayout || o.instanceColour) defines += "#define INSTANCE_COLOUR\n";
  if (o.uber) defines += "#define UBER\n";
  defines += o.flatColour ? "#define FLAT flat\n" : "#define FLAT\n";
  GLuint vs = compile(GL_VERTEX_SHADER, defines, kVertexShader);
  GLuint fs = compile(GL_FRAGMENT_SHADER, defines, kFragmentShader);
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) return false;
  glUseProgram(program_);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // The drawable size is in pixels, which may differ from the window size on high-density
  // displays.
  glUniform2f(glGetUniformLocation(program_, "uToClip"), 2.0f / dw, 2.0f / dh);
  // These are -1 when the program has no such active uniform: uSize and uUv in the game layout,
  // uColour whenever colour is per quad. draw and prepare skip them then.
  uSize_ = glGetUniformLocation(program_, "uSize");
  uUv_ = glGetUniformLocation(program_, "uUv");
  uColour_ = glGetUniformLocation(program_, "uColour");
  if (o.uber) glUniform1i(glGetUniformLocation(program_, "uMode"), 0);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // Attributes are consecutive vec4s in one interleaved record: 4, 2 or 1 of them, matching the
  // 16, 8 or 4 floats per quad that draw writes.
  const GLuint attributes = o.gameLayout ? 4 : o.instanceColour ? 2 : 1;
  for (GLuint a = 0; a < attributes; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(attributes * 4 * sizeof(float)),
                          reinterpret_cast<void*>(a * 4 * sizeof(float)));
    // Divisor 1 advances a record per instance; the expanded path instead repeats each record for
    // all four vertices.
    glVertexAttribDivisor(a, o.expanded ? 0 : 1);
  }
  if (o.opaque)
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (o.canvas) {
    glGenTextures(1, &canvasTexture_);
    glBindTexture(GL_TEXTURE_2D, canvasTexture_);
    const GLint internal = o.opaqueCanvas ? GL_RGB8 : GL_RGBA8;
    if (o.bgraCanvas)
      glTexImage2D(GL_TEXTURE_2D, 0, internal, dw + o.canvasPad, dh, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, internal, dw + o.canvasPad, dh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setLinearClamp();
    glGenFramebuffers(1, &canvasFbo_);
    // Left bound, so every later draw goes to the canvas until toWindow.
    glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvasTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  }
  if (o.drawnPresent) {
    GLuint cvs = compile(GL_VERTEX_SHADER, "", kCopyVertex), cfs = compile(GL_FRAGMENT_SHADER, "", kCopyFragment);
    if (!cvs || !cfs) return false;
    copyProgram_ = glCreateProgram();
    glAttachShader(copyProgram_, cvs);
    glAttachShader(copyProgram_, cfs);
    glLinkProgram(copyProgram_);
    glDeleteShader(cvs);
    glDeleteShader(cfs);
    glGenVertexArrays(1, &copyVao_);
  }
  if (std::getenv("ZENTARA_HARNESS_VERBOSE")) {
    GLint bits[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum names[4] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                             GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, names[i], &bits[i]);
    std::fprintf(stderr, "# window bits %d %d %d %d\n", bits[0], bits[1], bits[2], bits[3]);
    // Whether the back buffer keeps its picture over a swap.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
    uint8_t px[4] = {};
    // Reads the centre pixel after the swap: 255 0 0 means the red clear survived it.
    glReadPixels(dw / 2, dh / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    std::fprintf(stderr, "# back buffer after a swap: %d %d %d\n", px[0], px[1], px[2]);
    // The canvas is bound again, as the rest of init and draw expect.
    if (canvasFbo_) glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
  }
  glViewport(0, 0, dw, dh);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return glGetError() == GL_NO_ERROR;
}

void GlHarnessTarget::prepare(const Scene& scene) {
  activate();
  // Only the scene's first image is loaded, and not again when the same path is already loaded. A
  // file that fails to load keeps the previous texture.
  if (scene.imagePaths.empty() || scene.imagePaths[0] == loadedPath_) return;
  auto img = loadBmpFile(scene.imagePaths[0]);
  if (!img) return;
  loadedPath_ = scene.imagePaths[0];
  imageW_ = static_cast<float>(img->width), imageH_ = static_cast<float>(img->height);
  if (texture_) glDeleteTextures(1, &texture_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (options_.atlas) {
    // Where the game's packer puts the first image after its white block, with a clear border.
    const int x = 4, y = 0, bw = img->width + 2, bh = img->height + 2;
    // The image is copied into a zeroed block two texels larger, one texel in from each edge, so
    // its border stays transparent.
    std::vector<uint8_t> block(static_cast<size_t>(bw) * bh * 4, 0);
    for (int row = 0; row < img->height; ++row)
      std::copy_n(&img->pixels[static_cast<size_t>(row) * img->width * 4], img->width * 4,
                  &block[(static_cast<size_t>(row + 1) * bw + 1) * 4]);
    const float pw = static_cast<float>(kPageWidth + options_.atlasPad), ph = kPageHeight;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageWidth + options_.atlasPad, kPageHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    // UVs cover only the image inside the border: a 32 x 32 image on a 1024 x 512 page runs from
    // (5/1024, 1/512) to (37/1024, 33/512).
    uv_[0] = (x + 1.0f) / pw, uv_[1] = (y + 1.0f) / ph;
    uv_[2] = (x + 1.0f + img->width) / pw, uv_[3] = (y + 1.0f + img->height) / ph;
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->pixels.data());
    uv_[0] = 0, uv_[1] = 0, uv_[2] = 1, uv_[3] = 1;
  }
  if (options_.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Mipmaps are sampled from the nearest level, bilinearly within it.
    setLinearClamp(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
  } else if (options_.nearest) {
    setLinearClamp(GL_NEAREST, GL_NEAREST);
  } else {
    setLinearClamp();
  }
  // Only the minimal layout has uUv; the game layout sends the rectangle in every record.
  if (uUv_ >= 0) glUniform4f(uUv_, uv_[0], uv_[1], uv_[2], uv_[3]);
}

void GlHarnessTarget::draw(const std::vector<DrawOp>& frame) {
  const GlHarnessOptions& o = options_;
  const size_t per = o.gameLayout ? 16 : o.instanceColour ? 8 : 4;
  // The expanded path writes each record four times, once per vertex.
  const size_t copies = o.expanded ? 4 : 1;
  data_.clear();
  const DrawOp* first = nullptr;
  for (const DrawOp& op : frame) {
    // Only image 0, the one prepare loaded, is drawn.
    if (op.kind != DrawOp::Image || op.ref != 0) continue;
    if (!first) first = &op;
    const double rad = op.rotation * (3.14159265358979323846 / 180.0);
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    const float w = imageW_ * op.scaleX, h = imageH_ * op.scaleY;
    // Tint premultiplied by alpha: colour 255, 128, 0 at alpha 0.5 gives 0.5, about 0.25, 0 and
    // 0.5, matching the ONE, ONE_MINUS_SRC_ALPHA blend below.
    const float a = std::clamp(op.alpha, 0.0f, 1.0f), k = a / 255.0f;
    const float tint[4] = {op.r * k, op.g * k, op.b * k, a};
    float v[16] = {op.x, op.y, cs, sn};
    if (o.gameLayout) {
      // Game layout record: the place, with the corner offset -w/2, -h/2 that centres the quad;
      // the size, with cos and sin; the texture rectangle; then the tint.
      const float q[16] = {op.x,   op.y,   -0.5f * w, -0.5f * h, w,       h,       cs,      sn,
                           uv_[0], uv_[1], uv_[2],    uv_[3],    tint[0], tint[1], tint[2], tint[3]};
      std::copy_n(q, 16, v);
    } else if (o.instanceColour) {
      std::copy_n(tint, 4, v + 4);
    }
    for (size_t c = 0; c < copies; ++c) data_.insert(data_.end(), v, v + per);
  }
  // A frame with no draw of image 0 issues nothing.
  if (!first) return;
  const size_t quads = data_.size() / per / copies;
  // The size and tint uniforms, when present, and the blend mode come from the first op and serve
  // every quad of the frame.
  if (uSize_ >= 0) glUniform2f(uSize_, imageW_ * first->scaleX, imageH_ * first->scaleY);
  if (uColour_ >= 0) {
    const float a = std::clamp(first->alpha, 0.0f, 1.0f), k = a / 255.0f;
    glUniform4f(uColour_, first->r * k, first->g * k, first->b * k, a);
  }
  if (first->blend == kBlendAdditive)
    glBlendFunc(GL_ONE, GL_ONE);
  else
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const size_t bytes = data_.size() * sizeof(float);
  if (o.orphan) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data_.data(), GL_STREAM_DRAW);
  } else {
    if (bytes > vboBytes_) {
      // Grows at least twofold so that slowly rising counts do not re-specify the buffer every
      // frame: 100 KB then 150 KB makes 200 KB.
      vboBytes_ = std::max(bytes, vboBytes_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data_.data());
  }
  if (o.expanded) {
    // The indices are rebuilt only when the frame has more quads than any before; 6 are drawn per
    // quad.
    if (static_cast<int>(quads) > iboQuads_) {
      const std::vector<uint32_t> idx = quadTriangleIndices(quads);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                   GL_STATIC_DRAW);
      iboQuads_ = static_cast<int>(quads);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  } else {
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads));
  }
}

void GlHarnessTarget::toWindow() {
  if (options_.canvas) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Only the draw binding is moved to the window; the read binding stays on the canvas, which
    // the blit copies from.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (copyProgram_) {
      glUseProgram(copyProgram_);
      glBindVertexArray(copyVao_);
      glBindTexture(GL_TEXTURE_2D, canvasTexture_);
      // Blending is off so that the copy replaces the window's pixels. Afterwards the harness
      // program, VAO and image texture are restored for the next frame.
      glDisable(GL_BLEND);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      if (!options_.opaque) glEnable(GL_BLEND);
      glBindTexture(GL_TEXTURE_2D, texture_);
      glBindVertexArray(vao_);
      glUseProgram(program_);
    } else {
      glBlitFramebuffer(0, 0, dw, dh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    SDL_GL_SwapWindow(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, canvasFbo_);
  } else {
    SDL_GL_SwapWindow(window_);
  }
}

void GlHarnessTarget::drawFrame(const Scene&, const std::vector<DrawOp>& frame) {
  draw(frame);
  toWindow();
  // Kept so that screenshot can draw the same frame again.
  lastFrame_ = frame;
}

bool GlHarnessTarget::screenshot(const std::string& path) {
  activate();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // Clears the canvas, or the back buffer when there is no canvas, so the readback holds this
  // frame alone.
  glClear(GL_COLOR_BUFFER_BIT);
  draw(lastFrame_);
  RgbaImage img;
  img.width = dw, img.height = dh;
  img.pixels.resize(static_cast<size_t>(dw) * dh * 4);
  std::vector<uint8_t> raw(img.pixels.size());
  glReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const size_t row = static_cast<size_t>(dw) * 4;
  for (int r = 0; r < dh; ++r)
    std::copy_n(&raw[static_cast<size_t>(dh - 1 - r) * row], row, &img.pixels[static_cast<size_t>(r) * row]);
  // Alpha set to 255 so the written image is opaque, whatever the target stored.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  toWindow();
  return writeImageFile(path, img);
}

}  // namespace zen::bench
