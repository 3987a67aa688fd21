/*
 * Generates and packages mono audio: band-limited oscillators, a state-variable filter, one-pole
 * filters and an ADSR envelope produce and shape float samples in the range -1..1. finishEffect
 * then cleans and levels a finished effect. encodeWav or encodeOgg turns the buffer into file
 * bytes. Osc, Svf and OnePole keep their state between calls, so each voice needs its own
 * instance, stepped once per sample in order.
 */
#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace ag {

// Smooths a unit jump at phase wrap: t is the phase in 0..1 and dt the phase step. At t = 0 it
// gives -1, rising to 0 at t = dt. Just below 1 it gives nearly +1.
static float polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

float Osc::step(Wave w, float freq, float rate, float pw) {
  // Phase step in cycles per sample, held in 0..0.49. For example, 440 Hz at 44100 gives about
  // 0.00998. A negative frequency freezes the phase.
  double dt = std::min(0.49, std::max(0.0, static_cast<double>(freq) / rate));
  double t = phase_;
  float v = 0.0f;
  switch (w) {
    case Wave::Sine:
      v = static_cast<float>(std::sin(2.0 * 3.14159265358979 * t));
      break;
    case Wave::Saw:
      v = static_cast<float>(2.0 * t - 1.0) - polyBlep(t, dt);
      break;
    case Wave::Square: {
      // A square wave has two edges: the rise at phase 0 and the fall at pw. Shifting the phase by
      // 1 - pw moves the fall to phase 0, so the same correction applies there.
      v = t < pw ? 1.0f : -1.0f;
      v += polyBlep(t, dt);
      double t2 = t + 1.0 - pw;
      t2 -= std::floor(t2);
      v -= polyBlep(t2, dt);
      break;
    }
    case Wave::Triangle:
      v = static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
      break;
  }
  phase_ += dt;
  // A single subtraction is enough because dt never exceeds 0.49.
  if (phase_ >= 1.0) phase_ -= 1.0;
  return v;
}

Svf::Out Svf::step(float in, float cutoff, float q, float rate) {
  // The -1 starting values force g to be computed on the first call.
  if (cutoff != lastCutoff_ || rate != lastRate_) {
    lastCutoff_ = cutoff;
    lastRate_ = rate;
    // The cutoff is held between 10 Hz and 0.45 of the rate, so the tan argument stays below pi/2.
    g_ = std::tan(kPi * clampf(cutoff, 10.0f, rate * 0.45f) / rate);
  }
  const float g = g_;
  // Q is floored at 0.05, which caps the damping k at 20.
  float k = 1.0f / std::max(q, 0.05f);
  float a1 = 1.0f / (1.0f + g * (g + k));
  float a2 = g * a1;
  float a3 = g * a2;
  float v3 = in - ic2_;
  float v1 = a1 * ic1_ + a2 * v3;
  float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, v1, in - k * v1 - v2};
}

float OnePole::lowpass(float in, float cutoff, float rate) {
  // Coefficient for an exponential smoother. For example, 25 Hz at 44100 gives a ≈ 0.00356 per
  // sample.
  float a = 1.0f - std::exp(-2.0f * kPi * cutoff / rate);
  z_ += a * (in - z_);
  return z_;
}

float adsr(float t, float a, float d, float s, float r, float gate) {
  if (t < 0) return 0.0f;
  auto held = [&](float u) {
    if (u < a) return u / a;
    if (u < a + d) return 1.0f - (1.0f - s) * (u - a) / d;
    return s;
  };
  // After the gate closes, the level reached at that moment falls linearly to zero over r. If the
  // gate closes mid-attack, release starts from that partial level.
  if (t < gate) return held(t);
  float level = held(gate);
  float u = t - gate;
  return u >= r ? 0.0f : level * (1.0f - u / r);
}

void normalisePeak(Samples& s, float peakDb) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  if (peak <= 0.0f) return;
  float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& v : s) v *= gain;
}

void finishEffect(Samples& s, float peakDb, float fadeInMs, float fadeOutMs) {
  OnePole hp;
  for (float& v : s) v = hp.highpass(v, 25.0f, kWavRate);
  double mean = 0.0;
  for (float v : s) mean += v;
  mean /= static_cast<double>(s.size());
  for (float& v : s) v -= static_cast<float>(mean);
  // Fade lengths in samples; 4 ms gives 176 and 25 ms gives 1102.
  size_t in = static_cast<size_t>(fadeInMs * 0.001f * kWavRate);
  size_t out = static_cast<size_t>(fadeOutMs * 0.001f * kWavRate);
  for (size_t i = 0; i < in && i < s.size(); ++i)
    s[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(in));
  for (size_t i = 0; i < out && i < s.size(); ++i)
    s[s.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(out));
  normalisePeak(s, peakDb);
}

std::vector<uint8_t> encodeWav(const Samples& s, int rate) {
  std::vector<uint8_t> b;
  uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // RIFF size is the 36 header bytes after this field plus the data. For example, 1000 samples
  // give 2000 data bytes and 2036 here.
  put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, static_cast<uint32_t>(rate));
  put32(b, static_cast<uint32_t>(rate * 2));
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, dataBytes);
  for (float v : s) {
    long q = std::lround(clampf(v, -1.0f, 1.0f) * 32767.0f);
    put16(b, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))));
  }
  return b;
}

std::vector<uint8_t> encodeOgg(const Samples& s, int rate, float quality, int serial) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // If the encoder cannot be set up, the result is empty, which runJobs reports as a failed write.
  if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Zentara");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  // flush forces out partly filled pages; pageout emits only full ones.
  auto drainPages = [&](bool flush) {
    ogg_page og;
    while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
      out.insert(out.end(), og.header, og.header + og.header_len);
      out.insert(out.end(), og.body, og.body + og.body_len);
    }
  };

  ogg_packet header, headerComm, headerCode;
  vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &headerComm);
  ogg_stream_packetin(&os, &headerCode);
  // Flushing here puts the three header packets on pages ahead of any audio.
  drainPages(true);

  auto pump = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        drainPages(false);
      }
    }
  };
  const size_t chunk = 4096;
  for (size_t pos = 0; pos < s.size(); pos += chunk) {
    size_t n = std::min(chunk, s.size() - pos);
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    std::memcpy(buf[0], s.data() + pos, n * sizeof(float));
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    pump();
  }
  // Writing zero samples marks end of stream; the last pump and flush emit the remaining packets
  // and final page.
  vorbis_analysis_wrote(&vd, 0);
  pump();
  drainPages(true);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace ag
