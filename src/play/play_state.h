#pragma once
// The game hub's state: money, the fuel tank, the animals and their products, the wood stock,
// the shop's entries, the HUD panels and texts, the tutorial cards and the control sets. Every
// game folder reads it and writes into it; the hub itself (economy/game_ui.h, `GameUI`) is this
// plus its rules and the player's operations. Folders below economy see the hub as this class.
//
// One hub per world, on the main camera's object. It publishes itself at creation and
// withdraws at destruction; others reach it through `GameUI::manager.in(world())`, which is
// this world's hub or nothing.
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"
#include "platform/scene/published.h"
#include "play/component_refs.h"
#include "play/game_types.h"

namespace furrow {

class Animator;
class Image;
class SceneObject;
class Slider;
class Text;
class Transform;

// The HUD panels. The zone panels are opened by code and closed by their own buttons.
struct GamePanels {
  Ref<SceneObject> Panels;            // the HUD group; hidden while the full map is shown
  Ref<SceneObject> controlButtons;    // the driving controls
  Ref<SceneObject> puasedPanel;       // the pause menu
  Ref<SceneObject> controlModePanel;  // the control-mode chooser of a new game
  Ref<SceneObject> noMoneyPanel;
  Ref<SceneObject> infoPanel;         // shown with the seed chooser
  Ref<SceneObject> warningPanel;      // holds the warning cards
  Ref<SceneObject> tutorialsPanel;    // holds the tutorial cards
  Ref<SceneObject> sellHarvestPanel;
  Ref<SceneObject> refillFuelPanel;
  Ref<SceneObject> animalsPanel;
  Ref<SceneObject> takeWoodPanel;
  Ref<SceneObject> noWoodPanel;
  Ref<SceneObject> buyFarmPanel;
  Ref<SceneObject> mapUIPanel;        // the full map's controls

  static void Declare(Declaration<GamePanels>& d);
};

// What the tutorial's minimap guidance points at.
struct TutorialObjects {
  Ref<Transform> tractor;
  Ref<Transform> combine;
  Ref<Transform> plow;
  Ref<Transform> seeder;
  Ref<Transform> wheatHead;
  Ref<Transform> cornHead;
  Ref<Transform> farm;  // the tutorial field; nothing reads it

  static void Declare(Declaration<TutorialObjects>& d);
};

// The animal stock (0..99 each) and its products (0..200 each), kept in range once a frame.
struct AnimalsStatus {
  int cows = 0;
  int chikens = 0;
  int sheeps = 0;
  int milk = 0;
  int egges = 0;
  int cheese = 0;
  Ref<Text> cowsUI;
  Ref<Text> chikensUI;
  Ref<Text> sheepsUI;
  Ref<Text> milkUI;
  Ref<Text> eggesUI;
  Ref<Text> cheeseUI;

  static void Declare(Declaration<AnimalsStatus>& d);
};

// One shop entry: a vehicle in the map, inactive until bought.
struct VehicleSetting {
  int price = 20000;
  Ref<SceneObject> Vehicle;
  SpritePtr UI;  // the shop's picture
  bool Bought = false;

  static void Declare(Declaration<VehicleSetting>& d);
};

// What the hub keeps for the whole run, across scene loads (statics of the hub: one set per
// world, which is one per run of the game).
struct HubStatics {
  float CurrentFarmingPercent = 0;  // written every frame by the driving HUD
  int currentTutorial = -1;         // -1: the tutorial has not started
  Ref<FarmGround> currentFarm;      // the locked field whose buy panel is open
};

class PlayState : public Component {
 public:
  // This world's hub; empty until it is created and once it is gone.
  static constexpr Published<PlayState> manager{};
  // This world's hub statics (they outlive the hub).
  static HubStatics& Statics(World& world);

  int myMoney = 2000;
  // Not touch: the player drives with keyboard axes and keys.
  ControlMode controlMode = ControlMode::simple;
  GamePanels gamePanels;
  TutorialObjects tutorialObjects;
  AnimalsStatus animals;
  std::vector<Ref<SceneObject>> UITutorials;  // cards by tutorial step 0..6
  std::vector<Ref<SceneObject>> UIWarnings;   // warning cards 0..3
  std::vector<VehicleSetting> vehiclesSetting;
  // The on-screen control sets; exactly one is shown in touch mode.
  Ref<Transform> WheelSteerUI;
  Ref<Transform> ButtonsUI;
  Ref<Transform> AccelUI;
  Ref<Animator> FadeBackGround;  // full-screen fade, bool "FadeOut"
  Ref<SteeringWheel> steeringWheelController;
  Ref<Text> moneyUI;
  Ref<Text> moneyPuasedUI;
  Ref<Text> buyMainPrice;
  Ref<Text> SavedUI;  // the save button's label
  Ref<Text> buyVehiclePriceUI;
  Ref<Text> fuelStatusUI;
  Ref<Text> farmingStatusUI;
  Ref<Text> woodUI;
  Ref<Text> farmCountsUI;
  Ref<Text> vehicleCountsUI;
  Ref<Text> animalCountsUI;
  Ref<Slider> fuel;
  Ref<Slider> loadingBar;
  Ref<Image> buyVehicleImage;
  Ref<SceneObject> UISeedType;     // the wheat / corn chooser
  Ref<SceneObject> fullMapCamera;  // active while the full map is shown
  Ref<SceneObject> buyButton;
  int currentWoods = 0;  // wood stock at the wood yard, 0..10
  Ref<VehicleGUI> vehicleGUI;
  bool refilling = false;
  bool StartMission = false;  // driving is blocked while set
  float fuelAmount = 1;       // 0 empty .. 1 full
  VehicleSetting DefVehicle;  // the shop entry on show
  int DefVehicleNumber = 0;

  // Shows the tutorials panel and the card of step `current` (only the panel when there is
  // no such card). Earlier cards stay; each closes through its own button.
  void ShowTutorial(int current);
  // The card of the current step again.
  void ShowTutorialButton();

  // Published at creation: the saved-game loader writes into the hub during its own creation.
  void Awake() override;
  void OnDestroy() override;

  // The shared fields in the hub's order; the hub's declaration inherits them.
  static void Declare(Declaration<PlayState>& d);
};

}  // namespace furrow
