#include "platform/headless/HeadlessBackend.h"

#include <fstream>

namespace zen {

SoundHandle HeadlessAudio::loadSound(const std::string& path, bool /*loop*/) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) return kNoSound;
  return addSound(path);
}

SoundHandle HeadlessAudio::addSound(const std::string& name) {
  sounds_.push_back(name);
  return static_cast<SoundHandle>(sounds_.size() - 1);
}

const std::string& HeadlessAudio::soundPath(SoundHandle s) const {
  static const std::string none;
  return s >= 0 && s < static_cast<int>(sounds_.size()) ? sounds_[s] : none;
}

void HeadlessAudio::play(int c, SoundHandle sound) {
  if (!valid(c)) return;
  channels_[c] = Channel{};
  if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  channels_[c].sound = sound;
  channels_[c].playing = true;
  plays_.push_back({c, sound});
}

void HeadlessAudio::stop(int c) {
  if (valid(c)) channels_[c] = Channel{};
}
void HeadlessAudio::pause(int c) {
  if (valid(c)) channels_[c].paused = true;
}
void HeadlessAudio::resume(int c) {
  if (valid(c)) channels_[c].paused = false;
}
void HeadlessAudio::setVolume(int c, float v) {
  if (valid(c)) channels_[c].volume = v;
}
void HeadlessAudio::setRate(int c, float r) {
  if (valid(c)) channels_[c].rate = r;
}
bool HeadlessAudio::isPlaying(int c) const { return valid(c) && channels_[c].playing && !channels_[c].paused; }

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace zen
