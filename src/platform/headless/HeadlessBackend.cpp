/*
 * Provides headless audio, which only records what each of its 10 channels is asked to do, and the
 * backend, which either records drawing or draws pictures in memory. In picture mode, a memory
 * canvas is built from the recording graphics' display modes and a CpuGraphics draws into it.
 * graphics() then returns the CpuGraphics instead of the recorder.
 */
#include "platform/headless/HeadlessBackend.h"

#include <fstream>

#include "platform/cpu/CpuGraphics.h"
#include "platform/headless/MemoryCanvasTarget.h"

namespace zen {

SoundHandle HeadlessAudio::loadSound(const std::string& path, bool /*loop*/) {
  std::ifstream probe(path, std::ios::binary);
  // A path that cannot be opened gives kNoSound; the file's contents are never read.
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
  // The channel is reset even when the sound handle is invalid, so a bad play still stops what was
  // playing.
  channels_[c] = Channel{};
  if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  channels_[c].sound = sound;
  channels_[c].playing = true;
  // Only plays with a valid channel and sound are logged.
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

HeadlessBackend::HeadlessBackend(Drawing drawing) {
  if (drawing == Drawing::Pictures) {
    canvas_ = std::make_unique<MemoryCanvasTarget>(graphics_.displayModes());
    // CpuGraphics keeps a reference to this canvas. canvas_ is declared before pictures_, so it is
    // destroyed after pictures_ and outlives that reference.
    pictures_ = std::make_unique<CpuGraphics>(*canvas_);
  }
}

HeadlessBackend::~HeadlessBackend() = default;

Graphics& HeadlessBackend::graphics() {
  if (pictures_) return *pictures_;
  return graphics_;
}

std::unique_ptr<Backend> makeHeadlessBackend(bool pictures) {
  return std::make_unique<HeadlessBackend>(pictures ? HeadlessBackend::Drawing::Pictures
                                                    : HeadlessBackend::Drawing::Recorded);
}

}  // namespace zen
