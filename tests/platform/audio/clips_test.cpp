// Our synthesised clips: in range and audible; the looping ones join end to start; the
// engine's sound is built on its firing frequency (harmonics of 35 Hz stand far above the
// frequencies between them) with the uneven cylinders' quarter-order roughness; the reverse
// beeper and the horns sound their notes; names.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "signal.h"

namespace furrow::test {
namespace {

TEST(Clips, EveryBuiltInClipIsAudibleInRangeAndLoopsWithoutAClick) {
  for (const std::string& name : BuiltinClipNames()) {
    std::string error;
    AudioClipPtr c = FindClip(name, error);
    ASSERT_NE(c, nullptr) << name << ": " << error;
    ASSERT_FALSE(c->samples.empty()) << name;
    float peak = 0, largest_step = 0;
    for (size_t i = 0; i < c->samples.size(); ++i) {
      peak = std::max(peak, std::fabs(c->samples[i]));
      if (i) largest_step = std::max(largest_step, std::fabs(c->samples[i] - c->samples[i - 1]));
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GT(Rms(c->samples), 0.05) << name;
    if (c->seamless) {
      const float seam = std::fabs(c->samples.front() - c->samples.back());
      EXPECT_LE(seam, largest_step * 1.01f) << name << ": the loop point jumps";
    }
  }
}

TEST(Clips, TheEngineIsBuiltOnItsFiringFrequency) {
  std::string error;
  AudioClipPtr engine = FindClip("Engine", error);
  ASSERT_NE(engine, nullptr);
  const int rate = engine->sampleRate;
  double harmonics = 0, between = 0, quarter_order = 0;
  for (int k = 1; k <= 10; ++k) {
    harmonics += Strength(engine->samples, rate, 35.0 * k);
    between += Strength(engine->samples, rate, 35.0 * k + 13);        // no order of the engine
    quarter_order += Strength(engine->samples, rate, 35.0 * k + 17.5); // every other firing differs
  }
  EXPECT_GT(harmonics, 8 * between);
  EXPECT_GT(quarter_order, 2 * between) << "an engine with even cylinders sounds like a buzzer";
}

TEST(Clips, TheReverseBeeperBeepsAtOneKilohertzHalfTheTime) {
  std::string error;
  AudioClipPtr beep = FindClip("ReverseBeep", error);
  ASSERT_NE(beep, nullptr);
  const int rate = beep->sampleRate;
  const auto half = beep->samples.size() / 2;
  const std::vector<float> on(beep->samples.begin(), beep->samples.begin() + static_cast<long>(half));
  const std::vector<float> off(beep->samples.begin() + static_cast<long>(half), beep->samples.end());
  EXPECT_NEAR(beep->length(), 1.0f, 1e-3f);
  EXPECT_NEAR(MeasureFrequency(on, rate), 1000, 2);
  EXPECT_GT(Rms(on), 0.3);
  EXPECT_LT(Rms(off), 1e-6);
  // Clean: the tone itself carries most of the sound, with only a little bite above it.
  EXPECT_GT(Strength(on, rate, 1000), 3 * Strength(on, rate, 3000));
  EXPECT_LT(Strength(on, rate, 2000), 0.01 * Strength(on, rate, 1000));
}

TEST(Clips, HornsSoundTheirTwoNotes) {
  struct Case {
    const char* name;
    double low, high;
  } cases[] = {{"Horn", 420, 525}, {"DeepHorn", 280, 350}};
  for (const Case& c : cases) {
    std::string error;
    AudioClipPtr horn = FindClip(c.name, error);
    ASSERT_NE(horn, nullptr) << c.name;
    const int rate = horn->sampleRate;
    const double between = Strength(horn->samples, rate, (c.low + c.high) / 2);
    EXPECT_GT(Strength(horn->samples, rate, c.low), 20 * between) << c.name;
    EXPECT_GT(Strength(horn->samples, rate, c.high), 20 * between) << c.name;
    EXPECT_TRUE(horn->seamless) << c.name << " loops while held";
  }
}

TEST(Clips, ToneNamesAndUnknownNames) {
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {{"Tone440", true}, {"Tone20", true}, {"Tone10", false}, {"Tone", false},
                        {"Tone44x", false}, {"Siren", false}};
  for (const Case& c : cases) {
    std::string error;
    AudioClipPtr clip = FindClip(c.name, error);
    EXPECT_EQ(clip != nullptr, c.found) << c.name;
    if (!c.found) {
      EXPECT_NE(error.find(c.name), std::string::npos) << c.name;
    }
  }
  std::string error;
  EXPECT_EQ(FindClip("Engine", error), FindClip("Engine", error)) << "made once, shared";
}

}  // namespace
}  // namespace furrow::test
