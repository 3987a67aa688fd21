/*
 * Tests the platform layer without a real window. The areas covered are input hit counting, the
 * input script that replays events on given frames, and the headless graphics and audio that
 * record calls instead of performing them. The frame pump's automation options are tested too: a
 * frame limit that acts as a close request, and a per-frame JSON trace. The BMP codec and
 * data-path lookup are also tested. The HeadlessFixture builds its members in declaration order
 * because each later member refers to earlier ones. Each test drives them through GameContext,
 * FramePump or the headless graphics directly and inspects the recorded result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/GameContext.h"
#include "core/ScreenStack.h"
#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "platform/InputScript.h"
#include "platform/headless/HeadlessBackend.h"

namespace zen {
namespace {

// Hits count presses since the last query, so press, release, press gives 2 and the query resets
// the count to 0 while the key stays down.
TEST(InputState, HitsAreCountedAndConsumed) {
  Input in;
  in.pressKey(65);
  in.releaseKey(65);
  in.pressKey(65);
  EXPECT_TRUE(in.keyDown(65));
  EXPECT_EQ(in.keyHit(65), 2);
  EXPECT_EQ(in.keyHit(65), 0);
  in.pressMouse(1);
  EXPECT_EQ(in.mouseHit(1), 1);
  EXPECT_EQ(in.mouseHit(1), 0);
  in.pressKey(66);
  in.pressKey(67);
  // With 66 and 67 both hit, 66 is reported; flushKeys then clears every pending hit.
  EXPECT_EQ(in.anyKeyHit(), 66);
  in.flushKeys();
  EXPECT_EQ(in.anyKeyHit(), 0);
  // Out-of-range keys and joysticks read as zero rather than failing.
  EXPECT_EQ(in.keyHit(999), 0);
  EXPECT_EQ(in.joyAxis(9, 9), 0.0f);
}

// Each script line is a frame number, a command and its arguments; lines starting with '#' are
// skipped.
TEST(InputScriptFile, EventsArriveOnTheirFrames) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(
      script.parse("# comment\n0 mouse 10 20\n2 key 27\n3 type ab\n4 axis 0 2 -0.5\n4 button 1 6 1\n5 close\n", &error))
      << error;
  Input in;
  script.apply(0, in);
  EXPECT_EQ(in.mouseX(), 10);
  EXPECT_EQ(in.mouseY(), 20);
  script.apply(1, in);
  // Nothing is scheduled on frame 1, so the key from frame 2 must not appear early.
  EXPECT_EQ(in.keyHit(27), 0);
  script.apply(2, in);
  EXPECT_TRUE(in.keyDown(27));
  EXPECT_EQ(in.keyHit(27), 1);
  script.apply(3, in);
  EXPECT_FALSE(in.keyDown(27));  // a "key" is up again the next frame
  EXPECT_EQ(in.getChar(), 'a');
  // "type ab" on frame 3 hands out 'a' there and holds 'b' back for frame 4.
  EXPECT_EQ(in.getChar(), 0);  // one character per frame
  script.apply(4, in);
  EXPECT_EQ(in.getChar(), 'b');
  // An event for joystick 1 makes two joysticks present, though only joystick 0's axis was set
  // explicitly.
  EXPECT_EQ(in.joystickCount(), 2);
  EXPECT_FLOAT_EQ(in.joyAxis(0, 2), -0.5f);
  EXPECT_TRUE(in.joyButtonDown(1, 6));
  EXPECT_FALSE(in.closeRequested());
  script.apply(5, in);
  EXPECT_TRUE(in.closeRequested());
}

TEST(InputScriptFile, BadLinesAreReported) {
  // In order: a frame that is not a number, an unknown command, too few arguments, and another
  // unknown command.
  for (const char* bad : {"x mouse 1 2", "3 wiggle", "3 mouse 1", "4 click"}) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.parse(bad, &error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos);
  }
}

// Members are built in declaration order, and that order matters: pump needs backend and input,
// ctx needs all three, and g refers into backend.
struct HeadlessFixture : ::testing::Test {
  HeadlessBackend backend;
  Input input;
  FramePump pump{backend, input};
  GameContext ctx{backend, input, pump};
  HeadlessGraphics& g = backend.headlessGraphics();
};

TEST_F(HeadlessFixture, DrawStateIsRecordedAndReset) {
  g.openDisplay(640, 480, 0);
  ImageHandle img = g.addImage(16, 8, "blob");
  g.setBlend(kBlendAdditive);
  g.setAlpha(0.5f);
  // Colour components are clamped to 0-255, as the expectations below show: 300 becomes 255 and -4
  // becomes 0.
  g.setColour(300, -4, 7);
  g.setScale(2, 3);
  g.setRotation(45);
  g.drawImage(img, 1, 2);
  g.drawImage(kNoImage, 1, 2);  // a missing image draws nothing
  // Back to alpha blending, full scale and white, so the rectangle below shows none of the
  // sprite's state.
  g.resetDrawState();
  g.fillRect(0, 0, 10, 10);
  // Two records, because drawing kNoImage recorded nothing.
  ASSERT_EQ(g.currentFrame().size(), 2u);
  const DrawRecord& sprite = g.currentFrame()[0];
  EXPECT_EQ(sprite.state.blend, kBlendAdditive);
  EXPECT_FLOAT_EQ(sprite.state.alpha, 0.5f);
  EXPECT_EQ(sprite.state.r, 255);
  EXPECT_EQ(sprite.state.g, 0);
  EXPECT_EQ(sprite.state.b, 7);
  EXPECT_FLOAT_EQ(sprite.state.scaleY, 3);
  EXPECT_FLOAT_EQ(sprite.state.rotation, 45);
  const DrawRecord& rect = g.currentFrame()[1];
  EXPECT_EQ(rect.state.blend, kBlendAlpha);
  EXPECT_FLOAT_EQ(rect.state.scaleX, 1);
  EXPECT_EQ(rect.state.r, 255);
  // present moves the current frame to lastFrame and starts an empty one.
  g.present();
  EXPECT_TRUE(g.currentFrame().empty());
  EXPECT_EQ(g.lastFrame().size(), 2u);
  EXPECT_EQ(g.lastFrameStats().sprites, 2);
  // Coverage uses scaled sizes and ignores rotation: a 16x8 image at scale 2x3 covers 32 by 24 =
  // 768 pixels, plus the 10x10 rectangle's 100.
  EXPECT_DOUBLE_EQ(g.lastFrameStats().coveredPixels, 16 * 2 * 8 * 3 + 100);
}

TEST_F(HeadlessFixture, RecordedTextOutlivesItsFrameAndClearForgetsTheArea) {
  g.openDisplay(640, 480, 0);
  g.setFont(g.loadFont(std::vector<uint8_t>{1}, 10));
  std::string shown = "Score 100 and a text longer than a short string";
  g.drawText(shown, 0, 0);
  g.fillRect(0, 0, 5, 5);
  // A copy of the frame's records, checked after two later frames to show the text did not depend
  // on the frame's lifetime.
  std::vector<DrawRecord> kept = g.currentFrame();
  shown = "changed";  // the record has its own copy
  g.present();
  g.drawText("Score 100 and a text longer than a short string", 1, 1);
  g.drawText("other", 1, 1);
  g.present();
  // clear empties only the frame in progress; lastFrame still holds the second presented frame.
  g.clear();
  EXPECT_EQ(kept[0].text, "Score 100 and a text longer than a short string");
  EXPECT_EQ(kept[0].text, g.lastFrame()[0].text);
  EXPECT_EQ(g.lastFrame()[1].text, "other");
  EXPECT_TRUE(kept[1].text.empty());  // shapes and images have no text
  EXPECT_EQ(std::string(kept[1].text), "");

  // Covered area of the frame so far, dropped by a clear.
  g.fillRect(0, 0, 100, 100);
  g.clear();
  g.fillRect(0, 0, 2, 3);
  g.present();
  EXPECT_EQ(g.lastFrameStats().sprites, 1);
  EXPECT_DOUBLE_EQ(g.lastFrameStats().coveredPixels, 6);
}

// Sound handles are stored by Snd index in ctx.sounds, and playSound plays them on the numbered
// channel.
TEST_F(HeadlessFixture, SoundsCutTheirChannelAndObeySoundOn) {
  ctx.sounds[static_cast<int>(Snd::Zap)] = backend.headlessAudio().addSound("zap");
  ctx.sounds[static_cast<int>(Snd::Zap2)] = backend.headlessAudio().addSound("zap2");
  ctx.playSound(1, Snd::Zap);
  // A second sound on channel 1 replaces the first, taking its own volume and rate.
  ctx.playSound(1, Snd::Zap2, 0.25f, 0.85f);
  const auto& ch = backend.headlessAudio().channel(1);
  EXPECT_EQ(backend.headlessAudio().soundPath(ch.sound), "zap2");
  EXPECT_FLOAT_EQ(ch.volume, 0.25f);
  EXPECT_FLOAT_EQ(ch.rate, 0.85f);
  // With soundOn at 0, playSound starts nothing.
  ctx.settings.soundOn = 0;
  ctx.playSound(2, Snd::Zap);
  EXPECT_FALSE(backend.headlessAudio().isPlaying(2));
  EXPECT_NO_THROW(ctx.playSound(3, Snd::Warp));  // a sound that never loaded plays nothing
}

// With maxFrames 3 the pump behaves as if the window's close button were pressed on the third
// frame, and the stack unwinds.
TEST_F(HeadlessFixture, FramesLimitActsAsTheCloseButton) {
  AutomationOptions opts;
  opts.maxFrames = 3;
  std::string error;
  ASSERT_TRUE(pump.configure(opts, &error));
  int saves = 0;
  // Counts settings saves; closing is expected to save exactly once.
  ctx.saveSettings = [&] { ++saves; };
  // Paced frames for ever, counting those whose after-frame work ran.
  struct Endless : Screen {
    explicit Endless(int& frames) : frames(frames) {}
    Next step(GameContext&) override { return Next::present(true); }
    Next afterFrame(GameContext&) override {
      ++frames;
      return Next::stay();
    }
    int& frames;
  };
  int frames = 0;
  ScreenStack stack(ctx, nullptr);
  stack.push(std::make_unique<Endless>(frames));
  // At most 10 iterations, so the test ends even if the frame limit never fires.
  for (int i = 0; i < 10 && stack.frame(); ++i) {
  }
  EXPECT_TRUE(stack.empty());
  // afterFrame ran for the first two frames only; the third frame ended with the close.
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(pump.frameNumber(), 3);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(backend.millis(), 50u);  // three paced frames on the fake clock
}

TEST_F(HeadlessFixture, TraceWritesOneJsonObjectPerFrame) {
  // The process id in the name keeps concurrent test runs from sharing a trace file.
  auto path = (std::filesystem::temp_directory_path() / ("zentara-trace-" + std::to_string(::getpid()))).string();
  AutomationOptions opts;
  opts.tracePath = path;
  std::string error;
  ASSERT_TRUE(pump.configure(opts, &error));
  // Sticky values repeat in every later frame's line, frame values appear only in the frame that
  // set them, and events appear under "events" only when there are any.
  ctx.trace().sticky().set("screen", "title");
  ctx.trace().frame().set("score", 10);
  ctx.trace().event("settingsSaved");
  pump.endFrame(false);
  ctx.trace().sticky().set("menu", "main \"menu\"");
  pump.endFrame(false);
  std::ifstream in(path);
  std::string l1, l2;
  std::getline(in, l1);
  std::getline(in, l2);
  EXPECT_EQ(l1, R"({"frame":0,"screen":"title","score":10,"events":[{"event":"settingsSaved"}]})");
  // Frame 1 repeats the sticky screen, drops score and events, and escapes the quotes inside the
  // new menu value.
  EXPECT_EQ(l2, R"({"frame":1,"screen":"title","menu":"main \"menu\""})");
  std::filesystem::remove(path);
}

// Decoding makes pure black transparent, while (1,1,1) stays opaque and keeps its value.
TEST(BmpFiles, BlackIsTransparentAndNearBlackIsNot) {
  RgbaImage img{2, 1, {0, 0, 0, 255, 1, 1, 1, 255}};
  auto decoded = decodeBmp(encodeBmp(img));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 2);
  EXPECT_EQ(decoded->pixels[3], 0);
  EXPECT_EQ(decoded->pixels[7], 255);
  EXPECT_EQ(decoded->pixels[4], 1);
}

TEST(BmpFiles, TruncatedOrHostileHeadersAreRejected) {
  RgbaImage img{4, 4, std::vector<uint8_t>(64, 200)};
  auto bytes = encodeBmp(img);
  // Cuts at nothing, inside the headers, and one byte short of the pixel data must all be refused.
  for (size_t cut : {size_t{0}, size_t{10}, size_t{53}, bytes.size() - 1}) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
    EXPECT_FALSE(decodeBmp(part)) << cut;
  }
  auto huge = bytes;
  // In the standard BMP layout these four little-endian bytes hold the width, here set to
  // 0x7FFFFFFF, far beyond what the data holds.
  huge[18] = 0xff;
  huge[19] = 0xff;
  huge[20] = 0xff;
  huge[21] = 0x7f;
  EXPECT_FALSE(decodeBmp(huge));
}

TEST(DataPaths, NamesMatchAsWrittenThenWithoutCase) {
  auto base = std::filesystem::temp_directory_path() / ("zentara-paths-" + std::to_string(::getpid()));
  std::filesystem::create_directories(base / "GRAPHICS");
  std::ofstream(base / "GRAPHICS" / "Blob.BMP") << "x";
  // The exact name is tried first, then each path part is matched ignoring case, so
  // "graphics/blob.bmp" finds GRAPHICS/Blob.BMP.
  EXPECT_EQ(resolveDataPath(base.string(), "graphics/blob.bmp"), (base / "GRAPHICS" / "Blob.BMP").string());
  // When nothing matches, the path comes back joined as written.
  EXPECT_EQ(resolveDataPath(base.string(), "Sounds/none.wav"), (base / "Sounds" / "none.wav").string());
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace zen
