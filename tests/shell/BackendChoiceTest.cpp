// Which back end and renderer the command line and the environment lead to, where no display
// is needed to tell: headless records draws, or draws real pictures when one is wanted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/BmpFile.h"
#include "platform/headless/HeadlessBackend.h"
#include "shell/BackendChoice.h"

namespace zen {
namespace {

// The environment variable is read by makeBackend, and an explicit --renderer takes precedence
// over it. For example, "gl" with ZENTARA_RENDERER=cpu still only records. "auto" with no variable
// set also records.
TEST(BackendChoice, HeadlessDrawsPicturesOnlyWhenAScreenshotOrTheCpuRendererIsAsked) {
  struct Case {
    std::vector<std::string> args;
    const char* environment;
    bool pictures;
  };
  const Case cases[] = {
      {{"--headless"}, nullptr, false},
      {{"--headless", "--trace", "t.jsonl"}, nullptr, false},
      {{"--headless", "--screenshot", "s.png"}, nullptr, true},
      {{"--headless", "--renderer", "cpu"}, nullptr, true},
      {{"--headless"}, "cpu", true},
      {{"--headless", "--renderer", "gl"}, "cpu", false},
      {{"--headless", "--renderer", "auto"}, nullptr, false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto cl = parseCommandLine(c.args, &error);
    ASSERT_TRUE(cl) << error;
    // The variable is set after parsing and before makeBackend, which shows that the choice is
    // read when the back end is built.
    if (c.environment)
      setenv("ZENTARA_RENDERER", c.environment, 1);
    else
      unsetenv("ZENTARA_RENDERER");
    auto backend = makeBackend(*cl);
    auto* headless = dynamic_cast<HeadlessBackend*>(backend.get());
    ASSERT_NE(headless, nullptr);
    // The back end records draws only when graphics() is the headless recorder itself. Any other
    // Graphics object means real pictures are drawn.
    const bool recording = &backend->graphics() == &headless->headlessGraphics();
    EXPECT_EQ(!recording, c.pictures) << c.args.back()
                                      << " with ZENTARA_RENDERER=" << (c.environment ? c.environment : "");
  }
  // The variable is cleared so that later tests do not inherit the last case's value.
  unsetenv("ZENTARA_RENDERER");
}

TEST(BackendChoice, AnUnknownRendererIsRefused) {
  std::string error;
  EXPECT_FALSE(parseCommandLine({"--renderer", "vulkan"}, &error));
  // The message must name the accepted values. A --renderer with no value after it is refused as
  // well.
  EXPECT_NE(error.find("auto, gl or cpu"), std::string::npos) << error;
  EXPECT_FALSE(parseCommandLine({"--renderer"}, &error));
}

TEST(BackendChoice, AHeadlessPictureIsDrawnAndSavedLikeAWindowsOne) {
  HeadlessBackend backend(HeadlessBackend::Drawing::Pictures);
  Graphics& g = backend.graphics();
  ASSERT_TRUE(g.openDisplay(64, 48, 0));
  EXPECT_EQ(g.displayModes().size(), backend.headlessGraphics().displayModes().size());
  g.setColour(255, 128, 0);
  g.fillRect(0, 0, 32, 48);
  g.present();
  // The canvas persists: the next frame draws over it.
  g.setColour(0, 0, 255);
  g.fillRect(48, 0, 16, 48);
  // Only x 0 to 31 and x 48 to 63 are ever filled, so x 32 to 47 stays black.
  g.present();
  // Named after the process: another build's tests may be running beside these.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zentara-headless-picture-" + std::to_string(::getpid()) + ".bmp"))
          .string();
  const bool saved = g.saveScreenshot(path);
  auto image = loadBmpFile(path);
  // The file is removed before the assertions, so a failing check still leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 64);
  ASSERT_EQ(image->height, 48);
  auto at = [&](int x, int y) {
    // Each pixel takes four bytes, row by row, 64 pixels wide. The expectations below show the
    // first three bytes are red, green and blue.
    const uint8_t* p = &image->pixels[(static_cast<size_t>(y) * 64 + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(10, 20), (std::array<int, 3>{255, 128, 0}));
  EXPECT_EQ(at(40, 20), (std::array<int, 3>{0, 0, 0}));
  // The point (60, 47) is on the bottom row, so the second rectangle must reach the last line.
  EXPECT_EQ(at(60, 47), (std::array<int, 3>{0, 0, 255}));
}

}  // namespace
}  // namespace zen
