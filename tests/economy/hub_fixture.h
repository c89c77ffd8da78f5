#pragma once
// A game map as small as the hub needs: the main camera with the hub, its blur and its audio
// listener; the HUD panels, texts, sliders and control sets; the tutorial cards and targets;
// three fields (the first bought); and a menu scene to leave to. The world gets what the app
// gives it: the settings store, the presentation services (with the master volume) and every
// registered component; scenes load from files through the scene manager, as in the game.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/game_ui.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/window/presentation_services.h"
#include "support/temp_dir.h"

namespace furrow::test {

class HubWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override;
  // Writes the map (after `edit` has changed its description) and loads it; the hub's
  // creation runs with the store as the test left it.
  void OpenMap(const std::function<void(nlohmann::json& objects)>& edit = {});
  // Whether the roster type is known (its folder may not be built in yet).
  static bool RosterRegistered();

  void Frames(int n, float dt = kFrame);
  // Runs frames of `dt` covering `seconds` of real time.
  void Seconds(float seconds, float dt = kFrame) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }
  SceneObject& Object(const std::string& path) const;
  bool Shown(const std::string& path) const;
  std::string TextAt(const std::string& path) const;
  float MasterVolume() const { return services.audio.masterVolume(); }
  float TimeScale() { return world.clock().timeScale; }
  HubStatics& Statics() { return PlayState::Statics(world); }

  SettingsStore store;
  PresentationServices services;
  TempDir assets;
  World world;
  GameUI* hub = nullptr;
};

}  // namespace furrow::test
