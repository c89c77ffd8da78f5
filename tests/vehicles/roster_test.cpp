// The roster: which vehicle each switch drives and where the index goes (also past the
// roster's end), the tutorial step that only the change-vehicle button moves on, the headlight
// buttons following the new vehicle, the parked vehicles holding their brakes, the orbit
// camera and the HUD handed to the new vehicle, and the camera view kept within its views.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "roster_fixture.h"

namespace furrow::test {
namespace {

using Roster = Farmyard;

TEST_F(Roster, SwitchesCycleThroughTheRosterFromTheIndex) {
  struct Case {
    int curVehicle;                    // before the first switch
    std::vector<std::string> driven;   // after each switch
    std::vector<int> next;             // curVehicle after each switch
  } cases[] = {
      // The default index drives the roster's second vehicle first, whatever `target` was.
      {1, {"Tractor", "Combine", "Car", "Tractor"}, {2, 0, 1, 2}},
      {2, {"Combine", "Car"}, {0, 1}},
      {0, {"Car", "Tractor", "Combine"}, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from index " + std::to_string(c.curVehicle));
    hud->curVehicle = c.curVehicle;
    for (size_t i = 0; i < c.driven.size(); ++i) {
      hud->ChangeVehicle();
      Frame();
      EXPECT_EQ(&*hud->target, &Root(c.driven[i])) << "switch " << i;
      EXPECT_EQ(PlayerDriven(), c.driven[i]) << "switch " << i;
      EXPECT_EQ(hud->curVehicle, c.next[i]) << "switch " << i;
    }
  }
}

TEST_F(Roster, AnIndexPastTheRosterStartsTheCycleOver) {
  struct Case {
    std::vector<std::string> roster;
    int curVehicle;
    std::string driven;
    int next;
  } cases[] = {
      {{"Tractor"}, 1, "Tractor", 0},  // one vehicle with the default index
      {{"Tractor"}, 0, "Tractor", 0},
      {{"Car", "Tractor", "Combine"}, 7, "Car", 1},
      {{"Car", "Tractor", "Combine"}, -2, "Car", 1},
      {{"Combine", "Car"}, 2, "Combine", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.roster.size()) + " vehicles from index " + std::to_string(c.curVehicle));
    hud->vehciles.clear();
    for (const std::string& name : c.roster) hud->vehciles.emplace_back(&Root(name));
    hud->curVehicle = c.curVehicle;
    hud->CurrentVehicle();
    EXPECT_EQ(&*hud->target, &Root(c.driven));
    EXPECT_EQ(hud->curVehicle, c.next);
    EXPECT_EQ(Car(c.driven).inputs.vehicleMode, VehicleMode::Player);
  }
}

TEST_F(Roster, AnEmptyRosterChangesNothing) {
  Frame();
  hud->vehciles.clear();
  hud->ChangeVehicle();
  EXPECT_EQ(&*hud->target, &Root("Tractor"));
  EXPECT_EQ(hud->curVehicle, 1);
  EXPECT_EQ(&*hud->carScript, &Car("Tractor"));
}

TEST_F(Roster, OnlyTheChangeVehicleButtonMovesTheTutorialOnFromStepThree) {
  struct Case {
    int step;
    bool button;  // ChangeVehicle, else CurrentVehicle
    int after;
    bool cardFour;
  } cases[] = {
      {3, true, 4, true},   {3, false, 3, false}, {4, true, 4, false},
      {2, true, 2, false},  {-1, true, -1, false}, {5, true, 5, false},
  };
  SceneObject& card = Object("/Canvas/Tutorials/Card 4");
  SceneObject& panel = Object("/Canvas/Tutorials");
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step) + (c.button ? " by the button" : " by the saved game"));
    card.SetActive(false);
    panel.SetActive(false);
    GameUI::Statics(world).currentTutorial = c.step;
    if (c.button) hud->ChangeVehicle();
    else hud->CurrentVehicle();
    EXPECT_EQ(GameUI::Statics(world).currentTutorial, c.after);
    EXPECT_EQ(card.activeSelf(), c.cardFour);
    EXPECT_EQ(panel.activeSelf(), c.cardFour);
  }
}

TEST_F(Roster, TheHeadlightButtonsShowTheNewVehiclesLights) {
  struct Case {
    int curVehicle;
    bool lightsOnShown;
    bool headlight;  // the vehicle's headlight object afterwards
  } cases[] = {
      {0, false, false},  // the car's headlight is off: the lights-off button, and it stays off
      {1, true, true},    // the tractor's is on
      {2, false, false},  // the combine has none
  };
  SceneObject& on = Object("/Canvas/Lights On");
  SceneObject& off = Object("/Canvas/Lights Off");
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.curVehicle));
    on.SetActive(!c.lightsOnShown);  // the pair as the previous vehicle left it
    off.SetActive(c.lightsOnShown);
    hud->curVehicle = c.curVehicle;
    hud->ChangeVehicle();
    EXPECT_EQ(on.activeSelf(), c.lightsOnShown);
    EXPECT_EQ(off.activeSelf(), !c.lightsOnShown);
    if (const Light* light = hud->carScript->lights.frontLight.get()) {
      EXPECT_EQ(light->sceneObject().activeSelf(), c.headlight);
    }
  }
  // The buttons act on the vehicle driven now, and leave the one behind as it was.
  hud->curVehicle = 0;
  hud->ChangeVehicle();
  hud->TrunOnLights();
  EXPECT_TRUE(Object("/Car/Headlight").activeSelf());
  EXPECT_TRUE(on.activeSelf());
  EXPECT_FALSE(off.activeSelf());
  hud->ChangeVehicle();
  hud->TrunOffLights();
  EXPECT_FALSE(Object("/Tractor/Headlight").activeSelf());
  EXPECT_TRUE(Object("/Car/Headlight").activeSelf());
}

TEST_F(Roster, EveryOtherVehicleStandsParkedWithItsBrakesOn) {
  Run(1);  // all three settle on their wheels
  hud->curVehicle = 2;
  hud->ChangeVehicle();  // to the combine
  Run(0.1f);
  EXPECT_EQ(PlayerDriven(), "Combine");
  for (const char* name : {"Car", "Tractor"}) {
    const CarController& car = Car(name);
    EXPECT_EQ(car.inputs.vehicleMode, VehicleMode::Empty) << name;
    EXPECT_TRUE(car.brake) << name;
    EXPECT_EQ(car.brakeTorque, car.maxBrakeTorque) << name;
  }
  EXPECT_FALSE(Car("Combine").brake);
}

TEST_F(Roster, TheCameraAndTheHudGoToTheNewVehicle) {
  hud->curVehicle = 2;
  hud->ChangeVehicle();  // to the combine
  const CarController& combine = Car("Combine");
  // The orbit camera starts its approach at the new vehicle's anchor and looks at it.
  EXPECT_EQ(&*orbit->TargetLookAt, &*combine.cameraBait);
  EXPECT_EQ(orbit->position, combine.cameraBait->position());
  EXPECT_EQ(&*hud->carScript, &combine);
  ASSERT_EQ(hud->cameraSwitchView.size(), 1u);
  EXPECT_EQ(&*hud->cameraSwitchView[0], &Object("/Combine/Cab View").transform());
  EXPECT_EQ(&*hud->myBody, Object("/Combine").GetComponent<RigidBody>());
  // The pointer the vehicles themselves read.
  EXPECT_EQ(hud->DrivenController(), &combine);

  // A frame later the camera is still near the combine (the tractor is 14 m away), on its way
  // out to the orbit.
  Frame();
  const float out = Vector3::Distance(orbit->transform().position(), combine.cameraBait->position());
  EXPECT_GT(out, 0.1f);
  EXPECT_LT(out, 3.0f);
}

TEST_F(Roster, TheFirstFrameTakesTheScenesTarget) {
  EXPECT_FALSE(hud->carScript);  // before the first frame
  Frame();
  EXPECT_EQ(&*hud->carScript, &Car("Tractor"));
  EXPECT_EQ(hud->cameraSwitchView.size(), 2u);
  EXPECT_EQ(&*hud->myBody, Object("/Tractor").GetComponent<RigidBody>());
  // Before any switch the driver kinds are the scene's.
  EXPECT_EQ(PlayerDriven(), "Tractor");
}

TEST_F(Roster, TheCameraViewAndTheGearCarryOverAsFarAsTheNewVehicleHasViews) {
  Frame();
  struct Case {
    int curVehicle;
    int viewBefore;
    int viewAfter;
  } cases[] = {
      {1, 2, 2},  // the tractor has two fixed views
      {2, 1, 1},  // the combine one
      {2, 2, 0},  // not two: back to the orbit camera
      {0, 1, 0},  // the car has none
      {0, 0, 0},
  };
  hud->SwitchGear();  // reverse
  for (const Case& c : cases) {
    SCOPED_TRACE("index " + std::to_string(c.curVehicle) + ", view " + std::to_string(c.viewBefore));
    hud->Switch = c.viewBefore;
    hud->curVehicle = c.curVehicle;
    hud->ChangeVehicle();
    EXPECT_EQ(hud->Switch, c.viewAfter);
    EXPECT_EQ(hud->GearMode, -1);
    Frame();  // the HUD shows the view without indexing past the list
    EXPECT_EQ(orbit->enabled(), c.viewAfter == 0);
  }
}

}  // namespace
}  // namespace furrow::test
