#pragma once
// The shipped main menu, loaded as the game loads it: an in-memory settings store, the
// presentation services (master volume, display, NullDevice, RecordingShare), physics and
// every registered component. Header only.
#include <string>

#include <gtest/gtest.h>

#include "frontend/main_menu.h"
#include "game_components.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/window/presentation_services.h"

namespace furrow::test {

inline constexpr const char* kMenuCamera = "/Menu Camera Rig/Menu Camera";
inline constexpr const char* kSettings = "/Canvas/Settings";
// The screens the settings open.
inline constexpr const char* kKeyBindings = "/Canvas/Key Bindings";
inline constexpr const char* kGamepad = "/Canvas/Gamepad";
inline constexpr const char* kDisplay = "/Canvas/Display";
inline constexpr const char* kCamera = "/Canvas/Camera";

class MenuWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    services.Attach(world);
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
  }
  // (Re)loads the menu on the store as it stands: its creation runs now.
  void OpenMenu() {
    std::string error;
    ASSERT_TRUE(world.scenes().LoadNow("MainMenu", &error)) << error;
    ASSERT_NE(Menu(), nullptr);
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
  void Seconds(float s, float dt = 0.02f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

  MainMenu* Menu() const {
    SceneObject* camera = world.FindByPath(kMenuCamera);
    return camera ? camera->GetComponent<MainMenu>() : nullptr;
  }
  SceneObject& Object(const std::string& path) const {
    SceneObject* o = world.FindByPath(path, true);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Toggle& ToggleAt(const std::string& path) const { return *Object(path).GetComponent<Toggle>(); }
  Slider& SliderAt(const std::string& path) const { return *Object(path).GetComponent<Slider>(); }
  // A tap on a button, as a finger would (the settings panel opened first where it sits there).
  void Press(const std::string& path) {
    Button* button = Object(path).GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    button->Click();
  }
  bool MusicMuted() const { return Object(kMenuCamera).GetComponent<AudioSource>()->mute; }
  int QualityLevel() const { return services.display.qualityLevel(); }
  float MasterVolume() const { return services.audio.masterVolume(); }

  SettingsStore store;
  PresentationServices services;
  World world;
  PhysicsWorld physics{world};
};

}  // namespace furrow::test
