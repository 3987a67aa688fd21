#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sdl/OpenAlAudio.h"

namespace zen {
namespace {

namespace fs = std::filesystem;

// This process's sound files, removed when it ends: death tests' children (fresh processes that
// write their own files) end through std::exit, which still runs this destructor.
class TestFiles {
 public:
  TestFiles() : dir_(fs::temp_directory_path() / ("zentara_audio_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~TestFiles() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

fs::path testDir() {
  static const TestFiles files;
  return files.dir();
}

void put16(std::vector<uint8_t>& b, uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); }
void put32(std::vector<uint8_t>& b, uint32_t v) { put16(b, v & 0xFFFF), put16(b, v >> 16); }

// A WAV file of a tone; format 1 = integer PCM, 3 = float.
std::string writeWav(const std::string& name, int format, int channels, int rate, int bits, int frames) {
  std::vector<uint8_t> data;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      double s = 0.5 * std::sin(i * 0.05);
      if (format == 3) {
        float f = static_cast<float>(s);
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(data, u);
      } else if (bits == 8) {
        data.push_back(static_cast<uint8_t>(128 + s * 100));
      } else {
        put16(data, static_cast<uint16_t>(static_cast<int16_t>(s * 20000)));
      }
    }
  std::vector<uint8_t> f = {'R', 'I', 'F', 'F'};
  put32(f, static_cast<uint32_t>(36 + data.size()));
  f.insert(f.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(f, 16);
  put16(f, static_cast<uint32_t>(format));
  put16(f, static_cast<uint32_t>(channels));
  put32(f, static_cast<uint32_t>(rate));
  put32(f, static_cast<uint32_t>(rate * channels * bits / 8));
  put16(f, static_cast<uint32_t>(channels * bits / 8));
  put16(f, static_cast<uint32_t>(bits));
  f.insert(f.end(), {'d', 'a', 't', 'a'});
  put32(f, static_cast<uint32_t>(data.size()));
  f.insert(f.end(), data.begin(), data.end());
  std::string path = (testDir() / name).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  return path;
}

// An Ogg Vorbis file of a tone, made with the reference encoder.
std::string writeOgg(const std::string& name, int channels, int rate, int frames) {
  std::string path = (testDir() / name).string();
  std::ofstream out(path, std::ios::binary);
  vorbis_info vi;
  vorbis_info_init(&vi);
  EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.3f), 0);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet h0, h1, h2;
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page og;
  auto writePage = [&] {
    out.write(reinterpret_cast<const char*>(og.header), og.header_len);
    out.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  while (ogg_stream_flush(&os, &og)) writePage();
  int done = 0;
  bool eos = false;
  while (!eos) {
    int n = std::min(1024, frames - done);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = 0.4f * std::sin((done + i) * 0.03f * (c + 1));
      vorbis_analysis_wrote(&vd, n);
      done += n;
    } else {
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          writePage();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return path;
}

TEST(SoundDecoding, WavFormatsBecomeEightOrSixteenBitPcm) {
  struct Case {
    int format, channels, rate, bits;
    int wantBits;
  };
  const Case cases[] = {{1, 1, 22050, 8, 8}, {1, 2, 44100, 16, 16}, {1, 1, 11025, 16, 16}, {3, 2, 48000, 32, 16}};
  for (const Case& c : cases) {
    std::string path = writeWav("t.wav", c.format, c.channels, c.rate, c.bits, 1000);
    auto pcm = decodeWavFile(path);
    ASSERT_TRUE(pcm) << c.bits;
    EXPECT_EQ(pcm->channels, c.channels);
    EXPECT_EQ(pcm->sampleRate, c.rate);
    EXPECT_EQ(pcm->bitsPerSample, c.wantBits);
    EXPECT_EQ(pcm->data.size(), 1000u * c.channels * c.wantBits / 8) << c.bits;
  }
}

// Everything a stream gives, read in pieces of `piece` bytes, up to `limit` bytes.
std::vector<int16_t> readStream(OggStream& s, size_t piece, size_t limit) {
  std::vector<char> bytes;
  std::vector<char> buf(piece);
  while (bytes.size() < limit) {
    size_t n = s.read(buf.data(), std::min(piece, limit - bytes.size()));
    if (n == 0) break;
    bytes.insert(bytes.end(), buf.begin(), buf.begin() + static_cast<long>(n));
  }
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

TEST(SoundDecoding, OggStreamGivesTheWholeFileOnce) {
  for (int channels : {1, 2}) {
    std::string path = writeOgg("t.ogg", channels, 22050, 30000);
    OggStream s;
    ASSERT_TRUE(s.open(path, false)) << channels;
    EXPECT_EQ(s.channels(), channels);
    EXPECT_EQ(s.sampleRate(), 22050);
    // 4099 bytes is no whole number of frames: every read still ends on a frame.
    std::vector<int16_t> all = readStream(s, 4099, SIZE_MAX);
    EXPECT_EQ(all.size(), 30000u * channels);
    int peak = 0;
    for (int16_t v : all) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000);  // the tone, not silence
    char more[64];
    EXPECT_EQ(s.read(more, sizeof more), 0u);
  }
}

TEST(SoundDecoding, LoopingOggStreamGoesOnFromTheFirstSampleWithoutAGap) {
  for (int channels : {1, 2}) {
    std::string path = writeOgg("loop.ogg", channels, 22050, 3000);
    OggStream once;
    ASSERT_TRUE(once.open(path, false));
    const std::vector<int16_t> file = readStream(once, 8192, SIZE_MAX);
    ASSERT_EQ(file.size(), 3000u * channels);
    for (size_t piece : {size_t{16384}, size_t{1002}}) {  // several loops per read, several reads per loop
      OggStream looped;
      ASSERT_TRUE(looped.open(path, true));
      const std::vector<int16_t> got = readStream(looped, piece, file.size() * 2 * 7 / 2);  // 3.5 passes
      ASSERT_EQ(got.size(), file.size() * 7 / 2) << piece;
      size_t wrong = 0;
      for (size_t i = 0; i < got.size(); ++i) wrong += got[i] != file[i % file.size()];
      EXPECT_EQ(wrong, 0u) << channels << " channels, pieces of " << piece;
    }
  }
}

TEST(SoundDecoding, BrokenFilesDecodeToNothing) {
  std::string junk = (testDir() / "junk").string();
  std::ofstream(junk) << "RIFF....WAVEnope";
  EXPECT_FALSE(decodeWavFile(junk));
  EXPECT_FALSE(OggStream().open(junk, true));
  EXPECT_FALSE(decodeWavFile((testDir() / "missing.wav").string()));
  EXPECT_FALSE(OggStream().open((testDir() / "missing.ogg").string(), true));
  EXPECT_FALSE(OggStream().open(writeOgg("three.ogg", 3, 22050, 2000), true));  // only mono and stereo play
}

// OpenAL picks its output driver once per process, so each device case runs in a fresh one.
class Channels : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void exerciseEveryCall(OpenAlAudio& audio, SoundHandle s) {
  for (int c = -1; c <= 10; ++c) {
    audio.play(c, s);
    audio.setVolume(c, 0.5f);
    audio.setRate(c, 0.25f);
    audio.setRate(c, 0.0f);
    audio.pause(c);
    audio.resume(c);
    audio.stop(c);
    audio.play(c, kNoSound);
    audio.play(c, 999);
  }
}

TEST_F(Channels, WithoutADeviceEverythingIsSilentlyAccepted) {
  const std::string wav = writeWav("c.wav", 1, 1, 22050, 16, 2000);
  const std::string ogg = writeOgg("c.ogg", 2, 22050, 5000);
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        OpenAlAudio audio;
        if (audio.hasDevice()) std::exit(3);
        SoundHandle a = audio.loadSound(wav, false);
        SoundHandle b = audio.loadSound(ogg, true);
        if (a < 0 || b < 0 || a == b) std::exit(4);
        if (audio.loadSound(wav + ".missing", false) != kNoSound) std::exit(5);
        exerciseEveryCall(audio, a);
        audio.play(0, b);
        if (audio.isPlaying(0)) std::exit(6);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Whether `done` comes true within a time far beyond any sound here, however loaded the machine.
template <class Condition>
bool eventually(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST_F(Channels, PlayPauseResumeStopAndLooping) {
  // An effect of a second: still playing when asked right after it started, even on a loaded
  // machine; its end is waited for.
  const std::string effectWav = writeWav("effect.wav", 1, 1, 22050, 16, 22050);
  const std::string ogg = writeOgg("loop.ogg", 2, 22050, 1100);
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "null", 1);  // a real mixer with no speakers
        OpenAlAudio audio;
        if (!audio.hasDevice()) std::exit(2);
        SoundHandle once = audio.loadSound(effectWav, false);
        SoundHandle loop = audio.loadSound(ogg, true);
        if (once < 0 || loop < 0) std::exit(3);
        audio.play(1, once);
        if (!audio.isPlaying(1)) std::exit(4);
        audio.play(0, loop);
        audio.setRate(0, 0.25f);
        if (!audio.isPlaying(0)) std::exit(4);
        audio.pause(0);
        if (audio.isPlaying(0)) std::exit(5);
        // The effect ends by itself; the paused loop stays paused meanwhile.
        if (!eventually([&] { return !audio.isPlaying(1); })) std::exit(6);
        if (audio.isPlaying(0)) std::exit(5);
        audio.resume(0);
        if (!audio.isPlaying(0)) std::exit(7);  // the loop carries on
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!audio.isPlaying(0)) std::exit(8);
        audio.play(0, kNoSound);  // a missing sound: the channel is cut and stays quiet
        if (audio.isPlaying(0)) std::exit(9);
        audio.play(2, once);
        audio.stop(2);
        if (audio.isPlaying(2)) std::exit(10);
        exerciseEveryCall(audio, once);
        // Streams outlast what is queued at the start (4 x 4096 frames, 0.74 s here) only
        // through their refills; one that does not loop ends by itself.
        SoundHandle once2 = audio.loadSound(ogg, false);
        audio.play(3, loop);
        audio.play(4, loop);
        audio.play(5, once2);
        audio.setRate(4, 2.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        if (!audio.isPlaying(3) || !audio.isPlaying(4)) std::exit(11);
        if (!eventually([&] { return !audio.isPlaying(5); })) std::exit(12);
        audio.stop(3);
        if (audio.isPlaying(3)) std::exit(13);
        audio.play(4, once);  // a stream's channel takes an effect
        if (!audio.isPlaying(4)) std::exit(14);
        audio.play(6, loop);  // still streaming when the mixer goes away
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zen
