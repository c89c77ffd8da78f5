/*
 * Builds the farmyard from a JSON scene and gives the roster tests their handles and helpers.
 * SetUp loads the scene into the world and keeps pointers to the HUD, the orbit camera and the
 * hub, which share the main camera object. Time moves only when a test asks for it, through Frame
 * or through Run and Press, which are built on it. Lookups by name go through Object, so a wrong
 * path fails with its name in the message.
 */
#include "roster_fixture.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game_components.h"
#include "platform/scene/scene_manager.h"

namespace furrow::test {

namespace {

// The order of vehciles sets the roster indices the tests count on. Paths with a leading slash
// start at the scene's root; plain names such as "Headlight" are looked up from the vehicle, which
// lets two vehicles use the same name. The combine stands 14 m from the tractor, so the camera
// test can tell them apart with a limit of 3 m.
const char* kFarmyard = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"center": [0, -1, 0], "size": [200, 2, 200]}}]},
  {"name": "Car", "template": "Car", "position": [-12, 0.85, 0],
   "components": [{"type": "CarController", "fields": {"lights": {"frontLight": "Headlight"}}}],
   "children": [{"name": "Headlight", "active": false, "position": [0, 0.8, 2],
                 "components": [{"type": "Light", "fields": {"type": "Spot"}}]}]},
  {"name": "Tractor", "template": "Tractor", "position": [0, 1.1, 0],
   "components": [{"type": "CarController", "fields": {"lights": {"frontLight": "Headlight"},
                                                       "cameraSwitchView": ["Cab View", "Hood View"]}}],
   "children": [{"name": "Headlight", "active": true, "position": [0, 1.5, 2], "components": [{"type": "Light", "fields": {"type": "Spot"}}]},
                {"name": "Cab View", "position": [0, 2.6, 0.2], "rotation": [10, 0, 0]},
                {"name": "Hood View", "position": [0, 2.0, 2.2], "rotation": [20, 0, 0]}]},
  {"name": "Combine", "template": "Combine", "position": [14, 1.15, 0],
   "components": [{"type": "CarController", "fields": {"cameraSwitchView": ["Cab View"]}}],
   "children": [{"name": "Cab View", "position": [0, 3.5, 1], "rotation": [15, 0, 0]}]},
  {"name": "MiniMap Rig", "position": [0, -250, 0]},
  {"name": "Full Map Camera", "active": false},
  {"name": "Canvas", "children": [
    {"name": "Speed", "components": [{"type": "Text"}]},
    {"name": "Gear", "children": [{"name": "Handle", "components": [{"type": "Image"}]}]},
    {"name": "Lights On"}, {"name": "Lights Off"},
    {"name": "Tilt Set", "active": false},
    {"name": "Tutorials", "active": false, "children": [
      {"name": "Card 0", "active": false}, {"name": "Card 1", "active": false}, {"name": "Card 2", "active": false},
      {"name": "Card 3", "active": false}, {"name": "Card 4", "active": false}, {"name": "Card 5", "active": false},
      {"name": "Card 6", "active": false}]}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -10],
   "components": [
     {"type": "Camera"},
     {"type": "SteeringWheel"},
     {"type": "CameraDefault", "fields": {"TargetLookAt": "/Tractor/CameraBait", "Distance": 8, "DistanceMax": 20}},
     {"type": "VehicleGUI", "fields": {
        "target": "/Tractor", "vehciles": ["/Car", "/Tractor", "/Combine"],
        "MiniMap": {"MiniMapCamera": "/MiniMap Rig"},
        "frontLightsOn": "/Canvas/Lights On", "frontLightsOff": "/Canvas/Lights Off",
        "CarSpeed": "/Canvas/Speed", "GearHandle": "/Canvas/Gear/Handle", "ReverseBeep": "/Main Camera/Reverse Beep"}},
     {"type": "GameUI", "fields": {
        "controlMode": "touch",
        "gamePanels": {"tutorialsPanel": "/Canvas/Tutorials"},
        "UITutorials": ["/Canvas/Tutorials/Card 0", "/Canvas/Tutorials/Card 1", "/Canvas/Tutorials/Card 2",
                        "/Canvas/Tutorials/Card 3", "/Canvas/Tutorials/Card 4", "/Canvas/Tutorials/Card 5",
                        "/Canvas/Tutorials/Card 6"],
        "AccelUI": "/Canvas/Tilt Set", "fullMapCamera": "/Full Map Camera"}}],
   "children": [{"name": "Reverse Beep",
                 "components": [{"type": "AudioSource", "fields": {"clip": "ReverseBeep", "loop": true, "playOnAwake": false}}]}]}
]})";

}  // namespace

// A failed ASSERT ends SetUp and GoogleTest then skips the test body, so tests can use the three
// pointers unchecked. No frame runs here: one test expects the HUD's carScript to be still empty
// before the first.
void Farmyard::SetUp() {
  RegisterGameComponents();
  world.SetService<SettingsStore>(&store);
  std::string error;
  ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
  ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kFarmyard), "Farmyard", &error)) << error;
  // The hub waits paused for the player's first choice; these tests play from the start.
  world.clock().timeScale = 1;
  SceneObject& camera = Object("/Main Camera");
  hud = camera.GetComponent<VehicleGUI>();
  orbit = camera.GetComponent<CameraDefault>();
  hub = camera.GetComponent<GameUI>();
  ASSERT_TRUE(hud && orbit && hub);
}

void Farmyard::Run(float seconds) {
  // Rounds to the nearest whole step, since plain truncation could lose a frame to float error.
  // With a step of 0.02 s, 0.1 s would make 5 frames; less than half a step makes none.
  const int frames = static_cast<int>(std::lround(seconds / GameClock::kFixedDeltaTime));
  for (int i = 0; i < frames; ++i) Frame(GameClock::kFixedDeltaTime);
}

// The first frame sees the key down and the second sees it up, so that a following Press counts as
// a new one.
void Farmyard::Press(Key key) {
  world.input().SetKey(key, true);
  Frame();
  world.input().SetKey(key, false);
  Frame();
}

SceneObject& Farmyard::Object(const std::string& path) const {
  SceneObject* object = world.FindByPath(path, true);
  // Throwing makes GoogleTest report the missing path as a failure of that test, where a null
  // reference would crash the whole run.
  if (!object) throw std::runtime_error("no object " + path);
  return *object;
}

// The name must be that of a root object with a CarController, as the component is dereferenced
// unchecked.
CarController& Farmyard::Car(const std::string& name) const { return *Object("/" + name).GetComponent<CarController>(); }

Transform& Farmyard::Root(const std::string& name) const { return Object("/" + name).transform(); }

// Goes through the HUD's roster, not the scene, so a vehicle taken off the list is not counted,
// and an empty list gives "".
std::string Farmyard::PlayerDriven() const {
  std::string driven;
  for (const Ref<Transform>& v : hud->vehciles) {
    if (v->sceneObject().GetComponent<CarController>()->inputs.vehicleMode != VehicleMode::Player) continue;
    // The first match stores its name and a second turns it into "several", which stays for a
    // third because the string is no longer empty.
    driven = driven.empty() ? v->sceneObject().name : "several";
  }
  return driven;
}

}  // namespace furrow::test
