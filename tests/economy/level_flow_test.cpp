// The hub's level flow in its map: pause with its statistics and blur, resume with the time
// scale and the master volume, the pause menu's refill, the choices of controls (and the
// tutorial start they bring) and seed, the back key, and the way out of the map: the fade,
// the wait, and the asynchronous load that holds its scene until the loading bar has passed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hub_fixture.h"
#include "platform/render/animator.h"
#include "platform/render/blur_effect.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "support/ad_probe.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

class LevelFlow : public HubWorld {
 protected:
  // The map with the player already playing.
  void Play() {
    OpenMap();
    hub->SelectControlMode("Buttons");
    Frames(5);
  }
  bool Blurred() const { return Object("/Main Camera").GetComponent<BlurEffect>()->enabled(); }
  AdProbe& KeepAdProbe() {
    SceneObject& ads = world.CreateObject("Ads");
    world.KeepAcrossScenes(ads);
    return ads.AddComponent<AdProbe>();
  }
};

TEST_F(LevelFlow, EveryOperationIsThereForTheScenesButtons) {
  const ComponentType* type = ComponentRegistry::Global().Find("GameUI");
  ASSERT_NE(type, nullptr);
  const std::pair<const char*, OpArg> ops[] = {
      {"LoadedLevel", OpArg::Int},      {"StartCurrentMission", OpArg::None}, {"ShowMap", OpArg::Bool},
      {"RestLevel", OpArg::None},       {"MenuLevel", OpArg::None},           {"PuasedLevel", OpArg::None},
      {"CancelCurrentMission", OpArg::None}, {"ResumeLevel", OpArg::None},    {"RefillPauseLevel", OpArg::None},
      {"SelectSeedType", OpArg::Int},   {"SelectControlMode", OpArg::String}, {"TapToStart", OpArg::None},
      {"VideoAdsTest", OpArg::None},    {"ShowTutorial", OpArg::Int},         {"ShowTutorialButton", OpArg::None},
  };
  for (auto [name, arg] : ops) {
    const OpDecl* op = type->decl.FindOp(name);
    ASSERT_NE(op, nullptr) << name;
    EXPECT_EQ(op->arg, arg) << name;
  }
  EXPECT_NE(ComponentRegistry::Global().Find("RunButton"), nullptr);
}

TEST_F(LevelFlow, PauseStopsTimeMutesBlursAndCountsWhatThePlayerHas) {
  Play();
  hub->animals.cows = 2;
  hub->animals.chikens = 10;
  hub->PuasedLevel();
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(MasterVolume(), 0);
  EXPECT_TRUE(Shown("/Canvas/Pause"));
  EXPECT_FALSE(Shown("/Canvas/HUD/Controls"));
  EXPECT_TRUE(Blurred());
  EXPECT_EQ(TextAt("/Canvas/Pause/Save/Label"), "SAVE GAME");
  EXPECT_TRUE(Object("/Canvas/Pause/Save").GetComponent<Button>()->interactable);
  EXPECT_EQ(TextAt("/Canvas/Pause/Animals"), "ANIMALS: 12");
  // Of the three fields, one is bought.
  EXPECT_EQ(TextAt("/Canvas/Pause/Farms"), "FARMS: 1");
  if (!RosterRegistered()) {
    EXPECT_EQ(TextAt("/Canvas/Pause/Vehicles"), "-");  // no roster: not written
  }

  const double before = world.clock().time;
  Seconds(2);
  EXPECT_EQ(world.clock().time, before);
}

TEST_F(LevelFlow, LosingTheWindowsFocusPausesAGameThatIsPlayingOnly) {
  Play();
  world.input().SetFocused(false);
  Frames(1);
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Shown("/Canvas/Pause"));
  // Coming back leaves the pause menu up for the player to resume from.
  world.input().SetFocused(true);
  Frames(3);
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Shown("/Canvas/Pause"));
  hub->ResumeLevel();
  Frames(1);
  EXPECT_GT(TimeScale(), 0);

  // Before the game has started (the control-mode choice on a new game) nothing opens.
  OpenMap();
  ASSERT_EQ(TimeScale(), 0);
  world.input().SetFocused(false);
  Frames(1);
  EXPECT_FALSE(Shown("/Canvas/Pause"));
}

TEST_F(LevelFlow, PauseCountsTheRostersVehicles) {
  if (!RosterRegistered()) GTEST_SKIP() << "the roster (VehicleGUI) is not built in";
  OpenMap([](Json& objects) {
    objects[0]["components"].push_back(
        {{"type", "VehicleGUI"}, {"fields", {{"vehciles", {"/TutorialTractor", "/TutorialCombine", "/Plow"}}}}});
  });
  hub->PuasedLevel();
  EXPECT_EQ(TextAt("/Canvas/Pause/Vehicles"), "VEHICLES: 3");
}

TEST_F(LevelFlow, ResumePlaysWithTheSoundTheSettingsAsk) {
  struct Case {
    int audioActive;  // -1: not stored
    float volume;
  };
  for (const Case& c : {Case{-1, 1}, Case{0, 1}, Case{1, 0}, Case{7, 0}}) {
    store.DeleteAll();
    if (c.audioActive >= 0) store.SetInt("AudioActive", c.audioActive);
    Play();
    hub->PuasedLevel();
    hub->ResumeLevel();
    EXPECT_EQ(TimeScale(), 1) << c.audioActive;
    EXPECT_EQ(MasterVolume(), c.volume) << c.audioActive;
    EXPECT_FALSE(Shown("/Canvas/Pause")) << c.audioActive;
    EXPECT_FALSE(Shown("/Canvas/ControlMode")) << c.audioActive;
    EXPECT_TRUE(Shown("/Canvas/HUD/Controls")) << c.audioActive;
    EXPECT_FALSE(Blurred()) << c.audioActive;
  }
}

TEST_F(LevelFlow, TapToStartPlaysWithoutTouchingThePanels) {
  store.SetInt("AudioActive", 1);
  OpenMap();
  Object("/Canvas/HUD/Controls").SetActive(false);
  hub->TapToStart();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(MasterVolume(), 0);  // muted by the setting
  EXPECT_TRUE(Shown("/Canvas/ControlMode"));
  EXPECT_FALSE(Shown("/Canvas/HUD/Controls"));
}

TEST_F(LevelFlow, AMissionBlocksDrivingAndCancellingItPlaysOnWithoutSound) {
  Play();
  const CarController* tractor = Object("/TutorialTractor").GetComponent<CarController>();
  hub->StartCurrentMission();
  EXPECT_TRUE(hub->StartMission);
  EXPECT_TRUE(tractor->inputs.Gather(*tractor).hubBlocksDriving);
  hub->PuasedLevel();
  hub->CancelCurrentMission();
  EXPECT_FALSE(hub->StartMission);
  EXPECT_FALSE(tractor->inputs.Gather(*tractor).hubBlocksDriving);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(MasterVolume(), 0);
  EXPECT_FALSE(Shown("/Canvas/Pause"));
  EXPECT_TRUE(Shown("/Canvas/HUD/Controls"));
  EXPECT_FALSE(Blurred());
}

TEST_F(LevelFlow, APauseMenuRefillCosts500AndWithoutThemTheGameStaysPaused) {
  struct Case {
    int money;
    int moneyAfter;
    bool refilling, noMoneyShown, paused;
  };
  for (const Case& c : {Case{500, 0, true, false, false}, Case{499, 499, false, true, true},
                        Case{2000, 1500, true, false, false}}) {
    Play();
    hub->myMoney = c.money;
    hub->PuasedLevel();
    hub->RefillPauseLevel();
    EXPECT_EQ(hub->myMoney, c.moneyAfter) << c.money;
    EXPECT_EQ(hub->refilling, c.refilling) << c.money;
    EXPECT_EQ(Shown("/Canvas/NoMoney"), c.noMoneyShown) << c.money;
    EXPECT_EQ(TimeScale(), c.paused ? 0 : 1) << c.money;
    EXPECT_EQ(Shown("/Canvas/Pause"), c.paused) << c.money;
  }
}

TEST_F(LevelFlow, TheControlModeChoiceShowsOneSetStoresItAndStartsTheTutorialOnANewGame) {
  struct Case {
    const char* mode;
    bool wheel, buttons, accel;
    const char* stored;
  };
  const Case cases[] = {
      {"WheelSteer", true, false, false, "WheelSteer"},
      {"Buttons", false, true, false, "Buttons"},
      {"Accel", false, false, true, "Accel"},
      {"", false, true, false, "Before"},       // the buttons, nothing stored
      {"Tilt", true, true, true, "Before"},     // unchanged, nothing stored
  };
  for (int storedStep : {-1, 0, 2}) {
    for (const Case& c : cases) {
      store.DeleteAll();
      store.SetString("ControlMode", "Before");
      if (storedStep >= 0) store.SetInt("CurrentTutorial", storedStep);
      OpenMap();
      for (const char* set : {"WheelSteer", "Buttons", "Accel"}) Object(std::string("/Canvas/HUD/Controls/") + set).SetActive(true);
      Statics().currentTutorial = 4;  // whatever an earlier map left
      hub->SelectControlMode(c.mode);
      const std::string row = std::string("\"") + c.mode + "\", stored step " + std::to_string(storedStep);
      EXPECT_EQ(Shown("/Canvas/HUD/Controls/WheelSteer"), c.wheel) << row;
      EXPECT_EQ(Shown("/Canvas/HUD/Controls/Buttons"), c.buttons) << row;
      EXPECT_EQ(Shown("/Canvas/HUD/Controls/Accel"), c.accel) << row;
      EXPECT_EQ(store.GetString("ControlMode"), c.stored) << row;
      // A new game shows card 0 at step 0; a stored step is only read back.
      EXPECT_EQ(Statics().currentTutorial, storedStep == -1 ? 0 : storedStep) << row;
      EXPECT_EQ(Shown("/Canvas/Tutorials"), storedStep == -1) << row;
      EXPECT_EQ(Shown("/Canvas/Tutorials/Card0"), storedStep == -1) << row;
      EXPECT_FALSE(Shown("/Canvas/Tutorials/Card2")) << row;
      EXPECT_EQ(TimeScale(), 1) << row;
      EXPECT_FALSE(Shown("/Canvas/ControlMode")) << row;
    }
  }
}

TEST_F(LevelFlow, TheSeedChoiceGoesToTheDrivenVehicle) {
  if (!RosterRegistered()) GTEST_SKIP() << "the roster (VehicleGUI) is not built in";
  OpenMap([](Json& objects) {
    objects[0]["components"].push_back({{"type", "VehicleGUI"}, {"fields", {{"target", "/TutorialTractor"}}}});
  });
  CarController* tractor = Object("/TutorialTractor").GetComponent<CarController>();
  for (int seed : {1, 2}) {
    hub->SelectSeedType(seed);
    EXPECT_EQ(tractor->seedType, seed);
  }
}

TEST_F(LevelFlow, TheBackKeyPressesThePauseButtonWhileItIsOnScreen) {
  Play();
  world.input().SetKey(Key::Escape, true);
  Frames(1);
  world.input().SetKey(Key::Escape, false);
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Shown("/Canvas/Pause"));

  hub->ResumeLevel();
  Object("/Canvas/HUD/PauseButton").SetActive(false);
  Frames(1);
  world.input().SetKey(Key::Escape, true);
  Frames(1);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("/Canvas/Pause"));
}

TEST_F(LevelFlow, TheHubAsksTheAdvertisingManagerForItsBannerItsInterstitialAndTheTestVideo) {
  AdProbe& ads = KeepAdProbe();
  OpenMap();
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"BannerCreateView 1", "BannerLoadAd 1"}));
  ads.calls.clear();
  hub->VideoAdsTest();
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"SetVideoAds 1", "RewardedVideoAdShow"}));
  ads.calls.clear();
  hub->MenuLevel();
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"InterstitialShowAd"}));
}

TEST_F(LevelFlow, LoadedLevelChangesSceneAtTheEndOfTheFrame) {
  Play();
  hub->LoadedLevel(0);
  EXPECT_EQ(world.scenes().activeSceneName(), "GameMap");
  Frames(1);
  EXPECT_EQ(world.scenes().activeSceneName(), "MainMenu");
  EXPECT_EQ(GameUI::manager.in(world), nullptr);
}

// What leaving the map looked like, frame by frame.
struct Departure {
  double barStarted = -1;   // when the loading bar first moved
  double barBeforeLastFrame = 0;
  double sceneChanged = -1;
};

// Runs frames until the hub that was there is gone with its scene.
Departure Leave(World& world, float dt) {
  Departure d;
  const Ref<Slider> bar(world.FindByPath("/Canvas/Loading")->GetComponent<Slider>());
  const Ref<GameUI> hub(GameUI::manager.in(world));
  double t = 0;
  while (t < 10) {
    const float before = bar ? bar->value : -1;
    world.RunFrame(dt);
    t += dt;
    if (!hub) {
      d.sceneChanged = t;
      d.barBeforeLastFrame = before;
      break;
    }
    if (d.barStarted < 0 && bar->value > 0) d.barStarted = t;
  }
  return d;
}

TEST_F(LevelFlow, MenuLevelFadesOutWaitsThenLoadsTheMenuOnceTheBarHasPassedTheProgress) {
  Play();
  hub->PuasedLevel();
  Frames(10);
  hub->MenuLevel();
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_TRUE(Object("/Canvas/Fade").GetComponent<Animator>()->GetBool("FadeOut"));
  const Departure d = Leave(world, kFrame);

  // 1.5 s of fade and 0.4 s more before the load starts; the load itself holds its scene at
  // 0.9 within three frames, but the scene waits for the bar (0.5 per second) to pass 0.9.
  EXPECT_NEAR(d.barStarted, 1.9, 2.5 * kFrame);
  EXPECT_NEAR(d.sceneChanged, 1.9 + 0.91 / 0.5, 3.5 * kFrame);
  EXPECT_LE(d.barBeforeLastFrame, 0.9);
  EXPECT_GT(d.barBeforeLastFrame + 0.5 * kFrame, 0.9);  // it passed 0.9 in the frame of the change
  EXPECT_EQ(world.scenes().activeSceneName(), "MainMenu");
  EXPECT_EQ(GameUI::manager.in(world), nullptr);
}

TEST_F(LevelFlow, RestLevelLoadsTheMapAgainWhichWaitsForThePlayerAgain) {
  Play();
  Statics().currentTutorial = 3;
  const Ref<GameUI> first(hub);
  hub->PuasedLevel();
  hub->RestLevel();
  EXPECT_EQ(TimeScale(), 1);  // leaving runs on game time
  const Departure d = Leave(world, kFrame);
  EXPECT_NEAR(d.sceneChanged, 1.9 + 0.91 / 0.5, 3.5 * kFrame);
  EXPECT_EQ(world.scenes().activeSceneName(), "GameMap");
  const GameUI* second = GameUI::manager.in(world);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first);  // a new hub came with the new map
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Shown("/Canvas/ControlMode"));
  EXPECT_EQ(Statics().currentTutorial, 3);  // the step outlives the map
}

}  // namespace
}  // namespace furrow::test
