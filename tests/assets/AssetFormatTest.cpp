// The generated files as the game will read them: every name present, images
// decodable 24-bit BMPs, effects clean 16-bit mono WAVs, music loopable Ogg Vorbis.
#include "AssetReaders.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
using namespace assettest;

namespace {

const fs::path kDir = ZENTARA_ASSET_DIR;

TEST(AssetFiles, EveryNamedFileIsGenerated) {
  EXPECT_EQ(kImages.size(), 44u);
  EXPECT_EQ(kEffects.size() + kMusic.size(), 24u);
  std::vector<std::string> all = kImages;
  all.insert(all.end(), kEffects.begin(), kEffects.end());
  all.insert(all.end(), kMusic.begin(), kMusic.end());
  for (const std::string& p : all) {
    SCOPED_TRACE(p);
    ASSERT_TRUE(fs::is_regular_file(kDir / p));
    EXPECT_GT(fs::file_size(kDir / p), 44u);
  }
}

TEST(Images, DecodeAs24BitBmpWithLitContent) {
  for (const std::string& p : kImages) {
    SCOPED_TRACE(p);
    Bmp img;
    ASSERT_TRUE(readBmp(kDir / p, img)) << "not a 24-bit uncompressed BMP";
    EXPECT_GE(img.w, 4);
    EXPECT_GE(img.h, 4);
    const bool logo = p == "Graphics/tallislogo.bmp";
    EXPECT_LE(img.w, logo ? 512 : 192);
    EXPECT_LE(img.h, logo ? 256 : 192);
    size_t lit = 0, black = 0;
    for (size_t i = 0; i < img.rgb.size(); i += 3) {
      bool zero = img.rgb[i] == 0 && img.rgb[i + 1] == 0 && img.rgb[i + 2] == 0;
      (zero ? black : lit)++;
    }
    EXPECT_GT(lit, 0u) << "all black: the whole image would be transparent";
    // Pure black is transparent: each sprite needs a transparent surround, but
    // the logo is a full card.
    if (!logo) {
      EXPECT_GT(black, 0u);
    }
  }
}

// The particle images are drawn hundreds of times a frame on a fill-bound
// renderer; their pixel sizes are a performance budget, not a style choice.
TEST(Images, ParticleImagesStaySmall) {
  struct Case {
    const char* path;
    int maxSide;
  };
  for (Case c : {Case{"graphics/blob.bmp", 16}, Case{"graphics/star.bmp", 8}, Case{"graphics/shrap.bmp", 8}}) {
    SCOPED_TRACE(c.path);
    Bmp img;
    ASSERT_TRUE(readBmp(kDir / c.path, img));
    EXPECT_LE(img.w, c.maxSide);
    EXPECT_LE(img.h, c.maxSide);
  }
}

TEST(Images, BlobIsARadialGlowFadingToBlack) {
  Bmp img;
  ASSERT_TRUE(readBmp(kDir / "graphics/blob.bmp", img));
  ASSERT_EQ(img.w, 16);
  ASSERT_EQ(img.h, 16);
  auto lum = [&](int x, int y) { return img.px(x, y)[0] + img.px(x, y)[1] + img.px(x, y)[2]; };
  int centre = lum(7, 7) + lum(8, 8) + lum(7, 8) + lum(8, 7);
  EXPECT_GT(centre, 4 * 3 * 200) << "centre should be bright";
  for (int c : {lum(0, 0), lum(15, 0), lum(0, 15), lum(15, 15)}) EXPECT_EQ(c, 0) << "corners must be transparent";
  // falls off monotonically from the centre along a row
  for (int x = 8; x < 15; ++x) EXPECT_GE(lum(x, 8), lum(x + 1, 8));
  // mirror-symmetric, so rotation never shows
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_NEAR(lum(x, y), lum(15 - x, y), 6);
}

// The game multiplies these images by colours such as (0, 255, 0) or
// (200, 0, 255); an image without some of every channel would vanish under a tint.
TEST(Images, TintedImagesKeepEveryChannel) {
  for (const char* p : {"graphics/blob.bmp", "graphics/star.bmp", "graphics/shrap.bmp", "graphics/bullet.bmp",
                        "graphics/baddiebullet.bmp", "graphics/yellowspark.bmp", "graphics/blueflat.bmp",
                        "graphics/49boss.bmp", "graphics/BigBoss.bmp"}) {
    SCOPED_TRACE(p);
    Bmp img;
    ASSERT_TRUE(readBmp(kDir / p, img));
    int maxCh[3] = {0, 0, 0};
    for (size_t i = 0; i < img.rgb.size(); i += 3)
      for (int c = 0; c < 3; ++c) maxCh[c] = std::max(maxCh[c], static_cast<int>(img.rgb[i + c]));
    for (int c = 0; c < 3; ++c) EXPECT_GE(maxCh[c], 160) << "channel " << c;
  }
}

TEST(Effects, AreCleanShortMono16BitPcm) {
  const int limitMinus1dB = static_cast<int>(32768.0 * std::pow(10.0, -1.0 / 20.0));
  for (const std::string& p : kEffects) {
    SCOPED_TRACE(p);
    Wav w;
    ASSERT_TRUE(readWav(kDir / p, w)) << "not a PCM WAV";
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.bits, 16);
    ASSERT_FALSE(w.samples.empty());
    double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 0.1);
    EXPECT_LE(seconds, 3.0);
    int peak = 0;
    double sum = 0;
    for (int16_t s : w.samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      sum += s;
    }
    EXPECT_LE(peak, limitMinus1dB) << "peak above -1 dBFS";
    EXPECT_GE(peak, limitMinus1dB / 2) << "effect is much quieter than the rest";
    EXPECT_LT(std::fabs(sum / static_cast<double>(w.samples.size())), 0.002 * 32768) << "DC offset";
    // No click: the ends start and stop at (near) silence.
    EXPECT_LE(std::abs(static_cast<int>(w.samples.front())), 100);
    EXPECT_LE(std::abs(static_cast<int>(w.samples.back())), 100);
    double edge = 0;
    const size_t quarterMs = 11;
    for (size_t i = 0; i < quarterMs; ++i)
      edge = std::max({edge, std::fabs(static_cast<double>(w.samples[i])),
                       std::fabs(static_cast<double>(w.samples[w.samples.size() - 1 - i]))});
    EXPECT_LE(edge, 0.1 * peak) << "no fade at the start or the end";
  }
}

struct Decoded {
  long rate = 0;
  int channels = 0;
  std::vector<float> mono;
};

bool decodeOgg(const fs::path& p, Decoded& out) {
  OggVorbis_File vf;
  if (ov_fopen(p.c_str(), &vf) != 0) return false;
  vorbis_info* vi = ov_info(&vf, -1);
  out.rate = vi->rate;
  out.channels = vi->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i) {
      float s = 0;
      for (int c = 0; c < out.channels; ++c) s += pcm[c][i];
      out.mono.push_back(s / static_cast<float>(out.channels));
    }
  }
  ov_clear(&vf);
  return true;
}

float percentile(std::vector<float> v, double q) {
  auto k = v.begin() + static_cast<long>(static_cast<double>(v.size() - 1) * q);
  std::nth_element(v.begin(), k, v.end());
  return *k;
}

double rms(const std::vector<float>& x, size_t from, size_t count) {
  double s = 0;
  for (size_t i = from; i < from + count; ++i) s += static_cast<double>(x[i]) * x[i];
  return std::sqrt(s / static_cast<double>(count));
}

TEST(Music, DecodesAndLoopsWithoutSeam) {
  for (const std::string& p : kMusic) {
    SCOPED_TRACE(p);
    EXPECT_LT(fs::file_size(kDir / p), 2u * 1024 * 1024);
    Decoded d;
    ASSERT_TRUE(decodeOgg(kDir / p, d)) << "libvorbisfile cannot read it";
    EXPECT_EQ(d.rate, 44100);
    double seconds = static_cast<double>(d.mono.size()) / static_cast<double>(d.rate);
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 90.0);
    ASSERT_GT(d.mono.size(), 44100u);

    // Played as a loop, ... x[n-2], x[n-1] | x[0], x[1] ... must look like any
    // other stretch of the track: neither the jump nor the bend at the seam
    // may stand out from the track's own 99th percentile.
    const std::vector<float>& x = d.mono;
    const size_t n = x.size();
    std::vector<float> steps, bends;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    for (size_t i = 2; i < n; ++i) bends.push_back(std::fabs(x[i] - 2 * x[i - 1] + x[i - 2]));
    float stepP99 = percentile(steps, 0.99), bendP99 = percentile(bends, 0.99);
    EXPECT_LE(std::fabs(x[0] - x[n - 1]), stepP99) << "jump at the loop point";
    EXPECT_LE(std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]), bendP99) << "kink at the loop point";
    EXPECT_LE(std::fabs(x[1] - 2 * x[0] + x[n - 1]), bendP99) << "kink at the loop point";

    // No gap: both sides of the loop point carry sound...
    const size_t win = static_cast<size_t>(d.rate / 20);
    double head = rms(d.mono, 0, win), tail = rms(d.mono, d.mono.size() - win, win);
    double whole = rms(d.mono, 0, d.mono.size());
    EXPECT_GT(head, 0.1 * whole) << "silence at the start of the loop";
    EXPECT_GT(tail, 0.1 * whole) << "silence at the end of the loop";
    // ...without even a few milliseconds of padding, heard as a stutter
    auto quiet = [](float v) { return std::fabs(v) < 1e-3f; };
    size_t lead = static_cast<size_t>(std::find_if_not(d.mono.begin(), d.mono.end(), quiet) - d.mono.begin());
    size_t trail = static_cast<size_t>(std::find_if_not(d.mono.rbegin(), d.mono.rend(), quiet) - d.mono.rbegin());
    EXPECT_LT(lead, static_cast<size_t>(d.rate / 200)) << "silent lead-in";
    EXPECT_LT(trail, static_cast<size_t>(d.rate / 200)) << "silent tail";
  }
}

// The game plays the dance tracks slowed down (rave at 0.33, techno at 0.5);
// their beat, as heard, must land at 120-140 BPM. The beat is found from the
// autocorrelation of the onset envelope, searched over 90-180 BPM as heard.
TEST(Music, DanceTracksHaveTheirTempoAfterTheSlowDown) {
  struct Case {
    const char* path;
    double rate;
  };
  for (Case c : {Case{"Sounds/rave.ogg", 0.33}, Case{"Sounds/techno.ogg", 0.5}}) {
    SCOPED_TRACE(c.path);
    Decoded d;
    ASSERT_TRUE(decodeOgg(kDir / c.path, d));
    const size_t hop = 64;
    std::vector<double> onset;
    double prev = 0;
    for (size_t i = 0; i + hop <= d.mono.size(); i += hop) {
      double e = 0;
      for (size_t k = i; k < i + hop; ++k) e += static_cast<double>(d.mono[k]) * d.mono[k];
      e = std::log(1e-6 + e);
      onset.push_back(std::max(0.0, e - prev));
      prev = e;
    }
    const double framesPerSecond = static_cast<double>(d.rate) / hop;
    auto lagFor = [&](double bpm) { return 60.0 / bpm * c.rate * framesPerSecond; };
    size_t bestLag = 0;
    double best = -1;
    for (size_t lag = static_cast<size_t>(lagFor(180)); lag <= static_cast<size_t>(lagFor(90)) + 1; ++lag) {
      double acc = 0;
      for (size_t i = lag; i < onset.size(); ++i) acc += onset[i] * onset[i - lag];
      if (acc > best) {
        best = acc;
        bestLag = lag;
      }
    }
    ASSERT_GT(bestLag, 0u);
    double heardBpm = 60.0 / (static_cast<double>(bestLag) / framesPerSecond / c.rate);
    EXPECT_GE(heardBpm, 120.0);
    EXPECT_LE(heardBpm, 140.0);
  }
}

}  // namespace
