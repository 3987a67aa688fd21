#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/headless/HeadlessGraphics.h"

namespace zen {

class CpuGraphics;
class MemoryCanvasTarget;

// Records what each channel was asked to do, so tests can check sounds.
class HeadlessAudio : public Audio {
 public:
  struct Play {
    int channel;
    SoundHandle sound;
  };
  SoundHandle loadSound(const std::string& path, bool loop) override;
  void play(int channel, SoundHandle sound) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void setVolume(int channel, float volume) override;
  void setRate(int channel, float rate) override;
  bool isPlaying(int channel) const override;

  struct Channel {
    SoundHandle sound = kNoSound;
    bool playing = false, paused = false;
    float volume = 1, rate = 1;
  };
  const Channel& channel(int c) const { return channels_.at(c); }
  const std::vector<Play>& plays() const { return plays_; }
  const std::string& soundPath(SoundHandle s) const;
  // Makes a sound without a file.
  SoundHandle addSound(const std::string& name);

 private:
  static bool valid(int c) { return c >= 0 && c < 10; }
  std::array<Channel, 10> channels_{};
  std::vector<std::string> sounds_;
  std::vector<Play> plays_;
};

// No window, no audio device; a fake clock that advances one 60 Hz frame per frame slot.
// Drawing is recorded (what tests inspect), or with pictures drawn by the CPU renderer into
// memory, so screenshots show what a player would see.
class HeadlessBackend : public Backend {
 public:
  enum class Drawing { Recorded, Pictures };
  explicit HeadlessBackend(Drawing drawing = Drawing::Recorded);
  ~HeadlessBackend() override;
  Graphics& graphics() override;
  Audio& audio() override { return audio_; }
  void pollEvents(Input&) override {}
  uint64_t millis() override { return static_cast<uint64_t>(clockMs_); }
  void waitFrameSlot() override { clockMs_ += 1000.0 / 60.0; }
  bool openURL(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  bool headless() const override { return true; }

  // The recording (unused while drawing pictures).
  HeadlessGraphics& headlessGraphics() { return graphics_; }
  HeadlessAudio& headlessAudio() { return audio_; }
  void advanceClock(double ms) { clockMs_ += ms; }
  std::vector<std::string> openedUrls;

 private:
  HeadlessGraphics graphics_;
  std::unique_ptr<MemoryCanvasTarget> canvas_;
  std::unique_ptr<CpuGraphics> pictures_;
  HeadlessAudio audio_;
  double clockMs_ = 0;
};

}  // namespace zen
