// Which renderer the game takes: the command line over the environment, and for auto what the
// machine's clues say about its OpenGL.
#include <gtest/gtest.h>

#include "platform/RendererChoice.h"
#include "platform/sdl/GlDetection.h"

namespace zen {
namespace {

// The command line wins over the environment; the environment must be exactly "cpu" or "gl"; empty
// or unset means Auto; anything else, upper case included, means Auto with a warning.
TEST(RendererChoice, TheCommandLineWinsThenTheEnvironmentThenAuto) {
  struct Case {
    std::optional<RendererChoice> commandLine;
    const char* environment;
    RendererChoice expected;
    bool warns;
  };
  const Case cases[] = {
      {RendererChoice::Gl, "cpu", RendererChoice::Gl, false},
      {RendererChoice::Cpu, nullptr, RendererChoice::Cpu, false},
      {std::nullopt, "cpu", RendererChoice::Cpu, false},
      {std::nullopt, "gl", RendererChoice::Gl, false},
      {std::nullopt, "", RendererChoice::Auto, false},
      {std::nullopt, nullptr, RendererChoice::Auto, false},
      {std::nullopt, "vulkan", RendererChoice::Auto, true},
      {std::nullopt, "CPU", RendererChoice::Auto, true},
  };
  for (const Case& c : cases) {
    std::string warning;
    EXPECT_EQ(resolveRendererChoice(c.commandLine, c.environment, &warning), c.expected)
        << (c.environment ? c.environment : "(unset)");
    // A warning is written exactly in the cases marked warns, never for an empty or unset
    // variable.
    EXPECT_EQ(!warning.empty(), c.warns) << warning;
  }
  EXPECT_EQ(parseRendererChoice("auto"), RendererChoice::Auto);
  // Only known names parse; "gpu" is not one of them.
  EXPECT_EQ(parseRendererChoice("gpu"), std::nullopt);
}

// Clue columns follow the comment above the table: forced software, X11, DRI, NVIDIA, GPU device.
TEST(RendererChoice, CluesSettleSoftwareGlAndLeaveTheRestToAProbe) {
  struct Case {
    const char* what;
    GlClues clues;
    GlVerdict expected;
  };
  //                        forced  x11    dri    nvidia gpu
  const Case cases[] = {
      {"Xvfb or a remote display", {false, true, false, false, true}, GlVerdict::Software},
      {"no GPU device at all", {false, true, true, false, false}, GlVerdict::Software},
      {"Wayland without a GPU", {false, false, false, false, false}, GlVerdict::Software},
      {"Mesa told to use software", {true, true, true, false, true}, GlVerdict::Software},
      {"NVIDIA's GLX", {true, true, false, true, true}, GlVerdict::Hardware},
      {"DRI and a render node", {false, true, true, false, true}, GlVerdict::Unknown},
      {"Wayland with a GPU", {false, false, false, false, true}, GlVerdict::Unknown},
  };
  // Only NVIDIA's GLX gives Hardware; the clues settle software cases, and DRI or Wayland with a
  // GPU stay Unknown for a runtime probe.
  for (const Case& c : cases) EXPECT_EQ(judgeGlClues(c.clues), c.expected) << c.what;
}

// The renderer string decides; an LLVM version inside a hardware driver's name, as in the AMD
// case, must not count as software.
TEST(RendererChoice, SoftwareRasterisersAreKnownByName) {
  EXPECT_TRUE(isSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(isSoftwareRasteriser("softpipe"));
  EXPECT_TRUE(isSoftwareRasteriser("Software Rasterizer (swrast)"));
  EXPECT_FALSE(isSoftwareRasteriser("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)"));
  EXPECT_FALSE(isSoftwareRasteriser("NVIDIA GeForce GTX 1060/PCIe/SSE2"));
}

}  // namespace
}  // namespace zen
