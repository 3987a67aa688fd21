#pragma once
#include <string>

namespace zen {

using SoundHandle = int;  // -1 = no sound
inline constexpr SoundHandle kNoSound = -1;

// Ten numbered channels; each plays one sound at a time. Without an audio device every
// call is accepted and nothing is heard.
class Audio {
 public:
  virtual ~Audio() = default;
  virtual SoundHandle loadSound(const std::string& path, bool loop) = 0;
  // Stops whatever the channel plays and starts the sound from its beginning.
  virtual void play(int channel, SoundHandle sound) = 0;
  virtual void stop(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void setVolume(int channel, float volume) = 0;
  virtual void setRate(int channel, float rate) = 0;
  virtual bool isPlaying(int channel) const = 0;
};

}  // namespace zen
