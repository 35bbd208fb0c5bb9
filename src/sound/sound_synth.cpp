// The game's sound effects and its music loop, made from oscillators, envelopes,
// filtered noise and fixed seeds: each call gives the same samples. Effects are short,
// faded in and out, free of DC and brought to one loudness (with a peak ceiling) so no
// sound is harsh next to the others; the game sets the final mix with its volumes. The
// music is quieter and its note tails wrap round, so it loops without a seam.
//
// Plain C++ on nothing of the engine: the build's synthesiser (tools/sfx) compiles this
// file on its own to write the WAV files, and the browser page makes its sounds with it
// at run time instead of downloading them.
#include "sound/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kRate = SoundSynth::kFrequency;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Wave = std::vector<double>;

Wave Silence(double seconds) { return Wave(static_cast<std::size_t>(seconds * kRate + 0.5), 0.0); }
double TimeOf(std::size_t i) { return static_cast<double>(i) / kRate; }
std::size_t IndexOf(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate + 0.5); }

// Deterministic white noise in [-1, 1] (xorshift32).
struct Noise {
  std::uint32_t state;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 2147483647.5 - 1.0;
  }
};

// State-variable filter (trapezoidal, stable under fast cutoff changes).
struct Filter {
  double ic1 = 0.0, ic2 = 0.0;
  double low = 0.0, band = 0.0, high = 0.0;
  void Run(double in, double cutoff, double q) {
    const double g = std::tan(kPi * std::min(cutoff, 0.45 * kRate) / kRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    low = v2;
    band = v1;
    high = in - k * v1 - v2;
  }
};

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// One partial of a struck or plucked tone: frequency ratio, amplitude, decay time constant.
struct Partial {
  double ratio;
  double amp;
  double decay;
};

// A struck tone starting at `at` seconds: partials that ring out exponentially after a
// short attack, rendered until they fall below -80 dB (or the sound ends, unless it
// wraps). Each partial is a decaying phasor turned by one complex multiply a sample,
// which is what exp and sin per sample would give, at a fraction of the cost.
void Strike(Wave& w, double at, double freq, double amp, const std::vector<Partial>& partials,
            double attack = 0.002, bool wrap = false) {
  struct Phasor {
    double re, im, stepRe, stepIm;
  };
  std::vector<Phasor> phasors;
  double longest = 0.0;
  for (const Partial& p : partials) {
    longest = std::max(longest, p.decay);
    const double f = freq * p.ratio;
    if (f >= 0.45 * kRate) continue;
    const double fall = std::exp(-1.0 / (p.decay * kRate));
    phasors.push_back({p.amp, 0.0, fall * std::cos(kTwoPi * f / kRate), fall * std::sin(kTwoPi * f / kRate)});
  }
  const std::size_t start = IndexOf(at);
  std::size_t samples = IndexOf(attack + longest * 9.2);
  if (!wrap) samples = std::min(samples, w.size() > start ? w.size() - start : 0);
  std::size_t where = start;  // start + i, wrapped into the sound
  for (std::size_t i = 0; i < samples; ++i, ++where) {
    if (where >= w.size()) where -= w.size();
    const double t = TimeOf(i);
    const double rise = t < attack ? t / attack : 1.0;
    double s = 0.0;
    for (Phasor& p : phasors) {
      s += p.im;
      const double re = p.re * p.stepRe - p.im * p.stepIm;
      p.im = p.re * p.stepIm + p.im * p.stepRe;
      p.re = re;
    }
    w[where] += amp * rise * s;
  }
}

// Bell-like timbres.
const std::vector<Partial> kBell = {{1.0, 1.0, 0.22}, {2.0, 0.30, 0.10}, {3.0, 0.12, 0.05}, {4.16, 0.08, 0.025}};
const std::vector<Partial> kGlass = {{1.0, 1.0, 0.30}, {2.0, 0.22, 0.16}, {2.997, 0.10, 0.08}, {5.43, 0.05, 0.03}};
// Marimba-like: the fundamental rings, the fourth harmonic gives the wooden knock.
const std::vector<Partial> kMallet = {{1.0, 1.0, 0.16}, {3.93, 0.22, 0.03}, {9.2, 0.05, 0.008}};

// An oscillator whose frequency follows `freq(t)`, summing harmonics 1..N (amplitude
// `harmonicAmp(n)`) while they stay under `ceiling` Hz, so sweeps never alias.
template <class FreqFn, class AmpFn, class EnvFn>
void Sweep(Wave& w, double at, double seconds, FreqFn freq, AmpFn harmonicAmp, EnvFn envelope, double ceiling) {
  const std::size_t start = IndexOf(at);
  const std::size_t count = std::min(IndexOf(seconds), w.size() > start ? w.size() - start : 0);  // dropped past the end
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = TimeOf(i);
    const double f = freq(t);
    phase += kTwoPi * f / kRate;
    double s = 0.0;
    for (int n = 1; n * f < std::min(ceiling, 0.45 * kRate) && n <= 64; ++n) s += harmonicAmp(n) * std::sin(n * phase);
    w[start + i] += envelope(t) * s;
  }
}

// Attack / hold / release envelope, linear in and exponential-shaped out.
double Ahr(double t, double attack, double hold, double release) {
  if (t < attack) return t / attack;
  if (t < attack + hold) return 1.0;
  const double r = (t - attack - hold) / release;
  return r >= 1.0 ? 0.0 : (1.0 - r) * (1.0 - r);
}

// ------------------------------------------------------------------------ effects

// Button: a soft wooden "tock".
Wave Button() {
  Wave w = Silence(0.07);
  Noise noise{0x1234567u};
  Filter f;
  double phase = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = TimeOf(i);
    phase += kTwoPi * (900.0 + 700.0 * std::exp(-t / 0.004)) / kRate;
    f.Run(noise.Next(), 3200.0, 1.5);
    w[i] = std::exp(-t / 0.011) * std::sin(phase) + 0.35 * std::exp(-t / 0.0015) * f.band;
  }
  return w;
}

// Roulette: a short, high wooden tick.
Wave RouletteTick() {
  Wave w = Silence(0.05);
  Noise noise{0x2468aceu};
  Filter f;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = TimeOf(i);
    f.Run(noise.Next(), 4800.0, 2.0);
    w[i] = std::exp(-t / 0.006) * (std::sin(kTwoPi * 2100.0 * t) + 0.5 * std::sin(kTwoPi * 3430.0 * t)) +
           0.5 * std::exp(-t / 0.0012) * f.band;
  }
  return w;
}

// A round "bloop": a sine with a touch of its octave, gliding by `ratio` from `from` Hz
// over `glide` seconds.
Wave Bloop(double seconds, double from, double ratio, double glide, double octave, double attack, double hold) {
  Wave w = Silence(seconds);
  Sweep(w, 0.0, seconds, [=](double t) { return from * std::pow(ratio, std::min(t / glide, 1.0)); },
        [octave](int n) { return n == 1 ? 1.0 : (n == 2 ? octave : 0.0); },
        [=](double t) { return Ahr(t, attack, hold, 0.13); }, 4000.0);
  return w;
}

// Pop in slides up (the game raises its pitch along a row of objects); pop out slides down.
Wave BounceSpawn() { return Bloop(0.16, 280.0, 3.2, 0.07, 0.18, 0.004, 0.02); }
Wave BounceHide() { return Bloop(0.15, 880.0, 0.3, 0.09, 0.15, 0.003, 0.015); }

// Obstacle hit: a rubbery bump, a low thump that wobbles as it settles, with a soft slap.
Wave ObstacleHit() {
  Wave w = Silence(0.28);
  Noise noise{0x9e3779bu};
  Filter slap;
  double phase = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = TimeOf(i);
    const double wobble = 1.0 + 0.12 * std::exp(-t / 0.08) * std::sin(kTwoPi * 22.0 * t);
    phase += kTwoPi * (70.0 + 110.0 * std::exp(-t / 0.035)) * wobble / kRate;
    slap.Run(noise.Next(), 900.0, 0.8);
    const double body = std::tanh(1.6 * std::sin(phase) + 0.4 * std::sin(2.0 * phase)) * Ahr(t, 0.002, 0.01, 0.26);
    w[i] = body + 0.6 * std::exp(-t / 0.012) * slap.low;
  }
  return w;
}

// Horns: two soft reed tones a major third apart (a friendly "meep").
Wave Horn(double hold) {
  const double seconds = 0.02 + hold + 0.09;
  Wave w = Silence(seconds + 0.01);
  for (double base : {Note(67), Note(71)}) {
    Sweep(w, 0.0, seconds, [base](double t) { return base * (1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t)); },
          [](int n) { return std::pow(static_cast<double>(n), -1.6) * (n % 2 == 1 ? 1.0 : 0.55); },
          [hold](double t) { return 0.5 * Ahr(t, 0.02, hold, 0.09); }, 2400.0);
  }
  return w;
}

Wave HornShort() { return Horn(0.16); }
Wave HornLong() { return Horn(0.6); }

// Driving away: an engine starting, revving up, and fading into the distance.
Wave DrivingAway() {
  Wave w = Silence(1.1);
  Noise noise{0x51ed270bu};
  Filter tone, smooth, hiss;
  double phase = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = TimeOf(i);
    const double firing = 38.0 + 52.0 * (1.0 - std::exp(-t / 0.25)) - 8.0 * std::max(0.0, t - 0.6);
    phase += kTwoPi * firing / kRate;
    // Pulses at the firing rate, lumpy every second stroke, through a lowpass that opens with the revs.
    const double pulse = std::pow(0.5 + 0.5 * std::cos(phase), 6.0) * (1.0 + 0.35 * std::sin(phase * 0.5));
    tone.Run(pulse, 300.0 + 9.0 * firing, 1.2);
    smooth.Run(std::tanh(2.0 * tone.low), 1400.0, 0.7);
    hiss.Run(noise.Next(), 800.0, 0.7);
    const double envelope = std::min(t / 0.06, 1.0) * (t < 0.35 ? 1.0 : std::exp(-(t - 0.35) / 0.28));
    w[i] = envelope * (smooth.low + 0.15 * hiss.low);
  }
  return w;
}

// Coin: "ba-ding", a short grace note and a ringing bell a fourth above.
Wave FinalCoinCollect() {
  Wave w = Silence(0.5);
  Strike(w, 0.0, Note(83), 0.55, {{1.0, 1.0, 0.03}, {2.0, 0.2, 0.02}});
  Strike(w, 0.055, Note(88), 1.0, kBell);
  return w;
}

// Key: a bright glassy chime running up a major arpeggio.
Wave PickingKey() {
  Wave w = Silence(0.75);
  const int notes[4] = {84, 88, 91, 96};
  for (int k = 0; k < 4; ++k) Strike(w, 0.055 * k, Note(notes[k]), 0.6 + 0.1 * k, kGlass);
  return w;
}

// Finish: a car out through the exit; a short marimba "ta-da" on a major chord.
Wave Finish() {
  Wave w = Silence(0.8);
  Strike(w, 0.0, Note(72), 0.7, kMallet);
  Strike(w, 0.08, Note(76), 0.7, kMallet);
  for (int midi : {79, 84}) Strike(w, 0.16, Note(midi), 0.8, kMallet);
  Strike(w, 0.16, Note(88), 0.25, kGlass);
  return w;
}

// Chest: a wooden lid creaking open, stick-slip pulses through wood resonances, then a soft thud.
Wave ChestCreak() {
  Wave w = Silence(0.95);
  Noise noise{0xc0ffee1u};
  Filter r1, r2, r3, soften;
  double phase = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = TimeOf(i);
    const double rate = 38.0 + 30.0 * std::sin(kPi * std::min(t / 0.7, 1.0)) + 4.0 * noise.Next();
    const double before = phase;
    phase += rate / kRate;
    const double impulse = std::floor(phase) != std::floor(before) ? 1.0 + 0.3 * noise.Next() : 0.0;
    r1.Run(impulse, 420.0, 12.0);
    r2.Run(impulse, 980.0, 10.0);
    r3.Run(impulse, 1850.0, 8.0);
    soften.Run(r1.band + 0.7 * r2.band + 0.3 * r3.band, 2400.0, 0.7);
    const double creak = soften.low * Ahr(t, 0.12, 0.45, 0.2);
    const double late = t - 0.78;
    const double thud = late < 0.0 ? 0.0 : Ahr(late, 0.004, 0.0, 0.15) * std::sin(kTwoPi * 105.0 * late);
    w[i] = creak + 0.5 * thud;
  }
  return w;
}

// ------------------------------------------------------------------ scenery props

// Tree (and windmill): leaves rustling, high band-passed noise in a few gusts.
Wave PropRustle() {
  Wave w = Silence(0.6);
  Noise noise{0x7a3f1e5u};
  Filter leaves;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = TimeOf(i);
    leaves.Run(noise.Next(), 3400.0 + 900.0 * std::sin(kTwoPi * 3.0 * t), 1.1);
    const double gusts = 0.65 + 0.35 * std::sin(kTwoPi * 7.0 * t + 1.3 * std::sin(kTwoPi * 2.0 * t));
    w[i] = leaves.band * gusts * Ahr(t, 0.09, 0.16, 0.33);
  }
  return w;
}

// Bird: a two-note chirp, then wing beats that fade as it flies off.
Wave PropFlutter() {
  Wave w = Silence(0.7);
  for (double at : {0.0, 0.08}) {
    Sweep(w, at, 0.06, [](double t) { return 2800.0 + 900.0 * t / 0.06; },
          [](int n) { return n == 1 ? 1.0 : (n == 2 ? 0.12 : 0.0); },
          [](double t) { return 0.6 * Ahr(t, 0.005, 0.02, 0.035); }, 8000.0);
  }
  Noise noise{0x3c6ef37u};
  Filter wing;
  for (std::size_t i = IndexOf(0.16); i < w.size(); ++i) {
    const double t = TimeOf(i) - 0.16;
    wing.Run(noise.Next(), 1300.0, 1.4);
    const double beat = std::pow(0.5 + 0.5 * std::cos(kTwoPi * 13.0 * t), 8.0);
    w[i] += 0.9 * wing.band * beat * std::exp(-t / 0.2);
  }
  return w;
}

// Fountain: a splash (noise whose brightness falls away) and a few droplet "plinks".
Wave PropSplash() {
  Wave w = Silence(0.75);
  Noise noise{0x6a09e66u};
  Filter water;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = TimeOf(i);
    water.Run(noise.Next(), 700.0 + 5200.0 * std::exp(-t / 0.12), 0.8);
    w[i] = water.low * Ahr(t, 0.008, 0.05, 0.5);
  }
  const double drops[5][2] = {{0.09, 620.0}, {0.17, 880.0}, {0.26, 540.0}, {0.34, 760.0}, {0.45, 980.0}};
  for (const auto& drop : drops) {
    const double from = drop[1];
    Sweep(w, drop[0], 0.05, [from](double t) { return from * std::pow(2.0, t / 0.025); },
          [](int n) { return n == 1 ? 1.0 : 0.0; }, [](double t) { return 0.35 * Ahr(t, 0.002, 0.008, 0.04); },
          6000.0);
  }
  return w;
}

// Signs and the axe: a hollow wooden knock.
Wave PropKnock() {
  Wave w = Silence(0.3);
  Strike(w, 0.0, 190.0, 1.0, {{1.0, 1.0, 0.05}, {2.76, 0.45, 0.02}, {5.4, 0.2, 0.008}}, 0.001);
  Noise noise{0x1f83d9au};
  Filter click;
  for (std::size_t i = 0; i < IndexOf(0.02); ++i) {
    click.Run(noise.Next(), 2600.0, 1.2);
    w[i] += 0.5 * std::exp(-TimeOf(i) / 0.003) * click.band;
  }
  return w;
}

// Campfire: a breathy whoosh of flame catching (or blown out).
Wave PropWhoosh() {
  Wave w = Silence(0.55);
  Noise noise{0x5be0cd1u};
  Filter air;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = TimeOf(i);
    air.Run(noise.Next(), 450.0 + 2200.0 * std::sin(kPi * std::min(t / 0.5, 1.0)), 1.6);
    w[i] = air.band * Ahr(t, 0.14, 0.08, 0.3);
  }
  return w;
}

// ---------------------------------------------------------------------- the music

// Eight seconds (four bars at 120 beats per minute, C - Am - F - G): a soft pad, a
// quiet bass and a gentle mallet arpeggio. Every tail wraps round to the start.
Wave BackgroundMusic() {
  const double beat = 0.5;
  Wave w = Silence(16 * beat);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int bass[4] = {36, 33, 29, 31};
  const std::vector<Partial> pad = {{1.0, 1.0, 0.9}, {2.0, 0.25, 0.5}, {3.0, 0.08, 0.3}};
  const std::vector<Partial> pluckBass = {{1.0, 1.0, 0.35}, {2.0, 0.3, 0.12}};
  const std::vector<Partial> soft = {{1.0, 1.0, 0.25}, {3.93, 0.1, 0.02}};
  const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 4 * beat;
    for (int n : chords[bar]) Strike(w, at, Note(n), 0.22, pad, 0.25, true);
    Strike(w, at, Note(bass[bar]), 0.5, pluckBass, 0.01, true);
    Strike(w, at + 2 * beat, Note(bass[bar] + 7), 0.35, pluckBass, 0.01, true);
    for (int step = 0; step < 8; ++step)
      Strike(w, at + step * beat / 2, Note(chords[bar][pattern[step]] + 12), step % 2 == 0 ? 0.22 : 0.15, soft,
             0.003, true);
  }
  return w;
}

// -------------------------------------------------------------------- finishing

// Removes DC, fades the edges (effects only: a loop must stay continuous), and scales
// to the target loudness: the loudest 50 ms reaches `rms`, the peak stays under `peak`.
std::vector<float> Master(Wave w, bool loop, double rms, double peak) {
  double mean = 0.0;
  for (double s : w) mean += s;
  mean /= static_cast<double>(w.size());
  for (double& s : w) s -= mean;
  if (!loop) {
    const std::size_t in = IndexOf(0.001), out = IndexOf(0.004);
    for (std::size_t i = 0; i < in && i < w.size(); ++i) w[i] *= static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out && i < w.size(); ++i) w[w.size() - 1 - i] *= static_cast<double>(i) / out;
  }
  const std::size_t window = IndexOf(0.05);
  double loudest = 0.0, sum = 0.0, top = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    sum += w[i] * w[i];
    if (i >= window) sum -= w[i - window] * w[i - window];
    loudest = std::max(loudest, std::sqrt(std::max(sum, 0.0) / static_cast<double>(std::min(i + 1, window))));
    top = std::max(top, std::abs(w[i]));
  }
  const double gain = std::min(rms / loudest, peak / top);
  std::vector<float> out(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) out[i] = static_cast<float>(w[i] * gain);
  return out;
}

struct Sound {
  const char* name;
  Wave (*make)();
  bool loop;
};

const Sound kSounds[] = {
    {"button", Button, false},
    {"roulette_tick", RouletteTick, false},
    {"bounce_spawn", BounceSpawn, false},
    {"bounce_hide", BounceHide, false},
    {"obstacle_hit", ObstacleHit, false},
    {"horn_short", HornShort, false},
    {"horn_long", HornLong, false},
    {"driving_away", DrivingAway, false},
    {"final_coin_collect", FinalCoinCollect, false},
    {"picking_key", PickingKey, false},
    {"finish", Finish, false},
    {"chest_creak", ChestCreak, false},
    {"prop_rustle", PropRustle, false},
    {"prop_flutter", PropFlutter, false},
    {"prop_splash", PropSplash, false},
    {"prop_knock", PropKnock, false},
    {"prop_whoosh", PropWhoosh, false},
    {"background_music", BackgroundMusic, true},
};

}  // namespace

const std::vector<std::string>& SoundSynth::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const Sound& sound : kSounds) list.emplace_back(sound.name);
    return list;
  }();
  return names;
}

bool SoundSynth::Make(std::string_view name, std::vector<float>& samples) {
  for (const Sound& sound : kSounds) {
    if (name != sound.name) continue;
    samples = sound.loop ? Master(sound.make(), true, 0.1, 0.35) : Master(sound.make(), false, 0.25, 0.89);
    return true;
  }
  return false;
}
