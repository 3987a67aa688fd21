#pragma once
// Ten OpenAL sources as the game's ten channels. Sounds are decoded whole into OpenAL buffers.
// WAV effects are decoded as they load; the Ogg music tracks are checked as they load and decoded
// whole by a background thread in load order, so start-up does not wait for them. A track played
// before its turn is decoded on the spot. Without an audio device every call succeeds and nothing
// is heard.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"

namespace zen {

struct PcmSound {
  int channels = 0;      // 1 or 2
  int sampleRate = 0;
  int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, native order)
  std::vector<uint8_t> data;
};

// WAV in any format SDL reads, converted to 8- or 16-bit PCM with at most two channels.
std::optional<PcmSound> decodeWavFile(const std::string& path);
// Ogg Vorbis to 16-bit PCM.
std::optional<PcmSound> decodeOggFile(const std::string& path);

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
  bool usable(int channel) const { return context_ && channel >= 0 && channel < kChannels; }
  struct Sound {
    ALuint buffer = 0;
    bool loop = false;
    std::string pendingPath;  // an Ogg file not decoded yet
  };
  bool upload(Sound& s, const PcmSound& pcm);
  // Makes sure a pending sound has its buffer, decoding it here or waiting for the worker.
  void finishDecoding(SoundHandle sound);
  void decodeWorker();
  void stopWorker();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::array<ALuint, kChannels> sources_{};
  std::vector<Sound> sounds_;

  // Background decoding: the worker only decodes; OpenAL is called from the game's thread.
  std::mutex mutex_;
  std::condition_variable done_;
  std::deque<std::pair<SoundHandle, std::string>> queue_;  // sound and its file
  std::map<SoundHandle, std::optional<PcmSound>> decoded_;
  bool workerRunning_ = false;
  std::thread worker_;
};

}  // namespace zen
