#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/AtlasPacker.h"
#include "platform/sdl/FramePacer.h"

namespace zen {
namespace {

struct Rect {
  int x, y, w, h;
};

TEST(AtlasPacker, PlacesWithoutOverlapInsideThePage) {
  // Wider than tall, as the renderer's pages are.
  AtlasPacker packer(256, 160);
  std::vector<Rect> placed;
  // Mixed sizes, as glyphs and sprites arrive.
  const int sizes[][2] = {{34, 34}, {10, 18}, {66, 66}, {12, 17}, {130, 40}, {9, 9}, {34, 34}, {18, 30}};
  for (int round = 0; round < 8; ++round)
    for (auto& s : sizes)
      if (auto spot = packer.place(s[0], s[1])) placed.push_back({spot->x, spot->y, s[0], s[1]});
  ASSERT_GT(placed.size(), 20u);
  for (size_t i = 0; i < placed.size(); ++i) {
    const Rect& a = placed[i];
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + a.w, 256);
    EXPECT_LE(a.y + a.h, 160);
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Rect& b = placed[j];
      bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
}

TEST(AtlasPacker, RefusesWhatDoesNotFit) {
  AtlasPacker packer(64, 48);
  EXPECT_FALSE(packer.place(65, 1));
  EXPECT_FALSE(packer.place(1, 49));
  EXPECT_FALSE(packer.place(0, 4));
  EXPECT_TRUE(packer.place(64, 40));
  EXPECT_TRUE(packer.place(64, 8));
  EXPECT_FALSE(packer.place(1, 1));  // full
}

TEST(FramePacer, SlotsAreOneSixtiethApart) {
  FramePacer pacer(600000);          // 10,000 ticks per frame
  EXPECT_EQ(pacer.nextSlot(5), 5u);  // the first frame goes at once
  EXPECT_EQ(pacer.nextSlot(7000), 10005u);
  EXPECT_EQ(pacer.nextSlot(10100), 20005u);
  // A frame finished early still waits for its own slot, not the one after.
  EXPECT_EQ(pacer.nextSlot(20006), 30005u);
}

TEST(FramePacer, ASlightlyLateFrameKeepsTheCadence) {
  FramePacer pacer(600000);
  pacer.nextSlot(0);
  EXPECT_EQ(pacer.nextSlot(14000), 14000u);  // slot 10000 missed by less than a frame: go now
  EXPECT_EQ(pacer.nextSlot(15000), 20000u);  // and the next slot is where it always was
}

TEST(FramePacer, AFrameLateByMoreThanAPeriodResyncsInsteadOfBursting) {
  FramePacer pacer(600000);
  pacer.nextSlot(0);
  EXPECT_EQ(pacer.nextSlot(55000), 55000u);  // a long stall (five slots missed)
  EXPECT_EQ(pacer.nextSlot(55100), 65000u);  // the next frame waits a full period again
  EXPECT_EQ(pacer.nextSlot(65000), 75000u);
}

}  // namespace
}  // namespace zen
