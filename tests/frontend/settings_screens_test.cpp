// The settings' screens on the shipped menu: keys and pad buttons bound by pressing them
// through the input (a conflict moving a control, a refused key, cancelling, the press that
// chose not taken for the binding), presets and reset, the gamepad, display and camera widgets
// writing their keys and acting at once, all of it found again by the next start, kept by a new
// game and cleared by erase, and every widget of every screen reached and worked with a pad.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/bindings_panel.h"
#include "frontend/display_panel.h"
#include "game_setup.h"
#include "menu_fixture.h"
#include "platform/app/display_settings.h"
#include "platform/input/input.h"
#include "platform/render/display.h"
#include "platform/ui/image.h"
#include "platform/ui/pad_navigation.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "play/camera_comfort.h"
#include "play/control_bindings.h"
#include "play/pad_settings.h"
#include "play/store_keys.h"

namespace furrow::test {
namespace {

namespace keys = store_keys;

const std::string kRows = std::string(kKeyBindings) + "/Rows/";
const char* kPrompt = "/Canvas/Binding Prompt";

class SettingsScreens : public MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    store.SetInt(keys::kAdConsent, 2);  // answered before: no consent card over the menu
  }
  // The settings, then one of its screens, as taps on their buttons.
  void OpenScreen(const char* button) {
    Menu()->SettingActive(true);
    Press(std::string(kSettings) + "/" + button);
    Frames(1);
  }
  bool Shown(const std::string& path) const { return Object(path).activeInHierarchy(); }
  std::string TextAt(const std::string& path) const { return Object(path).GetComponent<Text>()->text; }
  std::string Cell(const std::string& action, const char* which) const {
    return TextAt(kRows + action + "/" + which + "/Label");
  }
  const ActionBinding& Bound(std::string_view action) const { return world.input().actions().Find(action)->binding; }
  // A key struck on the keyboard, one frame down.
  void Strike(Key key) {
    world.input().SetKey(key, true);
    Frames(1);
    world.input().SetKey(key, false);
    Frames(1);
  }
  void Tap(PadButton b) {
    Gamepad& pad = world.input().pad();
    pad.SetButton(b, true);
    Frames(1);
    pad.SetButton(b, false);
    Frames(1);
  }
  const Selectable* Focused() const { return services.ui.focusRing() ? services.ui.focused() : nullptr; }
  std::string FocusedPath() const { return Focused() ? Focused()->sceneObject().Path() : ""; }

  // The controls of `panel` a pad could move to, where they are on screen now.
  std::vector<PadTarget> Targets(const std::string& panel) const {
    std::vector<Selectable*> all;
    Object(panel).GetComponentsInChildren<Selectable>(all);
    std::vector<PadTarget> targets;
    for (Selectable* s : all) {
      if (!s->isActiveAndEnabled() || !s->IsInteractable()) continue;
      const auto c = s->sceneObject().GetComponent<RectTransform>()->GetScreenCorners();
      const Vector2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
      targets.push_back({s, centre, {}});
    }
    return targets;
  }
  // The D-pad presses that lead from the focused control to `to` (a focused slider takes left
  // and right for itself), or none.
  std::vector<PadButton> Route(const std::vector<PadTarget>& targets, const Selectable* to) const {
    const std::pair<PadButton, Vector2> moves[] = {{PadButton::DpadUp, {0, 1}}, {PadButton::DpadDown, {0, -1}},
                                                   {PadButton::DpadLeft, {-1, 0}}, {PadButton::DpadRight, {1, 0}}};
    std::map<const Selectable*, std::pair<const Selectable*, PadButton>> came;
    std::deque<const Selectable*> open{Focused()};
    came[Focused()] = {nullptr, PadButton::None};
    while (!open.empty()) {
      const Selectable* at = open.front();
      open.pop_front();
      if (at == to) break;
      size_t i = 0;
      while (i < targets.size() && targets[i].control != at) ++i;
      if (i == targets.size()) continue;
      const bool slider = dynamic_cast<const Slider*>(at) != nullptr;
      for (const auto& [button, dir] : moves) {
        if (slider && dir.x != 0) continue;
        const int next = NearestInDirection(targets, targets[i].centre, dir);
        if (next < 0 || came.count(targets[static_cast<size_t>(next)].control)) continue;
        came[targets[static_cast<size_t>(next)].control] = {at, button};
        open.push_back(targets[static_cast<size_t>(next)].control);
      }
    }
    std::vector<PadButton> route;
    if (!came.count(to)) return route;
    for (const Selectable* s = to; came[s].first; s = came[s].first) route.insert(route.begin(), came[s].second);
    return route;
  }
  // Moves the pad's focus onto the control at `path` inside `panel` with the D-pad.
  void PadTo(const std::string& panel, const std::string& path) {
    const Selectable* target = Object(path).GetComponent<Selectable>();
    ASSERT_NE(target, nullptr) << path;
    for (int step = 0; step < 40 && Focused() != target; ++step) {
      const std::vector<PadButton> route = Route(Targets(panel), target);
      ASSERT_FALSE(route.empty()) << "no way with the D-pad from " << FocusedPath() << " to " << path;
      Tap(route.front());
    }
    ASSERT_EQ(FocusedPath(), path);
  }
};

// The keyboard: a key bound by pressing it, a key another action had moved (that action left
// without one, the screen saying so), a key the game keeps refused, Escape cancelling.
TEST_F(SettingsScreens, AKeyIsBoundByPressingItAndAConflictMovesIt) {
  OpenMenu();
  OpenScreen("Keys And Buttons");
  ASSERT_TRUE(Shown(kKeyBindings));
  EXPECT_EQ(Cell("Horn", "Key"), "N");
  EXPECT_EQ(Cell("Horn", "Pad"), "L STICK");
  EXPECT_EQ(TextAt(kRows + "Horn/Name"), "Horn");

  Press(kRows + "Horn/Key");
  ASSERT_TRUE(Shown(kPrompt));
  EXPECT_NE(TextAt(std::string(kPrompt) + "/Panel/Text").find("Escape or B cancels"), std::string::npos);
  Strike(Key::K);
  EXPECT_FALSE(Shown(kPrompt));
  EXPECT_EQ(Bound(actions::kHorn).key, Key::K);
  EXPECT_EQ(store.GetString("Desktop.Key.Horn"), "k") << "kept at once";
  EXPECT_EQ(Cell("Horn", "Key"), "K");
  world.input().SetKey(Key::K, true);
  Frames(1);
  EXPECT_TRUE(world.input().GetActionDown(actions::kHorn)) << "the input has it at once";
  world.input().SetKey(Key::K, false);

  // H is the headlights': it moves to the horn, and the lights are left without a key.
  Press(kRows + "Horn/Key");
  Strike(Key::H);
  EXPECT_EQ(Bound(actions::kHorn).key, Key::H);
  EXPECT_EQ(Bound(actions::kHeadlights).key, Key::None);
  EXPECT_EQ(store.GetString("Desktop.Key.Headlights"), "none");
  EXPECT_EQ(Cell("Headlights", "Key"), "NONE");
  const std::string status = TextAt(std::string(kKeyBindings) + "/Status");
  EXPECT_NE(status.find("Headlights lost H"), std::string::npos) << status;

  // W drives: refused, still waiting; Escape then leaves everything as it was.
  Press(kRows + "Horn/Key");
  Strike(Key::W);
  EXPECT_TRUE(Shown(kPrompt));
  EXPECT_NE(TextAt(std::string(kPrompt) + "/Panel/Text").find("W drives"), std::string::npos);
  Strike(Key::Escape);
  EXPECT_FALSE(Shown(kPrompt));
  EXPECT_EQ(Bound(actions::kHorn).key, Key::H);
  EXPECT_EQ(Bound(actions::kPause).key, Key::Escape);
  EXPECT_TRUE(Shown(kKeyBindings)) << "cancelling stays on the screen";

  // Found again by the next start, and by a world of its own reading the store.
  OpenMenu();
  EXPECT_EQ(Bound(actions::kHorn).key, Key::H);
  EXPECT_EQ(Bound(actions::kHeadlights).key, Key::None);
  Input fresh;
  LoadBindings(fresh, store);
  EXPECT_EQ(fresh.actions().Find(actions::kHorn)->binding.key, Key::H);
}

// The presets and reset, each saved at once; the preset in force is lit.
TEST_F(SettingsScreens, PresetsAndResetGoThroughTheStore) {
  OpenMenu();
  OpenScreen("Keys And Buttons");
  const std::string presets = std::string(kKeyBindings) + "/Presets/";
  for (const BindingPreset& p : BindingPresets()) {
    if (!p.bindings.empty()) {
      EXPECT_TRUE(world.FindByPath(presets + std::string(p.name))) << p.name << " has its button";
    }
  }
  auto lit = [&](const char* preset) {
    return Object(presets + preset).GetComponent<Image>()->color == Object(kKeyBindings).GetComponent<BindingsPanel>()->presetLit;
  };
  EXPECT_FALSE(lit("Left hand"));

  Press(presets + "Left hand");
  ActionMap expected = world.input().actions();
  ASSERT_TRUE(ApplyBindingPreset(expected, "Left hand"));
  for (const BoundAction& a : expected.actions()) {
    EXPECT_EQ(Bound(a.name).key, a.binding.key) << a.name;
    EXPECT_EQ(store.GetString("Desktop.Key." + a.name), KeyName(a.binding.key)) << a.name;
    EXPECT_EQ(store.GetString("Desktop.Pad." + a.name), PadButtonName(a.binding.button)) << a.name;
  }
  EXPECT_EQ(Cell("SwitchVehicle", "Key"), "1");
  EXPECT_TRUE(lit("Left hand"));
  EXPECT_FALSE(lit("One side of the pad"));
  OpenMenu();
  EXPECT_EQ(Bound(actions::kFullMap).key, Key::Tab) << "the preset after a new start";

  OpenScreen("Keys And Buttons");
  Press(std::string(kKeyBindings) + "/Presets/Reset");
  for (const BoundAction& a : world.input().actions().actions()) {
    EXPECT_EQ(a.binding.key, a.defaults.key) << a.name;
    EXPECT_EQ(a.binding.button, a.defaults.button) << a.name;
    EXPECT_EQ(store.GetString("Desktop.Key." + a.name), KeyName(a.defaults.key)) << a.name;
  }
  EXPECT_FALSE(lit("Left hand"));
}

// The pad alone: the screen opened and a pad button bound with it, South (the menu's own press)
// bound too, B cancelling a wait without leaving the screen, then B going back.
TEST_F(SettingsScreens, APadButtonIsBoundWithThePadAlone) {
  OpenMenu();
  world.input().pad().SetConnected(true);
  Frames(2);
  Tap(PadButton::DpadDown);  // the pad in hand: the focus shows
  PadTo("/Canvas", "/Canvas/Main Panel/Settings Button");
  Tap(PadButton::South);
  ASSERT_TRUE(Shown(kSettings));
  PadTo(kSettings, std::string(kSettings) + "/Keys And Buttons");
  Tap(PadButton::South);
  ASSERT_TRUE(Shown(kKeyBindings));

  PadTo(kKeyBindings, kRows + "SwitchVehicle/Pad");
  Tap(PadButton::South);
  ASSERT_TRUE(Shown(kPrompt)) << "the press that chose the cell is no binding";
  Tap(PadButton::DpadLeft);  // the full map's
  EXPECT_FALSE(Shown(kPrompt));
  EXPECT_EQ(Bound(actions::kSwitchVehicle).button, PadButton::DpadLeft);
  EXPECT_EQ(Bound(actions::kFullMap).button, PadButton::None);
  EXPECT_EQ(store.GetString("Desktop.Pad.SwitchVehicle"), "dpad left");
  EXPECT_EQ(store.GetString("Desktop.Pad.FullMap"), "none");
  EXPECT_EQ(Cell("FullMap", "Pad"), "NONE");
  EXPECT_EQ(FocusedPath(), kRows + "SwitchVehicle/Pad") << "the focus comes back to the cell";

  PadTo(kKeyBindings, kRows + "Horn/Pad");
  Tap(PadButton::South);
  Tap(PadButton::South);
  EXPECT_EQ(Bound(actions::kHorn).button, PadButton::South);
  EXPECT_EQ(Bound(actions::kWork).button, PadButton::None);

  Tap(PadButton::South);
  ASSERT_TRUE(Shown(kPrompt));
  Tap(PadButton::East);
  EXPECT_FALSE(Shown(kPrompt));
  EXPECT_TRUE(Shown(kKeyBindings)) << "B cancels the wait, not the screen";
  EXPECT_EQ(Bound(actions::kHorn).button, PadButton::South);
  Tap(PadButton::East);
  EXPECT_FALSE(Shown(kKeyBindings));
  EXPECT_TRUE(Shown(kSettings)) << "then B goes back to the settings";
}

// Each widget of the gamepad, display and camera screens writes its key and acts at once, shows
// its value beside it, and the next start shows it again.
TEST_F(SettingsScreens, ThePadDisplayAndCameraWidgetsWriteTheirKeysAndActAtOnce) {
  const std::string gp = kGamepad, dp = kDisplay, cp = kCamera;
  const Gamepad& pad = world.input().pad();
  const Display& display = services.display;
  struct Case {
    const char* name;
    const char* screen;
    std::function<void()> change;
    std::function<void()> check;
  } cases[] = {
      {"dead zone", "Gamepad", [&] { SliderAt(gp + "/Dead Zone").SetValue(0.3f); },
       [&] {
         EXPECT_FLOAT_EQ(store.GetFloat(keys::kPadDeadZone), 0.3f);
         EXPECT_FLOAT_EQ(pad.settings.deadZone, 0.3f);
         EXPECT_EQ(TextAt(gp + "/Dead Zone Value"), "30 %");
       }},
      {"steering curve", "Gamepad", [&] { SliderAt(gp + "/Curve").SetValue(2.25f); },
       [&] {
         EXPECT_FLOAT_EQ(store.GetFloat(keys::kPadCurve), 2.25f);
         EXPECT_FLOAT_EQ(pad.settings.steeringCurve, 2.25f);
         EXPECT_EQ(TextAt(gp + "/Curve Value"), "2.25");
       }},
      {"cruise", "Gamepad", [&] { ToggleAt(gp + "/Cruise").Click(); },
       [&] {
         EXPECT_EQ(store.GetInt(keys::kPadCruise), 1);
         EXPECT_TRUE(pad.settings.throttleToggle);
         EXPECT_TRUE(ToggleAt(gp + "/Cruise").isOn);
       }},
      {"ui size", "Display", [&] { SliderAt(dp + "/UI Size").SetValue(5); },
       [&] {
         EXPECT_FLOAT_EQ(store.GetFloat("Desktop.UIScale"), 1.75f);
         EXPECT_FLOAT_EQ(display.uiScale(), 1.75f);
         EXPECT_EQ(TextAt(dp + "/UI Size Value"), "175 %");
       }},
      {"render scale", "Display", [&] { SliderAt(dp + "/Resolution").SetValue(1); },
       [&] {
         EXPECT_FLOAT_EQ(store.GetFloat("Desktop.RenderScale"), 0.5f);
         EXPECT_FLOAT_EQ(display.renderScale(), 0.5f);
         EXPECT_EQ(TextAt(dp + "/Resolution Value"), "50 %");
       }},
      {"frame cap", "Display", [&] { Press(dp + "/Cap 30"); },
       [&] {
         EXPECT_EQ(store.GetInt("Desktop.FrameCap"), 30);
         EXPECT_EQ(display.frameCap(), 30);
         const DisplayPanel& panel = *Object(dp).GetComponent<DisplayPanel>();
         EXPECT_EQ(Object(dp + "/Cap 30").GetComponent<Image>()->color, panel.lit);
         EXPECT_EQ(Object(dp + "/Unlimited").GetComponent<Image>()->color, panel.idle);
       }},
      {"vsync off", "Display", [&] { ToggleAt(dp + "/VSync").Click(); },
       [&] {
         EXPECT_EQ(store.GetInt("Desktop.VSync"), 0);
         EXPECT_FALSE(display.vSync);
         EXPECT_FALSE(ToggleAt(dp + "/VSync").isOn);
       }},
      {"colour safe", "Display", [&] { ToggleAt(dp + "/Colour Safe").Click(); },
       [&] {
         EXPECT_EQ(store.GetInt(keys::kColourSafe), 1);
         EXPECT_TRUE(ToggleAt(dp + "/Colour Safe").isOn);
       }},
      {"camera distance", "Camera", [&] { SliderAt(cp + "/Distance").SetValue(1.3f); },
       [&] {
         EXPECT_FLOAT_EQ(ReadCameraComfort(&store).distance, 1.3f);
         EXPECT_EQ(TextAt(cp + "/Distance Value"), "130 %");
       }},
      {"field of view", "Camera", [&] { SliderAt(cp + "/Field Of View").SetValue(72); },
       [&] {
         EXPECT_FLOAT_EQ(ReadCameraComfort(&store).fieldOfView, 72);
         EXPECT_EQ(TextAt(cp + "/Field Of View Value"), "72\xc2\xb0");
       }},
      {"no shake", "Camera", [&] { SliderAt(cp + "/Shake").SetValue(0); },
       [&] {
         EXPECT_FLOAT_EQ(ReadCameraComfort(&store).shake, 0);
         EXPECT_EQ(TextAt(cp + "/Shake Value"), "Off");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    store.SetInt(keys::kAdConsent, 2);
    OpenMenu();
    OpenScreen(c.screen);
    c.change();
    c.check();  // at once
    // The next start: the menu puts the store's values on the input and the display, and the
    // screen shows them when opened.
    services.display.SetUiScale(0);
    services.display.SetRenderScaleChoice(0);
    services.display.SetFrameCap(0);
    services.display.vSync = true;
    world.input().pad().settings = {};
    LoadDisplaySettings(store, services.display);  // as the app does when the window opens
    OpenMenu();
    OpenScreen(c.screen);
    c.check();
  }
}

// Everything these screens keep is a desktop setting: a new game keeps it, erase clears it and
// puts the input and the display back to a first start's.
TEST_F(SettingsScreens, NewGameKeepsTheScreensKeysAndEraseClearsThem) {
  OpenMenu();
  OpenScreen("Keys And Buttons");
  Press(kRows + "Horn/Key");
  Strike(Key::K);
  Press(std::string(kKeyBindings) + "/Back");
  Press(std::string(kSettings) + "/Gamepad");
  SliderAt(std::string(kGamepad) + "/Dead Zone").SetValue(0.25f);
  ToggleAt(std::string(kGamepad) + "/Cruise").Click();
  Press(std::string(kGamepad) + "/Back");
  Press(std::string(kSettings) + "/Display");
  SliderAt(std::string(kDisplay) + "/UI Size").SetValue(4);
  Press(std::string(kDisplay) + "/Cap 60");
  ToggleAt(std::string(kDisplay) + "/Colour Safe").Click();
  Press(std::string(kDisplay) + "/Back");
  Press(std::string(kSettings) + "/Camera");
  SliderAt(std::string(kCamera) + "/Field Of View").SetValue(70);
  store.SetInt(keys::kSaveGame, 1);

  // Every key the screens wrote: the bindings, the pad, the display, the camera, the tints.
  std::vector<std::string> written = BindingKeys(world.input().actions());
  for (std::string_view k : {keys::kPadDeadZone, keys::kPadCurve, keys::kPadCruise, keys::kCameraDistance,
                             keys::kFieldOfView, keys::kCameraShake, keys::kColourSafe})
    written.emplace_back(k);
  for (std::string_view k : display_keys::kAll) written.emplace_back(k);
  auto value = [&](const std::string& key) {
    return store.GetString(key, "?") + "/" + std::to_string(store.GetFloat(key)) + "/" + std::to_string(store.GetInt(key));
  };
  std::map<std::string, std::string> kept;
  for (const std::string& key : written) {
    EXPECT_TRUE(store.HasKey(key)) << key << " written by the screens";
    kept[key] = value(key);
  }
  Menu()->NewGame();
  EXPECT_FALSE(store.HasKey(keys::kSaveGame));
  for (const auto& [key, was] : kept) EXPECT_EQ(value(key), was) << key << " kept by a new game";

  store.SetInt(keys::kSaveGame, 1);  // the new game's own start aside: erase from the menu
  OpenMenu();
  Menu()->EraseSave();
  Frames(1);
  for (const auto& [key, was] : kept) EXPECT_FALSE(store.HasKey(key)) << key << " cleared by erase";
  EXPECT_EQ(Bound(actions::kHorn).key, Key::N);
  EXPECT_FLOAT_EQ(world.input().pad().settings.deadZone, GamepadSettings{}.deadZone);
  EXPECT_FALSE(world.input().pad().settings.throttleToggle);
  EXPECT_EQ(services.display.uiScale(), 0);
  EXPECT_EQ(services.display.frameCap(), 0);
  OpenScreen("Camera");
  EXPECT_FLOAT_EQ(SliderAt(std::string(kCamera) + "/Field Of View").value, CameraComfort{}.fieldOfView);
}

// With a pad alone, every control of every screen is reached with the D-pad, a slider moves
// with left and right, A flips a toggle, and B goes back.
TEST_F(SettingsScreens, EveryWidgetOfEveryScreenIsReachedAndWorkedWithAPad) {
  OpenMenu();
  world.input().pad().SetConnected(true);
  Frames(2);
  Tap(PadButton::DpadDown);
  PadTo("/Canvas", "/Canvas/Main Panel/Settings Button");
  Tap(PadButton::South);
  for (const char* button : {"Keys And Buttons", "Gamepad", "Display", "Camera"}) {
    SCOPED_TRACE(button);
    PadTo(kSettings, std::string(kSettings) + "/" + button);
    Tap(PadButton::South);
    std::string screen;
    for (const char* s : {kKeyBindings, kGamepad, kDisplay, kCamera})
      if (Shown(s)) screen = s;
    ASSERT_FALSE(screen.empty());
    std::vector<Selectable*> controls;
    Object(screen).GetComponentsInChildren<Selectable>(controls);
    int reached = 0;
    for (const Selectable* c : controls) {
      if (!c->focusable()) continue;  // a panel's scroll view: the controls in it take the focus
      PadTo(screen, c->sceneObject().Path());
      if (HasFatalFailure()) return;
      ++reached;
    }
    EXPECT_GE(reached, 4);
    Tap(PadButton::East);
    ASSERT_TRUE(Shown(kSettings)) << "B goes back from " << screen;
  }
  // Worked with the pad: the dead zone one step up, cruise on.
  PadTo(kSettings, std::string(kSettings) + "/Gamepad");
  Tap(PadButton::South);
  PadTo(kGamepad, std::string(kGamepad) + "/Dead Zone");
  Tap(PadButton::DpadRight);
  EXPECT_FLOAT_EQ(world.input().pad().settings.deadZone, 0.2f);
  EXPECT_FLOAT_EQ(store.GetFloat(keys::kPadDeadZone), 0.2f);
  PadTo(kGamepad, std::string(kGamepad) + "/Cruise");
  Tap(PadButton::South);
  EXPECT_TRUE(world.input().pad().settings.throttleToggle);
}

// The game puts the player's controls on the input before its first scene, whichever that is.
TEST(StoredControls, TheGameAppliesTheStoredBindingsAndPadShapingToANewWorld) {
  SettingsStore store;
  store.SetString("Desktop.Key.Horn", "k");
  store.SetString("Desktop.Pad.Horn", "south");
  store.SetFloat(keys::kPadDeadZone, 0.3f);
  store.SetFloat(keys::kPadCurve, 9);  // out of range: held to the screen's
  store.SetInt(keys::kPadCruise, 1);
  World world;
  world.SetService<SettingsStore>(&store);
  const AppHooks hooks = GameAppHooks("");
  ASSERT_TRUE(hooks.prepare_world);
  hooks.prepare_world(world);
  const Input& input = world.input();
  EXPECT_EQ(input.actions().Find(actions::kHorn)->binding.key, Key::K);
  EXPECT_EQ(input.actions().Find(actions::kHorn)->binding.button, PadButton::South);
  EXPECT_EQ(input.actions().Find(actions::kWork)->binding.button, PadButton::None) << "South moved to the horn";
  EXPECT_FLOAT_EQ(input.pad().settings.deadZone, 0.3f);
  EXPECT_FLOAT_EQ(input.pad().settings.steeringCurve, kPadCurveMax);
  EXPECT_TRUE(input.pad().settings.throttleToggle);
}

}  // namespace
}  // namespace furrow::test
