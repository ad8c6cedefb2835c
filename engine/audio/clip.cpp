// SPDX-License-Identifier: MIT
// Audio clips: WAV loading through SDL (SDL_LoadWAV, then SDL_AudioCVT to float at 44100 Hz) and the
// game's sounds synthesised in code. Synthesis is additive (sums of sines) so tones stay free of aliasing,
// noise comes from a seeded generator so every run renders the same clip, and looping clips are built so
// their end joins their start: tones use whole numbers of cycles per loop, events near the end wrap their
// tails round to the start, and noise filters run round the loop twice so their state joins too.
#include "engine/audio/clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>

#include "engine/window/sdl_library.h"

namespace rh {

// ---------------------------------------------------------------------------------------------------------
// WAV loading

std::optional<AudioClipData> loadWavClip(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<AudioClipData> {
    if (error) *error = "audio: cannot load WAV " + path + ": " + why;
    return std::nullopt;
  };
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  std::string missing;
  const SdlLibrary* library = openSdl(&missing);  // WAV files are read through SDL, headless too
  if (!library) return fail(missing);
  const SdlLibrary& s = *library;
  if (!s.SDL_LoadWAV_RW(s.SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &data, &length)) return fail(s.SDL_GetError());

  const int outChannels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  const int build = s.SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                        static_cast<Uint8>(outChannels), AudioClipData::kSampleRate);
  if (build < 0) {
    s.SDL_FreeWAV(data);
    return fail(std::string("unsupported sample format (") + s.SDL_GetError() + ")");
  }
  // SDL converts in place and may need len_mult times the input size on the way.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  if (length > 0) std::memcpy(work.data(), data, length);
  s.SDL_FreeWAV(data);
  size_t bytes = length;
  if (build == 1) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (s.SDL_ConvertAudio(&cvt) != 0) return fail(std::string("conversion failed (") + s.SDL_GetError() + ")");
    bytes = static_cast<size_t>(cvt.len_cvt);
  }

  AudioClipData clip;
  clip.name = std::filesystem::path(path).stem().string();
  clip.channels = outChannels;
  const size_t frameBytes = sizeof(float) * static_cast<size_t>(outChannels);
  clip.samples.resize(bytes / frameBytes * static_cast<size_t>(outChannels));
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    float v;
    std::memcpy(&v, work.data() + i * sizeof(float), sizeof(float));
    clip.samples[i] = AudioClipData::toSample(v);
  }
  if (clip.empty()) return fail("the file holds no samples");
  return clip;
}

// ---------------------------------------------------------------------------------------------------------
// Synthesis toolkit

namespace {

constexpr int kRate = AudioClipData::kSampleRate;
constexpr double kTau = 2.0 * std::numbers::pi;

int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift32: small, fast and the same on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  float uniform(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

 private:
  std::uint32_t state_;
};

// A mono buffer being built. In a looping track a write past the end lands at the start, so a note that
// rings over the loop point carries on at the beginning.
// Set while a clip is made silent: events are skipped and nothing is normalised.
thread_local bool tSilent = false;

// A silent track holds no samples while it is made (every loop over it is empty), only its length.
class Track {
 public:
  Track(double seconds, bool loop)
      : s_(tSilent ? 0 : static_cast<size_t>(framesFor(seconds)), 0.0f), frames_(framesFor(seconds)), loop_(loop) {}
  int size() const { return static_cast<int>(s_.size()); }
  int frames() const { return frames_; }
  bool loop() const { return loop_; }
  float& operator[](int i) { return s_[static_cast<size_t>(i)]; }
  std::vector<float>& samples() { return s_; }

  void add(long i, float v) {
    const long n = size();
    if (loop_)
      i = ((i % n) + n) % n;
    else if (i < 0 || i >= n)
      return;
    s_[static_cast<size_t>(i)] += v;
  }
  // Adds f(t) for t in [0, seconds), t measured from the event's start at `start` seconds. The last 3 ms
  // fade out, so an event cut off while still sounding ends without a click.
  void event(double start, double seconds, const std::function<float(double)>& f) {
    if (tSilent) return;
    const long first = framesFor(start);
    const long count = framesFor(seconds);
    const long fade = std::min<long>(count, framesFor(0.003));
    for (long k = 0; k < count; ++k) {
      const float tail = count - k <= fade ? static_cast<float>(count - k) / static_cast<float>(fade) : 1.0f;
      add(first + k, tail * f(static_cast<double>(k) / kRate));
    }
  }

 private:
  std::vector<float> s_;
  int frames_;
  bool loop_;
};

struct LowPass {  // one pole, 6 dB per octave
  explicit LowPass(double cutoff) : a(static_cast<float>(1.0 - std::exp(-kTau * cutoff / kRate))) {}
  float operator()(float x) { return z += a * (x - z); }
  float a, z = 0.0f;
};

struct HighPass {
  explicit HighPass(double cutoff) : lp(cutoff) {}
  float operator()(float x) { return x - lp(x); }
  LowPass lp;
};

struct BandPass {  // two-pole resonator, 0 dB at the centre
  BandPass(double centre, double q) {
    const double w = kTau * centre / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0 = static_cast<float>(alpha / a0);
    a1 = static_cast<float>(-2.0 * std::cos(w) / a0);
    a2 = static_cast<float>((1.0 - alpha) / a0);
  }
  float operator()(float x) {
    const float y = b0 * (x - x2) - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  float b0, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Filters a buffer in place. Round a loop, the filter runs once to settle and then again for real, so its
// state at the start matches its state at the end and the join has no step.
template <class Filter>
void filterBuffer(std::vector<float>& x, Filter f, bool loop) {
  if (loop)
    for (float v : x) f(v);
  for (float& v : x) v = f(v);
}

std::vector<float> noiseBuffer(int frames, std::uint32_t seed) {
  Noise n(seed);
  std::vector<float> out(static_cast<size_t>(frames));
  for (float& v : out) v = n.next();
  return out;
}

float decay(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }
// Rises over `attack` seconds (no click at the start of a note).
float rise(double t, double attack) { return t >= attack ? 1.0f : static_cast<float>(t / attack); }
// Holds for `hold` seconds then falls off over `release`; shaped so a note ends at zero.
float holdRelease(double t, double hold, double release) {
  if (t <= hold) return 1.0f;
  const double r = (t - hold) / release;
  return r >= 1.0 ? 0.0f : static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * r));
}

// Sum of weight[k-1] * sin(k * theta) for k = 1..count, by the Chebyshev recurrence: one sine and one
// cosine a sample instead of one sine per harmonic.
double harmonicSum(double theta, const double* weight, int count) {
  const double c2 = 2.0 * std::cos(theta);
  double prev = 0.0, cur = std::sin(theta), sum = 0.0;
  for (int k = 0; k < count; ++k) {
    sum += weight[k] * cur;
    const double next = c2 * cur - prev;
    prev = cur;
    cur = next;
  }
  return sum;
}

// The same with a fixed phase per harmonic (sin(k theta + phase_k)), by complex rotation.
double phasedHarmonicSum(double theta, const double* weight, const double* cosPhase, const double* sinPhase,
                         int count) {
  const double cr = std::cos(theta), ci = std::sin(theta);
  double zr = cr, zi = ci, sum = 0.0;
  for (int k = 0; k < count; ++k) {
    sum += weight[k] * (zi * cosPhase[k] + zr * sinPhase[k]);
    const double nr = zr * cr - zi * ci;
    zi = zr * ci + zi * cr;
    zr = nr;
  }
  return sum;
}

// A soft, round square-ish tone (odd harmonics falling fast).
float softSquare(double phase) {
  return static_cast<float>(std::sin(kTau * phase) + 0.3 * std::sin(3 * kTau * phase) +
                            0.12 * std::sin(5 * kTau * phase));
}

// Three harmonic partials; the second decays twice and the third `thirdRate` times as fast as the first.
float partials(double t, double f, double tau, double w2, double w3, int thirdRate) {
  const double p = kTau * f * t;
  const double s = std::sin(p), c = std::cos(p);
  const double e = std::exp(-t / tau), e2 = e * e;
  const double e3 = thirdRate == 3 ? e2 * e : e2 * e2;
  return static_cast<float>(s * e + w2 * 2.0 * s * c * e2 + w3 * s * (3.0 - 4.0 * s * s) * e3);
}

// Chime: a few harmonic partials, the higher ones dying sooner.
float chime(double t, double f, double tau) { return rise(t, 0.002) * partials(t, f, tau, 0.35, 0.12, 3); }

// Plucked tone for arpeggios: bright at the start, mellowing as it fades.
float pluck(double t, double f, double tau) { return rise(t, 0.003) * partials(t, f, tau, 0.4, 0.15, 4); }

// Brass: a band-limited saw whose upper harmonics open up as the note swells.
float brass(double t, double f, double hold, double release, double vibratoFrom) {
  const float env = rise(t, 0.03) * holdRelease(t, hold, release);
  const double since = t - vibratoFrom;  // vibrato eases in so the held note does not wobble suddenly
  const double vib = since > 0 ? 0.004 * std::min(since / 0.3, 1.0) * std::sin(kTau * 5.5 * since) : 0.0;
  const double p = kTau * f * t + vib * f / 5.5;
  const int top = std::min(14, static_cast<int>(9000.0 / f));
  double weight[14];
  const double open = std::pow(static_cast<double>(env), 0.3);
  double brightness = 1.0;
  for (int k = 1; k <= top; ++k, brightness *= open) weight[k - 1] = brightness / std::pow(k, 1.3);
  return env * static_cast<float>(harmonicSum(p, weight, top));
}

// Warm pad: three slightly detuned sines with a slow swell.
float pad(double t, double f, double hold) {
  const float env = rise(t, 0.35) * holdRelease(t, hold, 0.6);
  const double p = kTau * f * t;
  const double s = std::sin(p);
  // sin(p) + sin(1.003 p) + sin(0.997 p) = sin(p) (1 + 2 cos(0.003 p))
  return env * static_cast<float>(s * (1.0 + 2.0 * std::cos(0.003 * p)) / 3.0 + 0.3 * s * std::cos(p));
}

// Scales to the given peak; a one-shot gets a short fade at its end so it never stops on a click.
AudioClipData finish(std::string name, Track& track, float peak) {
  AudioClipData clip;
  clip.name = std::move(name);
  clip.channels = 1;
  clip.loopable = track.loop();
  if (tSilent) {
    clip.silentFrames = track.frames();
    return clip;
  }
  std::vector<float>& s = track.samples();
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::fabs(v));
  const float scale = top > 0.0f ? peak / top : 0.0f;
  for (float& v : s) v *= scale;
  if (!track.loop()) {
    const int fade = std::min(track.size(), framesFor(0.004));
    for (int i = 0; i < fade; ++i) s[s.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / fade;
  }
  clip.samples.resize(s.size());
  std::transform(s.begin(), s.end(), clip.samples.begin(), AudioClipData::toSample);
  return clip;
}

// ---------------------------------------------------------------------------------------------------------
// The game's sounds

// A big diesel at idle: 46 Hz with strong low harmonics and a lumpy firing beat at 23 Hz. Everything has a
// whole number of cycles per second, so the one-second loop is exact; the game raises the voice pitch
// with the revs.
AudioClipData engine() {
  Track t(1.0, true);
  Noise n(11);
  double weight[18], cosPhase[18], sinPhase[18];
  for (int k = 1; k <= 18; ++k) {
    const double phase = n.uniform(0.0f, static_cast<float>(kTau));
    cosPhase[k - 1] = std::cos(phase);
    sinPhase[k - 1] = std::sin(phase);
    weight[k - 1] = (k % 2 == 0 ? 1.4 : 1.0) / std::pow(k, 1.35);
  }
  for (int i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double x = phasedHarmonicSum(kTau * 46.0 * time, weight, cosPhase, sinPhase, 18);
    const double beat = 1.0 + 0.35 * std::sin(kTau * 23.0 * time) + 0.08 * std::sin(kTau * 3.0 * time);
    t[i] = static_cast<float>(std::tanh(0.9 * x * beat));
  }
  std::vector<float> rumble = noiseBuffer(t.size(), 12);
  for (int pole = 0; pole < 3; ++pole) filterBuffer(rumble, LowPass(150.0), true);  // steep: rumble, no hiss
  for (int i = 0; i < t.size(); ++i) t[i] += 4.0f * rumble[static_cast<size_t>(i)];
  return finish("engine", t, 0.8f);
}

// A single-cylinder bike: higher (92 Hz) and buzzier, a pulse-like wave driven into saturation plus a
// little exhaust rasp.
AudioClipData engineBike() {
  Track t(1.0, true);
  Noise n(22);
  double weight[40], cosPhase[40], sinPhase[40];
  for (int k = 1; k <= 40; ++k) {
    const double phase = n.uniform(0.0f, 1.2f);  // a little spread so the wave has no hard edge
    cosPhase[k - 1] = std::cos(phase);
    sinPhase[k - 1] = std::sin(phase);
    weight[k - 1] = (k % 2 ? 1.3 : 0.8) / k;
  }
  for (int i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double x = phasedHarmonicSum(kTau * 92.0 * time, weight, cosPhase, sinPhase, 40);
    const double beat = 1.0 + 0.45 * std::sin(kTau * 46.0 * time);
    t[i] = static_cast<float>(std::tanh(2.2 * x * beat));
  }
  std::vector<float> rasp = noiseBuffer(t.size(), 21);
  filterBuffer(rasp, BandPass(1400.0, 1.2), true);
  for (int i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    t[i] += static_cast<float>(0.35 * (1.0 + std::sin(kTau * 92.0 * time))) * rasp[static_cast<size_t>(i)];
  }
  return finish("engine_bike", t, 0.75f);
}

// A two-tone air horn: two reedy notes a minor third apart, each doubled slightly off pitch for the
// chorus of two trumpets, bending up into pitch as the air arrives.
AudioClipData horn() {
  Track t(0.95, false);
  const double notes[] = {233.08, 277.18};
  const double detune[] = {0.0, 0.9};
  for (double f0 : notes) {
    const int top = std::min(48, static_cast<int>(11000.0 / f0));
    double weight[48];
    for (int k = 1; k <= top; ++k) weight[k - 1] = 1.0 / (1.0 + std::pow(k * f0 / 2200.0, 2.0)) / k;
    for (double d : detune) {
      double phase = 0;
      t.event(0.0, 0.95, [&](double time) {
        const double f = (f0 + d) * (1.0 - 0.05 * std::exp(-time / 0.035));
        phase += f / kRate;
        return static_cast<float>(harmonicSum(kTau * phase, weight, top)) * rise(time, 0.04) *
               holdRelease(time, 0.78, 0.16);
      });
    }
  }
  for (int i = 0; i < t.size(); ++i) t[i] = std::tanh(0.8f * t[i]);
  return finish("horn", t, 0.85f);
}

// UI button: a short, soft tick with a little tone in it.
AudioClipData click() {
  Track t(0.045, false);
  Noise n(31);
  HighPass hp(1500.0);
  t.event(0.0, 0.045, [&](double time) {
    return rise(time, 0.0004) *
           (0.7f * decay(time, 0.004) * static_cast<float>(std::sin(kTau * 1750.0 * time)) +
            0.5f * decay(time, 0.0012) * hp(n.next()));
  });
  return finish("click", t, 0.6f);
}

// Coin: the classic quick step up a fourth, B5 then a ringing E6.
AudioClipData coin() {
  Track t(0.5, false);
  t.event(0.0, 0.075, [](double time) {
    return softSquare(midi(83) * time) * rise(time, 0.003) * holdRelease(time, 0.068, 0.007);
  });
  t.event(0.075, 0.425,
          [](double time) { return softSquare(midi(88) * time) * rise(time, 0.002) * decay(time, 0.13); });
  return finish("coin", t, 0.7f);
}

// Checkpoint: three quick chimes climbing a major triad.
AudioClipData checkpoint() {
  Track t(1.0, false);
  const double notes[] = {84, 88, 91};
  for (int i = 0; i < 3; ++i)
    t.event(0.085 * i, 1.0 - 0.085 * i, [&, i](double time) { return chime(time, midi(notes[i]), 0.3); });
  return finish("checkpoint", t, 0.75f);
}

// Success: a short brass fanfare, three pick-up notes into a held major chord.
AudioClipData success() {
  Track t(1.7, false);
  const double pickup[] = {67, 72, 76};
  for (int i = 0; i < 3; ++i)
    t.event(0.12 * i, 0.115, [&, i](double time) { return brass(time, midi(pickup[i]), 0.07, 0.04, 1.0); });
  const double chord[] = {72, 76, 79, 84};
  for (double note : chord)
    t.event(0.36, 1.34, [note](double time) { return brass(time, midi(note), 0.95, 0.38, 0.25); });
  return finish("success", t, 0.8f);
}

// Fail: two falling notes and a longer, sagging third; soft rather than harsh.
AudioClipData fail() {
  Track t(1.0, false);
  auto note = [](double f, double hold, double sag) {
    return [=, phase = 0.0](double time) mutable {
      phase += f * (1.0 - sag * std::min(time / hold, 1.0)) / kRate;
      const float tone = softSquare(phase) + 0.2f * static_cast<float>(std::sin(2 * kTau * phase));
      const double wobble = time > 0.15 ? 1.0 + 0.15 * std::sin(kTau * 5.0 * (time - 0.15)) : 1.0;
      return tone * rise(time, 0.01) * holdRelease(time, hold, 0.06) * static_cast<float>(wobble);
    };
  };
  t.event(0.0, 0.2, note(midi(67), 0.14, 0.0));
  t.event(0.22, 0.2, note(midi(64), 0.14, 0.0));
  t.event(0.44, 0.56, note(midi(60), 0.44, 0.06));
  return finish("fail", t, 0.7f);
}

// Crash: a heavy thump, a burst of noise that darkens as it dies, metal ringing and a few bits of debris.
AudioClipData crash() {
  Track t(1.3, false);
  Noise n(41);
  t.event(0.0, 0.5, [phase = 0.0](double time) mutable {
    phase += (38.0 + 50.0 * std::exp(-time / 0.05)) / kRate;
    return 1.2f * decay(time, 0.12) * static_cast<float>(std::sin(kTau * phase));
  });
  LowPass dark(5000.0);
  t.event(0.0, 1.3, [&](double time) {
    dark.a = static_cast<float>(1.0 - std::exp(-kTau * (300.0 + 6000.0 * std::exp(-time / 0.12)) / kRate));
    return 1.4f * rise(time, 0.002) * decay(time, 0.22) * dark(n.next());
  });
  const double metal[] = {523.0, 1187.0, 1953.0, 2890.0, 3710.0};
  for (double f : metal)
    t.event(0.005, 1.29, [f](double time) {
      return 0.09f * decay(time, 0.3 * 1000.0 / f + 0.1) * static_cast<float>(std::sin(kTau * f * time));
    });
  for (int i = 0; i < 9; ++i) {
    const double at = 0.08 + 0.5 * (n.next() * 0.5 + 0.5);
    const double f = n.uniform(1500.0f, 4500.0f);
    const float gain = n.uniform(0.1f, 0.3f);
    t.event(at, 0.05, [=](double time) {
      return gain * decay(time, 0.008) * static_cast<float>(std::sin(kTau * f * time));
    });
  }
  return finish("crash", t, 0.9f);
}

// Typewriter: a hard, bright tick on top of a small wooden knock.
AudioClipData typing() {
  Track t(0.07, false);
  Noise n(51);
  HighPass tick(3000.0);
  BandPass knock(2600.0, 4.0);
  t.event(0.0, 0.07, [&](double time) {
    const float x = n.next();
    return rise(time, 0.0003) *
           (1.2f * decay(time, 0.0015) * tick(x) + 1.5f * decay(time, 0.006) * knock(x) +
            0.12f * decay(time, 0.01) * static_cast<float>(std::sin(kTau * 180.0 * time)));
  });
  return finish("typing", t, 0.6f);
}

// Siren: a wail sweeping 500-1200 Hz every two seconds. The phase of a sine-swept tone returns to its
// start after a whole sweep, and 850 Hz x 2 s is a whole number of cycles, so the loop is exact.
AudioClipData siren() {
  Track t(2.0, true);
  const double centre = 850.0, depth = 350.0, period = 2.0;
  for (int i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double cycles = centre * time - depth * period / kTau * std::cos(kTau * time / period);
    const double p = kTau * cycles;
    t[i] = static_cast<float>(std::sin(p) + 0.3 * std::sin(2 * p) + 0.12 * std::sin(3 * p));
  }
  return finish("siren", t, 0.7f);
}

// Thunder: a sharp crack, then a deep rumble that rolls a few times as it fades.
AudioClipData thunder() {
  Track t(3.5, false);
  Noise n(61);
  HighPass crackFilter(1200.0);
  t.event(0.02, 0.3,
          [&](double time) { return 0.35f * rise(time, 0.003) * decay(time, 0.05) * crackFilter(n.next()); });
  double rolls[5][2];
  for (auto& r : rolls) {
    r[0] = n.uniform(0.1f, 2.2f);
    r[1] = n.uniform(0.4f, 1.0f);
  }
  LowPass deep1(180.0), deep2(120.0), deep3(150.0);
  HighPass belowHearing(35.0);
  t.event(0.0, 3.5, [&](double time) {
    double env = (1.0 - std::exp(-time / 0.12)) * std::exp(-time / 1.1);
    for (const auto& r : rolls) env += r[1] * 0.5 * std::exp(-std::pow((time - r[0]) / 0.25, 2.0));
    env *= holdRelease(time, 2.7, 0.8);  // the last roll dies away inside the clip
    return 6.0f * static_cast<float>(env) * belowHearing(deep3(deep2(deep1(n.next()))));
  });
  return finish("thunder", t, 0.9f);
}

// Rain: a soft hiss of many drops with single drops pattering on top; three seconds, wrapped round.
AudioClipData rain() {
  Track t(3.0, true);
  std::vector<float> hiss = noiseBuffer(t.size(), 71);
  filterBuffer(hiss, HighPass(400.0), true);
  filterBuffer(hiss, LowPass(2500.0), true);
  filterBuffer(hiss, LowPass(4000.0), true);
  for (int i = 0; i < t.size(); ++i) t[i] = 0.5f * hiss[static_cast<size_t>(i)];
  Noise n(72);
  for (int i = 0; i < 240; ++i) {
    const double at = (n.next() * 0.5 + 0.5) * 3.0;
    const double f = n.uniform(1800.0f, 5000.0f);
    const float gain = n.uniform(0.02f, 0.12f);
    t.event(at, 0.02, [=](double time) {
      return gain * rise(time, 0.0005) * decay(time, 0.003) * static_cast<float>(std::sin(kTau * f * time));
    });
  }
  return finish("rain", t, 0.55f);
}

// Indicator: the relay's tick and its lower tock, 75 flashes a minute.
AudioClipData indicator() {
  Track t(0.8, true);
  auto relay = [](double centre, std::uint32_t seed) {
    return [centre, n = Noise(seed), bp = BandPass(centre, 6.0)](double time) mutable {
      return rise(time, 0.0004) *
             (1.6f * decay(time, 0.002) * bp(n.next()) +
              0.5f * decay(time, 0.006) * static_cast<float>(std::sin(kTau * centre * time)));
    };
  };
  t.event(0.001, 0.05, relay(2600.0, 81));
  t.event(0.401, 0.05, relay(1700.0, 82));
  return finish("indicator", t, 0.6f);
}

// Alert: two clean beeps.
AudioClipData alert() {
  Track t(0.36, false);
  for (int i = 0; i < 2; ++i)
    t.event(0.2 * i, 0.13, [](double time) {
      return static_cast<float>(std::sin(kTau * 1000.0 * time) + 0.15 * std::sin(3 * kTau * 1000.0 * time)) *
             rise(time, 0.005) * holdRelease(time, 0.115, 0.015);
    });
  return finish("alert", t, 0.7f);
}

// Air brake: the valve's chuff, then a bright hiss of escaping air that dies away.
AudioClipData airBrake() {
  Track t(1.1, false);
  Noise n(91);
  BandPass valve(900.0, 3.0);
  t.event(0.0, 0.06,
          [&](double time) { return 2.0f * rise(time, 0.001) * decay(time, 0.012) * valve(n.next()); });
  HighPass hp(2000.0);
  BandPass air(4200.0, 0.8);
  t.event(0.03, 1.07, [&](double time) {
    const double wobble = 1.0 + 0.12 * std::sin(kTau * 13.0 * time);
    return 1.1f * rise(time, 0.015) * holdRelease(time, 0.08, 0.95) * static_cast<float>(wobble) *
           decay(time, 0.35) * air(hp(n.next()));
  });
  return finish("air_brake", t, 0.75f);
}

// Fuel pump: a motor hum, the pump's four strokes a second and fuel gurgling through the hose.
AudioClipData pump() {
  Track t(2.0, true);
  for (int i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double hum = std::sin(kTau * 100.0 * time) + 0.5 * std::sin(kTau * 200.0 * time) +
                       0.25 * std::sin(kTau * 300.0 * time) + 0.1 * std::sin(kTau * 600.0 * time);
    const double stroke = 0.8 + 0.2 * std::sin(kTau * 4.0 * time);
    t[i] = static_cast<float>(0.3 * hum * stroke);
  }
  std::vector<float> flow = noiseBuffer(t.size(), 101);
  filterBuffer(flow, BandPass(600.0, 1.5), true);
  for (int i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    t[i] += static_cast<float>(0.9 * (0.7 + 0.3 * std::sin(kTau * 4.0 * time + 1.0))) *
            flow[static_cast<size_t>(i)];
  }
  for (int i = 0; i < 8; ++i)
    t.event(0.25 * i, 0.2, [](double time) {
      return 0.35f * rise(time, 0.002) * decay(time, 0.03) * static_cast<float>(std::sin(kTau * 70.0 * time));
    });
  return finish("pump", t, 0.6f);
}

struct Chord {
  double bass;
  double tones[4];
};

// Menu music: an unhurried C - Am - F - G loop, a warm pad under a gentle arpeggio and a soft bass.
AudioClipData musicMenu() {
  const double bar = 2.0;
  Track t(4 * bar, true);
  const Chord chords[] = {
      {48, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 67}}};
  const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int c = 0; c < 4; ++c) {
    const Chord& ch = chords[c];
    const double start = c * bar;
    for (double tone : ch.tones)
      t.event(start, bar + 0.6,
              [f = midi(tone), bar](double time) { return 0.16f * pad(time, f, bar - 0.1); });
    for (int b = 0; b < 2; ++b)
      t.event(start + b * 1.0, 1.4, [f = midi(ch.bass)](double time) {
        return 0.45f * rise(time, 0.006) * decay(time, 0.55) *
               static_cast<float>(std::sin(kTau * f * time) + 0.3 * std::sin(2 * kTau * f * time));
      });
    for (int s = 0; s < 8; ++s)
      t.event(start + s * 0.25, 1.2,
              [f = midi(ch.tones[pattern[s]] + 12)](double time) { return 0.22f * pluck(time, f, 0.35); });
  }
  return finish("music_menu", t, 0.6f);
}

// Level music: livelier Am - F - C - G with a pulsing bass, a sixteenth-note arpeggio and light drums.
AudioClipData musicLevel() {
  const double bar = 2.0;
  Track t(4 * bar, true);
  const Chord chords[] = {
      {45, {69, 72, 76, 81}}, {41, {65, 69, 72, 77}}, {48, {67, 72, 76, 79}}, {43, {67, 71, 74, 79}}};
  const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
  const int bassOctave[] = {0, 0, 12, 0, 0, 12, 0, 12};
  for (int c = 0; c < 4; ++c) {
    const Chord& ch = chords[c];
    const double start = c * bar;
    for (int s = 0; s < 8; ++s)
      t.event(start + s * 0.25, 0.3, [f = midi(ch.bass + bassOctave[s])](double time) {
        return 0.4f * rise(time, 0.004) * decay(time, 0.12) * holdRelease(time, 0.2, 0.05) *
               static_cast<float>(std::sin(kTau * f * time) + 0.35 * std::sin(2 * kTau * f * time) +
                                  0.15 * std::sin(3 * kTau * f * time));
      });
    for (int s = 0; s < 16; ++s)
      t.event(start + s * 0.125, 0.6,
              [f = midi(ch.tones[pattern[s]])](double time) { return 0.13f * pluck(time, f, 0.12); });
    for (int k = 0; k < 3; ++k)
      t.event(start, bar + 0.6,
              [f = midi(ch.tones[k] - 12), bar](double time) { return 0.05f * pad(time, f, bar - 0.1); });
  }
  Noise n(111);
  for (int beat = 0; beat < 16; ++beat) {
    const double at = beat * 0.5;
    if (beat % 2 == 0) {
      t.event(at, 0.3, [phase = 0.0](double time) mutable {
        phase += (48.0 + 90.0 * std::exp(-time / 0.03)) / kRate;
        return 0.5f * decay(time, 0.09) * static_cast<float>(std::sin(kTau * phase));
      });
    } else {
      t.event(at, 0.2, [&n, bp = BandPass(1800.0, 0.7)](double time) mutable {
        return 0.22f * decay(time, 0.05) * bp(n.next()) +
               0.15f * decay(time, 0.04) * static_cast<float>(std::sin(kTau * 190.0 * time));
      });
    }
  }
  for (int e = 0; e < 32; ++e)
    t.event(e * 0.25, 0.06, [&n, hp = HighPass(7000.0), gain = e % 2 ? 0.09f : 0.05f](double time) mutable {
      return gain * decay(time, 0.012) * hp(n.next());
    });
  return finish("music_level", t, 0.6f);
}

// Seatbelt: the latch's double click, then a soft two-note chime to say it is fastened.
AudioClipData seatbelt() {
  Track t(1.1, false);
  Noise n(121);
  for (int i = 0; i < 2; ++i)
    t.event(0.025 * i, 0.03, [&n, bp = BandPass(3400.0, 5.0), g = i ? 0.7f : 1.0f](double time) mutable {
      return g * 2.5f * rise(time, 0.0003) * decay(time, 0.003) * bp(n.next());
    });
  t.event(0.14, 0.96, [](double time) { return 0.5f * chime(time, midi(81), 0.35); });
  t.event(0.30, 0.8, [](double time) { return 0.5f * chime(time, midi(76), 0.4); });
  return finish("seatbelt", t, 0.7f);
}

// The cab radio's other two stations, made like the level music from a chord loop: a slow night
// drive (Dm - Bb - F - C, soft pad and a lazy arpeggio) and a bright highway run (D - A - Bm - G, a
// driving bass and quick plucks).
AudioClipData radioTrack(const char* name, const Chord (&chords)[4], double bar, double step, float pluckGain,
                         float bassGain) {
  Track t(4 * bar, true);
  const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 2, 1, 3, 2, 1, 0, 1};
  const int steps = static_cast<int>(std::lround(bar / step));
  for (int c = 0; c < 4; ++c) {
    const Chord& ch = chords[c];
    const double start = c * bar;
    for (int k = 0; k < 4; ++k)
      t.event(start, bar + 0.6,
              [f = midi(ch.tones[k] - 12), bar](double time) { return 0.06f * pad(time, f, bar - 0.1); });
    for (int b = 0; b < 4; ++b)
      t.event(start + b * bar / 4, bar / 4 + 0.2, [f = midi(ch.bass), bassGain](double time) {
        return bassGain * rise(time, 0.005) * decay(time, 0.3) *
               static_cast<float>(std::sin(kTau * f * time) + 0.3 * std::sin(2 * kTau * f * time));
      });
    for (int s = 0; s < steps; ++s)
      t.event(start + s * step, 0.8, [f = midi(ch.tones[pattern[s % 16]] + 12), pluckGain](double time) {
        return pluckGain * pluck(time, f, 0.25);
      });
  }
  return finish(name, t, 0.6f);
}

AudioClipData musicNight() {
  const Chord chords[4] = {{50, {62, 65, 69, 72}}, {46, {58, 62, 65, 69}}, {41, {60, 65, 69, 72}}, {48, {60, 64, 67, 72}}};
  return radioTrack("music_night", chords, 2.4, 0.3, 0.16f, 0.35f);
}

AudioClipData musicHighway() {
  const Chord chords[4] = {{50, {62, 66, 69, 74}}, {45, {61, 64, 69, 73}}, {47, {62, 66, 71, 74}}, {43, {62, 67, 71, 74}}};
  return radioTrack("music_highway", chords, 1.6, 0.1, 0.12f, 0.42f);
}

// Two more cab alerts: a rising three-tone chime and a low double buzz.
AudioClipData alertChime() {
  Track t(0.9, false);
  const double notes[] = {76, 79, 84};
  for (int i = 0; i < 3; ++i)
    t.event(0.14 * i, 0.6, [f = midi(notes[i])](double time) { return 0.6f * chime(time, f, 0.3); });
  return finish("alert_chime", t, 0.7f);
}

AudioClipData alertBuzz() {
  Track t(0.5, false);
  for (int i = 0; i < 2; ++i)
    t.event(0.22 * i, 0.16, [](double time) {
      double square = std::sin(kTau * 220.0 * time) > 0 ? 1.0 : -1.0;
      return 0.45f * static_cast<float>(square) * rise(time, 0.004) * holdRelease(time, 0.14, 0.02);
    });
  return finish("alert_buzz", t, 0.65f);
}

// Emoji sounds for the win panels: a bubble pop, a slide whistle and a spring.
// A sine whose pitch glides from f0 to f1 over `seconds` (the phase is the integral of the pitch).
float glide(double time, double f0, double f1, double seconds) {
  return static_cast<float>(std::sin(kTau * (f0 * time + (f1 - f0) * time * time / (2 * seconds))));
}

AudioClipData emojiPop() {
  Track t(0.25, false);
  t.event(0.0, 0.12, [](double time) { return glide(time, 380, 1250, 0.12) * rise(time, 0.002) * decay(time, 0.05); });
  t.event(0.09, 0.16, [](double time) { return 0.4f * glide(time, 900, 1600, 0.16) * rise(time, 0.002) * decay(time, 0.04); });
  return finish("emoji_pop", t, 0.6f);
}

AudioClipData emojiWhistle() {
  Track t(0.5, false);
  t.event(0.0, 0.5, [](double time) {
    double wobble = 1.0 + 0.02 * std::sin(kTau * 7.0 * time);
    return glide(time * wobble, 650, 1900, 0.5) * rise(time, 0.02) * holdRelease(time, 0.42, 0.08);
  });
  return finish("emoji_whistle", t, 0.5f);
}

AudioClipData emojiBoing() {
  Track t(0.6, false);
  t.event(0.0, 0.6, [](double time) {
    // The pitch wobbles round 190 Hz, the wobble dying away like a spring's.
    double wobble = 8.0 * std::exp(-time * 6.0) * std::sin(kTau * 11.0 * time);
    return static_cast<float>(std::sin(kTau * 190.0 * time + wobble)) * rise(time, 0.003) * decay(time, 0.22);
  });
  return finish("emoji_boing", t, 0.65f);
}

struct SynthEntry {
  const char* name;
  AudioClipData (*make)();
};

constexpr SynthEntry kSynths[] = {
    {"engine", engine},
    {"engine_bike", engineBike},
    {"horn", horn},
    {"click", click},
    {"coin", coin},
    {"checkpoint", checkpoint},
    {"success", success},
    {"fail", fail},
    {"crash", crash},
    {"typing", typing},
    {"siren", siren},
    {"thunder", thunder},
    {"rain", rain},
    {"indicator", indicator},
    {"alert", alert},
    {"air_brake", airBrake},
    {"pump", pump},
    {"music_menu", musicMenu},
    {"music_level", musicLevel},
    {"seatbelt", seatbelt},
    {"music_night", musicNight},
    {"music_highway", musicHighway},
    {"alert_chime", alertChime},
    {"alert_buzz", alertBuzz},
    {"emoji_pop", emojiPop},
    {"emoji_whistle", emojiWhistle},
    {"emoji_boing", emojiBoing},
};

}  // namespace

std::optional<AudioClipData> synthClip(std::string_view name, bool silent) {
  for (const SynthEntry& e : kSynths)
    if (name == e.name) {
      tSilent = silent;
      AudioClipData clip = e.make();
      tSilent = false;
      return clip;
    }
  return std::nullopt;
}

const std::vector<std::string>& synthNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const SynthEntry& e : kSynths) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

}  // namespace rh
