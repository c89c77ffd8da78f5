// The hub's timers on plain values: wood regrowth, the animals' batches and their clamp, and
// the shared fuel tank with its exact-0 and exact-1 rules.
#include <gtest/gtest.h>

#include "economy/hub_timers.h"

namespace furrow::test {
namespace {

// A frame time that binary floats hold exactly, so the countdowns land exactly on 0.
constexpr float kFrame = 1.0f / 64;

TEST(WoodRegrowth, OneUnitGrowsTheFrameAfterTheTimerRunsOutUpToAFullYard) {
  struct Case {
    int woods;
    float timer;
    int frames;
    int woodsAfter;
    float timerAfter;
  };
  const Case cases[] = {
      {0, 25, 1600, 0, 0},        // 25 s run the timer out; nothing grows yet
      {0, 25, 1601, 1, 25},       // the next frame grows a unit and restarts the timer
      {0, 25, 1602, 1, 25 - kFrame},
      {0, 25, 3202, 2, 25},       // every 25 s plus a frame
      {3, 0.5f, 33, 4, 25},       // a part-run timer: the unit comes after what was left
      {9, 0, 1, 10, 25},          // the last unit fills the yard
      {9, 0, 50, 10, 25},         // a full yard stops the timer where it stands
      {10, 7.5f, 500, 10, 7.5f},
      {12, 3, 100, 12, 3},        // above full (a saved value): nothing grows
  };
  for (const Case& c : cases) {
    int woods = c.woods;
    float timer = c.timer;
    for (int i = 0; i < c.frames; ++i) GrowWood(woods, timer, kFrame);
    EXPECT_EQ(woods, c.woodsAfter) << c.woods << " woods, timer " << c.timer << ", " << c.frames << " frames";
    EXPECT_EQ(timer, c.timerAfter) << c.woods << " woods, timer " << c.timer << ", " << c.frames << " frames";
  }
}

TEST(WoodRegrowth, TheTimerStopsAtZeroWithoutCarryingOver) {
  int woods = 0;
  float timer = 0.01f;
  GrowWood(woods, timer, 0.5f);
  EXPECT_EQ(timer, 0.0f);
  EXPECT_EQ(woods, 0);
  GrowWood(woods, timer, 0.5f);
  EXPECT_EQ(woods, 1);
  EXPECT_EQ(timer, 25.0f);  // not 25 less the frame
}

TEST(AnimalBatches, TheFirstComesAfter15SecondsThenEvery18) {
  AnimalsStatus a;
  a.cows = 3;
  a.sheeps = 2;
  float timer = 15;
  for (int i = 0; i < 959; ++i) ProduceAnimals(a, timer, kFrame);
  EXPECT_EQ(a.milk, 0);
  ProduceAnimals(a, timer, kFrame);  // the frame that reaches 15 s
  EXPECT_EQ(a.milk, 3);
  EXPECT_EQ(a.egges, 0);
  EXPECT_EQ(a.cheese, 2);
  EXPECT_EQ(timer, 18.0f);
  for (int i = 0; i < 1151; ++i) ProduceAnimals(a, timer, kFrame);
  EXPECT_EQ(a.milk, 3);
  ProduceAnimals(a, timer, kFrame);
  EXPECT_EQ(a.milk, 6);
  EXPECT_EQ(a.cheese, 4);
}

TEST(AnimalBatches, WithoutAnimalsTheTimerHoldsAndResumesFromWhatIsLeft) {
  AnimalsStatus a;
  float timer = 15;
  for (int i = 0; i < 640; ++i) ProduceAnimals(a, timer, kFrame);
  EXPECT_EQ(timer, 15.0f);
  a.chikens = 1;
  for (int i = 0; i < 512; ++i) ProduceAnimals(a, timer, kFrame);  // 8 s
  a.chikens = 0;
  for (int i = 0; i < 640; ++i) ProduceAnimals(a, timer, kFrame);
  EXPECT_EQ(timer, 7.0f);
  a.chikens = 4;
  for (int i = 0; i < 447; ++i) ProduceAnimals(a, timer, kFrame);
  EXPECT_EQ(a.egges, 0);
  ProduceAnimals(a, timer, kFrame);
  EXPECT_EQ(a.egges, 4);
}

TEST(AnimalBatches, ABatchMayOvershootUntilTheNextClamp) {
  AnimalsStatus a;
  a.cows = 5;
  a.milk = 199;
  float timer = kFrame;
  ClampAnimals(a);
  ProduceAnimals(a, timer, kFrame);
  EXPECT_EQ(a.milk, 204);
  ClampAnimals(a);
  EXPECT_EQ(a.milk, 200);
}

TEST(AnimalBatches, TheClampKeepsAnimalsTo99AndProductsTo200) {
  struct Case {
    int in, animal, product;
  };
  const Case cases[] = {{-3, 0, 0}, {0, 0, 0}, {57, 57, 57}, {99, 99, 99}, {100, 99, 100}, {200, 99, 200}, {201, 99, 200}};
  for (const Case& c : cases) {
    AnimalsStatus a;
    a.cows = a.chikens = a.sheeps = a.milk = a.egges = a.cheese = c.in;
    ClampAnimals(a);
    for (int v : {a.cows, a.chikens, a.sheeps}) EXPECT_EQ(v, c.animal) << c.in;
    for (int v : {a.milk, a.egges, a.cheese}) EXPECT_EQ(v, c.product) << c.in;
  }
}

TEST(FuelTank, AFullTankBurnsIn500SecondsOr1000AfterADoubleRefill) {
  struct Case {
    bool doubled;
    float seconds;
    float left;
  };
  const Case cases[] = {{false, 100, 0.8f}, {false, 250, 0.5f}, {true, 100, 0.9f}, {true, 500, 0.5f}};
  for (const Case& c : cases) {
    FuelTank tank;
    tank.Fuel2X = c.doubled;
    for (int i = 0; i < static_cast<int>(c.seconds / 0.1f + 0.5f); ++i) {
      const FuelDisplay shown = RunFuel(tank, 0.1f);
      ASSERT_FALSE(shown.messageShown);
      ASSERT_FALSE(shown.openRefillPanel);
    }
    EXPECT_NEAR(tank.fuelAmount, c.left, 1e-4f) << (c.doubled ? "doubled, " : "") << c.seconds << " s";
  }
}

TEST(FuelTank, OnlyAnExactlyEmptyTankAsksForARefillAndItsPanelOpensOncePerEmptyTank) {
  FuelTank tank;
  tank.fuelAmount = 1e-7f;  // nearly empty is not empty: this frame burns the rest
  FuelDisplay shown = RunFuel(tank, kFrame);
  EXPECT_FALSE(shown.messageShown);
  EXPECT_FALSE(shown.openRefillPanel);
  EXPECT_EQ(tank.fuelAmount, 0.0f);

  shown = RunFuel(tank, kFrame);  // found empty
  EXPECT_TRUE(shown.openRefillPanel);
  EXPECT_TRUE(shown.messageShown);
  EXPECT_EQ(shown.message, "YOU MUST REFILLING!");
  EXPECT_TRUE(tank.FuelOff);
  for (int i = 0; i < 100; ++i) {
    shown = RunFuel(tank, kFrame);
    ASSERT_FALSE(shown.openRefillPanel);  // once per empty tank
    ASSERT_TRUE(shown.messageShown);
    ASSERT_EQ(shown.message, "YOU MUST REFILLING!");
  }

  // A refill clears the mark; the next empty tank opens the panel again.
  tank.refilling = true;
  shown = RunFuel(tank, kFrame);
  EXPECT_EQ(shown.message, "WAITING FOR REFILLING  0.0%");
  EXPECT_FALSE(tank.FuelOff);
  tank.refilling = false;
  tank.fuelAmount = 0;
  EXPECT_TRUE(RunFuel(tank, kFrame).openRefillPanel);
}

TEST(FuelTank, ARefillShowsTheLevelAndEndsTheFrameAfterTheTankIsExactlyFull) {
  FuelTank tank;
  tank.fuelAmount = 0.35f;
  tank.refilling = true;
  FuelDisplay shown = RunFuel(tank, kFrame);
  EXPECT_TRUE(shown.messageShown);
  EXPECT_EQ(shown.message, "WAITING FOR REFILLING  35.0%");
  EXPECT_NEAR(tank.fuelAmount, 0.35f + 0.2f * kFrame, 1e-6f);

  // From 0.9 the tank is full after 0.5 s (32 frames, one more for rounding), never above 1.
  tank.fuelAmount = 0.9f;
  int frames = 0;
  while (tank.fuelAmount != 1.0f && frames < 100) {
    RunFuel(tank, kFrame);
    ++frames;
    ASSERT_LE(tank.fuelAmount, 1.0f);
  }
  EXPECT_GE(frames, 32);
  EXPECT_LE(frames, 33);
  EXPECT_TRUE(tank.refilling);  // the frame that fills it still refills

  shown = RunFuel(tank, kFrame);
  EXPECT_FALSE(tank.refilling);
  EXPECT_FALSE(shown.messageShown);
  EXPECT_LT(tank.fuelAmount, 1.0f);  // burning from this frame on
}

TEST(FuelTank, AnEmptyTankRefillsInFiveSecondsAndARefillOfAFullTankEndsAtOnce) {
  FuelTank tank;
  tank.fuelAmount = 0;
  tank.FuelOff = true;
  tank.refilling = true;
  int frames = 0;
  while (tank.fuelAmount != 1.0f && frames < 1000) {
    RunFuel(tank, kFrame);
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 5.0f, kFrame + 1e-4f);

  // Only exactly full ends a refill: a hair below still fills to 1.
  FuelTank nearly;
  nearly.fuelAmount = 0.9991f;
  nearly.refilling = true;
  EXPECT_EQ(RunFuel(nearly, kFrame).message, "WAITING FOR REFILLING  99.9%");
  EXPECT_EQ(nearly.fuelAmount, 1.0f);
  EXPECT_TRUE(nearly.refilling);

  FuelTank full;
  full.refilling = true;
  const FuelDisplay shown = RunFuel(full, kFrame);
  EXPECT_FALSE(full.refilling);
  EXPECT_FALSE(shown.messageShown);
}

}  // namespace
}  // namespace furrow::test
