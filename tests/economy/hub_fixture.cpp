/*
 * Builds a small game map as JSON, writes it into a temporary asset folder and loads it through
 * the scene manager, so hub tests run on components created from scene files. SetUp prepares the
 * world, the services and the scene list; OpenMap then writes and loads the map and stores the hub
 * that the tests drive. After that, Frames advances the world, while Object, Shown and TextAt read
 * the result by scene path. Those paths tie everything together: the hub's fields, the button
 * target and the tests all name nodes by them.
 */
#include "hub_fixture.h"

#include <stdexcept>

#include <filesystem>
#include <fstream>

#include "game_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"

namespace furrow::test {

namespace {

using Json = nlohmann::json;

// The defaults are explicit empty arrays because a default Json is null, and the scene description
// would then hold null instead of a list.
Json Node(const std::string& name, Json components = Json::array(), Json children = Json::array(),
          bool active = true) {
  return {{"name", name}, {"active", active}, {"components", std::move(components)}, {"children", std::move(children)}};
}
// The text starts as "-", so a label nobody has written to differs from one showing "0".
Json TextNode(const std::string& name, bool active = true) {
  return Node(name, Json::array({{{"type", "Text"}, {"fields", {{"text", "-"}}}}}), Json::array(), active);
}
Json SliderNode(const std::string& name) {
  return Node(name, Json::array({{{"type", "Slider"}, {"fields", {{"value", 0}}}}}));
}

// Card i sits at index i both among the nodes and in the path list, so a saved step of 3 shows
// Card3. Change both loops together.
Json MapObjects() {
  Json cards = Json::array();
  for (int i = 0; i < 7; ++i) cards.push_back(Node("Card" + std::to_string(i), Json::array(), Json::array(), false));
  Json card_paths = Json::array();
  for (int i = 0; i < 7; ++i) card_paths.push_back("/Canvas/Tutorials/Card" + std::to_string(i));

  // Each path must match a node built further down, letter for letter, so renaming a node means
  // changing it here and in the tests.
  const Json hub = {
      {"type", "GameUI"},
      {"fields",
       {{"gamePanels",
         {{"Panels", "/Canvas/HUD"},
          {"controlButtons", "/Canvas/HUD/Controls"},
          {"puasedPanel", "/Canvas/Pause"},
          {"controlModePanel", "/Canvas/ControlMode"},
          {"noMoneyPanel", "/Canvas/NoMoney"},
          {"tutorialsPanel", "/Canvas/Tutorials"},
          {"refillFuelPanel", "/Canvas/RefillFuel"},
          {"mapUIPanel", "/Canvas/MapUI"}}},
        {"tutorialObjects",
         {{"tractor", "/TutorialTractor"},
          {"combine", "/TutorialCombine"},
          {"plow", "/Plow"},
          {"seeder", "/Seeder"},
          {"wheatHead", "/WheatHead"},
          {"cornHead", "/CornHead"}}},
        {"animals",
         {{"cowsUI", "/Canvas/Farm/Cows"},
          {"chikensUI", "/Canvas/Farm/Chikens"},
          {"sheepsUI", "/Canvas/Farm/Sheeps"},
          {"milkUI", "/Canvas/Farm/Milk"},
          {"eggesUI", "/Canvas/Farm/Egges"},
          {"cheeseUI", "/Canvas/Farm/Cheese"}}},
        {"UITutorials", card_paths},
        {"WheelSteerUI", "/Canvas/HUD/Controls/WheelSteer"},
        {"ButtonsUI", "/Canvas/HUD/Controls/Buttons"},
        {"AccelUI", "/Canvas/HUD/Controls/Accel"},
        {"FadeBackGround", "/Canvas/Fade"},
        {"moneyUI", "/Canvas/HUD/Money"},
        {"moneyPuasedUI", "/Canvas/Pause/Money"},
        {"buyMainPrice", "/Canvas/Shop/Price"},
        {"SavedUI", "/Canvas/Pause/Save/Label"},
        {"fuelStatusUI", "/Canvas/HUD/FuelStatus"},
        {"farmingStatusUI", "/Canvas/HUD/Farming"},
        {"woodUI", "/Canvas/HUD/Woods"},
        {"farmCountsUI", "/Canvas/Pause/Farms"},
        {"vehicleCountsUI", "/Canvas/Pause/Vehicles"},
        {"animalCountsUI", "/Canvas/Pause/Animals"},
        {"fuel", "/Canvas/HUD/Fuel"},
        {"loadingBar", "/Canvas/Loading"}}}};

  // The listener starts disabled because a test watches the hub switch it on after half a second
  // of play.
  Json camera = Node("Main Camera", Json::array({hub, {{"type", "BlurEffect"}, {"enabled", false}},
                                                 {{"type", "AudioListener"}, {"enabled", false}}}));
  camera["tag"] = "MainCamera";

  const Json save_button = Node("Save", Json::array({{{"type", "Button"}, {"fields", {{"interactable", false}}}}}),
                                Json::array({TextNode("Label")}));
  const Json fade = Node("Fade", Json::array({{{"type", "Animator"}, {"fields", {{"parameters", Json::array({{{"name", "FadeOut"}}})}}}}}));
  const Json pause_button =
      Node("PauseButton", Json::array({{{"type", "Button"},
                                        {"fields", {{"onClick", Json::array({{{"target", "/Main Camera"}, {"method", "GameUI.PuasedLevel"}}})}}}},
                                       {{"type", "RunButton"}}}));
  // All three sets start active; a test with the unknown stored mode "Tilt" expects to find them
  // still so.
  const Json controls = Node("Controls", Json::array(), Json::array({Node("WheelSteer"), Node("Buttons"), Node("Accel")}));
  // The false flags set the starting state the tests rely on: Pause, NoMoney, RefillFuel,
  // Tutorials, MapUI and FuelStatus are hidden until something shows them.
  const Json canvas = Node(
      "Canvas", Json::array(),
      Json::array({Node("HUD", Json::array(),
                        Json::array({controls, TextNode("Money"), TextNode("FuelStatus", false), TextNode("Farming"),
                                     TextNode("Woods"), SliderNode("Fuel"), pause_button})),
                   Node("Pause", Json::array(),
                        Json::array({TextNode("Money"), save_button, TextNode("Farms"), TextNode("Vehicles"),
                                     TextNode("Animals")}),
                        false),
                   Node("ControlMode"), Node("NoMoney", Json::array(), Json::array(), false),
                   Node("RefillFuel", Json::array(), Json::array(), false),
                   Node("Tutorials", Json::array(), cards, false), Node("MapUI", Json::array(), Json::array(), false),
                   Node("Shop", Json::array(), Json::array({TextNode("Price")})),
                   Node("Farm", Json::array(),
                        Json::array({TextNode("Cows"), TextNode("Chikens"), TextNode("Sheeps"), TextNode("Milk"),
                                     TextNode("Egges"), TextNode("Cheese")})),
                   SliderNode("Loading"), fade}));

  // The camera stays first: an edit passed to OpenMap reaches it as objects[0] to add components.
  Json objects = Json::array({camera, canvas});
  auto place = [&](const std::string& name, Json position, Json components = Json::array()) {
    Json o = Node(name, std::move(components));
    o["position"] = std::move(position);
    objects.push_back(o);
  };
  // The minimap test expects its markers at this tractor's position and at the Plow's x 40 and z
  // 60, so moving either changes that test.
  place("TutorialTractor", {10, 0, 20}, Json::array({{{"type", "CarController"}, {"fields", {{"farmingVehcile", "Tractor"}}}}}));
  place("TutorialCombine", {-30, 0, 5}, Json::array({{{"type", "CarController"}, {"fields", {{"farmingVehcile", "Combine"}}}}}));
  place("Plow", {40, 1, 60});
  place("Seeder", {-40, 1, 70});
  place("WheatHead", {5, 1, -80});
  place("CornHead", {15, 1, -90});
  // Field1 is bought; the other two are for sale.
  for (int i = 1; i <= 3; ++i) {
    Json field = Node("Field" + std::to_string(i), Json::array({{{"type", "FarmGround"}, {"fields", {{"Locked", i != 1}}}}}));
    field["tag"] = "Farm";
    objects.push_back(field);
  }
  return objects;
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before a
// scene load reads it. An existing file is replaced.
void WriteFile(const std::filesystem::path& path, const Json& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << content.dump(1);
}

}  // namespace

void HubWorld::SetUp() {
  RegisterGameComponents();
  // The world gets a pointer to a fixture member. The store is declared before the world, so it is
  // destroyed after it and outlives every use.
  world.SetService<SettingsStore>(&store);
  services.Attach(world);
  // GameMap is listed before its file exists; OpenMap writes that file later.
  WriteFile(assets.path() / "scenes" / "scenes.json", {{"scenes", {"MainMenu", "GameMap"}}});
  WriteFile(assets.path() / "scenes" / "MainMenu.json", {{"objects", Json::array({Node("Menu")})}});
  std::filesystem::create_directories(assets.path() / "templates");
  std::string error;
  ASSERT_TRUE(world.scenes().SetAssetFolder(assets.path().string(), &error)) << error;
}

void HubWorld::OpenMap(const std::function<void(Json& objects)>& edit) {
  // Built afresh on each call, so one call's edit does not carry over into the next map.
  Json objects = MapObjects();
  // Calling an empty std::function throws, and the default argument is empty.
  if (edit) edit(objects);
  WriteFile(assets.path() / "scenes" / "GameMap.json", {{"objects", objects}});
  std::string error;
  ASSERT_TRUE(world.scenes().LoadNow("GameMap", &error)) << error;
  hub = GameUI::manager.in(world);
  ASSERT_NE(hub, nullptr);
}

// Looks the type up by name, so the tests build without the roster's header. The answer counts
// only once SetUp has registered the components.
bool HubWorld::RosterRegistered() { return ComponentRegistry::Global().Find("VehicleGUI") != nullptr; }

void HubWorld::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) world.RunFrame(dt);
}

// Returns a reference, so a wrong path throws, which GoogleTest reports as a failure of that test.
// Hidden objects must be found too, as Shown asks about closed panels.
SceneObject& HubWorld::Object(const std::string& path) const {
  SceneObject* object = world.FindByPath(path, true);
  if (!object) throw std::runtime_error("no object at " + path);
  return *object;
}

// Asks for the object's own flag, so a child of a hidden panel can still count as shown.
bool HubWorld::Shown(const std::string& path) const { return Object(path).activeSelf(); }

std::string HubWorld::TextAt(const std::string& path) const {
  const Text* text = Object(path).GetComponent<Text>();
  return text ? text->text : "(no text)";
}

}  // namespace furrow::test
