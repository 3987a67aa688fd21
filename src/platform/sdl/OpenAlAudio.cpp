#include "platform/sdl/OpenAlAudio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace zen {
namespace {

bool hasOggExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ogg";
}

bool oggReadable(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  ov_clear(&vf);
  return true;
}

}  // namespace

std::optional<PcmSound> decodeWavFile(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return std::nullopt;
  PcmSound pcm;
  pcm.sampleRate = spec.freq;
  if ((spec.format == AUDIO_U8 || spec.format == AUDIO_S16SYS) && (spec.channels == 1 || spec.channels == 2)) {
    pcm.channels = spec.channels;
    pcm.bitsPerSample = spec.format == AUDIO_U8 ? 8 : 16;
    pcm.data.assign(buf, buf + len);
    SDL_FreeWAV(buf);
    return pcm;
  }
  // Anything else (float, 24/32-bit, more channels) becomes 16-bit with at most two channels.
  const Uint8 outChannels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, outChannels, spec.freq) < 0) {
    SDL_FreeWAV(buf);
    return std::nullopt;
  }
  std::vector<uint8_t> work(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
  work.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len);
  pcm.channels = outChannels;
  pcm.bitsPerSample = 16;
  pcm.data = std::move(work);
  return pcm;
}

std::optional<PcmSound> decodeOggFile(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    ov_clear(&vf);
    return std::nullopt;
  }
  PcmSound pcm;
  pcm.channels = info->channels;
  pcm.sampleRate = static_cast<int>(info->rate);
  pcm.bitsPerSample = 16;
  ogg_int64_t frames = ov_pcm_total(&vf, -1);
  if (frames > 0) pcm.data.reserve(static_cast<size_t>(frames) * pcm.channels * 2);
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  char chunk[16384];
  int section = 0;
  for (;;) {
    long n = ov_read(&vf, chunk, sizeof chunk, bigEndian, 2, 1, &section);
    if (n == OV_HOLE) continue;  // a gap in the stream: keep decoding what follows
    if (n <= 0) break;
    pcm.data.insert(pcm.data.end(), chunk, chunk + n);
  }
  ov_clear(&vf);
  if (pcm.data.empty()) return std::nullopt;
  return pcm;
}

OpenAlAudio::OpenAlAudio() {
  // The game reports nothing about its sound; a machine without a sound card is normal.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  device_ = alcOpenDevice(nullptr);
  if (!device_) return;
  context_ = alcCreateContext(device_, nullptr);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
    return;
  }
  alGetError();
  alGenSources(kChannels, sources_.data());
  if (alGetError() != AL_NO_ERROR) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
  }
}

OpenAlAudio::~OpenAlAudio() {
  stopWorker();
  if (!context_) return;
  alSourceStopv(kChannels, sources_.data());
  alDeleteSources(kChannels, sources_.data());
  for (const Sound& s : sounds_)
    if (s.buffer) alDeleteBuffers(1, &s.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlAudio::stopWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
  }
  if (worker_.joinable()) worker_.join();
}

bool OpenAlAudio::upload(Sound& s, const PcmSound& pcm) {
  ALenum format = pcm.channels == 2 ? (pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16)
                                    : (pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16);
  alGetError();
  alGenBuffers(1, &s.buffer);
  alBufferData(s.buffer, format, pcm.data.data(), static_cast<ALsizei>(pcm.data.size()), pcm.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &s.buffer);
    s.buffer = 0;
    return false;
  }
  return true;
}

SoundHandle OpenAlAudio::loadSound(const std::string& path, bool loop) {
  const bool ogg = hasOggExtension(path);
  if (ogg && !oggReadable(path)) return kNoSound;
  Sound s;
  s.loop = loop;
  if (!ogg) {
    std::optional<PcmSound> pcm = decodeWavFile(path);
    if (!pcm) return kNoSound;
    // Without a device nothing will be heard: the decoded check is all that is needed.
    if (context_ && !upload(s, *pcm)) return kNoSound;
    sounds_.push_back(std::move(s));
    return static_cast<SoundHandle>(sounds_.size() - 1);
  }
  const SoundHandle handle = static_cast<SoundHandle>(sounds_.size());
  if (context_) s.pendingPath = path;
  sounds_.push_back(std::move(s));
  if (!context_) return handle;
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.emplace_back(handle, path);
  if (!workerRunning_) {
    if (worker_.joinable()) worker_.join();  // finished: it let go of the lock before ending
    workerRunning_ = true;
    worker_ = std::thread([this] { decodeWorker(); });
  }
  return handle;
}

void OpenAlAudio::decodeWorker() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty()) {
    auto [h, path] = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    std::optional<PcmSound> pcm = decodeOggFile(path);
    lock.lock();
    decoded_[h] = std::move(pcm);
    done_.notify_all();
  }
  workerRunning_ = false;
}

void OpenAlAudio::finishDecoding(SoundHandle h) {
  Sound& s = sounds_[h];
  if (s.pendingPath.empty()) return;
  std::optional<PcmSound> pcm;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [h](const auto& q) { return q.first == h; });
    if (queued != queue_.end()) {
      // Not started yet: decode it now rather than wait for the tracks ahead of it.
      queue_.erase(queued);
      lock.unlock();
      pcm = decodeOggFile(s.pendingPath);
    } else {
      done_.wait(lock, [&] { return decoded_.count(h) != 0; });
      pcm = std::move(decoded_[h]);
      decoded_.erase(h);
    }
  }
  s.pendingPath.clear();
  if (pcm) upload(s, *pcm);
}

void OpenAlAudio::play(int channel, SoundHandle sound) {
  if (!usable(channel)) return;
  ALuint src = sources_[channel];
  alSourceStop(src);
  // A fresh channel: full volume, normal rate.
  alSourcef(src, AL_GAIN, 1.0f);
  alSourcef(src, AL_PITCH, 1.0f);
  if (sound < 0 || sound >= static_cast<int>(sounds_.size())) {
    alSourcei(src, AL_BUFFER, 0);
    return;
  }
  finishDecoding(sound);
  if (!sounds_[sound].buffer) {
    alSourcei(src, AL_BUFFER, 0);
    return;
  }
  alSourcei(src, AL_BUFFER, static_cast<ALint>(sounds_[sound].buffer));
  alSourcei(src, AL_LOOPING, sounds_[sound].loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(src);
}

void OpenAlAudio::stop(int channel) {
  if (usable(channel)) alSourceStop(sources_[channel]);
}

void OpenAlAudio::pause(int channel) {
  if (!usable(channel)) return;
  ALint state = 0;
  alGetSourcei(sources_[channel], AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) alSourcePause(sources_[channel]);
}

void OpenAlAudio::resume(int channel) {
  if (!usable(channel)) return;
  ALint state = 0;
  alGetSourcei(sources_[channel], AL_SOURCE_STATE, &state);
  if (state == AL_PAUSED) alSourcePlay(sources_[channel]);
}

void OpenAlAudio::setVolume(int channel, float volume) {
  if (usable(channel)) alSourcef(sources_[channel], AL_GAIN, std::max(0.0f, volume));
}

void OpenAlAudio::setRate(int channel, float rate) {
  // OpenAL refuses a pitch of 0 or less; the slowest rate stands in for it.
  if (usable(channel)) alSourcef(sources_[channel], AL_PITCH, std::max(0.001f, rate));
}

bool OpenAlAudio::isPlaying(int channel) const {
  if (!usable(channel)) return false;
  ALint state = 0;
  alGetSourcei(sources_[channel], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace zen
