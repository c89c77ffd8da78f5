// The hub in its map: how it waits at creation (and resumes a saved game), its first-frame
// listener, the texts and the map swap of its update, the timers standing still while
// paused, and a whole tank burnt through and refilled.
#include <gtest/gtest.h>

#include "hub_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/slider.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

class Hub : public HubWorld {};

TEST_F(Hub, CreationWaitsPausedWithTheStoredControlSetOnScreen) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    bool wheel, buttons, accel;
  };
  const Case cases[] = {
      {nullptr, true, false, false},
      {"", true, false, false},
      {"WheelSteer", true, false, false},
      {"Buttons", false, true, false},
      {"Accel", false, false, true},
      {"Tilt", true, true, true},  // unknown: the scene's sets stay as they are
  };
  for (const Case& c : cases) {
    store.DeleteAll();
    if (c.stored) store.SetString("ControlMode", c.stored);
    OpenMap();
    const std::string row = c.stored ? c.stored : "(none)";
    EXPECT_EQ(Shown("/Canvas/HUD/Controls/WheelSteer"), c.wheel) << row;
    EXPECT_EQ(Shown("/Canvas/HUD/Controls/Buttons"), c.buttons) << row;
    EXPECT_EQ(Shown("/Canvas/HUD/Controls/Accel"), c.accel) << row;
    EXPECT_EQ(TimeScale(), 0) << row;
    EXPECT_EQ(MasterVolume(), 0) << row;
    EXPECT_TRUE(Shown("/Canvas/ControlMode")) << row;  // the chooser waits for the player
    EXPECT_FALSE(Shown("/Canvas/Tutorials")) << row;
  }
}

TEST_F(Hub, CreationSetsAMissingOrZeroSensitivityTo1) {
  for (auto [stored, after] : {std::pair{-1.0f, 1.0f}, {0.0f, 1.0f}, {2.5f, 2.5f}}) {
    store.DeleteAll();
    if (stored >= 0) store.SetFloat("Sensitivity", stored);
    OpenMap();
    EXPECT_EQ(store.GetFloat("Sensitivity"), after) << stored;
  }
}

TEST_F(Hub, ASavedGameResumesAtOnceAndShowsItsTutorialCardUntilTheTutorialIsDone) {
  store.SetInt("SaveGame", 1);
  store.SetInt("CurrentTutorial", 3);
  OpenMap();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(MasterVolume(), 1);
  EXPECT_FALSE(Shown("/Canvas/ControlMode"));
  EXPECT_TRUE(Shown("/Canvas/HUD/Controls"));
  EXPECT_TRUE(Shown("/Canvas/Tutorials"));
  EXPECT_TRUE(Shown("/Canvas/Tutorials/Card3"));
  EXPECT_FALSE(Shown("/Canvas/Tutorials/Card0"));

  // Later in the same run, with the tutorial finished (its step outlives the map), the map
  // comes back without a card.
  Statics().currentTutorial = 6;
  OpenMap();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("/Canvas/Tutorials"));
  EXPECT_FALSE(Shown("/Canvas/Tutorials/Card3"));
}

TEST_F(Hub, TheListenerComesOnAfterHalfASecondOfPlayNotOfWaiting) {
  OpenMap();
  const AudioListener* listener = Object("/Main Camera").GetComponent<AudioListener>();
  ASSERT_NE(listener, nullptr);
  Seconds(3);  // waiting paused at the chooser
  EXPECT_FALSE(listener->enabled());
  hub->SelectControlMode("Buttons");
  Frames(23);
  EXPECT_FALSE(listener->enabled());
  Frames(4);
  EXPECT_TRUE(listener->enabled());
}

TEST_F(Hub, TheUpdateWritesTheTextsEvenWhilePaused) {
  OpenMap();
  hub->myMoney = 1234;
  hub->currentWoods = 3;
  hub->animals.cows = 120;  // beyond the range: shown this frame, clamped after it
  hub->animals.chikens = 4;
  hub->animals.cheese = 37;
  Statics().CurrentFarmingPercent = 12.34f;
  Frames(1);
  EXPECT_EQ(TextAt("/Canvas/HUD/Money"), "1234");
  EXPECT_EQ(TextAt("/Canvas/Pause/Money"), "1234");
  EXPECT_EQ(TextAt("/Canvas/Shop/Price"), "1234");
  EXPECT_EQ(TextAt("/Canvas/HUD/Woods"), "Woods: 3");
  EXPECT_EQ(TextAt("/Canvas/HUD/Farming"), "12.3");
  EXPECT_EQ(TextAt("/Canvas/Farm/Cows"), "120");
  EXPECT_EQ(TextAt("/Canvas/Farm/Chikens"), "4");
  EXPECT_EQ(TextAt("/Canvas/Farm/Sheeps"), "0");
  EXPECT_EQ(TextAt("/Canvas/Farm/Cheese"), "37");
  EXPECT_EQ(hub->animals.cows, 99);
  Frames(1);
  EXPECT_EQ(TextAt("/Canvas/Farm/Cows"), "99");
}

TEST_F(Hub, TheFullMapTakesThePlaceOfTheHud) {
  OpenMap();
  Frames(1);
  EXPECT_TRUE(Shown("/Canvas/HUD"));
  EXPECT_FALSE(Shown("/Canvas/MapUI"));
  hub->ShowMap(true);
  Frames(1);
  EXPECT_FALSE(Shown("/Canvas/HUD"));
  EXPECT_TRUE(Shown("/Canvas/MapUI"));
  hub->ShowMap(false);
  Frames(1);
  EXPECT_TRUE(Shown("/Canvas/HUD"));
  EXPECT_FALSE(Shown("/Canvas/MapUI"));
}

TEST_F(Hub, EveryTimerStandsStillWhileTheGameWaitsOrIsPaused) {
  OpenMap();
  hub->currentWoods = 4;
  hub->animals.cows = 2;
  Seconds(60, 0.1f);  // at the chooser
  hub->SelectControlMode("Buttons");
  hub->PuasedLevel();
  Seconds(60, 0.1f);
  EXPECT_EQ(hub->currentWoods, 4);
  EXPECT_EQ(hub->animals.milk, 0);
  EXPECT_EQ(hub->fuelAmount, 1.0f);

  hub->ResumeLevel();
  Seconds(15.1f);
  EXPECT_EQ(hub->animals.milk, 2);  // the first batch, 15 s into play
  Seconds(10.1f);
  EXPECT_EQ(hub->currentWoods, 5);  // a unit every 25 s (and a frame)
  EXPECT_NEAR(hub->fuelAmount, 1 - 0.002f * 25.2f, 1e-4f);
}

TEST_F(Hub, AfterFiveHundredSecondsTheTankIsEmptyDrivingStopsAndARefillBringsItBack) {
  OpenMap();
  hub->SelectControlMode("Buttons");
  const CarController* tractor = Object("/TutorialTractor").GetComponent<CarController>();
  const Slider* gauge = Object("/Canvas/HUD/Fuel").GetComponent<Slider>();
  Seconds(499, 0.1f);
  EXPECT_GT(hub->fuelAmount, 0);
  EXPECT_NEAR(gauge->value, 0.002f, 1e-4f);
  EXPECT_FALSE(Shown("/Canvas/HUD/FuelStatus"));
  EXPECT_FALSE(Shown("/Canvas/RefillFuel"));
  EXPECT_FALSE(tractor->inputs.Gather(*tractor).hubBlocksDriving);

  Seconds(1.2f, 0.1f);
  EXPECT_EQ(hub->fuelAmount, 0.0f);
  EXPECT_EQ(gauge->value, 0.0f);
  EXPECT_TRUE(Shown("/Canvas/RefillFuel"));
  EXPECT_FALSE(Shown("/Canvas/HUD/Controls"));
  EXPECT_TRUE(Shown("/Canvas/HUD/FuelStatus"));
  EXPECT_EQ(TextAt("/Canvas/HUD/FuelStatus"), "YOU MUST REFILLING!");
  EXPECT_TRUE(tractor->inputs.Gather(*tractor).hubBlocksDriving);

  // Closed by its own button, the panel stays closed for this empty tank.
  Object("/Canvas/RefillFuel").SetActive(false);
  Seconds(10, 0.1f);
  EXPECT_FALSE(Shown("/Canvas/RefillFuel"));
  EXPECT_EQ(TextAt("/Canvas/HUD/FuelStatus"), "YOU MUST REFILLING!");

  // Refill for money from the pause menu: the controls return, the tank fills in 5 s, and
  // driving is blocked until it is full.
  hub->PuasedLevel();
  hub->RefillPauseLevel();
  EXPECT_EQ(hub->myMoney, 1500);
  EXPECT_TRUE(Shown("/Canvas/HUD/Controls"));
  Frames(1);
  EXPECT_EQ(TextAt("/Canvas/HUD/FuelStatus"), "WAITING FOR REFILLING  0.0%");
  EXPECT_TRUE(tractor->inputs.Gather(*tractor).hubBlocksDriving);
  Seconds(2.5f);
  EXPECT_NEAR(hub->fuelAmount, 0.5f, 0.01f);
  EXPECT_TRUE(hub->refilling);
  Seconds(2.6f);
  EXPECT_FALSE(hub->refilling);
  EXPECT_GT(hub->fuelAmount, 0.999f);
  EXPECT_FALSE(Shown("/Canvas/HUD/FuelStatus"));
  EXPECT_FALSE(tractor->inputs.Gather(*tractor).hubBlocksDriving);

  // The next empty tank opens the panel again.
  Seconds(501, 0.1f);
  EXPECT_TRUE(Shown("/Canvas/RefillFuel"));
}

// The tutorial through the hub's own minimap, which belongs to the roster on the hub's object.
TEST_F(Hub, TheTutorialGuidesOnTheRostersMinimap) {
  if (!RosterRegistered()) GTEST_SKIP() << "the roster (VehicleGUI) is not built in";
  OpenMap([](Json& objects) {
    objects[0]["components"].push_back(
        {{"type", "VehicleGUI"},
         {"fields", {{"MiniMap", {{"PathFinder", "/MiniMap/PathFinder"}, {"TargetPoint", "/MiniMap/TargetPoint"}}}}}});
    objects.push_back({{"name", "MiniMap"},
                       {"children", Json::array({{{"name", "PathFinder"}, {"active", false}}, {{"name", "TargetPoint"}}})}});
  });
  Statics().currentTutorial = 0;
  Frames(1);
  EXPECT_TRUE(Shown("/MiniMap/PathFinder"));
  EXPECT_EQ(Object("/MiniMap/PathFinder").transform().position(), (Vector3{10, 0, 20}));
  EXPECT_EQ(Object("/MiniMap/TargetPoint").transform().position(), (Vector3{40, -250, 60}));
  Statics().currentTutorial = 1;
  Frames(1);
  EXPECT_FALSE(Shown("/MiniMap/PathFinder"));
}

}  // namespace
}  // namespace furrow::test
