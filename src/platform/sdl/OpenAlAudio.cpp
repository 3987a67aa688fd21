/*
 * Loads and plays sounds on a fixed set of OpenAL sources: WAV files are decoded whole into one
 * buffer each, while Ogg files are only checked at load and decoded while they play. play either
 * binds a sound's buffer or starts a stream that fills the channel's small buffer queue from an
 * OggStream. A worker thread, started with the first stream, wakes about every 40 ms to refill
 * buffers that have finished playing. That thread and the game's calls share the sources and
 * stream state under one mutex. Without a context, loads still check their files but keep no
 * buffers, and the per-channel calls return early.
 */
#include "platform/sdl/OpenAlAudio.h"

#include <AL/efx.h>
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace zen {
namespace {

// Compares the last four characters without regard to case, so "THEME.OGG" is streamed too; a path
// shorter than four characters is never taken as Ogg.
bool hasOggExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ogg";
}

}  // namespace

// Unsigned 8-bit or native 16-bit data with one or two channels is copied as it is; every other
// layout goes through an SDL conversion that keeps the sample rate.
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
  // SDL converts in place and the result may be up to len_mult times the source length, so the
  // work buffer is that large before the source bytes are copied in.
  std::vector<uint8_t> work(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
  // When no conversion was needed, len_cvt was never set, so the original length is kept.
  work.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len);
  pcm.channels = outChannels;
  pcm.bitsPerSample = 16;
  pcm.data = std::move(work);
  return pcm;
}

OggStream::~OggStream() {
  if (open_) ov_clear(&file_);
}

bool OggStream::open(const std::string& path, bool loop) {
  if (open_) ov_clear(&file_);
  open_ = false;
  if (ov_fopen(path.c_str(), &file_) != 0) return false;  // the file is closed again on failure
  const vorbis_info* info = ov_info(&file_, -1);
  // ov_fopen succeeded by this point, so a rejected file must still be cleared to release the
  // decoder and its file.
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
    ov_clear(&file_);
    return false;
  }
  open_ = true;
  loop_ = loop;
  ended_ = false;
  sinceWrap_ = 0;
  channels_ = info->channels;
  sampleRate_ = static_cast<int>(info->rate);
  return true;
}

size_t OggStream::read(char* out, size_t bytes) {
  if (!open_ || ended_) return 0;
  // Rounds the request down to whole frames of 16-bit samples: with two channels a frame is 4
  // bytes, so 4098 becomes 4096.
  bytes -= bytes % static_cast<size_t>(channels_ * 2);
  const int bigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  size_t got = 0;
  while (got < bytes) {
    int section = 0;
    const int want = static_cast<int>(std::min<size_t>(bytes - got, 65536));
    // Asks for native byte order, 2-byte words and signed samples, matching what PcmSound-style
    // 16-bit buffers expect.
    const long n = ov_read(&file_, out + got, want, bigEndian, 2, 1, &section);
    if (n == OV_HOLE) continue;  // a gap in the stream: carry on with what follows
    if (n > 0) {
      const vorbis_info* info = ov_info(&file_, section);
      if (info && info->channels == channels_) {
        got += static_cast<size_t>(n);
        // Counting bytes since the last wrap lets a looping file that decodes to nothing end,
        // instead of seeking back to its start forever.
        sinceWrap_ += static_cast<size_t>(n);
        continue;
      }
      // A chained part of another layout would play as noise: it counts as the end.
    }
    // The end of the file, or damage that cannot be decoded past. A loop starts again from the
    // first sample, unless a whole pass gave nothing.
    if (loop_ && sinceWrap_ > 0 && ov_pcm_seek(&file_, 0) == 0) {
      sinceWrap_ = 0;
      continue;
    }
    ended_ = true;
    break;
  }
  return got;
}

// On any failure both device_ and context_ end up null, which makes usable() false for every
// channel.
OpenAlAudio::OpenAlAudio() {
  // The game reports nothing about its sound; a machine without a sound card is normal.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  device_ = alcOpenDevice(nullptr);
  if (!device_) return;
  // The game uses no effects: without auxiliary sends each of the 256 voices OpenAL keeps is
  // smaller (about 0.8 MB less in all).
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  context_ = alcCreateContext(device_, attributes);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
    return;
  }
  // Clears any earlier error so the check below sees only alGenSources' result.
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

// The worker is stopped and joined first, because it refills streams through the sources and
// buffers deleted below.
OpenAlAudio::~OpenAlAudio() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  if (!context_) return;
  // Stopping all sources and detaching their stream buffers lets the buffers be deleted, as OpenAL
  // refuses to delete a buffer still in use.
  alSourceStopv(kChannels, sources_.data());
  for (int c = 0; c < kChannels; ++c) {
    endStream(c);
    if (streams_[c].buffers[0]) alDeleteBuffers(kStreamBuffers, streams_[c].buffers.data());
  }
  alDeleteSources(kChannels, sources_.data());
  for (const Sound& s : sounds_)
    if (s.buffer) alDeleteBuffers(1, &s.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenAlAudio::upload(Sound& s, const PcmSound& pcm) {
  ALenum format = pcm.channels == 2 ? (pcm.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16)
                                    : (pcm.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16);
  alGetError();
  // On failure the buffer is deleted and s.buffer left 0, so loadSound returns kNoSound.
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
  Sound s;
  s.loop = loop;
  if (hasOggExtension(path)) {
    // A temporary OggStream opens and closes the file only to check that it decodes.
    if (!OggStream().open(path, loop)) return kNoSound;
    // Without a device nothing will be heard: the check is all that is needed.
    if (context_) s.streamPath = path;
  } else {
    std::optional<PcmSound> pcm = decodeWavFile(path);
    if (!pcm) return kNoSound;
    if (context_ && !upload(s, *pcm)) return kNoSound;
  }
  sounds_.push_back(std::move(s));
  // The handle is the index of the new entry in sounds_.
  return static_cast<SoundHandle>(sounds_.size() - 1);
}

void OpenAlAudio::startStream(int channel, const Sound& sound) {
  const ALuint src = sources_[channel];
  auto ogg = std::make_unique<OggStream>();
  // Each play opens a fresh decoder, so a track always starts from its first sample.
  if (!ogg->open(sound.streamPath, sound.loop)) return;  // gone since it was loaded: silence
  Stream& st = streams_[channel];
  // A channel's stream buffers are created on its first stream and kept for later ones; if
  // creating them fails, they are zeroed so the next stream tries again.
  if (!st.buffers[0]) {
    alGetError();
    alGenBuffers(kStreamBuffers, st.buffers.data());
    if (alGetError() != AL_NO_ERROR) {
      st.buffers = {};
      return;
    }
  }
  st.format = ogg->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  st.ogg = std::move(ogg);
  st.drained = st.paused = false;
  alSourcei(src, AL_LOOPING, AL_FALSE);  // the stream loops itself
  int queued = 0;
  for (ALuint b : st.buffers)
    if (queueNext(channel, b)) ++queued;
  // Nothing could be queued (a file with no sound), so the channel is left streaming nothing.
  if (queued == 0) {
    endStream(channel);
    return;
  }
  alSourcePlay(src);
  // The thread starts while the caller holds mutex_, so its first refill waits until play returns.
  if (!worker_.joinable()) worker_ = std::thread([this] { streamWorker(); });
}

void OpenAlAudio::endStream(int channel) {
  Stream& st = streams_[channel];
  if (!st.ogg) return;
  alSourceStop(sources_[channel]);
  alSourcei(sources_[channel], AL_BUFFER, 0);  // lets go of every queued buffer
  st.ogg.reset();
  st.drained = st.paused = false;
}

bool OpenAlAudio::queueNext(int channel, ALuint buffer) {
  Stream& st = streams_[channel];
  if (st.drained) return false;
  // One buffer holds kStreamFrames frames of 16-bit samples: 4096 × 2 channels × 2 bytes = 16384
  // bytes for stereo.
  scratch_.resize(kStreamFrames * static_cast<size_t>(st.ogg->channels()) * 2);
  const size_t n = st.ogg->read(scratch_.data(), scratch_.size());
  // OggStream::read returns less than asked only when its stream has ended, so no further read is
  // tried for this stream.
  if (n < scratch_.size()) st.drained = true;
  if (n == 0) return false;
  alBufferData(buffer, st.format, scratch_.data(), static_cast<ALsizei>(n), st.ogg->sampleRate());
  alSourceQueueBuffers(sources_[channel], 1, &buffer);
  return true;
}

void OpenAlAudio::refill(int channel) {
  Stream& st = streams_[channel];
  if (!st.ogg) return;
  const ALuint src = sources_[channel];
  ALint processed = 0;
  alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
  // Each played buffer is refilled and queued again; one that gets no data stays off the queue.
  for (; processed > 0; --processed) {
    ALuint b = 0;
    alSourceUnqueueBuffers(src, 1, &b);
    queueNext(channel, b);
  }
  // The state is read after refilling, so the queued count already includes the buffers just
  // added.
  ALint state = 0, queued = 0;
  alGetSourcei(src, AL_SOURCE_STATE, &state);
  alGetSourcei(src, AL_BUFFERS_QUEUED, &queued);
  if (state != AL_STOPPED) return;
  if (queued == 0)
    endStream(channel);  // played to its end
  else if (!st.paused)
    alSourcePlay(src);  // ran dry before this refill: carry on
}

void OpenAlAudio::streamWorker() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The lock is held while refilling and released only during the wait; the destructor's notify
  // ends the wait early.
  while (!quit_) {
    for (int c = 0; c < kChannels; ++c) refill(c);
    wake_.wait_for(lock, std::chrono::milliseconds(40));
  }
}

// The channel is stopped, cleared and reset to full volume and normal rate even for an
// out-of-range handle, which therefore just silences it.
void OpenAlAudio::play(int channel, SoundHandle sound) {
  if (!usable(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const ALuint src = sources_[channel];
  alSourceStop(src);
  endStream(channel);
  alSourcei(src, AL_BUFFER, 0);
  // A fresh channel: full volume, normal rate.
  alSourcef(src, AL_GAIN, 1.0f);
  alSourcef(src, AL_PITCH, 1.0f);
  if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  const Sound& s = sounds_[sound];
  if (!s.streamPath.empty()) {
    startStream(channel, s);
    return;
  }
  if (!s.buffer) return;
  alSourcei(src, AL_BUFFER, static_cast<ALint>(s.buffer));
  alSourcei(src, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(src);
}

void OpenAlAudio::stop(int channel) {
  if (!usable(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  alSourceStop(sources_[channel]);
  endStream(channel);
}

void OpenAlAudio::pause(int channel) {
  if (!usable(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  ALint state = 0;
  alGetSourcei(sources_[channel], AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) alSourcePause(sources_[channel]);
  // A stream caught between running dry and its refill stays paused too.
  if (streams_[channel].ogg && state != AL_INITIAL) streams_[channel].paused = true;
}

void OpenAlAudio::resume(int channel) {
  if (!usable(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Stream& st = streams_[channel];
  ALint state = 0, queued = 0;
  alGetSourcei(sources_[channel], AL_SOURCE_STATE, &state);
  alGetSourcei(sources_[channel], AL_BUFFERS_QUEUED, &queued);
  // Plays again a source the game paused, or a paused stream that ran dry in the meantime and
  // still has buffers queued.
  if (state == AL_PAUSED || (st.ogg && st.paused && state == AL_STOPPED && queued > 0)) alSourcePlay(sources_[channel]);
  st.paused = false;
}

void OpenAlAudio::setVolume(int channel, float volume) {
  if (!usable(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  alSourcef(sources_[channel], AL_GAIN, std::max(0.0f, volume));
}

// Rates above 0.001 pass unchanged; 0 or a negative rate becomes 0.001.
void OpenAlAudio::setRate(int channel, float rate) {
  if (!usable(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  // OpenAL refuses a pitch of 0 or less; the slowest rate stands in for it.
  alSourcef(sources_[channel], AL_PITCH, std::max(0.001f, rate));
}

// Reports a stream that ran dry as playing only while it is not paused and still has buffers,
// since the next refill restarts it.
bool OpenAlAudio::isPlaying(int channel) const {
  if (!usable(channel)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  ALint state = 0;
  alGetSourcei(sources_[channel], AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return true;
  // A stream that ran dry is still playing: its refill starts it again.
  const Stream& st = streams_[channel];
  ALint queued = 0;
  alGetSourcei(sources_[channel], AL_BUFFERS_QUEUED, &queued);
  return st.ogg && !st.paused && state == AL_STOPPED && queued > 0;
}

}  // namespace zen
