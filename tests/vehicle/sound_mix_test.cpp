// The vehicles' sounds as they are heard: each clip looped through the mixer (OpenAL's
// loopback device) at pitch 1 and at the highest pitch the vehicle's sound model gives it.
// A loop point must not click: the jump between two output samples where the clip wraps stays
// within three times the RMS of every step of the sound, and below the step that one in a
// thousand steps elsewhere exceeds. And a clip pitched up must not fold what lies above the
// new Nyquist limit back into the band: at the top pitch, next to nothing is left above 16 kHz.
// FURROW_SOUND_FIGURES=1 prints every figure.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/audio/wav_file.h"
#include "platform/audio/signal.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"
#include "vehicle/car_controller.h"
#include "vehicle/horn.h"

namespace furrow::test {
namespace {

constexpr int kRate = 44100;

// `seconds` of `clip` looped at `pitch`, the left channel, and where in the clip the first
// output sample lies (samples).
struct Looped {
  std::vector<float> left;
  double start = 0;
};

Looped MixLooped(const AudioClipPtr& clip, float pitch, float seconds) {
  Looped out;
  TempDir dir;
  const std::string path = dir.File("loop.wav");
  std::string error;
  {
    auto backend = CreateWavFileBackend(path, error);
    EXPECT_NE(backend, nullptr) << error;
    if (!backend) return out;
    AudioService audio(std::move(backend));
    World world;
    world.CreateObject("Listener").AddComponent<AudioListener>();
    AudioSource& s = world.CreateObject("Voice").AddComponent<AudioSource>();
    s.clip = clip;
    s.loop = true;
    s.pitch = pitch;
    s.Play();
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      world.RunFrame(1.0f / 60);
      if (i == 0) out.start = s.time() * clip->sampleRate;
      audio.Present(world, world.clock().unscaledDeltaTime);
    }
  }
  WavData wav;
  EXPECT_TRUE(ReadWav(path, wav, error)) << error;
  out.left = wav.Channel(0);
  return out;
}

// The mixer hears a clip a few samples late (OpenAL Soft's output filters): found once from
// where a single pulse comes out.
double MixerDelay() {
  static const double delay = [] {
    auto pulse = std::make_shared<AudioClip>();
    pulse->name = "Pulse";
    pulse->samples.resize(kRate);
    const size_t at = kRate / 2;
    pulse->samples[at] = 1;
    const Looped mix = MixLooped(pulse, 1, 0.75f);
    size_t loudest = 0;
    for (size_t i = 0; i < mix.left.size(); ++i)
      if (std::fabs(mix.left[i]) > std::fabs(mix.left[loudest])) loudest = i;
    return static_cast<double>(loudest) - (static_cast<double>(at) - mix.start);
  }();
  return delay;
}

struct SeamFigures {
  double seam = 0;     // the largest output step at a loop point
  double typical = 0;  // RMS of every output step
  double loud = 0;     // the step that one in a thousand steps away from the loop points exceeds
  int seams = 0;
};

SeamFigures MeasureSeams(const Looped& mix, size_t clip_samples, float pitch) {
  SeamFigures f;
  const std::vector<float>& y = mix.left;
  std::vector<bool> near_seam(y.size(), false);
  const double delay = MixerDelay();
  for (int k = 1;; ++k) {
    const double at = (static_cast<double>(k) * static_cast<double>(clip_samples) - mix.start) / pitch + delay;
    if (at + 8 >= static_cast<double>(y.size())) break;
    if (at < 8) continue;
    const auto centre = static_cast<size_t>(at);
    for (size_t i = centre - 3; i <= centre + 4; ++i) {
      f.seam = std::max(f.seam, static_cast<double>(std::fabs(y[i] - y[i - 1])));
      near_seam[i] = true;
    }
    ++f.seams;
  }
  double sum = 0;
  std::vector<double> elsewhere;
  for (size_t i = 1; i < y.size(); ++i) {
    const double step = std::fabs(y[i] - y[i - 1]);
    sum += step * step;
    if (!near_seam[i]) elsewhere.push_back(step);
  }
  f.typical = std::sqrt(sum / static_cast<double>(y.size() - 1));
  const auto rank = elsewhere.begin() + static_cast<long>(elsewhere.size() * 999 / 1000);
  std::nth_element(elsewhere.begin(), rank, elsewhere.end());
  f.loud = *rank;
  return f;
}

bool PrintFigures() { return std::getenv("FURROW_SOUND_FIGURES") != nullptr; }

// Every looping sound a vehicle plays and the pitches it plays it at: the engine from idle to
// the top of its sound model's range (the limit plus the jitter), the turbo up to its
// full-spin pitch, the horn and the reverse beeper at pitch 1.
struct Voice {
  std::string what;
  AudioClipPtr clip;
  float topPitch = 1;
};

std::vector<Voice> VehicleVoices() {
  RegisterGameComponents();
  World world;
  PhysicsWorld physics{world};
  EXPECT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets"));
  std::vector<Voice> voices;
  for (const char* name : {"Car", "Tractor", "Combine"}) {
    SceneObject* object = world.scenes().Instantiate(name);
    const CarController* car = object ? object->GetComponent<CarController>() : nullptr;
    if (!car) {
      ADD_FAILURE() << "no " << name;
      continue;
    }
    const Engine& e = car->engine;
    if (const AudioSource* s = e.sound.get()) {
      const float top = Sound::PitchTarget(e.maxRpm, e.minRpm, e.maxRpm, 0.1f, 1, 1, 0.02f).pitch;
      voices.push_back({std::string(name) + " engine", s->clip, top});
    }
    if (const AudioSource* s = e.turbine.sound.get()) voices.push_back({std::string(name) + " turbo", s->clip, 0.6f});
    if (const Horn* horn = object->GetComponent<Horn>(); horn && horn->sound)
      voices.push_back({std::string(name) + " horn", horn->sound->clip, 1});
  }
  std::string error;
  voices.push_back({"reverse beeper", FindClip("ReverseBeep", error), 1});
  return voices;
}

TEST(SoundMix, TheSeamMeasureHearsAClick) {
  // A quarter cycle short of whole: at the loop point the wave jumps from a zero to a crest.
  auto clicky = std::make_shared<AudioClip>();
  clicky->name = "Clicky";
  clicky->samples.resize(kRate);
  for (size_t i = 0; i < clicky->samples.size(); ++i)
    clicky->samples[i] = static_cast<float>(0.5 * std::cos(2 * 3.141592653589793 * 440.25 * static_cast<double>(i) / kRate));
  for (float pitch : {1.0f, 2.0f}) {
    const SeamFigures f = MeasureSeams(MixLooped(clicky, pitch, 2), clicky->samples.size(), pitch);
    EXPECT_GT(f.seam, 4 * f.loud) << "pitch " << pitch;
  }
}

TEST(SoundMix, LoopPointsDoNotClickAtAnyPitch) {
  for (const Voice& v : VehicleVoices()) {
    ASSERT_NE(v.clip, nullptr) << v.what;
    for (float pitch : {1.0f, v.topPitch}) {
      const float seconds = std::max(1.5f, 3 * v.clip->length() / pitch);
      const SeamFigures f = MeasureSeams(MixLooped(v.clip, pitch, seconds), v.clip->samples.size(), pitch);
      if (PrintFigures())
        std::printf("seam  %-16s %-13s pitch %.2f: seam step %.4f, typical %.4f (x%.2f), 1 in 1000 elsewhere %.4f (x%.2f), %d seams\n",
                    v.what.c_str(), v.clip->name.c_str(), pitch, f.seam, f.typical, f.seam / f.typical, f.loud,
                    f.seam / f.loud, f.seams);
      EXPECT_GE(f.seams, 1) << v.what;
      EXPECT_LE(f.seam, 3 * f.typical) << v.what << " clicks where it loops at pitch " << pitch;
      EXPECT_LE(f.seam, f.loud) << v.what << " at pitch " << pitch;
    }
  }
}

TEST(SoundMix, PitchedUpClipsFoldNothingBackIntoTheBand) {
  for (const Voice& v : VehicleVoices()) {
    if (v.topPitch <= 1) continue;
    const Looped mix = MixLooped(v.clip, v.topPitch, 1.0f);
    const std::vector<double> heard = PowerSpectrum(mix.left, 2048, 32768);
    // An ideal resampler would put above 16 kHz only what the clip holds between 16 kHz and
    // 22.05 kHz over the pitch; what the clip holds above 22.05 kHz over the pitch must vanish.
    const std::vector<double> own = PowerSpectrum(v.clip->samples, 0, 32768);
    const double above = BandShareDb(heard, kRate, 16000, 22050);
    const double wanted = BandShareDb(own, kRate, 16000 / v.topPitch, 22050 / v.topPitch);
    const double folding = BandShareDb(own, kRate, 22050 / v.topPitch, 22050);
    if (PrintFigures())
      std::printf("alias %-16s %-13s pitch %.2f: heard above 16 kHz %.1f dB, clip's share there %.1f dB, "
                  "clip above the new Nyquist %.1f dB\n",
                  v.what.c_str(), v.clip->name.c_str(), v.topPitch, above, wanted, folding);
    EXPECT_LT(above, -60) << v.what;
  }
}

}  // namespace
}  // namespace furrow::test
