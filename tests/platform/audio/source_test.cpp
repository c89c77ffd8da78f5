// Audio sources keep their own play state on the game's clock (so headless runs see the same
// isPlaying): a clip ends after its length over its pitch unless it loops; sounds play on
// unscaled time; playOnAwake starts with each enabling and disabling stops.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/scene/world.h"

namespace furrow::test {
namespace {

AudioSource& Source(World& world, bool loop, float pitch, bool play_on_awake = false) {
  SceneObject& obj = world.CreateObject("Beeper");
  obj.SetActive(false);
  AudioSource& s = obj.AddComponent<AudioSource>();
  std::string error;
  s.clip = FindClip("Tone440", error);  // one second long
  s.loop = loop;
  s.pitch = pitch;
  s.playOnAwake = play_on_awake;
  obj.SetActive(true);
  return s;
}

void Advance(World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) world.RunFrame(0.02f);
}

TEST(Sources, AClipEndsAfterItsLengthOverItsPitchUnlessItLoops) {
  struct Case {
    bool loop;
    float pitch;
    float after;
    bool playing;
  };
  const Case cases[] = {{false, 1, 0.9f, true}, {false, 1, 1.1f, false}, {false, 2, 0.45f, true},
                        {false, 2, 0.55f, false}, {true, 2, 3.0f, true}};
  for (const Case& c : cases) {
    World world;
    AudioSource& s = Source(world, c.loop, c.pitch);
    s.Play();
    Advance(world, c.after);
    EXPECT_EQ(s.isPlaying(), c.playing) << "loop " << c.loop << ", pitch " << c.pitch << ", after " << c.after;
  }
}

TEST(Sources, PlayOnUnscaledTimeAndStopOnDisable) {
  World world;
  AudioSource& s = Source(world, false, 1, true);
  EXPECT_TRUE(s.isPlaying()) << "playOnAwake starts it when enabled";
  world.clock().timeScale = 0;
  Advance(world, 0.5f);
  EXPECT_NEAR(s.time(), 0.5f, 0.03f) << "the pause does not hold the sound";
  s.Pause();
  Advance(world, 0.2f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 0.03f);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  s.sceneObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  s.sceneObject().SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST(Sources, NothingPlaysWithoutAClip) {
  World world;
  AudioSource& s = Source(world, true, 1);
  s.clip.reset();
  s.Play();
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace furrow::test
