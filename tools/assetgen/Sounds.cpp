// Sound effects, all synthesised: oscillators, noise, filters and envelopes.
#include "Jobs.h"
#include "Synth.h"

#include <algorithm>

namespace ag {
namespace {

// Every length and oscillator step here uses this sample rate. At the 44.1 kHz that kWavRate
// stands for, make(0.16f) truncates 0.16 × 44100 to 7056 silent samples.
constexpr float R = static_cast<float>(kWavRate);

Samples make(float seconds) { return Samples(static_cast<size_t>(seconds * R), 0.0f); }
float timeOf(size_t i) { return static_cast<float>(i) / R; }

// A short bell: a sine with a quieter octave and a slight FM shimmer.
float bell(Osc& a, Osc& b, Osc& m, float f, float t, float tau) {
  // The modulator runs at 3.5 times the note and decays with tau × 0.3, so the FM shimmer dies
  // well before the tone does.
  float mod = m.step(Wave::Sine, f * 3.5f, R) * 0.8f * expDecay(t, tau * 0.3f);
  // The peak modulation is 0.8, so the carrier's frequency wobbles by at most 0.8 %. The octave
  // partial is mixed at 0.35 of the fundamental.
  float v = a.step(Wave::Sine, f * (1.0f + 0.01f * mod), R) + 0.35f * b.step(Wave::Sine, f * 2.0f, R);
  return v * attackDecay(t, 0.003f, tau);
}

// Renders a note sequence (start seconds, MIDI note) with a per-note voice.
template <typename Voice>
void sequence(Samples& s, const std::vector<std::pair<float, float>>& notes, float noteLen, Voice voice) {
  // Each note gets fresh oscillators, so every note starts from the same phase. Notes add into s,
  // so overlapping notes sum rather than replace each other.
  for (auto [start, note] : notes) {
    size_t from = static_cast<size_t>(start * R);
    size_t len = static_cast<size_t>(noteLen * R);
    Osc o1, o2, o3;
    float f = midiHz(note);
    // The bound on from + i truncates a note that runs past the end of the buffer. A note starting
    // at or beyond s.size() adds nothing.
    for (size_t i = 0; i < len && from + i < s.size(); ++i) s[from + i] += voice(o1, o2, o3, f, timeOf(i));
  }
}

Samples bshot() {
  Samples s = make(0.16f);
  Osc o;
  Noise n(11);
  Svf lp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float f = glide(t, 1500.0f, 320.0f, 0.12f);
    float v = o.step(Wave::Square, f, R, 0.3f) + 0.3f * n.white() * expDecay(t, 0.01f);
    s[i] = lp.step(v, 4000.0f, 0.8f, R).lp * attackDecay(t, 0.002f, 0.05f);
  }
  finishEffect(s);
  return s;
}

Samples electric() {
  Samples s = make(0.45f);
  Osc a, b;
  Noise n(21);
  Svf bp;
  float gate = 1.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // A new gate is drawn every 220 samples, about 5 ms at 44.1 kHz. There is a 30 % chance it
    // drops to 0.15; otherwise it lands between 0.5 and 1. The gate is held until the next draw.
    if (i % 220 == 0) gate = n.uniform() < 0.3f ? 0.15f : 0.5f + 0.5f * n.uniform();  // crackle every 5 ms
    // Multiplying a saw by a square ring-modulates the two, giving a buzz made of sum and
    // difference tones rather than 110 Hz and 173 Hz themselves.
    float buzz = a.step(Wave::Saw, 110.0f, R) * b.step(Wave::Square, 173.0f, R);
    float v = 0.6f * buzz + 0.8f * n.white();
    v = bp.step(v, 2200.0f + 800.0f * std::sin(t * 40.0f), 1.2f, R).bp;
    s[i] = v * gate * attackDecay(t, 0.004f, 0.16f);
  }
  finishEffect(s);
  return s;
}

Samples zap1() {
  Samples s = make(0.3f);
  Osc o;
  Noise n(31);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float v = o.step(Wave::Sine, glide(t, 1800.0f, 110.0f, 0.25f), R) + 0.4f * n.white() * expDecay(t, 0.03f);
    s[i] = v * attackDecay(t, 0.002f, 0.09f);
  }
  finishEffect(s);
  return s;
}

Samples zap2() {
  Samples s = make(0.35f);
  Osc c, m;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float f = glide(t, 700.0f, 90.0f, 0.3f);
    float mod = m.step(Wave::Sine, f * 1.5f, R) * 4.0f * expDecay(t, 0.1f);
    s[i] = c.step(Wave::Sine, f * (1.0f + 0.5f * mod), R) * attackDecay(t, 0.002f, 0.1f);
  }
  finishEffect(s);
  return s;
}

Samples zap3() {
  Samples s = make(0.3f);
  Osc o;
  Noise n(41);
  Svf lp;
  float held = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float v = o.step(Wave::Square, glide(t, 950.0f, 60.0f, 0.26f), R) + 0.5f * n.white();
    // Sample-and-hold every 6 samples cuts the effective rate to R / 6, about 7350 Hz, for the
    // aliasing grit. The 5 kHz low-pass then takes the harshest steps off.
    if (i % 6 == 0) held = v;  // crushed, gritty
    s[i] = lp.step(held, 5000.0f, 0.7f, R).lp * attackDecay(t, 0.002f, 0.08f);
  }
  finishEffect(s);
  return s;
}

Samples zappy() {
  Samples s = make(0.4f);
  Osc o, lfo;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // The 28 Hz LFO swings the gliding pitch by ±35 %, giving a warble on top of the fall.
    float f = glide(t, 900.0f, 200.0f, 0.35f) * (1.0f + 0.35f * lfo.step(Wave::Sine, 28.0f, R));
    s[i] = o.step(Wave::Triangle, f, R) * attackDecay(t, 0.003f, 0.13f);
  }
  finishEffect(s);
  return s;
}

Samples chink() {
  Samples s = make(0.3f);
  const float partials[4] = {2350.0f, 3512.0f, 5230.0f, 6810.0f};
  const float taus[4] = {0.11f, 0.075f, 0.05f, 0.03f};
  Osc o[4];
  Noise n(51);
  Svf hp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float v = 0.0f;
    for (int k = 0; k < 4; ++k)
      v += o[k].step(Wave::Sine, partials[k], R) * expDecay(t, taus[k]) / static_cast<float>(k + 1);
    // A 4 ms burst of high-passed noise makes the initial click.
    v += 0.6f * hp.step(n.white(), 6000.0f, 0.7f, R).hp * expDecay(t, 0.004f);
    s[i] = v;
  }
  finishEffect(s, -1.5f, 1.0f);
  return s;
}

// A boom: falling low-passed noise over a sinking thump.
float boom(Svf& lp, Osc& thump, Noise& n, float t, float length) {
  // The noise cutoff falls from 3200 Hz to 90 Hz over 70 % of the boom's length, so longer booms
  // darken more slowly.
  float cutoff = glide(t, 3200.0f, 90.0f, length * 0.7f);
  float noise = lp.step(n.white(), cutoff, 0.9f, R).lp;
  float body = thump.step(Wave::Sine, glide(t, 95.0f, 32.0f, 0.4f), R) * expDecay(t, 0.28f);
  // tanh soft-clips the noise plus thump, so the loud onset saturates instead of spiking.
  return std::tanh(1.6f * (noise * attackDecay(t, 0.003f, length * 0.3f) + 0.9f * body));
}

Samples explosion() {
  Samples s = make(1.6f);
  Svf lp;
  Osc thump;
  Noise n(61);
  for (size_t i = 0; i < s.size(); ++i) s[i] = boom(lp, thump, n, timeOf(i), 1.6f);
  finishEffect(s, -1.5f, 2.0f, 60.0f);
  return s;
}

Samples destroy() {
  Samples s = make(2.6f);
  Svf lp1, lp2, crackF, sawF;
  Osc th1, th2, saw;
  Noise n1(71), n2(72), n3(73);
  float crack = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float v = boom(lp1, th1, n1, t, 2.4f);
    // The second boom is evaluated on every sample, so its filter and noise state keep advancing,
    // but its output is multiplied by zero until t passes 0.35 s.
    v += 0.8f * boom(lp2, th2, n2, t - 0.35f, 1.8f) * (t > 0.35f ? 1.0f : 0.0f);
    // The trigger chance decays with t, so crackles thin out over time. A trigger resets crack to
    // 1, and the 0.995-per-sample decay halves it in about 138 samples, roughly 3 ms.
    if (n3.uniform() < 0.004f * expDecay(t, 0.8f)) crack = 1.0f;  // random crackles
    crack *= 0.995f;
    v += 0.5f * crackF.step(n3.white() * crack, 2500.0f, 1.0f, R).bp;
    // The saw falls from 420 Hz to 35 Hz over 2 s under a fixed 900 Hz low-pass, giving a sinking
    // groan beneath the booms.
    v += 0.25f * sawF.step(saw.step(Wave::Saw, glide(t, 420.0f, 35.0f, 2.0f), R), 900.0f, 0.7f, R).lp *
         attackDecay(t, 0.05f, 0.7f);
    s[i] = v;
  }
  finishEffect(s, -1.5f, 2.0f, 120.0f);
  return s;
}

Samples endnoise() {
  Samples s = make(1.6f);
  Noise n(81);
  Svf bp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float u = t / 1.6f;
    // With u going from 0 to 1, sin² takes the band centre from 300 Hz up to 3100 Hz at the
    // midpoint and back to 300 Hz at the end.
    float centre = 300.0f + 2800.0f * std::sin(kPi * u) * std::sin(kPi * u);
    // Squaring this in the output gives an envelope that is zero at both ends and peaks at 0.8 s.
    float env = std::sin(kPi * u);
    s[i] = bp.step(n.white(), centre, 2.0f, R).bp * env * env;
  }
  finishEffect(s, -1.5f, 10.0f, 50.0f);
  return s;
}

// The game plays this at 0.85 of its rate, so it is tuned up to land on C major.
Samples complete() {
  Samples s = make(1.6f);
  // The shift is 12 × log2(1/0.85), about 2.81 semitones, which is exactly what playback at 0.85
  // rate takes away. Note 72 + up therefore sounds as 72.
  const float up = 12.0f * std::log2(1.0f / 0.85f);
  // The notes are an arpeggio 0.11 s apart, each ringing for 1.1 s, so they overlap into a chord.
  sequence(s, {{0.0f, 72 + up}, {0.11f, 76 + up}, {0.22f, 79 + up}, {0.33f, 84 + up}, {0.44f, 88 + up}}, 1.1f,
           [](Osc& a, Osc& b, Osc& m, float f, float t) { return bell(a, b, m, f, t, 0.35f); });
  finishEffect(s, -1.5f, 2.0f, 80.0f);
  return s;
}

float brass(Osc& a, Osc& b, Svf& f, float hz, float t, float len) {
  // The cutoff follows the envelope from 600 Hz up to 4100 Hz, so the note brightens as it swells
  // and darkens as it releases.
  float env = adsr(t, 0.02f, 0.1f, 0.75f, 0.15f, len);
  float v = a.step(Wave::Saw, hz, R) + b.step(Wave::Saw, hz * 1.006f, R);
  return f.step(v, 600.0f + 3500.0f * env, 0.8f, R).lp * env;
}

Samples gameComplete() {
  Samples s = make(2.8f);
  struct N {
    float start, len, note;
  };
  // The last four notes all start at 0.98 s, forming a held chord of 72, 76, 79 and 84 for 1.5 s.
  const std::vector<N> notes = {{0.0f, 0.14f, 67}, {0.16f, 0.14f, 72}, {0.32f, 0.14f, 76},
                                {0.48f, 0.3f, 79}, {0.82f, 0.14f, 76}, {0.98f, 1.5f, 79},
                                {0.98f, 1.5f, 84}, {0.98f, 1.5f, 76},  {0.98f, 1.5f, 72}};
  for (const N& nt : notes) {
    Osc a, b;
    Svf f;
    size_t from = static_cast<size_t>(nt.start * R);
    float hz = midiHz(nt.note);
    for (size_t i = 0; from + i < s.size(); ++i) {
      float t = timeOf(i);
      // Rendering continues 0.2 s past the note's length to let its release finish. The loop
      // condition stops it earlier if the buffer ends first.
      if (t > nt.len + 0.2f) break;
      s[from + i] += 0.5f * brass(a, b, f, hz, t, nt.len);
    }
  }
  Noise n(91);
  Svf cym;
  // The cymbal starts at the same sample as the final chord, and its decay time is measured from
  // there.
  size_t hit = static_cast<size_t>(0.98f * R);
  for (size_t i = hit; i < s.size(); ++i)
    s[i] += 0.25f * cym.step(n.white(), 7000.0f, 0.7f, R).hp * expDecay(timeOf(i - hit), 0.5f);
  finishEffect(s, -1.5f, 2.0f, 150.0f);
  return s;
}

Samples gameOver() {
  Samples s = make(2.2f);
  Osc a, b, lfo;
  Svf f;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // The pitch sinks from 220 Hz to 52 Hz with a 5 Hz vibrato of ±1.2 %. The second saw, at 1.01
    // times this pitch, beats against the first.
    float hz = glide(t, 220.0f, 52.0f, 1.8f) * (1.0f + 0.012f * lfo.step(Wave::Sine, 5.0f, R));
    float v = a.step(Wave::Saw, hz, R) + b.step(Wave::Saw, hz * 1.01f, R);
    float env = adsr(t, 0.03f, 0.3f, 0.7f, 0.6f, 1.5f);
    s[i] = f.step(v, glide(t, 2500.0f, 200.0f, 2.0f), 1.0f, R).lp * env;
  }
  finishEffect(s, -1.5f, 4.0f, 100.0f);
  return s;
}

// The unused third oscillator lets chip be passed straight to sequence, whose voices take three.
float chip(Osc& a, Osc& b, Osc&, float f, float t) {
  return (0.6f * a.step(Wave::Square, f, R, 0.25f) + 0.4f * b.step(Wave::Triangle, f * 2.0f, R)) *
         attackDecay(t, 0.002f, 0.09f);
}

Samples invincibleJingle() {
  Samples s = make(0.9f);
  std::vector<std::pair<float, float>> notes;
  const float steps[] = {72, 76, 79, 84, 88, 91, 96};
  // Seven notes 55 ms apart put the last one at 0.33 s.
  for (int i = 0; i < 7; ++i) notes.push_back({0.055f * static_cast<float>(i), steps[i]});
  sequence(s, notes, 0.5f, chip);
  Osc a, b;
  Osc trem;
  for (size_t i = 0; i < s.size(); ++i) {  // shimmering tail
    float t = timeOf(i);
    float sh = (a.step(Wave::Sine, midiHz(96), R) + b.step(Wave::Sine, midiHz(91) * 1.003f, R)) *
               (0.5f + 0.5f * trem.step(Wave::Sine, 14.0f, R));
    // The tail's time base is shifted by 0.35 s, so its envelope starts just after the final
    // arpeggio note.
    s[i] += 0.25f * sh * attackDecay(t - 0.35f, 0.05f, 0.2f);
  }
  finishEffect(s, -1.5f, 2.0f, 60.0f);
  return s;
}

Samples laserJingle() {
  Samples s = make(0.75f);
  sequence(s, {{0.0f, 81}, {0.07f, 76}, {0.14f, 81}, {0.21f, 88}, {0.28f, 93}}, 0.45f,
           [](Osc& a, Osc& b, Osc& lfo, float f, float t) {
             float vib = 1.0f + 0.01f * lfo.step(Wave::Sine, 9.0f, R);
             return (0.7f * a.step(Wave::Saw, f * vib, R) + 0.3f * b.step(Wave::Square, f * 0.5f, R)) *
                    attackDecay(t, 0.002f, 0.1f);
           });
  Svf f;
  // The low-pass runs over the finished mix of every note, with a single filter state across note
  // boundaries.
  for (size_t i = 0; i < s.size(); ++i) s[i] = f.step(s[i], 6000.0f, 0.8f, R).lp;
  finishEffect(s, -1.5f, 2.0f, 60.0f);
  return s;
}

Samples oneUp() {
  Samples s = make(0.8f);
  sequence(s, {{0.0f, 76}, {0.08f, 79}, {0.16f, 88}, {0.24f, 84}, {0.32f, 86}, {0.40f, 91}}, 0.3f, chip);
  finishEffect(s, -1.5f, 2.0f, 60.0f);
  return s;
}

Samples scoreUp() {
  Samples s = make(0.6f);
  sequence(s, {{0.0f, 83}, {0.07f, 88}}, 0.5f, [](Osc& a, Osc& b, Osc&, float f, float t) {
    return (0.7f * a.step(Wave::Square, f, R, 0.5f) + 0.3f * b.step(Wave::Sine, f * 3.0f, R)) *
           attackDecay(t, 0.002f, 0.12f);
  });
  finishEffect(s, -1.5f, 2.0f, 50.0f);
  return s;
}

Samples threeJingle() {
  Samples s = make(0.75f);
  std::vector<std::pair<float, float>> notes;
  for (int rep = 0; rep < 3; ++rep)
    for (float echo : {0.0f, 0.12f})
      notes.push_back({0.09f * static_cast<float>(rep) + echo, 84.0f + 4.0f * static_cast<float>(rep) - echo * 10.0f});
  sequence(s, notes, 0.35f, chip);
  finishEffect(s, -1.5f, 2.0f, 50.0f);
  return s;
}

Samples rescueGet() {
  Samples s = make(0.35f);
  Osc a, b;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    s[i] = (a.step(Wave::Sine, 1318.5f, R) + 0.25f * b.step(Wave::Sine, 2637.0f, R)) * attackDecay(t, 0.004f, 0.09f);
  }
  finishEffect(s, -1.5f, 3.0f, 30.0f);
  return s;
}

Samples rezIn() {
  Samples s = make(1.2f);
  Osc o[6], trem;
  // These are the tones of an A major chord across two octaves, starting at A at 440 Hz.
  const float base[6] = {440.0f, 554.4f, 659.3f, 880.0f, 1108.7f, 1318.5f};
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    // rise goes from 1 to 2 over one second, so the whole chord climbs an octave.
    float rise = glide(t, 1.0f, 2.0f, 1.0f);
    float v = 0.0f;
    // The k × 0.2 % detune keeps the partials slightly off their ratios, so they beat and shimmer.
    for (int k = 0; k < 6; ++k) v += o[k].step(Wave::Sine, base[k] * rise * (1.0f + 0.002f * static_cast<float>(k)), R);
    float env = adsr(t, 0.4f, 0.2f, 0.7f, 0.45f, 0.75f);
    s[i] = v * env * (0.65f + 0.35f * trem.step(Wave::Sine, 12.0f, R));
  }
  finishEffect(s, -1.5f, 5.0f, 60.0f);
  return s;
}

Samples warp() {
  Samples s = make(1.4f);
  Osc o, o2;
  Noise n(101);
  Svf f;
  // The 2048-sample ring holds the longest sweep delay, 340 samples, with room to spare.
  std::vector<float> delay(2048, 0.0f);
  size_t w = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = timeOf(i);
    float hz = glide(t, 70.0f, 1700.0f, 1.0f);
    float v = o.step(Wave::Saw, hz, R) + o2.step(Wave::Saw, hz * 1.5f, R) * 0.5f + 0.3f * n.white();
    v = f.step(v, hz * 4.0f, 1.5f, R).lp;
    // flanger: a short delay swept by a slow sine
    float d = 40.0f + 300.0f * (0.5f + 0.5f * std::sin(2.0f * kPi * 0.9f * t));
    // The ring size is added before subtracting, so the unsigned index never wraps below zero.
    size_t r = (w + delay.size() - static_cast<size_t>(d)) % delay.size();
    float out = v + 0.7f * delay[r];
    // The write happens after the read, so the tap lags by d samples rather than d − 1.
    delay[w] = v;
    w = (w + 1) % delay.size();
    s[i] = out * adsr(t, 0.1f, 0.2f, 0.8f, 0.35f, 1.0f);
  }
  finishEffect(s, -1.5f, 4.0f, 60.0f);
  return s;
}

}  // namespace

std::vector<Job> soundJobs() {
  // Each output path is paired with the function that synthesises its samples.
  const std::vector<std::pair<const char*, Samples (*)()>> list = {
      {"Sounds/bshot.wav", bshot},
      {"Sounds/chink.wav", chink},
      {"Sounds/complete.wav", complete},
      {"Sounds/destroy11.wav", destroy},
      {"Sounds/Electric.wav", electric},
      {"Sounds/endnoise.wav", endnoise},
      {"Sounds/Explosion2.wav", explosion},
      {"Sounds/gamecomplete.wav", gameComplete},
      {"Sounds/gover.wav", gameOver},
      {"Sounds/invincible.wav", invincibleJingle},
      {"Sounds/laser.wav", laserJingle},
      {"Sounds/oneup.wav", oneUp},
      {"Sounds/rescget.wav", rescueGet},
      {"Sounds/rezin.wav", rezIn},
      {"Sounds/scoreup.wav", scoreUp},
      {"Sounds/three.wav", threeJingle},
      {"Sounds/warp.wav", warp},
      {"Sounds/zap.wav", zap1},
      {"Sounds/zap2.wav", zap2},
      {"Sounds/zap3.wav", zap3},
      {"Sounds/zappy.wav", zappy},
  };
  std::vector<Job> jobs;
  // Each job captures only a function pointer, so the synthesis and WAV encoding run when the
  // job's make is called, not while the list is built.
  for (auto [path, fn] : list) jobs.push_back({path, [fn] { return encodeWav(fn()); }});
  return jobs;
}

}  // namespace ag
