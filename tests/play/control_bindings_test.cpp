// The player's own bindings through the settings store: a round trip, a swap of two controls,
// names that are no control, the presets, and the keys they live under.
#include <set>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/store/settings_store.h"
#include "play/control_bindings.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

const ActionBinding& Bound(const Input& input, std::string_view action) {
  return input.actions().Find(action)->binding;
}

TEST(ControlBindings, ThePlayersBindingsComeBackFromTheStoreAsTheyWereSet) {
  TempDir dir;
  OpenedStore opened = SettingsStore::Open(dir.File("store.db"));
  SettingsStore& store = opened.store;
  Input before;
  UseGameActions(before);
  ActionMap& map = before.actions();
  // A swap: the horn takes the lights' key and the lights take the horn's old one.
  EXPECT_EQ(map.BindKey(actions::kHorn, Key::H), actions::kHeadlights);
  map.BindKey(actions::kHeadlights, Key::N);
  map.BindButton(actions::kSwitchVehicle, PadButton::South);  // taken from start/stop work
  map.BindKey(actions::kReloadMap, Key::None);
  ASSERT_TRUE(SaveBindings(map, store));

  Input after;
  LoadBindings(after, store);
  for (const BoundAction& a : before.actions().actions()) {
    EXPECT_EQ(Bound(after, a.name).key, a.binding.key) << a.name;
    EXPECT_EQ(Bound(after, a.name).button, a.binding.button) << a.name;
  }
  EXPECT_EQ(Bound(after, actions::kWork).button, PadButton::None);
  EXPECT_EQ(Bound(after, actions::kReloadMap).key, Key::None);

  // A name that is no control (an older release's, or a hand-edited store) keeps the default,
  // unless another action's stored binding has taken that control: the horn's N went to the
  // lights, so the horn is left without a key rather than sharing one.
  store.SetString("Desktop.Key.Horn", "keypad 5");
  store.SetString("Desktop.Pad.Horn", "paddle 1");
  Input broken;
  LoadBindings(broken, store);
  EXPECT_EQ(Bound(broken, actions::kHorn).key, Key::None);
  EXPECT_EQ(Bound(broken, actions::kHeadlights).key, Key::N);
  EXPECT_EQ(Bound(broken, actions::kHorn).button, PadButton::LeftStick);

  // An empty store: every default.
  SettingsStore empty;
  Input fresh;
  LoadBindings(fresh, empty);
  EXPECT_EQ(Bound(fresh, actions::kHorn).key, Key::N);
  EXPECT_EQ(Bound(fresh, actions::kPause).button, PadButton::Start);

  // The keys are ours, two per action, none of them the saved game's or the settings'.
  const std::vector<std::string> keys = BindingKeys(fresh.actions());
  EXPECT_EQ(keys.size(), 2 * fresh.actions().actions().size());
  for (const std::string& key : keys) EXPECT_EQ(key.rfind("Desktop.", 0), 0u) << key;
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
}

TEST(ControlBindings, PresetsStartFromTheDefaultsAndLeaveNoControlOnTwoActions) {
  for (const BindingPreset& preset : BindingPresets()) {
    Input input;
    UseGameActions(input);
    input.actions().BindKey(actions::kHorn, Key::K);  // a custom binding the preset replaces
    ASSERT_TRUE(ApplyBindingPreset(input.actions(), preset.name)) << preset.name;
    std::set<Key> keys;
    std::set<PadButton> buttons;
    for (const BoundAction& a : input.actions().actions()) {
      if (a.binding.key != Key::None) {
        EXPECT_TRUE(keys.insert(a.binding.key).second) << preset.name << " " << a.name;
      }
      if (a.binding.button != PadButton::None) {
        EXPECT_TRUE(buttons.insert(a.binding.button).second) << preset.name << " " << a.name;
      }
    }
    EXPECT_NE(Bound(input, actions::kHorn).key, Key::K) << preset.name;
    EXPECT_NE(Bound(input, actions::kPause).key, Key::None) << preset.name << ": the pause stays on a key";
  }
  Input input;
  UseGameActions(input);
  EXPECT_FALSE(ApplyBindingPreset(input.actions(), "No such preset"));
}

}  // namespace
}  // namespace furrow::test
