#pragma once
// Ten OpenAL sources as the game's ten channels. WAV effects are decoded whole into OpenAL
// buffers as they load. The Ogg music tracks are only checked as they load and are streamed when
// played: a few short buffers per channel, refilled by a small thread, so no track is ever held
// decoded in memory and nothing is decoded before it is heard. Without an audio device every call
// succeeds and nothing is heard.
#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"

namespace zen {

struct PcmSound {
  int channels = 0;  // 1 or 2
  int sampleRate = 0;
  int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, native order)
  std::vector<uint8_t> data;
};

// WAV in any format SDL reads, converted to 8- or 16-bit PCM with at most two channels.
std::optional<PcmSound> decodeWavFile(const std::string& path);

// An Ogg Vorbis file decoded piece by piece into 16-bit PCM (native order, interleaved). A
// looping stream goes on from the file's first sample after its last one, with no gap.
class OggStream {
 public:
  OggStream() = default;
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // False for a missing or broken file, or one with other than one or two channels.
  bool open(const std::string& path, bool loop);
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  // Writes up to `bytes` bytes (whole frames) and returns how many; fewer only at the end of a
  // stream that does not loop (0 once it is over) or of one that has no sound to loop.
  size_t read(char* out, size_t bytes);

 private:
  OggVorbis_File file_{};
  bool open_ = false;
  bool loop_ = false;
  bool ended_ = false;
  size_t sinceWrap_ = 0;  // bytes given since the start or the last wrap
  int channels_ = 0;
  int sampleRate_ = 0;
};

class OpenAlAudio : public Audio {
 public:
  OpenAlAudio();
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  bool hasDevice() const { return context_ != nullptr; }

  SoundHandle loadSound(const std::string& path, bool loop) override;
  void play(int channel, SoundHandle sound) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void setVolume(int channel, float volume) override;
  void setRate(int channel, float rate) override;
  bool isPlaying(int channel) const override;

 private:
  static constexpr int kChannels = 10;
  // Per streaming channel: 4 x 4096 frames, about 0.37 s at 44.1 kHz and normal rate (longer at
  // the slowed rates the music plays at), against a refill every 40 ms.
  static constexpr int kStreamBuffers = 4;
  static constexpr size_t kStreamFrames = 4096;

  bool usable(int channel) const { return context_ && channel >= 0 && channel < kChannels; }
  struct Sound {
    ALuint buffer = 0;
    bool loop = false;
    std::string streamPath;  // an Ogg file: streamed when played
  };
  struct Stream {
    std::unique_ptr<OggStream> ogg;  // null: the channel streams nothing
    ALenum format = 0;
    bool drained = false;  // a stream that does not loop has given its last sample
    bool paused = false;   // by the game: a refill must not start it again
    std::array<ALuint, kStreamBuffers> buffers{};
  };
  bool upload(Sound& s, const PcmSound& pcm);
  // The callers below hold mutex_.
  void startStream(int channel, const Sound& sound);
  void endStream(int channel);
  bool queueNext(int channel, ALuint buffer);
  void refill(int channel);
  void streamWorker();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::array<ALuint, kChannels> sources_{};
  std::vector<Sound> sounds_;  // the game's thread only

  // The refill thread and the game's thread share the sources through this lock.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::array<Stream, kChannels> streams_;
  std::vector<char> scratch_;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace zen
