// Independent readers for the generated formats (they share no code with the
// generator, so a writer bug cannot hide behind a matching reader bug).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace assettest {

// The 44 image paths, joined to the asset directory exactly as written. Their case is mixed
// ("Graphics" next to "graphics", "BigBoss"), so on a case-sensitive file system each entry must
// match the generated file's spelling.
inline const std::vector<std::string> kImages = {
    "Graphics/tallislogo.bmp",  "graphics/blueflat.bmp",      "graphics/bullet.bmp",     "graphics/rescuable.bmp",
    "graphics/rescuable2.bmp",  "graphics/49boss.bmp",        "graphics/asteroid1.bmp",  "graphics/baddiebullet.bmp",
    "graphics/BigBoss.bmp",     "graphics/crawler1.bmp",      "graphics/electrode1.bmp", "graphics/fourway.bmp",
    "graphics/Generator.bmp",   "graphics/grunt3.bmp",        "graphics/grunt4.bmp",     "graphics/grunt8.bmp",
    "graphics/grunt2.bmp",      "graphics/grunt5.bmp",        "graphics/grunt9.bmp",     "graphics/grunt11.bmp",
    "graphics/grunt12.bmp",     "graphics/grunt14.bmp",       "graphics/launcher.bmp",   "graphics/invincible.bmp",
    "graphics/invlauncher.bmp", "graphics/lasercrawler1.bmp", "graphics/orbiter1.bmp",   "graphics/orbiter2.bmp",
    "graphics/ringshot.bmp",    "graphics/rocket.bmp",        "graphics/shuriken.bmp",   "graphics/spikyBall.bmp",
    "graphics/spinner.bmp",     "graphics/spreader.bmp",      "graphics/threeway.bmp",   "graphics/triplering.bmp",
    "graphics/zap.bmp",         "graphics/blob.bmp",          "graphics/bluespark.bmp",  "graphics/redspark.bmp",
    "graphics/yellowspark.bmp", "graphics/mouse.bmp",         "graphics/star.bmp",       "graphics/shrap.bmp",
};

// There are 21 effect paths here. With the 3 music tracks below they make the 24 sound files that
// the format test counts.
inline const std::vector<std::string> kEffects = {
    "Sounds/bshot.wav",    "Sounds/chink.wav",      "Sounds/complete.wav",   "Sounds/destroy11.wav",
    "Sounds/Electric.wav", "Sounds/endnoise.wav",   "Sounds/Explosion2.wav", "Sounds/gamecomplete.wav",
    "Sounds/gover.wav",    "Sounds/invincible.wav", "Sounds/laser.wav",      "Sounds/oneup.wav",
    "Sounds/rescget.wav",  "Sounds/rezin.wav",      "Sounds/scoreup.wav",    "Sounds/three.wav",
    "Sounds/warp.wav",     "Sounds/zap.wav",        "Sounds/zap2.wav",       "Sounds/zap3.wav",
    "Sounds/zappy.wav",
};

inline const std::vector<std::string> kMusic = {"Sounds/rave.ogg", "Sounds/techno.ogg", "Sounds/music.ogg"};

// A file that cannot be opened gives an empty vector. Both readers then reject it through their
// minimum-size checks.
inline std::vector<uint8_t> readAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The top byte is widened to uint32_t before its 24-bit shift, so it never lands in an int's sign
// bit. For example, bytes 36 00 00 00 give 54.
inline uint32_t le32(const std::vector<uint8_t>& b, size_t o) {
  return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24);
}
inline uint16_t le16(const std::vector<uint8_t>& b, size_t o) { return static_cast<uint16_t>(b[o] | (b[o + 1] << 8)); }

// Decoded pixels have no row padding: w * h * 3 bytes, in R, G, B order.
struct Bmp {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // top row first
  // There is no bounds check; the caller keeps x in [0, w) and y in [0, h).
  const uint8_t* px(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

// Uncompressed 24-bit BMPs only: that is what the game's loader is given.
inline bool readBmp(const std::filesystem::path& p, Bmp& out) {
  std::vector<uint8_t> b = readAll(p);
  // 54 bytes is the 14-byte file header plus the 40-byte info header, which is enough for every
  // field read below.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  // The declared file size must equal the real byte count, so a truncated or padded file fails.
  if (le32(b, 2) != b.size()) return false;
  uint32_t off = le32(b, 10);
  int32_t w = static_cast<int32_t>(le32(b, 18)), h = static_cast<int32_t>(le32(b, 22));
  // The info header must be at least 40 bytes, with one plane, 24 bits per pixel and compression
  // 0.
  if (le32(b, 14) < 40 || le16(b, 26) != 1 || le16(b, 28) != 24 || le32(b, 30) != 0) return false;
  // A negative height is rejected, so only bottom-up BMPs are read.
  if (w <= 0 || h <= 0) return false;
  // Stored rows are padded to a multiple of 4 bytes. For example, w = 5 gives 15 bytes, rounded up
  // to 16.
  size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
  // The whole padded pixel array must fit in the file after the data offset.
  if (off + row * static_cast<size_t>(h) > b.size()) return false;
  out.w = w;
  out.h = h;
  out.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are stored bottom first, so output row y reads stored row h - 1 - y. Each stored
      // pixel is B, G, R, and the lines below swap it to R, G, B.
      const uint8_t* s = &b[off + row * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x) * 3];
      uint8_t* d = &out.rgb[(static_cast<size_t>(y) * w + x) * 3];
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
  return true;
}

struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// Walks the RIFF chunks in order. It succeeds at the first data chunk that follows a fmt chunk
// declaring 16-bit samples.
inline bool readWav(const std::filesystem::path& p, Wav& out) {
  std::vector<uint8_t> b = readAll(p);
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return false;
  // The RIFF length counts every byte after the first 8.
  if (le32(b, 4) + 8 != b.size()) return false;
  size_t pos = 12;
  bool haveFmt = false;
  while (pos + 8 <= b.size()) {
    std::string id(b.begin() + static_cast<long>(pos), b.begin() + static_cast<long>(pos) + 4);
    uint32_t len = le32(b, pos + 4);
    size_t body = pos + 8;
    // A chunk whose declared length runs past the end fails the whole read.
    if (body + len > b.size()) return false;
    if (id == "fmt " && len >= 16) {
      out.format = le16(b, body);
      out.channels = le16(b, body + 2);
      out.rate = static_cast<int>(le32(b, body + 4));
      out.bits = le16(b, body + 14);
      haveFmt = true;
    } else if (id == "data" && haveFmt && out.bits == 16) {
      // Samples stay interleaved when there are several channels. An odd trailing byte is dropped.
      out.samples.resize(len / 2);
      for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = static_cast<int16_t>(le16(b, body + i * 2));
      return true;
    }
    // Chunk bodies are padded to an even length, so an odd len skips one extra pad byte.
    pos = body + len + (len & 1);
  }
  // Running out of chunks without a usable data chunk counts as failure.
  return false;
}

}  // namespace assettest
