// The main menu on the shipped scene: what its start-up makes of the store, each setting
// written at once and found again by the next start, new game keeping only the six settings,
// erase keeping nothing, the guard on a second start, and the way into the map behind the
// fade and the loading bar.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/selectable.h"

#include "menu_fixture.h"
#include "platform/app/window_memory.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/runtime/quit_request.h"
#include "play/store_keys.h"
#include "support/ad_probe.h"

namespace furrow::test {
namespace {

namespace keys = store_keys;

// What the menu shows after its start-up.
struct MenuState {
  std::string control;  // the one control toggle on
  float slider;
  int level;            // the renderer's quality level
  bool sound, music, vibration;
};

class MainMenuTest : public MenuWorld {
 protected:
  MenuState State() const {
    const std::string at = kSettings;
    std::string control;
    for (const char* name : {"Buttons", "Wheel", "Tilt"})
      if (ToggleAt(at + "/Controls/" + name).isOn) control += name;
    return {control, SliderAt(at + "/Sensitivity").value, QualityLevel(), ToggleAt(at + "/Sound").isOn,
            ToggleAt(at + "/Music").isOn, ToggleAt(at + "/Vibration").isOn};
  }
  void ExpectState(const MenuState& want) {
    const MenuState got = State();
    EXPECT_EQ(got.control, want.control);
    EXPECT_FLOAT_EQ(got.slider, want.slider);
    EXPECT_EQ(got.level, want.level);
    EXPECT_EQ(got.sound, want.sound);
    EXPECT_EQ(got.music, want.music);
    EXPECT_EQ(got.vibration, want.vibration);
    EXPECT_EQ(MasterVolume(), want.sound ? 1.0f : 0.0f);
    EXPECT_EQ(MusicMuted(), !want.music);
  }
};

TEST_F(MainMenuTest, StartUpReadsEachSettingFromTheStore) {
  const MenuState defaults{"Buttons", 1, 1, true, true, true};
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> stored;
    MenuState shown;
  } cases[] = {
      {"empty store", [](SettingsStore&) {}, defaults},
      {"steering wheel", [](SettingsStore& s) { s.SetString(keys::kControlMode, "WheelSteer"); }, {"Wheel", 1, 1, true, true, true}},
      {"tilt", [](SettingsStore& s) { s.SetString(keys::kControlMode, "Accel"); }, {"Tilt", 1, 1, true, true, true}},
      {"an empty mode is the buttons", [](SettingsStore& s) { s.SetString(keys::kControlMode, ""); }, defaults},
      {"sensitivity", [](SettingsStore& s) { s.SetFloat(keys::kSensitivity, 1.6f); }, {"Buttons", 1.6f, 1, true, true, true}},
      {"low quality stays low", [](SettingsStore& s) { s.SetInt(keys::kQualitySettings, 1); }, {"Buttons", 1, 0, true, true, true}},
      {"high quality", [](SettingsStore& s) { s.SetInt(keys::kQualitySettings, 3); }, {"Buttons", 1, 2, true, true, true}},
      {"a quality out of range", [](SettingsStore& s) { s.SetInt(keys::kQualitySettings, 9); }, {"Buttons", 1, 2, true, true, true}},
      {"sound off", [](SettingsStore& s) { s.SetInt(keys::kAudioActive, 1); }, {"Buttons", 1, 1, false, true, true}},
      {"music off", [](SettingsStore& s) { s.SetInt(keys::kMusicActive, 1); }, {"Buttons", 1, 1, true, false, true}},
      {"vibration off", [](SettingsStore& s) { s.SetInt(keys::kVibrationActive, 1); }, {"Buttons", 1, 1, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    c.stored(store);
    world.clock().timeScale = 0;  // as the map leaves it when paused
    OpenMenu();
    ExpectState(c.shown);
    EXPECT_EQ(world.clock().timeScale, 1.0f);
    EXPECT_TRUE(services.display.fullScreen());
  }
}

// With a gamepad alone: the consent card is answered first, then the focus starts on NEW GAME,
// the D-pad moves it, the settings panel takes the focus while it is open (not the main panel's
// buttons beside it), and "back" closes it.
TEST_F(MainMenuTest, AGamepadWorksTheMenuAndTheSettingsPanelHoldsItsFocus) {
  OpenMenu();
  Gamepad& pad = world.input().pad();
  pad.SetConnected(true);
  auto tap = [&](PadButton b) {
    pad.SetButton(b, true);
    Frames(1);
    pad.SetButton(b, false);
    Frames(1);
  };
  auto focused = [&]() -> std::string {
    const Selectable* s = services.ui.focusRing() ? services.ui.focused() : nullptr;
    return s ? s->sceneObject().Path() : "";
  };
  // A first start asks about ads: the pad answers that card first.
  Frames(5);
  const SceneObject* consent = world.FindByName("Consent", true);
  ASSERT_TRUE(consent && consent->activeInHierarchy());
  tap(PadButton::East);
  EXPECT_TRUE(consent->activeInHierarchy()) << "back is no answer";
  tap(PadButton::South);
  EXPECT_FALSE(world.FindByName("Consent")) << "answered with the pad";
  EXPECT_EQ(focused(), "/Canvas/Main Panel/New Game") << "the pad in hand: the focus shows on the menu's first button";
  tap(PadButton::DpadDown);
  tap(PadButton::DpadDown);
  EXPECT_EQ(focused(), "/Canvas/Main Panel/Settings Button");
  tap(PadButton::South);
  ASSERT_TRUE(Object("/Canvas/Settings").activeSelf());
  tap(PadButton::DpadLeft);
  tap(PadButton::DpadLeft);
  tap(PadButton::DpadLeft);
  EXPECT_EQ(focused().rfind("/Canvas/Settings/", 0), 0u) << focused() << ": the focus stays in the open panel";
  tap(PadButton::East);
  EXPECT_FALSE(Object("/Canvas/Settings").activeSelf()) << "back closes the settings";
}

TEST_F(MainMenuTest, AFirstStartStoresTheDefaultsItShows) {
  OpenMenu();
  EXPECT_EQ(store.GetFloat(keys::kSensitivity), 1.0f);
  EXPECT_EQ(store.GetInt(keys::kQualitySettings), 2);
  EXPECT_EQ(Menu()->Sensitivity, 0.0f);  // the field keeps what it read; the hub reads 1 from the store
  // A stored sensitivity of 0 is no setting at all either.
  store.SetFloat(keys::kSensitivity, 0);
  OpenMenu();
  EXPECT_EQ(SliderAt(std::string(kSettings) + "/Sensitivity").value, 1.0f);
}

// Each control writes the store at once; the next start of the menu shows it again.
TEST_F(MainMenuTest, EverySettingIsFoundAgainByTheNextStart) {
  const std::string s = kSettings;
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<void()> check;
  } cases[] = {
      {"steering wheel", [&] { ToggleAt(s + "/Controls/Wheel").Click(); },
       [&] {
         EXPECT_EQ(store.GetString(keys::kControlMode), "WheelSteer");
         EXPECT_TRUE(ToggleAt(s + "/Controls/Wheel").isOn);
         EXPECT_FALSE(ToggleAt(s + "/Controls/Buttons").isOn);
       }},
      {"tilt", [&] { ToggleAt(s + "/Controls/Tilt").Click(); },
       [&] { EXPECT_EQ(store.GetString(keys::kControlMode), "Accel"); EXPECT_TRUE(ToggleAt(s + "/Controls/Tilt").isOn); }},
      {"low quality", [&] { Press(s + "/Display"); Press(std::string(kDisplay) + "/Low"); },
       [&] { EXPECT_EQ(store.GetInt(keys::kQualitySettings), 1); EXPECT_EQ(QualityLevel(), 0); }},
      {"high quality", [&] { Press(s + "/Display"); Press(std::string(kDisplay) + "/High"); },
       [&] { EXPECT_EQ(store.GetInt(keys::kQualitySettings), 3); EXPECT_EQ(QualityLevel(), 2); }},
      {"sensitivity", [&] { SliderAt(s + "/Sensitivity").SetValue(1.75f); },
       [&] { EXPECT_EQ(store.GetFloat(keys::kSensitivity), 1.75f); EXPECT_EQ(SliderAt(s + "/Sensitivity").value, 1.75f); }},
      {"sound off", [&] { ToggleAt(s + "/Sound").Click(); },
       [&] { EXPECT_EQ(store.GetInt(keys::kAudioActive), 1); EXPECT_EQ(MasterVolume(), 0.0f); EXPECT_FALSE(ToggleAt(s + "/Sound").isOn); }},
      {"music off", [&] { ToggleAt(s + "/Music").Click(); },
       [&] { EXPECT_EQ(store.GetInt(keys::kMusicActive), 1); EXPECT_TRUE(MusicMuted()); }},
      {"vibration off", [&] { ToggleAt(s + "/Vibration").Click(); },
       [&] { EXPECT_EQ(store.GetInt(keys::kVibrationActive), 1); EXPECT_FALSE(ToggleAt(s + "/Vibration").isOn); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    OpenMenu();
    Menu()->SettingActive(true);
    c.change();
    c.check();  // at once
    OpenMenu();
    c.check();  // and after a new start
  }
}

TEST_F(MainMenuTest, TheSoundAndMusicTogglesActAtOnceBothWays) {
  OpenMenu();
  Toggle& sound = ToggleAt(std::string(kSettings) + "/Sound");
  Toggle& music = ToggleAt(std::string(kSettings) + "/Music");
  Menu()->SettingActive(true);
  sound.Click();
  music.Click();
  EXPECT_EQ(MasterVolume(), 0.0f);
  EXPECT_TRUE(MusicMuted());
  sound.Click();
  music.Click();
  EXPECT_EQ(MasterVolume(), 1.0f);
  EXPECT_FALSE(MusicMuted());
  EXPECT_EQ(store.GetInt(keys::kAudioActive), 0);
  EXPECT_EQ(store.GetInt(keys::kMusicActive), 0);
}

TEST_F(MainMenuTest, NewGameKeepsTheSixSettingsAndClearsEverythingElse) {
  OpenMenu();
  Menu()->SettingActive(true);
  ToggleAt(std::string(kSettings) + "/Controls/Tilt").Click();
  SliderAt(std::string(kSettings) + "/Sensitivity").SetValue(0.8f);
  ToggleAt(std::string(kSettings) + "/Sound").Click();
  ToggleAt(std::string(kSettings) + "/Vibration").Click();
  Press(std::string(kSettings) + "/Display");
  Press(std::string(kDisplay) + "/High");
  // A saved game and the rate dialog's counters.
  store.SetInt(keys::kSaveGame, 1);
  store.SetInt(keys::kMyMoney, 12345);
  store.SetFloat(keys::Of(keys::kPosX, "Tractor"), 4.5f);
  store.SetInt(keys::kRateNumber, 7);
  store.SetInt(keys::kRateDialog, 3);
  // The desktop's own settings stay too: the window as the player left it, a control the
  // player bound anew, the camera and the palette.
  store.SetInt(window_keys::kWidth, 1600);
  store.SetInt(window_keys::kFullScreen, 0);
  store.SetString("Desktop.Key.Horn", "k");
  store.SetFloat(keys::kCameraDistance, 1.25f);
  store.SetInt(keys::kColourSafe, 1);
  store.SetInt(keys::kAdConsent, 2);  // and the answer to the ads' consent form

  Menu()->NewGame();
  EXPECT_EQ(store.KeyCount(), 12u);
  EXPECT_EQ(store.GetInt(keys::kAdConsent), 2);
  EXPECT_EQ(store.GetInt(window_keys::kWidth), 1600);
  EXPECT_EQ(store.GetInt(window_keys::kFullScreen), 0);
  EXPECT_EQ(store.GetString("Desktop.Key.Horn"), "k");
  EXPECT_EQ(store.GetFloat(keys::kCameraDistance), 1.25f);
  EXPECT_EQ(store.GetInt(keys::kColourSafe), 1);
  EXPECT_EQ(store.GetString(keys::kControlMode), "Accel");
  EXPECT_EQ(store.GetInt(keys::kQualitySettings), 3);
  EXPECT_EQ(store.GetFloat(keys::kSensitivity), 0.8f);
  EXPECT_EQ(store.GetInt(keys::kAudioActive), 1);
  EXPECT_EQ(store.GetInt(keys::kMusicActive), 0);
  EXPECT_EQ(store.GetInt(keys::kVibrationActive), 1);
  EXPECT_TRUE(Object("/Canvas/Fade").GetComponent<Animator>()->GetBool("FadeOut"));
}

TEST_F(MainMenuTest, EraseClearsEverythingAndShowsTheMenuAgainAtItsDefaults) {
  store.SetString(keys::kControlMode, "WheelSteer");
  store.SetInt(keys::kAudioActive, 1);
  store.SetInt(keys::kSaveGame, 1);
  store.SetInt(keys::kRateDialog, 1);
  store.SetInt(window_keys::kWidth, 1600);
  store.SetString("Desktop.Pad.Horn", "south");
  OpenMenu();
  MainMenu* before = Menu();
  Menu()->EraseSave();
  EXPECT_EQ(store.KeyCount(), 1u);
  EXPECT_EQ(store.GetInt(keys::kQualitySettings), 3);
  Frames(1);  // the reload happens at the end of the frame
  ASSERT_NE(Menu(), nullptr);
  EXPECT_NE(Menu(), before);
  ExpectState({"Buttons", 1, 2, true, true, true});
  // What the new start wrote: the sensitivity and the rate dialog's first count, nothing else.
  EXPECT_EQ(store.GetFloat(keys::kSensitivity), 1.0f);
  EXPECT_EQ(store.GetInt(keys::kRateNumber), 1);
  EXPECT_EQ(store.GetInt(keys::kRateDialog), 0);
  EXPECT_FALSE(store.HasKey(keys::kSaveGame));
  EXPECT_FALSE(store.HasKey(keys::kControlMode));
}

// Fade (1.5 s), wait (0.4 s), the interstitial, then the map loads held at 0.9 until the bar
// has run past its progress. A second tap, or erase, meanwhile changes nothing.
TEST_F(MainMenuTest, StartingFadesWaitsShowsAnInterstitialAndLoadsTheMapBehindTheBar) {
  SceneObject& ads = world.CreateObject("Ads");
  world.KeepAcrossScenes(ads);
  AdProbe& probe = ads.AddComponent<AdProbe>();
  store.SetInt(keys::kRateNumber, 3);
  OpenMenu();
  Frames(1);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"BannerCreateView 0", "BannerLoadAd 0"}));
  probe.calls.clear();

  Menu()->ContinueGame();
  EXPECT_FALSE(Object("/Canvas/CrossPromotion").activeSelf());
  Menu()->NewGame();   // ignored: the game is on its way
  Menu()->EraseSave();
  EXPECT_EQ(store.GetInt(keys::kRateNumber), 4);  // the store is as continue found it
  Seconds(1.8f);
  EXPECT_TRUE(probe.calls.empty());
  EXPECT_EQ(Menu()->sceneLoading(), nullptr);
  Seconds(0.2f);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"InterstitialShowAd"}));
  ASSERT_NE(Menu()->sceneLoading(), nullptr);
  EXPECT_EQ(Menu()->sceneLoading()->sceneName, "GameMap");

  // The bar rises at 0.5 a second; the map replaces the menu once it is past the progress.
  const Slider& bar = SliderAt("/Canvas/Fade/Loading Bar");
  float last = bar.value;
  int frames = 0;
  while (world.scenes().activeSceneName() == "MainMenu" && frames < 400) {
    Frames(1);
    if (world.scenes().activeSceneName() == "MainMenu") {
      EXPECT_GE(bar.value, last);
      last = bar.value;
    }
    ++frames;
  }
  EXPECT_EQ(world.scenes().activeSceneName(), "GameMap");
  // The last frame of the menu still showed the bar short of 0.9; it had taken about 1.8 s.
  EXPECT_GT(last, 0.85f);
  EXPECT_GT(frames, 80);
}

TEST_F(MainMenuTest, TheCameraBreathesBetween55And65Degrees) {
  OpenMenu();
  const Camera& camera = *Object(kMenuCamera).GetComponent<Camera>();
  float low = 1000, high = 0;
  for (int i = 0; i < 45 * 5; ++i) {
    Frames(1, 0.2f);
    low = std::min(low, camera.fieldOfView);
    high = std::max(high, camera.fieldOfView);
  }
  EXPECT_NEAR(low, 55, 0.2f);
  EXPECT_NEAR(high, 65, 0.2f);
}

TEST_F(MainMenuTest, ExitAsksTheRunToEnd) {
  OpenMenu();
  EXPECT_FALSE(world.Lasting<QuitRequest>().requested);
  Press("/Canvas/Exit");
  EXPECT_TRUE(world.Lasting<QuitRequest>().requested);
}

}  // namespace
}  // namespace furrow::test
