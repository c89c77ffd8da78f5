// The implement buttons of the driving HUD: which of start work, stop work and detach shows
// for what the driven tractor has hitched (and the picture on the work buttons), the checks
// start work makes against the field's stage and crop with the warning card each refusal
// shows, and what the three operations do.
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/game_ui.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "support/field_stand_in.h"
#include "vehicle/car_controller.h"
#include "vehicle/implement_attachment.h"
#include "vehicle/trailer_controller.h"
#include "vehicle/vehicle_component.h"
#include "vehicles/implement_buttons.h"
#include "vehicles/vehicle_gui.h"

namespace furrow::test {
namespace {

using M = FarmingComponentMode;
using S = Farmstatus;

// Calls the rule directly, with no scene, so each row is one stage, crop and implement. A
// refusal's number follows the stage: a seeder on a plowable field gives 0, a plow on a seedable
// one 1. At harvest the crop decides as well: the corn head on wheat gives 3, and so does the
// wheat head when both crops stand, while a field with no crop lets even the plow start.
TEST(StartWork, EachStageTakesItsImplementAndHarvestTheHeadForTheCrop) {
  const FieldCrops none, wheat{true, false}, corn{false, true};
  struct Case {
    S stage;
    FieldCrops crops;
    M implement;
    // The refusals expected here are 0 to 3, so -1 is free to stand for an empty optional when
    // value_or folds the result below.
    int warning;  // -1: starts
  } cases[] = {
      {S::Plowable, none, M::Plow, -1},          {S::Plowable, none, M::Seeder, 0},
      {S::Plowable, none, M::Trailer, 0},        {S::Plowable, none, M::HarvestWheat, 0},
      {S::Seedable, none, M::Seeder, -1},        {S::Seedable, none, M::Plow, 1},
      {S::Seedable, wheat, M::HarvestWheat, 1},  {S::Plantsgrow, wheat, M::HarvestWheat, 2},
      {S::Plantsgrow, none, M::Plow, 2},         {S::Plantsgrow, corn, M::Seeder, 2},
      {S::Harvest, wheat, M::HarvestWheat, -1},  {S::Harvest, wheat, M::HarvestCorn, 3},
      {S::Harvest, corn, M::HarvestCorn, -1},    {S::Harvest, corn, M::HarvestWheat, 3},
      {S::Harvest, wheat, M::Plow, 3},           {S::Harvest, none, M::Plow, -1},
      {S::Harvest, none, M::HarvestCorn, -1},    {S::Harvest, {true, true}, M::HarvestWheat, 3},
  };
  for (const Case& c : cases) {
    const std::optional<int> refused = StartWorkRefusal(c.stage, c.crops, c.implement);
    EXPECT_EQ(refused.value_or(-1), c.warning) << EnumName(c.implement) << " on " << EnumName(c.stage)
                                               << (c.crops.wheat ? " wheat" : "") << (c.crops.corn ? " corn" : "");
  }
}

// Buttons, panel and cards all start inactive, so one that shows later was switched on by the code
// under test. In the HUD's fields "active" means that work is running: activeVCButton and
// DButtonActive point to Stop Work, their inactive counterparts to Start Work. The order of
// UIWarnings gives each refusal number its card.
const char* kShed = R"({"objects": [
  {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"center": [0, -1, 0], "size": [200, 2, 200]}}]},
  {"name": "Tractor", "template": "Tractor", "position": [0, 0.85, 0],
   "components": [{"type": "CarController", "fields": {"inputs": {"vehicleMode": "Player"}}}]},
  {"name": "Plow", "template": "Plow", "position": [0, 0, -9]},
  {"name": "Seeder", "template": "Seeder", "position": [8, 0, -9]},
  {"name": "Trailer", "template": "Trailer", "position": [-8, 0.75, -9]},
  {"name": "Canvas", "children": [
    {"name": "Detach", "active": false},
    {"name": "Start Work", "active": false, "children": [{"name": "Picture", "components": [{"type": "Image"}]}]},
    {"name": "Stop Work", "active": false, "children": [{"name": "Picture", "components": [{"type": "Image"}]}]},
    {"name": "Warnings", "active": false, "children": [
      {"name": "Warning 0", "active": false}, {"name": "Warning 1", "active": false},
      {"name": "Warning 2", "active": false}, {"name": "Warning 3", "active": false}]}]},
  {"name": "Main Camera", "tag": "MainCamera",
   "components": [
     {"type": "VehicleGUI", "fields": {
        "target": "/Tractor", "vehciles": ["/Tractor"],
        "DButtonActive": "/Canvas/Stop Work/Picture", "DButtonInActive": "/Canvas/Start Work/Picture",
        "plow": "PlowedSoil", "seeder": "SeededSoil", "harvest": "Wheat",
        "ButtonConnectedVehicle": "/Canvas/Detach", "activeVCButton": "/Canvas/Stop Work",
        "InactiveVCButton": "/Canvas/Start Work"}},
     {"type": "GameUI", "fields": {
        "gamePanels": {"warningPanel": "/Canvas/Warnings"},
        "UIWarnings": ["/Canvas/Warnings/Warning 0", "/Canvas/Warnings/Warning 1",
                       "/Canvas/Warnings/Warning 2", "/Canvas/Warnings/Warning 3"]}}]}
]})";

// The driven tractor in the machine shed with a plow, a seeder and a trailer, the implement
// buttons and the warning cards, and a field to drive into.
class ImplementButtons : public ::testing::Test {
 protected:
  // The component types are registered before the load because the JSON refers to them by type
  // name. The last step runs one frame, in which the HUD takes up its target, so each test starts
  // with the buttons already worked out.
  void SetUp() override {
    RegisterGameComponents();
    world.SetService<SettingsStore>(&store);
    std::string error;
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kShed), "Shed", &error)) << error;
    world.clock().timeScale = 1;
    hud = Object("/Main Camera").GetComponent<VehicleGUI>();
    hub = Object("/Main Camera").GetComponent<GameUI>();
    tractor = Object("/Tractor").GetComponent<CarController>();
    // The pointers are taken while the implements still stand at the scene's root, where these
    // paths find them.
    for (const char* name : {"Plow", "Seeder", "Trailer"}) implements[name] = &Object(std::string("/") + name);
    SceneObject& zone = world.CreateObject("Field");
    // The tests put the tractor on and off the field by passing this collider to OnTriggerEnter
    // and OnTriggerExit themselves, not by driving.
    trigger = &zone.AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    field = &AddField(zone, false, S::Plowable);
    Frame();
  }

  void Frame() { world.RunFrame(1.0f / 60); }
  // The path must exist, as the result is dereferenced unchecked. Inactive objects have to be
  // found too, because Shown asks about hidden buttons.
  SceneObject& Object(const std::string& path) const { return *world.FindByPath(path, true); }
  // Reads the object's own flag, not its parents', so a card can count as shown under a hidden
  // panel. The refusal test therefore checks the panel separately.
  bool Shown(const std::string& path) const { return Object(path).activeSelf(); }
  // Which buttons show, as "detach start stop" with a dash for each hidden one.
  std::string Buttons() const {
    return std::string(Shown("/Canvas/Detach") ? "detach" : "-") + " " + (Shown("/Canvas/Start Work") ? "start" : "-") +
           " " + (Shown("/Canvas/Stop Work") ? "stop" : "-");
  }
  // Both pictures are read even while their buttons are hidden. Two empty sprites compare equal
  // and give "none"; one empty and one set give "different".
  std::string Picture() const {
    const SpritePtr& start = Object("/Canvas/Start Work/Picture").GetComponent<Image>()->sprite;
    const SpritePtr& stop = Object("/Canvas/Stop Work/Picture").GetComponent<Image>()->sprite;
    if (start != stop) return "different";
    return start ? start->name : "none";
  }
  // The implements by name (a rigid one hitched is no longer where the scene put it).
  void Hitch(const std::string& name, M mode) { AttachImplement(*tractor, implements.at(name)->transform(), mode); }
  VehicleComponent& Implement(const std::string& name) const { return *implements.at(name)->GetComponent<VehicleComponent>(); }
  // Joins the numbers of all shown cards, so "1" means card 1 alone, "12" would betray a leftover
  // card, and an empty string means none.
  std::string WarningsShown() const {
    std::string shown;
    for (int k = 0; k < 4; ++k)
      if (Shown("/Canvas/Warnings/Warning " + std::to_string(k))) shown += std::to_string(k);
    return shown;
  }

  // Members are destroyed in reverse order, so the store, registered with the world by pointer,
  // and the world, which physics refers to, must be declared in this order to outlive their users.
  SettingsStore store;
  World world;
  PhysicsWorld physics{world};
  VehicleGUI* hud = nullptr;
  GameUI* hub = nullptr;
  CarController* tractor = nullptr;
  Collider* trigger = nullptr;
  Component* field = nullptr;
  std::map<std::string, SceneObject*> implements;
};

// Walks one tractor through a chain of states, each step building on the last. A frame runs before
// each check because the HUD works out the buttons again as frames pass.
TEST_F(ImplementButtons, WhichShowForWhatIsHitchedWhereAndWhetherItWorks) {
  EXPECT_EQ(Buttons(), "- - -");

  Hitch("Plow", M::Plow);
  Frame();
  EXPECT_EQ(Buttons(), "detach - -");  // off the field: no start
  EXPECT_EQ(Picture(), "PlowedSoil");

  tractor->OnTriggerEnter(*trigger);
  Frame();
  EXPECT_EQ(Buttons(), "detach start -");

  // Switched on at the implement itself, past the HUD's stage and crop checks, so only the rule
  // for showing buttons is tested here.
  Implement("Plow").SwitchWorkOn();
  Frame();
  EXPECT_EQ(Buttons(), "- - stop");  // a working implement cannot be let go, even on the field
  tractor->OnTriggerExit(*trigger);
  Frame();
  EXPECT_EQ(Buttons(), "- - stop");  // it works on off the field
  Implement("Plow").SwitchWorkOff();
  Frame();
  // Start does not return with the end of work, since the tractor left the field while the plow
  // was still working.
  EXPECT_EQ(Buttons(), "detach - -");

  DetachImplement(*tractor);
  Frame();
  EXPECT_EQ(Buttons(), "- - -");

  // The trailer keeps the picture the buttons had; the seeder brings its own.
  Hitch("Trailer", M::Trailer);
  implements.at("Trailer")->GetComponent<TrailerController>()->HarvestStatus = 40;
  Frame();
  // The tractor is still off the field, so this does not tell whether a trailer would be offered
  // start on one.
  EXPECT_EQ(Buttons(), "detach - -");
  EXPECT_EQ(Picture(), "PlowedSoil");
  EXPECT_EQ(PlayState::Statics(world).CurrentFarmingPercent, 40);  // the HUD reports the load
  DetachImplement(*tractor);
  Hitch("Seeder", M::Seeder);
  Frame();
  EXPECT_EQ(Picture(), "SeededSoil");
}

// The table test above covers which number a refusal has; this one covers the way from the
// button's handler to the card on screen, and that a refused plow stays idle.
TEST_F(ImplementButtons, StartWorkIsRefusedWithTheWarningForTheFieldsStage) {
  Hitch("Plow", M::Plow);
  tractor->OnTriggerEnter(*trigger);
  Frame();
  struct Case {
    S stage;
    const char* warning;
  } cases[] = {{S::Seedable, "1"}, {S::Plantsgrow, "2"}};
  for (const Case& c : cases) {
    // The stage changes under a tractor that stays on the field, so the handler has to go by the
    // stage at the moment of the press, not the one at entry.
    SetFieldState(*field, false, c.stage);
    // Panel and cards are hidden again each round. Otherwise the panel shown for the first stage
    // would satisfy the check for the second, and card 1 could still be up beside card 2.
    Object("/Canvas/Warnings").SetActive(false);
    for (int k = 0; k < 4; ++k) Object("/Canvas/Warnings/Warning " + std::to_string(k)).SetActive(false);
    hud->ActiveVehicleComponent();
    EXPECT_TRUE(Shown("/Canvas/Warnings")) << EnumName(c.stage);
    EXPECT_EQ(WarningsShown(), c.warning) << EnumName(c.stage);
    EXPECT_FALSE(Implement("Plow").farming) << EnumName(c.stage);
    // No frame has run since the press, so this shows that the refusal itself leaves the buttons
    // alone.
    EXPECT_EQ(Buttons(), "detach start -") << EnumName(c.stage);
  }
}

TEST_F(ImplementButtons, StartStopAndDetachOnAField) {
  Hitch("Plow", M::Plow);
  tractor->OnTriggerEnter(*trigger);
  Frame();

  // The field is still at the plowable stage from SetUp, so the plow may start. The handler swaps
  // the buttons at once; the checks below run without a frame in between.
  hud->ActiveVehicleComponent();
  VehicleComponent& plow = Implement("Plow");
  EXPECT_TRUE(plow.farming);
  EXPECT_TRUE(plow.digger->activeSelf());
  EXPECT_EQ(Buttons(), "- - stop");
  EXPECT_EQ(WarningsShown(), "");

  hud->InactiveVehicleComponent();
  EXPECT_FALSE(plow.farming);
  EXPECT_FALSE(plow.digger->activeSelf());
  // The stop handler brings back start but not detach, so for the rest of this frame the implement
  // cannot be let go by button.
  EXPECT_EQ(Buttons(), "- start -");
  Frame();  // the frame's rule brings the detach button back
  EXPECT_EQ(Buttons(), "detach start -");

  hud->DisconnectVehicle();
  // Detaching has to clear both sides: the tractor's hitch flag and mode, and the plow's own flag
  // and parent. A null parent means the plow is a root object again and no longer moves with the
  // tractor.
  EXPECT_FALSE(tractor->connectBack);
  EXPECT_EQ(tractor->farmingComponentMode, M::Empty);
  EXPECT_FALSE(plow.connected);
  EXPECT_EQ(implements.at("Plow")->transform().parent(), nullptr);
  Frame();
  // The tractor is still on the field, yet start goes too, because nothing is hitched.
  EXPECT_EQ(Buttons(), "- - -");
}

}  // namespace
}  // namespace furrow::test
