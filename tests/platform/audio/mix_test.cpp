// What is heard: a 440 Hz clip at pitch 1.5 comes out at 660 Hz through OpenAL (the loopback
// WAV backend, and OpenAL Soft's own wave driver); a tone pitched past the Nyquist limit
// vanishes instead of folding back; master volume 0, a muted source or no enabled listener give
// silence.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/openal/openal_backend.h"
#include "platform/audio/wav_file.h"
#include "platform/scene/world.h"
#include "signal.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// OpenAL Soft reads its configuration once, at its first call: point it at the wave driver
// before any test runs.
const std::filesystem::path kDriverDir = std::filesystem::temp_directory_path() / ("furrow-al-" + std::to_string(::getpid()));
const bool kDriverConfigured = [] {
  std::filesystem::create_directories(kDriverDir);
  std::ofstream(kDriverDir / "alsoft.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << (kDriverDir / "device.wav").string() << "\n";
  setenv("ALSOFT_CONF", (kDriverDir / "alsoft.conf").c_str(), 1);
  return true;
}();

struct Scene {
  World world;
  AudioSource* source = nullptr;
  AudioListener* listener = nullptr;
  Scene() {
    listener = &world.CreateObject("Camera").AddComponent<AudioListener>();
    SceneObject& horn = world.CreateObject("Tone");
    AudioSource& s = horn.AddComponent<AudioSource>();
    std::string error;
    s.clip = FindClip("Tone440", error);
    s.loop = true;
    s.pitch = 1.5f;
    s.Play();
    source = &s;
  }
};

// Runs `seconds` of frames through a WAV file backend and returns the left channel.
std::vector<float> Mix(const std::function<void(Scene&, AudioService&)>& arrange, float seconds = 0.5f) {
  TempDir dir;
  std::string error;
  const std::string path = dir.File("mix.wav");
  {
    auto backend = CreateWavFileBackend(path, error);
    EXPECT_NE(backend, nullptr) << error;
    if (!backend) return {};
    AudioService audio(std::move(backend));
    Scene scene;
    arrange(scene, audio);
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      scene.world.RunFrame(1.0f / 60);
      audio.Present(scene.world, scene.world.clock().unscaledDeltaTime);
    }
  }
  WavData wav;
  EXPECT_TRUE(ReadWav(path, wav, error)) << error;
  EXPECT_EQ(wav.sampleRate, 44100);
  EXPECT_NEAR(static_cast<double>(wav.frames()), seconds * 44100, 2) << "exactly the frames' time";
  return wav.Channel(0);
}

TEST(Mix, PitchOneAndAHalfRaisesFourFortyToSixSixty) {
  const std::vector<float> left = Mix([](Scene&, AudioService&) {});
  EXPECT_NEAR(MeasureFrequency(left, 44100), 660, 3);
  EXPECT_GT(Rms(left), 0.1);
}

TEST(Mix, ATonePitchedPastTheNyquistLimitIsFilteredNotFolded) {
  // 12 kHz at pitch 2 would be 24 kHz: nothing a 44.1 kHz mix can hold. A resampler that only
  // interpolates folds it back as a loud 20.1 kHz whine; a band-limited one takes it out, and
  // keeps what still fits (5 kHz at pitch 2.4 is 12 kHz).
  struct Case {
    const char* clip;
    float pitch;
    double least, most;  // of the clip's level at pitch 1
  } cases[] = {{"Tone12000", 2.0f, 0, 0.01}, {"Tone12000", 2.4f, 0, 0.01}, {"Tone5000", 2.4f, 0.8, 1.1}};
  const auto heard = [](const char* clip, float pitch) {
    return Rms(Mix([&](Scene& s, AudioService&) {
      std::string error;
      s.source->clip = FindClip(clip, error);
      s.source->pitch = pitch;
    }, 0.25f));
  };
  for (const Case& c : cases) {
    const double level = heard(c.clip, 1);
    ASSERT_GT(level, 0.1) << c.clip;
    const double pitched = heard(c.clip, c.pitch);
    EXPECT_GE(pitched, c.least * level) << c.clip << " at pitch " << c.pitch;
    EXPECT_LE(pitched, c.most * level) << c.clip << " at pitch " << c.pitch;
  }
}

TEST(Mix, SilenceWhenNothingShouldBeHeard) {
  struct Case {
    const char* what;
    std::function<void(Scene&, AudioService&)> arrange;
  };
  const Case cases[] = {
      {"master volume 0", [](Scene&, AudioService& a) { a.SetMasterVolume(0); }},
      {"source muted", [](Scene& s, AudioService&) { s.source->mute = true; }},
      {"no enabled listener", [](Scene& s, AudioService&) { s.listener->SetEnabled(false); }},
      {"source stopped", [](Scene& s, AudioService&) { s.source->Stop(); }},
  };
  for (const Case& c : cases) EXPECT_LT(Rms(Mix(c.arrange, 0.25f)), 1e-4) << c.what;
}

TEST(Mix, MasterVolumeScalesTheMix) {
  const double full = Rms(Mix([](Scene&, AudioService&) {}, 0.25f));
  const double half = Rms(Mix([](Scene&, AudioService& a) { a.SetMasterVolume(0.5f); }, 0.25f));
  EXPECT_NEAR(half / full, 0.5, 0.02);
}

TEST(Mix, OpenAlSoftsWaveDriverHearsTheSameNote) {
  ASSERT_TRUE(kDriverConfigured);
  std::string error;
  {
    auto backend = CreateOpenAlDeviceBackend(error);
    if (!backend) GTEST_SKIP() << "the wave driver did not open: " << error;
    AudioService audio(std::move(backend));
    Scene scene;
    // The driver mixes on its own clock; give it a few tenths of a second of the note.
    for (int i = 0; i < 20; ++i) {
      scene.world.RunFrame(1.0f / 60);
      audio.Present(scene.world, 1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  WavData wav;
  ASSERT_TRUE(ReadWav((kDriverDir / "device.wav").string(), wav, error)) << error;
  EXPECT_NEAR(MeasureFrequency(wav.Channel(0), wav.sampleRate), 660, 3);
}

}  // namespace
}  // namespace furrow::test
