// The three looping music tracks.
//
// The game slows each track down (menu 0.25, rave 0.33, techno 0.5), which
// lowers pitch and tempo together. So each track is composed at the tempo and
// pitch it should be heard at and rendered at a "virtual" sample rate of
// 44100 x rate; the samples are then stored as 44.1 kHz, and the game's
// slow-down restores them.
//
// Every note is written into a circular buffer one loop long, so tails that run
// past the end continue at the start; effects run over the loop twice and keep
// the second pass, which is already in steady state. The loop point is thus seamless.
#include "Jobs.h"
#include "Synth.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

namespace ag {
namespace {

class Song {
 public:
  Song(float playRate, float bpm, int bars) : fs(static_cast<float>(kWavRate) * playRate) {
    spb = 60.0 / bpm * fs;
    n = static_cast<size_t>(std::llround(spb * 4.0 * bars));
  }

  Samples bus() const { return Samples(n, 0.0f); }

  // Adds a voice starting at `beat`; `voice(t)` is called for every sample of
  // `tail` seconds and may keep its own state.
  template <typename F>
  void note(Samples& bus, double beat, float tail, F&& voice) const {
    size_t at = static_cast<size_t>(std::llround(beat * spb)) % n;
    size_t len = static_cast<size_t>(tail * fs);
    const float dt = 1.0f / fs;
    for (size_t i = 0; i < len; ++i) {
      bus[at] += voice(static_cast<float>(i) * dt);
      if (++at == n) at = 0;
    }
  }

  // Like note(), for sounds that repeat unchanged (drum hits, plucks): the
  // voice is rendered once per key and then mixed in like a sample.
  template <typename Factory>
  void hit(Samples& bus, double beat, const std::string& key, float tail, float gain, Factory&& make) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      auto voice = make();
      Samples rendered(static_cast<size_t>(tail * fs));
      for (size_t i = 0; i < rendered.size(); ++i) rendered[i] = voice(static_cast<float>(i) / fs);
      it = cache_.emplace(key, std::move(rendered)).first;
    }
    size_t at = static_cast<size_t>(std::llround(beat * spb)) % n;
    for (float v : it->second) {
      bus[at] += gain * v;
      if (++at == n) at = 0;
    }
  }

  // Runs a stateful per-sample process over the loop twice and keeps the
  // second pass, so its state at the loop start matches the loop end.
  template <typename F>
  void periodic(Samples& x, F&& process) const {
    for (size_t i = 0; i < n; ++i) process(x[i]);
    Samples out(n);
    for (size_t i = 0; i < n; ++i) out[i] = process(x[i]);
    x.swap(out);
  }

  // Sidechain-style ducking under every beat, the "pump" of dance music.
  void duck(Samples& x, float depth, float release) const {
    for (size_t i = 0; i < n; ++i) {
      double inBeat = std::fmod(static_cast<double>(i), spb) / fs;
      x[i] *= 1.0f - depth * std::exp(-static_cast<float>(inBeat) / release);
    }
  }

  float fs;
  double spb;
  size_t n;

 private:
  std::map<std::string, Samples> cache_;
};

void mixInto(Samples& dst, const Samples& src, float gain) {
  for (size_t i = 0; i < dst.size(); ++i) dst[i] += src[i] * gain;
}

// Feedback delay, processed periodically by the caller.
struct Delay {
  std::vector<float> line;
  size_t pos = 0;
  float feedback;
  float tone;
  OnePole damp;
  float fs;
  Delay(float seconds, float fb, float toneHz, float rate)
      : line(static_cast<size_t>(seconds * rate), 0.0f), feedback(fb), tone(toneHz), fs(rate) {}
  float operator()(float in) {
    float out = line[pos];
    line[pos] = in + damp.lowpass(out, tone, fs) * feedback;
    pos = (pos + 1) % line.size();
    return out;
  }
};

// A compact Schroeder reverb: four damped combs into two allpasses.
struct Reverb {
  struct Comb {
    std::vector<float> b;
    size_t p = 0;
    float fb, z = 0, damp;
    float step(float in) {
      float out = b[p];
      z = out + (z - out) * damp;
      b[p] = in + z * fb;
      p = (p + 1) % b.size();
      return out;
    }
  };
  struct Allpass {
    std::vector<float> b;
    size_t p = 0;
    float step(float in) {
      float bo = b[p];
      float out = -in + bo;
      b[p] = in + bo * 0.5f;
      p = (p + 1) % b.size();
      return out;
    }
  };
  std::array<Comb, 4> combs;
  std::array<Allpass, 2> aps;
  Reverb(float size, float fs) {
    const float combMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
    for (int i = 0; i < 4; ++i) {
      combs[i].b.assign(static_cast<size_t>(combMs[i] * 0.001f * fs * size * 2.0f), 0.0f);
      combs[i].fb = 0.84f;
      combs[i].damp = 0.3f;
    }
    const float apMs[2] = {5.0f, 1.7f};
    for (int i = 0; i < 2; ++i) aps[i].b.assign(static_cast<size_t>(apMs[i] * 0.001f * fs * size * 2.0f) + 1, 0.0f);
  }
  float operator()(float in) {
    float s = 0;
    for (Comb& c : combs) s += c.step(in);
    s *= 0.25f;
    for (Allpass& a : aps) s = a.step(s);
    return s;
  }
};

// ------------------------------------------------------------------ instruments

auto kick(float fs) {
  return [fs, o = Osc()](float t) mutable {
    float f = 45.0f + 115.0f * std::exp(-t / 0.03f);
    float v = o.step(Wave::Sine, f, fs) * std::exp(-t / 0.2f);
    return std::tanh(1.8f * v);
  };
}

auto clap(float fs, Noise& noise) {
  return [fs, &noise, f = Svf()](float t) mutable {
    float env = 0.0f;
    for (float at : {0.0f, 0.011f, 0.022f}) env += (t >= at) ? std::exp(-(t - at) / 0.005f) : 0.0f;
    env += (t >= 0.022f) ? 0.6f * std::exp(-(t - 0.022f) / 0.13f) : 0.0f;
    return f.step(noise.white(), std::min(1300.0f, fs * 0.4f), 1.4f, fs).bp * env;
  };
}

auto hat(float fs, Noise& noise, float decay) {
  return [fs, &noise, decay, f = Svf()](float t) mutable {
    return f.step(noise.white(), std::min(8000.0f, fs * 0.36f), 0.9f, fs).hp * std::exp(-t / decay);
  };
}

auto pluck(float fs, float hz, float decay, float bright) {
  return [fs, hz, decay, bright, o = Osc(), f = Svf()](float t) mutable {
    float env = attackDecay(t, 0.003f, decay);
    float v = o.step(Wave::Square, hz, fs, 0.3f);
    return f.step(v, std::min(fs * 0.4f, hz * (1.5f + bright * env)), 0.9f, fs).lp * env;
  };
}

// Detuned saws through a low-pass; gate and release in seconds.
auto padVoice(float fs, float hz, float gate, float attack, float release, float cutoff, int voices = 3) {
  std::array<Osc, 5> osc;
  for (int i = 0; i < 5; ++i) osc[i] = Osc(0.21 * i);
  return [=, f = Svf()](float t) mutable {
    float v = 0.0f;
    for (int i = 0; i < voices; ++i) {
      float det = 1.0f + 0.004f * (static_cast<float>(i) - static_cast<float>(voices - 1) * 0.5f);
      v += osc[i].step(Wave::Saw, hz * det, fs);
    }
    float env = adsr(t, attack, 0.5f, 0.8f, release, gate);
    return f.step(v / static_cast<float>(voices), cutoff, 0.7f, fs).lp * env;
  };
}

auto bellVoice(float fs, float hz, float tau) {
  return [=, c = Osc(), m = Osc(), h = Osc()](float t) mutable {
    float mod = m.step(Wave::Sine, hz * 3.5f, fs) * 1.2f * std::exp(-t / (tau * 0.25f));
    float v = c.step(Wave::Sine, hz + hz * 0.5f * mod, fs) + 0.3f * h.step(Wave::Sine, hz * 2.0f, fs);
    return v * attackDecay(t, 0.004f, tau);
  };
}

void finishTrack(Song& song, Samples& mix) {
  OnePole hp;
  song.periodic(mix, [&](float x) { return hp.highpass(x, 25.0f, song.fs); });
  // gentle saturation on the loudest peaks only, then headroom for the codec
  normalisePeak(mix, 0.0f);
  const float drive = 1.6f, norm = 1.0f / std::tanh(drive);
  for (float& v : mix) v = std::tanh(drive * v) * norm;
  normalisePeak(mix, -3.0f);
}

// ------------------------------------------------------------------ menu: slow ambient in D minor

Samples menuTrack() {
  Song song(0.25f, 60.0f, 32);
  const float fs = song.fs;
  // chord tones as MIDI notes; four bars each
  const std::vector<std::vector<int>> chords = {
      {50, 53, 57, 60, 64}, {46, 50, 53, 57, 62}, {43, 50, 53, 57, 58}, {45, 50, 52, 55, 57},
      {41, 48, 52, 57, 60}, {48, 52, 55, 62, 64}, {43, 50, 53, 58, 62}, {45, 50, 52, 57, 61},
  };
  Samples pad = song.bus(), sub = song.bus(), bells = song.bus(), wind = song.bus();
  Rng rng(0x4D454E55ull);
  for (size_t c = 0; c < chords.size(); ++c) {
    double beat = static_cast<double>(c) * 16.0;
    const auto& ch = chords[c];
    for (size_t k = 1; k < ch.size(); ++k)
      song.note(pad, beat, 22.0f, padVoice(fs, midiHz(static_cast<float>(ch[k])), 15.0f, 3.0f, 6.0f, 900.0f));
    song.note(sub, beat, 20.0f, [fs, hz = midiHz(static_cast<float>(ch[0] - 12)), o = Osc()](float t) mutable {
      return o.step(Wave::Sine, hz, fs) * adsr(t, 2.0f, 1.0f, 0.8f, 4.0f, 15.0f);
    });
    for (int step = 0; step < 8; ++step) {  // sparse bells, two beats apart
      if (rng.uniform() < 0.35f) continue;
      int tone = ch[static_cast<size_t>(rng.irange(1, static_cast<int>(ch.size()) - 1))] + 24 +
                 (rng.uniform() < 0.3f ? 12 : 0);
      song.note(bells, beat + step * 2.0 + (rng.uniform() < 0.3f ? 1.0 : 0.0), 4.0f,
                bellVoice(fs, midiHz(static_cast<float>(tone)), 1.2f));
    }
  }
  // wind: filtered noise whose colour drifts over the whole loop
  {
    Noise noise(0x57494E44ull);
    Svf f;
    for (size_t i = 0; i < song.n; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(song.n);
      float centre = 500.0f + 350.0f * std::sin(2.0f * kPi * u * 2.0f);
      wind[i] = f.step(noise.white(), centre, 3.0f, fs).bp * (0.6f + 0.4f * std::sin(2.0f * kPi * u * 4.0f));
    }
  }
  Delay echo(0.75f, 0.5f, 2500.0f, fs);
  Samples bellWet = bells;
  song.periodic(bellWet, [&](float x) { return echo(x); });
  Samples verbIn = pad;
  mixInto(verbIn, bells, 0.6f);
  mixInto(verbIn, bellWet, 0.6f);
  Reverb verb(2.2f, fs);
  song.periodic(verbIn, [&](float x) { return verb(x); });

  Samples mix = song.bus();
  mixInto(mix, pad, 0.5f);
  mixInto(mix, sub, 0.45f);
  mixInto(mix, bells, 0.18f);
  mixInto(mix, bellWet, 0.12f);
  mixInto(mix, wind, 0.12f);
  mixInto(mix, verbIn, 0.55f);
  finishTrack(song, mix);
  return mix;
}

// ------------------------------------------------------------------ rave: 130 BPM in A minor

Samples raveTrack() {
  Song song(0.33f, 130.0f, 64);
  const float fs = song.fs;
  Noise noise(0x52415645ull);
  // Am, F, C, G: two bars each
  const std::vector<std::array<int, 3>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  auto chordAt = [&](int bar) { return chords[static_cast<size_t>((bar / 2) % 4)]; };
  auto in = [](int bar, int from, int to) { return bar >= from && bar < to; };

  Samples drums = song.bus(), bass = song.bus(), stabs = song.bus(), arp = song.bus(), pad = song.bus(),
          fx = song.bus();
  const std::array<float, 16> hatVel = {0.5f, 0.25f, 0.7f, 0.3f, 0.5f, 0.25f, 0.7f,  0.35f,
                                        0.5f, 0.25f, 0.7f, 0.3f, 0.5f, 0.3f,  0.75f, 0.4f};
  const std::array<int, 5> stabSteps = {0, 3, 6, 10, 12};
  const std::array<int, 8> arpShape = {0, 1, 2, 3, 2, 1, 0, 2};
  for (int bar = 0; bar < 64; ++bar) {
    double b0 = bar * 4.0;
    auto ch = chordAt(bar);
    bool kicks = !in(bar, 32, 40);
    for (int beat = 0; beat < 4; ++beat) {
      double b = b0 + beat;
      if (kicks) song.hit(drums, b, "kick", 0.6f, 1.0f, [&] { return kick(fs); });
      if ((beat == 1 || beat == 3) && (in(bar, 8, 32) || in(bar, 40, 64)))
        song.hit(drums, b, "clap" + std::to_string(beat), 0.4f, 0.55f, [&] { return clap(fs, noise); });
      if (!in(bar, 32, 36))
        song.hit(drums, b + 0.5, "open" + std::to_string(beat % 2), 0.3f, 0.35f, [&] { return hat(fs, noise, 0.12f); });
      if (kicks) {  // offbeat octave bass
        int root = ch[0] - 24;
        for (int e = 0; e < 2; ++e) {
          int noteNum = root + (e ? 12 : 0);
          song.hit(bass, b + 0.5 + e * 0.25, "bass" + std::to_string(noteNum), 0.2f, 1.0f, [&] {
            return [fs, hz = midiHz(static_cast<float>(noteNum)), o = Osc(), s = Osc(), f = Svf()](float t) mutable {
              float env = attackDecay(t, 0.004f, 0.09f);
              float v = o.step(Wave::Saw, hz, fs) + 0.6f * s.step(Wave::Square, hz * 0.5f, fs);
              return f.step(v, 250.0f + 1600.0f * env, 1.2f, fs).lp * env;
            };
          });
        }
      }
    }
    for (int step = 0; step < 16; ++step) {
      double b = b0 + step * 0.25;
      if (in(bar, 16, 32) || in(bar, 40, 64))
        song.hit(drums, b, "closed" + std::to_string(step % 4), 0.08f, 0.3f * hatVel[static_cast<size_t>(step)],
                 [&] { return hat(fs, noise, 0.025f); });
      if (in(bar, 8, 64)) {  // arpeggio through the chord, up an octave on the way
        int idx = arpShape[static_cast<size_t>(step % 8)];
        int noteNum = (idx == 3 ? ch[0] + 12 : ch[static_cast<size_t>(idx)]) + 12;
        song.hit(arp, b, "arp" + std::to_string(noteNum), 0.3f, 1.0f,
                 [&] { return pluck(fs, midiHz(static_cast<float>(noteNum)), 0.1f, 5.0f); });
      }
    }
    if (in(bar, 16, 32) || in(bar, 48, 64))
      for (int s : stabSteps)
        for (int noteNum : ch)
          for (int oct : {0, 12})
            song.hit(stabs, b0 + s * 0.25, "stab" + std::to_string(noteNum + oct), 0.35f, 1.0f, [&] {
              return [fs, hz = midiHz(static_cast<float>(noteNum + oct)), o1 = Osc(0.1), o2 = Osc(0.6),
                      f = Svf()](float t) mutable {
                float env = attackDecay(t, 0.003f, 0.11f);
                float v = o1.step(Wave::Saw, hz * 0.996f, fs) + o2.step(Wave::Saw, hz * 1.004f, fs);
                return f.step(v, 700.0f + 2800.0f * env, 0.9f, fs).lp * env;
              };
            });
    if (bar % 2 == 0 && in(bar, 24, 48))
      for (int noteNum : ch)
        song.note(pad, b0, 5.0f, padVoice(fs, midiHz(static_cast<float>(noteNum)), 3.4f, 0.6f, 1.2f, 1400.0f));
    if (in(bar, 38, 40))  // snare roll into the drop
      for (int step = 0; step < 16; ++step)
        song.hit(drums, b0 + step * 0.25, "clap" + std::to_string(step % 4), 0.4f,
                 0.2f + 0.4f * static_cast<float>((bar - 38) * 16 + step) / 32.0f, [&] { return clap(fs, noise); });
  }
  // noise riser over the break
  {
    Svf f;
    double from = 36 * 4.0 * song.spb, to = 40 * 4.0 * song.spb;
    for (size_t i = static_cast<size_t>(from); i < static_cast<size_t>(to); ++i) {
      float u = static_cast<float>((static_cast<double>(i) - from) / (to - from));
      fx[i] = f.step(noise.white(), 300.0f + u * fs * 0.3f, 2.0f, fs).bp * u * u;
    }
  }
  Delay echo(static_cast<float>(0.75 * 60.0 / 130.0), 0.4f, 3000.0f, fs);
  Samples arpWet = arp;
  song.periodic(arpWet, [&](float x) { return echo(x); });
  Reverb verb(1.2f, fs);
  Samples verbIn = pad;
  mixInto(verbIn, stabs, 0.5f);
  song.periodic(verbIn, [&](float x) { return verb(x); });
  song.duck(bass, 0.3f, 0.08f);
  song.duck(pad, 0.5f, 0.15f);
  song.duck(verbIn, 0.4f, 0.15f);

  Samples mix = song.bus();
  mixInto(mix, drums, 0.8f);
  mixInto(mix, bass, 0.45f);
  mixInto(mix, stabs, 0.16f);
  mixInto(mix, arp, 0.18f);
  mixInto(mix, arpWet, 0.1f);
  mixInto(mix, pad, 0.22f);
  mixInto(mix, verbIn, 0.25f);
  mixInto(mix, fx, 0.25f);
  finishTrack(song, mix);
  return mix;
}

// ------------------------------------------------------------------ techno: 132 BPM in F minor

Samples technoTrack() {
  Song song(0.5f, 132.0f, 40);
  const float fs = song.fs;
  Noise noise(0x5445434Eull);
  auto in = [](int bar, int from, int to) { return bar >= from && bar < to; };
  Samples drums = song.bus(), acid = song.bus(), chords = song.bus(), pad = song.bus(), rumble = song.bus();

  // 16-step acid line (semitones above F1), -1 = rest; accents on some steps
  const std::array<int, 16> line = {0, 0, 12, -1, 0, 3, -1, 0, 10, 0, 7, -1, 0, 15, 12, 3};
  const std::array<int, 16> accent = {1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
  const std::array<float, 16> hatVel = {0.35f, 0.2f, 0.8f, 0.25f, 0.35f, 0.2f,  0.8f, 0.3f,
                                        0.35f, 0.2f, 0.8f, 0.25f, 0.35f, 0.25f, 0.8f, 0.4f};
  const float root = 29.0f;  // F1

  for (int bar = 0; bar < 40; ++bar) {
    double b0 = bar * 4.0;
    bool kicks = !in(bar, 24, 28);
    for (int beat = 0; beat < 4; ++beat) {
      double b = b0 + beat;
      if (kicks) {
        song.hit(drums, b, "kick", 0.6f, 1.0f, [&] { return kick(fs); });
        // a low tone after each kick: the rumble
        song.hit(rumble, b + 0.5, "rumble", 0.35f, 1.0f, [&] {
          return [fs, o = Osc(), hz = midiHz(root + 12)](float t) mutable {
            return o.step(Wave::Sine, hz, fs) * attackDecay(t, 0.01f, 0.12f);
          };
        });
      }
      if ((beat == 1 || beat == 3) && (in(bar, 8, 24) || in(bar, 28, 40)))
        song.hit(drums, b, "clap" + std::to_string(beat), 0.4f, 0.5f, [&] { return clap(fs, noise); });
      if (in(bar, 8, 24) || in(bar, 28, 40))
        song.hit(drums, b + 0.5, "open" + std::to_string(beat % 2), 0.3f, 0.3f, [&] { return hat(fs, noise, 0.15f); });
      if (in(bar, 16, 24) || in(bar, 32, 40))
        song.hit(drums, b, "ride" + std::to_string(beat % 2), 0.6f, 0.1f, [&] { return hat(fs, noise, 0.4f); });
    }
    for (int step = 0; step < 16; ++step) {
      double b = b0 + step * 0.25;
      if (in(bar, 4, 40))
        song.hit(drums, b, "closed" + std::to_string(step % 4), 0.06f, 0.3f * hatVel[static_cast<size_t>(step)],
                 [&] { return hat(fs, noise, 0.02f); });
      int note = line[static_cast<size_t>(step)];
      if (note < 0 || !in(bar, 4, 40)) continue;
      // The filter sweep is a whole number of cycles over the loop, so it meets itself at the seam.
      // (in 1/32 steps, so repeated notes can share one rendering)
      int level = static_cast<int>(
          std::lround(16.0f - 16.0f * std::cos(2.0f * kPi * static_cast<float>(b / (40.0 * 4.0)) * 2.0f)));
      float sweep = static_cast<float>(level) / 32.0f;
      float acc = accent[static_cast<size_t>(step)] ? 1.0f : 0.0f;
      float hz = midiHz(root + 12.0f + static_cast<float>(note));
      std::string key = "acid" + std::to_string(note) + "/" + std::to_string(level) + (acc > 0 ? "!" : "");
      song.hit(acid, b, key, 0.25f, 1.0f, [&] {
        return [fs, hz, sweep, acc, o = Osc(), f = Svf()](float t) mutable {
          float env = adsr(t, 0.003f, 0.05f, 0.6f, 0.04f, 0.1f) * (0.7f + 0.5f * acc);
          float fenv = std::exp(-t / (0.05f + 0.1f * acc));
          float cutoff = 180.0f + (400.0f + 2200.0f * sweep) * fenv * (1.0f + acc);
          return std::tanh(1.5f * f.step(o.step(Wave::Saw, hz, fs), cutoff, 5.0f + 4.0f * acc, fs).lp) * env;
        };
      });
    }
    if (in(bar, 12, 40) && !in(bar, 24, 28)) {  // dub chord on the "and" of two, into a delay
      for (int noteNum : {53, 56, 60, 63})
        song.hit(chords, b0 + 1.5, "dub" + std::to_string(noteNum), 0.4f, 1.0f, [&] {
          return [fs, hz = midiHz(static_cast<float>(noteNum)), o1 = Osc(), o2 = Osc(0.5), f = Svf()](float t) mutable {
            float env = attackDecay(t, 0.003f, 0.08f);
            float v = o1.step(Wave::Saw, hz * 0.997f, fs) + o2.step(Wave::Saw, hz * 1.003f, fs);
            return f.step(v, 500.0f + 1800.0f * env, 1.5f, fs).bp * env;
          };
        });
    }
    if (bar % 4 == 0 && in(bar, 20, 32)) {
      const std::vector<int> fm9 = {53, 56, 60, 63, 67}, db = {49, 53, 56, 60, 65};
      for (int noteNum : ((bar / 4) % 2 == 0 ? fm9 : db))
        song.note(pad, b0, 10.0f, padVoice(fs, midiHz(static_cast<float>(noteNum)), 7.0f, 1.5f, 2.5f, 1100.0f));
    }
  }
  Delay echo(static_cast<float>(0.75 * 60.0 / 132.0), 0.55f, 1800.0f, fs);
  Samples chordWet = chords;
  song.periodic(chordWet, [&](float x) { return echo(x); });
  Reverb verb(1.6f, fs);
  Samples verbIn = pad;
  mixInto(verbIn, chordWet, 0.5f);
  song.periodic(verbIn, [&](float x) { return verb(x); });
  song.duck(acid, 0.35f, 0.1f);
  song.duck(pad, 0.5f, 0.15f);
  song.duck(rumble, 0.5f, 0.05f);

  Samples mix = song.bus();
  mixInto(mix, drums, 0.8f);
  mixInto(mix, rumble, 0.3f);
  mixInto(mix, acid, 0.22f);
  mixInto(mix, chords, 0.12f);
  mixInto(mix, chordWet, 0.12f);
  mixInto(mix, pad, 0.2f);
  mixInto(mix, verbIn, 0.25f);
  finishTrack(song, mix);
  return mix;
}

}  // namespace

// Modest quality: the tracks are slowed down in play, so what the encoder
// keeps above ~15 kHz would be heard at 4-7 kHz; a mid setting is plenty.
std::vector<Job> musicJobs() {
  return {
      {"Sounds/music.ogg", [] { return encodeOgg(menuTrack(), kWavRate, 0.2f, 0x5A454E31); }},
      {"Sounds/rave.ogg", [] { return encodeOgg(raveTrack(), kWavRate, 0.2f, 0x5A454E32); }},
      {"Sounds/techno.ogg", [] { return encodeOgg(technoTrack(), kWavRate, 0.2f, 0x5A454E33); }},
  };
}

}  // namespace ag
