#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace furrow::synth {

namespace {

constexpr double kTau = 6.283185307179586;

// A small deterministic random source: the same clip on every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  uint32_t state_;
};

size_t Wrap(long i, size_t n) {
  const long len = static_cast<long>(n);
  return static_cast<size_t>(((i % len) + len) % len);
}

// A buffer whose writes past the end wrap to the start.
struct Ring {
  std::vector<float> s;
  explicit Ring(size_t n) : s(n, 0.0f) {}
  void Add(long i, float v) { s[Wrap(i, s.size())] += v; }
};

// Two-pole resonant band-pass, for shaping noise.
class Resonator {
 public:
  Resonator(double hz, double q) {
    const double w = kTau * hz / kSampleRate, alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  float Step(float x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double b0_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass.
class LowPass {
 public:
  explicit LowPass(double hz) : k_(1 - std::exp(-kTau * hz / kSampleRate)) {}
  float Step(float x) {
    y_ += k_ * (x - y_);
    return static_cast<float>(y_);
  }

 private:
  double k_, y_ = 0;
};

// Noise filtered in a loop: run twice round the ring so the filter's state at the end
// matches the start.
std::vector<float> LoopedNoise(size_t n, uint32_t seed, double hz, double q) {
  Noise noise(seed);
  std::vector<float> raw(n);
  for (float& v : raw) v = noise.Next();
  Resonator f(hz, q);
  std::vector<float> out(n);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) out[i] = f.Step(raw[i]);
  return out;
}

// A steep low-pass round the loop (a windowed-sinc filter read circularly, so the loop point
// stays seamless): nothing of the clip is left above `stopHz`, 74 dB down. A clip the game pitches
// up by p must hold nothing above 22.05 kHz / p, or the mixer folds it back into the band.
std::vector<float> BandLimited(const std::vector<float>& s, double stopHz) {
  constexpr size_t kTaps = 255;  // a Blackman window's transition is 5.5 / kTaps of the rate wide
  const double transition = 5.5 * kSampleRate / static_cast<double>(kTaps);
  const double cutoff = (stopHz - transition / 2) / kSampleRate;  // the -6 dB point, cycles a sample
  std::vector<double> taps(kTaps);
  double sum = 0;
  for (size_t i = 0; i < kTaps; ++i) {
    const double m = static_cast<double>(i) - (kTaps - 1) / 2.0, x = kTau * static_cast<double>(i) / (kTaps - 1);
    const double window = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
    taps[i] = window * (m == 0 ? 2 * cutoff : std::sin(kTau * cutoff * m) / (kTau / 2 * m));
    sum += taps[i];
  }
  // The loop with half a filter's length of its other end on each side.
  const size_t n = s.size(), half = (kTaps - 1) / 2;
  std::vector<float> padded(n + 2 * half);
  for (size_t i = 0; i < padded.size(); ++i) padded[i] = s[Wrap(static_cast<long>(i) - static_cast<long>(half), n)];
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    double acc = 0;
    for (size_t k = 0; k < kTaps; ++k) acc += taps[k] * padded[i + k];
    out[i] = static_cast<float>(acc / sum);
  }
  return out;
}

void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : s) v *= peak / m;
}

AudioClip Make(const char* name, std::vector<float> samples, bool seamless) {
  AudioClip c;
  c.name = name;
  c.sampleRate = kSampleRate;
  c.samples = std::move(samples);
  c.seamless = seamless;
  return c;
}

}  // namespace

namespace {

// The voice of one engine kind, for the engine clip below.
struct EngineVoice {
  const char* name;
  double firing;          // firings a second at pitch 1 (the game's idle)
  int firings;            // whole firing periods in the loop
  float cylinders[6];     // how strongly each cylinder fires, in firing order
  int cylinderCount;
  double pipeHz;          // exhaust pipe resonance
  double thumpHz;         // the body's low thump
  double upperHz;         // an upper ring of the block
  double decay;           // seconds the exhaust pulse rings
  double grit;            // combustion noise
  double knock;           // diesel knock: a hard click at the start of each firing
  double hum;             // the crank's hum under the pulses
  double drive;           // saturation
  double lowPassHz;       // against fizz when pitched up
  uint32_t seed;
};

AudioClip EngineClip(const EngineVoice& e) {
  const int period = static_cast<int>(kSampleRate / e.firing);
  const size_t n = static_cast<size_t>(period) * static_cast<size_t>(e.firings);
  Ring ring(n);
  Noise rnd(e.seed);
  // Cylinders do not fire alike: the pattern repeats every few firings, which gives the
  // engine its lumpy note.
  const std::vector<float> grit = LoopedNoise(n, e.seed + 7, 900, 0.7);
  const std::vector<float> clack = LoopedNoise(n, e.seed + 11, 2600, 1.2);
  for (int f = 0; f < e.firings; ++f) {
    const float amp = e.cylinders[f % e.cylinderCount] * rnd.Range(0.88f, 1.12f);
    const long start = static_cast<long>(f) * period + static_cast<long>(rnd.Range(-18, 18));
    const double ring_hz = e.pipeHz * rnd.Range(0.95f, 1.05f);
    // Each firing: a sharp exhaust pulse that rings in the pipe and dies away, over about
    // two firing periods.
    for (int i = 0; i < 2 * period; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double env = std::exp(-t / e.decay) * (1 - std::exp(-t / 0.0008));
      const double tail = std::exp(-t / (e.decay * 3));
      const double click = std::exp(-t / 0.0025);
      double v = 0.9 * env * std::sin(kTau * ring_hz * t);
      v += 0.55 * tail * std::sin(kTau * e.thumpHz * t + 0.6);
      v += 0.25 * env * std::sin(kTau * e.upperHz * t + 1.3);
      v += e.grit * env * grit[Wrap(start + i, n)];
      v += e.knock * click * clack[Wrap(start + i, n)];
      ring.Add(start + i, static_cast<float>(amp * v));
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    ring.s[i] += static_cast<float>(e.hum * (std::sin(kTau * e.firing * t) + 0.55 * std::sin(kTau * 2 * e.firing * t + 0.4) +
                                             0.28 * std::sin(kTau * 3 * e.firing * t + 1.1)));
  }
  for (float& v : ring.s) v = std::tanh(static_cast<float>(e.drive) * v);
  // Low-passed twice round the ring, so the filter's state at the loop point matches.
  LowPass lp(e.lowPassHz);
  std::vector<float> out(n);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) out[i] = lp.Step(ring.s[i]);
  // Nothing above 16 kHz even at the top pitch: what is heard up there can only be the
  // mixer's own folding.
  out = BandLimited(out, kEngineTopHz / kEngineTopPitch);
  // The loop starts half-way between two firings, where the wave is calm.
  std::rotate(out.begin(), out.begin() + period / 2, out.end());
  Normalize(out, 0.85f);
  return Make(e.name, std::move(out), true);
}

}  // namespace

AudioClip Engine() {
  // A four-cylinder petrol engine: 35 firings a second at pitch 1 (1050 rpm; idle plays at
  // pitch 1 and the rev limit near 2.25), a bright pipe and little knock.
  return EngineClip({"Engine", 35.0, 70, {1.0f, 0.82f, 0.93f, 0.76f}, 4, 165, 72, 410, 0.012, 0.35, 0.0, 0.18, 1.6, 3200, 1234});
}

AudioClip DieselEngine() {
  // A tractor's four-cylinder diesel: slower firings (22 a second at idle), the hard knock of
  // compression ignition, a deep pipe and a lot of mechanical clatter.
  return EngineClip({"DieselEngine", 22.0, 44, {1.0f, 0.9f, 0.96f, 0.84f}, 4, 110, 55, 620, 0.016, 0.45, 0.55, 0.22, 2.0, 2600, 4321});
}

AudioClip BigDiesel() {
  // The combine's six-cylinder diesel: an even, heavy rumble (30 firings a second at idle from
  // six cylinders on a slow crank), a low pipe and a softer knock under the mass of the machine.
  return EngineClip({"BigDiesel", 30.0, 60, {1.0f, 0.94f, 0.97f, 0.9f, 0.99f, 0.92f}, 6, 85, 42, 520, 0.02, 0.4, 0.35, 0.26, 1.8, 2200, 9876});
}

AudioClip Turbo() {
  // A whine of 5 kHz at pitch 1 (the game plays it at 0.1 to 0.6) with a slight waver, over
  // a breath of hiss. One second of whole cycles loops cleanly.
  const size_t n = kSampleRate;
  const std::vector<float> hiss = LoopedNoise(n, 99, 4000, 1.5);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Phase of 5000 Hz with a 3 Hz waver of ±0.3 %; both whole numbers of cycles a second.
    const double phase = kTau * 5000 * t + 0.3 * std::sin(kTau * 3 * t) * 5;
    out[i] = static_cast<float>(0.6 * std::sin(phase) + 0.12 * std::sin(2 * phase) + 0.5 * hiss[i]);
  }
  Normalize(out, 0.7f);
  return Make("Turbo", std::move(out), true);
}

namespace {

// An electric horn: a diaphragm buzzing at `hz`, its harmonics shaped by the trumpet's
// resonance around `formantHz`. Built from its harmonics below 16 kHz (no clipping, which would
// fold overtones past the Nyquist limit back into the band), every one a whole number of cycles
// a second, so the one-second clip loops without a seam for as long as the horn is held.
void AddHornVoice(std::vector<float>& out, int hz, double formantHz, double level) {
  for (int k = 1; k * hz < 16000; ++k) {
    const double f = static_cast<double>(k) * hz;
    // A buzzer's harmonics fall off slowly; the trumpet lifts those near its resonance.
    const double octaves = std::log2(f / formantHz);
    const double a = level * (1 / std::pow(k, 0.75)) * (0.35 + std::exp(-octaves * octaves * 2.2));
    // Every harmonic starts at a zero, so the horn starts without a click; every other one
    // upside down, so their slopes do not all add up there either.
    const double sign = k % 2 ? 1 : -1;
    for (size_t i = 0; i < out.size(); ++i)
      out[i] += static_cast<float>(sign * a * std::sin(kTau * f * static_cast<double>(i) / kSampleRate));
  }
}

AudioClip HornClip(const char* name, int low_hz, int high_hz, double formantHz) {
  // Two horns a major third apart sounding together: the pair's beating is the horn's voice.
  std::vector<float> out(kSampleRate, 0.0f);
  AddHornVoice(out, low_hz, formantHz, 1.0);
  AddHornVoice(out, high_hz, formantHz * 1.15, 0.8);
  Normalize(out, 0.8f);
  return Make(name, std::move(out), true);
}

}  // namespace

AudioClip Horn() { return HornClip("Horn", 420, 525, 2400); }

AudioClip DeepHorn() { return HornClip("DeepHorn", 280, 350, 1500); }

AudioClip ReverseBeep() {
  const size_t n = kSampleRate;  // half on, half off
  std::vector<float> out(n, 0.0f);
  const size_t on = n / 2, fade = 220;
  for (size_t i = 0; i < on; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double g = 1;
    if (i < fade) g = static_cast<double>(i) / fade;
    if (on - i < fade) g = static_cast<double>(on - i) / fade;
    const double s = std::sin(kTau * 1000 * t);
    out[i] = static_cast<float>(g * (0.7 * s + 0.2 * std::sin(kTau * 3000 * t)));
  }
  Normalize(out, 0.7f);
  return Make("ReverseBeep", std::move(out), true);
}

AudioClip MenuMusic() {
  // Eight bars of C, G, Am, F (two bars each) at 120 beats a minute: pad, bass, a plucked
  // melody and light drums.
  constexpr int kBeat = kSampleRate / 2;
  constexpr int kBars = 8, kBeats = kBars * 4;
  const size_t n = static_cast<size_t>(kBeat) * kBeats;
  Ring ring(n);
  Noise rnd(2024);
  auto midi = [](int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); };
  const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
  const int roots[4] = {36, 43, 45, 41};
  // The melody: one note (or a rest, -1) per half beat, over four bars, played twice.
  const int melody[32] = {72, -1, 76, 79, 76, -1, 74, 72, 74, -1, 79, 74, 71, -1, 67, -1,
                          72, -1, 76, 72, 69, -1, 72, 76, 77, 76, 74, 72, 69, -1, 67, -1};

  auto pluck = [&](long start, double hz, double len, double vol, double decay, int harmonics) {
    const int samples = static_cast<int>(len * kSampleRate);
    for (int i = 0; i < samples; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double env = std::exp(-t / decay) * std::min(1.0, t / 0.004);
      double v = 0;
      for (int k = 1; k <= harmonics; ++k) v += std::sin(kTau * hz * k * t) / (k * k);
      ring.Add(start + i, static_cast<float>(vol * env * v));
    }
  };
  for (int bar = 0; bar < kBars; ++bar) {
    const int c = (bar / 2) % 4;
    const long bar_start = static_cast<long>(bar) * 4 * kBeat;
    // Pad: the chord held for the bar, softly detuned.
    for (int note : chords[c]) {
      const double hz = midi(note);
      for (int i = 0; i < 4 * kBeat; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = std::min(1.0, t / 0.15) * std::min(1.0, (4.0 * kBeat - i) / (0.1 * kSampleRate));
        const double v = std::sin(kTau * hz * t) + 0.5 * std::sin(kTau * hz * 1.003 * t) + 0.2 * std::sin(kTau * hz * 2 * t);
        ring.Add(bar_start + i, static_cast<float>(0.05 * env * v));
      }
    }
    // Bass on every beat, the octave on the off-beat.
    for (int beat = 0; beat < 4; ++beat) {
      pluck(bar_start + beat * kBeat, midi(roots[c]), 0.45, 0.32, 0.18, 4);
      pluck(bar_start + beat * kBeat + kBeat / 2, midi(roots[c] + 12), 0.25, 0.14, 0.1, 3);
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on every half beat.
    for (int beat = 0; beat < 4; ++beat) {
      const long at = bar_start + beat * kBeat;
      if (beat % 2 == 0)
        for (int i = 0; i < kSampleRate / 5; ++i) {
          const double t = static_cast<double>(i) / kSampleRate;
          const double hz = 50 + 90 * std::exp(-t / 0.03);
          ring.Add(at + i, static_cast<float>(0.5 * std::exp(-t / 0.09) * std::sin(kTau * hz * t)));
        }
      else
        for (int i = 0; i < kSampleRate / 6; ++i) {
          const double t = static_cast<double>(i) / kSampleRate;
          ring.Add(at + i, static_cast<float>(0.16 * std::exp(-t / 0.05) * (rnd.Next() + 0.5 * std::sin(kTau * 190 * t))));
        }
      for (int half = 0; half < 2; ++half)
        for (int i = 0; i < kSampleRate / 25; ++i) {
          const double t = static_cast<double>(i) / kSampleRate;
          const float hiss = rnd.Next();
          ring.Add(at + half * kBeat / 2 + i, static_cast<float>(0.05 * std::exp(-t / 0.012) * hiss));
        }
    }
  }
  for (int step = 0; step < 64; ++step) {
    const int note = melody[step % 32];
    if (note < 0) continue;
    pluck(static_cast<long>(step) * (kBeat / 2), midi(note), 0.6, 0.16, 0.22, 5);
  }
  // The hats' noise is bright; round the whole mix off a little.
  LowPass lp(7000);
  std::vector<float> out(n);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) out[i] = lp.Step(ring.s[i]);
  Normalize(out, 0.8f);
  return Make("MenuMusic", std::move(out), true);
}

AudioClip Tone(float hertz) {
  const size_t n = kSampleRate;
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(0.5 * std::sin(kTau * hertz * static_cast<double>(i) / kSampleRate));
  AudioClip c = Make("Tone", std::move(out), std::floor(hertz) == hertz);
  return c;
}

}  // namespace furrow::synth
