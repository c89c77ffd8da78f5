// The trailer's physics step: the brakes by hitch (shared with the towing vehicle's brake,
// free with a touch of drive while it rolls, full when parked), the load kept in range and
// shown, grain taken from a combine it stands beside, grain sold a unit at a time (the tutorial
// moving on once), and a wood load sold whole.
#include <vector>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "game_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_wheel.h"
#include "platform/render/animator.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer_controller.h"

namespace furrow::test {
namespace {

// A two-axle trailer beside a tractor that may tow it, a combine with its unloading spot and a
// sell place; the hub with its tutorial cards. The tractor's and the combine's controllers do
// not step: their fields are what the trailer reads.
class TrailerRig : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    SceneObject& tutorials = world.CreateObject("Tutorials");
    tutorials.SetActive(false);
    hub = &camera.AddComponent<GameUI>();
    hub->gamePanels.tutorialsPanel = Ref<SceneObject>(&tutorials);
    for (int k = 0; k < 7; ++k) {
      SceneObject& card = world.CreateObject("Card " + std::to_string(k), &tutorials.transform());
      card.SetActive(false);
      hub->UITutorials.push_back(Ref<SceneObject>(&card));
    }
    hub->TapToStart();  // play from the first frame
    hub->myMoney = 0;

    SceneObject& t = world.CreateObject("Trailer");
    t.tag = "Trailer";
    trailer = &t.AddComponent<TrailerController>();
    tipping = &t.AddComponent<Animator>();
    trailer->animator = Ref<Animator>(tipping);
    trailer->trailerAxleInfos.resize(2);
    for (TrailerAxleInfo& axle : trailer->trailerAxleInfos) {
      for (WheelInfo* side : {&axle.leftWheel, &axle.rightWheel}) {
        SceneObject& mount = world.CreateObject("Wheel", &t.transform());
        mount.transform().SetLocalPosition({side == &axle.leftWheel ? -1.0f : 1.0f, 0, 0});
        PhysicsWheel& w = mount.AddComponent<PhysicsWheel>();
        w.motorTorque = 7;  // what the wheel had before: the trailer leaves it unless rolling behind
        side->collider = Ref<PhysicsWheel>(&w);
        side->visual = Ref<Transform>(&world.CreateObject("Tyre", &t.transform()).transform());
        wheels.push_back(&w);
      }
    }
    grain = &world.CreateObject("Grain", &t.transform());
    grain->transform().SetLocalScale({2, 1, 3});
    wood = &world.CreateObject("Wood", &t.transform());
    trailer->harvest = Ref<Transform>(&grain->transform());
    trailer->woods = Ref<Transform>(&wood->transform());

    SceneObject& tractorObject = world.CreateObject("Tractor");
    tractor = &tractorObject.AddComponent<CarController>();
    tractor->SetEnabled(false);

    // Inside a group, as on the map: the unloading spot belongs to the nearest controller.
    SceneObject& combineObject = world.CreateObject("Combine", &world.CreateObject("Vehicles").transform());
    combine = &combineObject.AddComponent<CarController>();
    combine->SetEnabled(false);
    unloading = &combineObject.AddComponent<Animator>();
    combine->CombineHarvest = Ref<Animator>(unloading);
    SceneObject& spot = world.CreateObject("TrailerPlace", &combineObject.transform());
    spot.tag = "TrailerPlace";
    unloadingSpot = &spot.AddComponent<BoxCollider>();
    unloadingSpot->isTrigger = true;

    SceneObject& sell = world.CreateObject("Sell Place");
    sell.tag = "SellPlace";
    sellPlace = &sell.AddComponent<BoxCollider>();
    sellPlace->isTrigger = true;
  }

  // Physics steps of 0.02 s, one per frame.
  void Steps(int n = 1) {
    for (int i = 0; i < n; ++i) world.RunFrame(0.02f);
  }
  int& Tutorial() { return PlayState::Statics(world).currentTutorial; }
  bool CardShown(int k) const { return hub->UITutorials[static_cast<size_t>(k)]->activeSelf(); }

  World world;
  GameUI* hub = nullptr;
  TrailerController* trailer = nullptr;
  Animator* tipping = nullptr;
  std::vector<PhysicsWheel*> wheels;
  SceneObject* grain = nullptr;
  SceneObject* wood = nullptr;
  CarController* tractor = nullptr;
  CarController* combine = nullptr;
  Animator* unloading = nullptr;
  Collider* unloadingSpot = nullptr;
  Collider* sellPlace = nullptr;
};

TEST_F(TrailerRig, BrakesByHitch) {
  struct Case {
    const char* what;
    bool hitched;
    bool towingBrakes;
    float brake;
    float motor;
  } cases[] = {
      {"parked", false, false, 100000, 7},
      {"parked, the tractor braking", false, true, 100000, 7},
      {"hitched, braking with the tractor", true, true, 25000, 7},  // 100000 over 4 wheels
      {"hitched, rolling", true, false, 0, 5},
  };
  for (const Case& c : cases) {
    for (PhysicsWheel* w : wheels) w->motorTorque = 7;
    trailer->tractor = c.hitched ? Ref<SceneObject>(&tractor->sceneObject()) : Ref<SceneObject>();
    tractor->brake = c.towingBrakes;
    Steps();
    for (PhysicsWheel* w : wheels) {
      EXPECT_EQ(w->brakeTorque, c.brake) << c.what;
      EXPECT_EQ(w->motorTorque, c.motor) << c.what;
    }
  }
  // The visible wheels follow the physics wheels.
  Vector3 at;
  Quaternion turn;
  wheels[3]->GetWorldPose(at, turn);
  EXPECT_EQ(trailer->trailerAxleInfos[1].rightWheel.visual->position(), at);
}

TEST_F(TrailerRig, TheLoadIsKeptInRangeAndTheHeapShowsIt) {
  struct Case {
    int written, kept;
  } cases[] = {{150, 100}, {-20, 0}, {40, 40}};
  for (const Case& c : cases) {
    trailer->HarvestStatus = c.written;
    Steps();
    EXPECT_EQ(trailer->HarvestStatus, c.kept);
    EXPECT_EQ(grain->transform().localScale(), (Vector3{2, static_cast<float>(c.kept) / 100, 3}));
    EXPECT_TRUE(grain->activeSelf());
    EXPECT_FALSE(wood->activeSelf());
  }
}

TEST_F(TrailerRig, TakesGrainFromTheCombineAUnitEveryThreeTenthsOfASecond) {
  combine->CombineHarvestStatus = 5;
  trailer->OnTriggerEnter(*unloadingSpot);
  std::vector<int> unitSteps;
  for (int step = 0; step < 120; ++step) {
    const int before = trailer->HarvestStatus;
    const bool grainInTheTank = combine->CombineHarvestStatus > 0;
    Steps();
    if (trailer->HarvestStatus != before) unitSteps.push_back(step);
    EXPECT_EQ(trailer->HarvestStatus + combine->CombineHarvestStatus, 5);
    // The unloading runs in every step that finds grain in the tank.
    EXPECT_EQ(unloading->GetBool("active"), grainInTheTank) << "step " << step;
  }
  ASSERT_EQ(unitSteps.size(), 5u);
  EXPECT_EQ(unitSteps[0], 0);  // the first unit at once
  for (size_t i = 1; i < unitSteps.size(); ++i) EXPECT_NEAR((unitSteps[i] - unitSteps[i - 1]) * 0.02f, 0.3f, 0.021f);
  EXPECT_FALSE(unloading->GetBool("active"));  // the tank is empty

  // A full trailer takes nothing and stops the unloading.
  combine->CombineHarvestStatus = 50;
  trailer->HarvestStatus = 100;
  unloading->SetBool("active", true);
  Steps(30);
  EXPECT_EQ(trailer->HarvestStatus, 100);
  EXPECT_EQ(combine->CombineHarvestStatus, 50);
  EXPECT_FALSE(unloading->GetBool("active"));

  // Driving off stops the unloading at once, and nothing more flows.
  trailer->HarvestStatus = 10;
  Steps();
  EXPECT_TRUE(unloading->GetBool("active"));
  trailer->OnTriggerExit(*unloadingSpot);
  EXPECT_FALSE(unloading->GetBool("active"));
  const int load = trailer->HarvestStatus;
  Steps(30);
  EXPECT_EQ(trailer->HarvestStatus, load);
  EXPECT_FALSE(unloading->GetBool("active"));
}

TEST_F(TrailerRig, SellsGrainAUnitAtATimeAndMovesTheTutorialOnOnce) {
  trailer->HarvestStatus = 3;
  Tutorial() = 5;
  Steps();
  EXPECT_EQ(hub->myMoney, 0);  // not in the sell place yet
  EXPECT_FALSE(tipping->GetBool("active"));

  trailer->OnTriggerEnter(*sellPlace);
  Steps();
  EXPECT_EQ(hub->myMoney, 75);
  EXPECT_EQ(trailer->HarvestStatus, 2);
  EXPECT_TRUE(tipping->GetBool("active"));
  EXPECT_EQ(Tutorial(), 6);
  EXPECT_TRUE(CardShown(6));

  hub->UITutorials[6]->SetActive(false);  // the player closes the card
  Steps(100);
  EXPECT_EQ(hub->myMoney, 3 * 75);
  EXPECT_EQ(trailer->HarvestStatus, 0);
  EXPECT_FALSE(tipping->GetBool("active"));  // empty: no more tipping
  EXPECT_EQ(Tutorial(), 6);
  EXPECT_FALSE(CardShown(6));

  // At any other tutorial step selling leaves the tutorial alone; leaving stops the sale.
  Tutorial() = 4;
  trailer->HarvestStatus = 10;
  Steps();
  EXPECT_EQ(Tutorial(), 4);
  EXPECT_EQ(hub->myMoney, 4 * 75);
  trailer->OnTriggerExit(*sellPlace);
  Steps(60);
  EXPECT_EQ(hub->myMoney, 4 * 75);
  EXPECT_EQ(trailer->HarvestStatus, 9);
}

TEST_F(TrailerRig, AWoodLoadShowsTheStackAndSellsWholeInOneStep) {
  trailer->haveWoods = true;
  trailer->HarvestStatus = 100;
  Steps();
  EXPECT_TRUE(wood->activeSelf());
  EXPECT_FALSE(grain->activeSelf());

  trailer->OnTriggerEnter(*sellPlace);
  Steps();
  EXPECT_EQ(hub->myMoney, 1000);
  EXPECT_EQ(trailer->HarvestStatus, 0);
  EXPECT_FALSE(trailer->haveWoods);
  EXPECT_FALSE(wood->activeSelf());
  EXPECT_FALSE(tipping->GetBool("active"));

  // From the next step it is an empty grain trailer.
  Steps();
  EXPECT_EQ(hub->myMoney, 1000);
  EXPECT_TRUE(grain->activeSelf());
  EXPECT_EQ(grain->transform().localScale().y, 0);
}

}  // namespace
}  // namespace furrow::test
