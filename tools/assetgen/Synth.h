// Small synthesis toolkit shared by the sound effects and the music.
#pragma once

#include "Common.h"

#include <cstdint>
#include <vector>

namespace ag {

using Samples = std::vector<float>;

constexpr int kWavRate = 44100;

inline float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

enum class Wave { Sine, Saw, Square, Triangle };

// Band-limited (polyBLEP) oscillator with a double-precision phase, so long
// notes stay in tune.
class Osc {
 public:
  explicit Osc(double phase = 0.0) : phase_(phase) {}
  float step(Wave w, float freq, float rate, float pulseWidth = 0.5f);

 private:
  double phase_;
};

class Noise {
 public:
  explicit Noise(uint64_t seed) : rng_(seed) {}
  float white() { return rng_.bipolar(); }
  float uniform() { return rng_.uniform(); }

 private:
  Rng rng_;
};

// Zero-delay-feedback state-variable filter; cutoff may change every sample.
class Svf {
 public:
  struct Out {
    float lp, bp, hp;
  };
  Out step(float in, float cutoff, float q, float rate);

 private:
  float ic1_ = 0, ic2_ = 0;
  float lastCutoff_ = -1, lastRate_ = -1, g_ = 0;  // tan() only when the cutoff moves
};

class OnePole {
 public:
  float lowpass(float in, float cutoff, float rate);
  float highpass(float in, float cutoff, float rate) { return in - lowpass(in, cutoff, rate); }

 private:
  float z_ = 0;
};

// Envelope helpers, t in seconds.
float adsr(float t, float attack, float decay, float sustain, float release, float gateLength);
inline float expDecay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }
inline float attackDecay(float t, float attack, float tau) {
  if (t < 0) return 0.0f;
  return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}
// Exponential glide from f0 to f1 over `time` seconds, then holds f1.
inline float glide(float t, float f0, float f1, float time) {
  float u = clampf(t / time, 0.0f, 1.0f);
  return f0 * std::pow(f1 / f0, u);
}

// Finishing for a sound effect: high-pass away DC and rumble, remove the mean,
// fade both ends, then scale the peak to `peakDb` dBFS.
void finishEffect(Samples& s, float peakDb = -1.5f, float fadeInMs = 4.0f, float fadeOutMs = 25.0f);
void normalisePeak(Samples& s, float peakDb);

std::vector<uint8_t> encodeWav(const Samples& s, int rate = kWavRate);

// Ogg Vorbis (mono) with a fixed stream serial number, so the bytes never change.
std::vector<uint8_t> encodeOgg(const Samples& s, int rate, float quality, int serial);

}  // namespace ag
