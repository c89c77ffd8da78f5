#include "autopilot/tutorial_script.h"

#include <algorithm>
#include <memory>

#include "autopilot/autopilot.h"
#include "autopilot/drive_tasks.h"
#include "autopilot/hitch_task.h"
#include "autopilot/hud_tasks.h"
#include "autopilot/park_task.h"
#include "autopilot/script_steps.h"
#include "autopilot/vehicle_switch_task.h"
#include "autopilot/work_field_task.h"
#include "economy/game_ui.h"
#include "farming/farm_ground.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer_controller.h"
#include "vehicles/vehicle_gui.h"

namespace furrow {

namespace {

// Before the trip to the sell point: enough for the trip and the sale, so that no refill comes
// out of the sale's money.
constexpr float kTripFuel = 0.35f;

FarmGround* FieldOf(const Ref<SceneObject>& field) {
  SceneObject* f = field.get();
  return f ? f->GetComponent<FarmGround>() : nullptr;
}

WaitTask::Until FieldIs(Ref<SceneObject> field, Farmstatus status) {
  return [field, status](Autopilot&) {
    const FarmGround* f = FieldOf(field);
    return f && f->farmstatus == status;
  };
}

// Where a rigid implement stands: it rides at its vehicle's origin, so the vehicle parks there
// facing the implement's way to leave it where it was.
RouteGoal ParkedAt(const Ref<Transform>& implement) {
  const Transform* t = implement.get();
  if (!t) return {};
  return {OnGround(t->position()), true, Normalized(OnGround(t->forward()))};
}

// The width of a vehicle's own body: what a combine's head cuts with (the head's own collider
// is off while it rides on the combine).
float BodyWidth(const Ref<Transform>& vehicle) {
  const Transform* t = vehicle.get();
  float width = 0;
  if (t)
    for (const BoxCollider* box : t->sceneObject().GetComponents<BoxCollider>())
      if (!box->isTrigger) width = std::max(width, box->size.x);
  return width > 0 ? width : 3;
}

// Selling: to the sell place (`drive`), and standing there until the trailer is empty; the
// units sold and the money before and after are noted. (The sale starts as the trailer rolls
// in, so the money is taken before the drive.)
class SellTask : public AutopilotTask {
 public:
  SellTask(Ref<Transform> trailer, std::unique_ptr<AutopilotTask> drive)
      : trailer_(std::move(trailer)), drive_(std::move(drive)) {}
  std::string Describe() const override { return drive_ ? drive_->Describe() : "sell the grain"; }
  TaskState Frame(Autopilot& pilot) override {
    const GameUI* hub = HubOf(pilot);
    if (!hub) return TaskState::Failed;
    if (units_ < 0) {
      units_ = TrailerLoad(trailer_);
      money_ = hub->myMoney;
    }
    if (drive_) {
      const TaskState s = drive_->Frame(pilot);
      if (s != TaskState::Done) return s;
      drive_.reset();
      arrived_ = pilot.Now();
    }
    if (TrailerLoad(trailer_) > 0) return pilot.Now() - arrived_ > kPatience ? TaskState::Failed : TaskState::Running;
    pilot.Mark("sold " + std::to_string(units_) + " units: money " + std::to_string(money_) + " -> " +
               std::to_string(hub->myMoney));
    return TaskState::Done;
  }
  DriveCommand Drive(Autopilot& pilot) override { return drive_ ? drive_->Drive(pilot) : DriveCommand::Hold(); }

 private:
  static constexpr float kPatience = 60;  // s: 100 units sell in 30
  Ref<Transform> trailer_;
  std::unique_ptr<AutopilotTask> drive_;
  int units_ = -1;
  int money_ = 0;
  float arrived_ = 0;
};

}  // namespace

void AddTutorialScript(Autopilot& pilot) {
  GameUI* hub = HubOf(pilot);
  if (!hub) {
    // Another scene: nothing of the tutorial is here, and the autopilot says so.
    Then<WaitTask>(pilot, "find the game hub (the tutorial plays on the game map)",
                   [](Autopilot& p) { return HubOf(p) != nullptr; }, "", 0.5f);
    return;
  }
  World& world = pilot.world();
  const TutorialObjects& objects = hub->tutorialObjects;
  const Ref<SceneObject> field(objects.farm ? &objects.farm->sceneObject() : nullptr);
  const Ref<Transform> tractor = objects.tractor, combine = objects.combine;
  const Ref<Transform> plow = objects.plow, seeder = objects.seeder, wheatHead = objects.wheatHead;
  const SceneObject* trailerObject = world.FindWithTag("Trailer");
  const Ref<Transform> trailer(trailerObject ? &trailerObject->transform() : nullptr);
  SceneObject* sellPlace = world.FindWithTag("SellPlace");
  // The implements go back where they stand now.
  const RouteGoal plowPlace = ParkedAt(plow), seederPlace = ParkedAt(seeder);
  
  BeginOnTheMap(pilot);

  // Plow the field, and put the plow back.
  Then<HitchTask>(pilot, "hitch the plow", plow);
  Then<WaitTask>(pilot, "the plow is on", Hitched(FarmingComponentMode::Plow), "plow hitched", 2.0f);
  Then<WorkFieldTask>(pilot, "plow the field", field, FieldIs(field, Farmstatus::Seedable));
  Then<WaitTask>(pilot, "the field is plowed", FieldIs(field, Farmstatus::Seedable), "field Seedable", 1.0f);
  Then<GoToTask>(pilot, "put the plow back", plowPlace);
  Then<PressTask>(pilot, "detach the plow", HudButton(&VehicleGUI::ButtonConnectedVehicle));
  Then<WaitTask>(pilot, "the plow is off", Hitched(FarmingComponentMode::Empty), "", 2.0f);
  pilot.Add(PullAway("drive off the plow", kPullAway));

  // Sow wheat, and put the seeder back.
  Then<HitchTask>(pilot, "hitch the seeder", seeder);
  Then<PressTask>(pilot, "choose wheat", "/Canvas/Seed Info/Seed Type/Wheat");
  Then<WaitTask>(pilot, "the seeder is on with wheat", [](Autopilot& p) {
    const CarController* car = p.Driven();
    return Hitched(FarmingComponentMode::Seeder)(p) && car->seedType == 1;
  }, "seeder hitched, wheat chosen", 2.0f);
  Then<WorkFieldTask>(pilot, "sow wheat", field, FieldIs(field, Farmstatus::Plantsgrow));
  Then<WaitTask>(pilot, "the field is sown", [field](Autopilot& p) {
    return FieldIs(field, Farmstatus::Plantsgrow)(p) && FieldOf(field)->wheat;
  }, "wheat sown", 1.0f);
  Then<GoToTask>(pilot, "put the seeder back", seederPlace);
  Then<PressTask>(pilot, "detach the seeder", HudButton(&VehicleGUI::ButtonConnectedVehicle));
  Then<WaitTask>(pilot, "the seeder is off", Hitched(FarmingComponentMode::Empty), "", 2.0f);
  pilot.Add(PullAway("drive off the seeder", kPullAway));

  // While the wheat grows: the combine and its wheat head.
  Then<SwitchVehicleTask>(pilot, "switch to the combine", combine, kChangeVehicleButton);
  Then<WaitTask>(pilot, "the tutorial's combine step", [](Autopilot& p) { return TutorialStep(p) == 4; },
                 "switched to the combine", 2.0f);
  Then<HitchTask>(pilot, "hitch the wheat head", wheatHead);
  Then<WaitTask>(pilot, "the wheat head is on", Hitched(FarmingComponentMode::HarvestWheat),
                 "combine hitched the wheat head", 2.0f);
  Then<WaitTask>(pilot, "the wheat grows", FieldIs(field, Farmstatus::Harvest), "field Harvest", 120.0f);

  // Harvest until the tank is full and one more stand has been met.
  WorkOptions harvest;
  harvest.cutWidth = BodyWidth(combine);
  harvest.workSpeed = 3;
  harvest.turnSpeed = 1.5f;
  auto tankFull = [combine](Autopilot& p) {
    const CarController* c = ControllerOf(combine);
    return c && c->CombineHarvestStatus >= 100 && TutorialStep(p) >= 5;
  };
  Then<WorkFieldTask>(pilot, "harvest", field, tankFull, harvest);
  Then<WaitTask>(pilot, "the tank is full", tankFull, "combine tank full (100 units)", 1.0f);
  Then<PressTask>(pilot, "stop the head", HudButton(&VehicleGUI::activeVCButton));
  Then<LaterTask>(pilot, "park the combine", [field](Autopilot&) -> std::unique_ptr<AutopilotTask> {
    // In the middle of the field, along it: room all round for the trailer to come alongside.
    FieldRectangle area;
    if (!field || !FieldArea(*field, area)) return nullptr;
    return std::make_unique<GoToTask>("park the combine", RouteGoal{area.centre, true, area.along});
  });

  // The tractor brings the trailer to the combine, takes the grain and sells it.
  Then<SwitchVehicleTask>(pilot, "switch to the tractor", tractor, kChangeVehicleButton);
  Then<HitchTask>(pilot, "hitch the trailer", trailer);
  Then<WaitTask>(pilot, "the trailer is on", Hitched(FarmingComponentMode::Trailer), "trailer hitched", 2.0f);
  Then<LaterTask>(pilot, "bring the trailer to the combine", [combine](Autopilot&) -> std::unique_ptr<AutopilotTask> {
    const CarController* c = ControllerOf(combine);
    if (!c) return nullptr;
    return std::make_unique<ParkTowedTask>("bring the trailer to the combine", c->TrailerPlace);
  });
  Then<WaitTask>(pilot, "the grain moves over", [combine, trailer](Autopilot&) {
    const CarController* c = ControllerOf(combine);
    return c && TrailerLoad(trailer) > 0 && (c->CombineHarvestStatus == 0 || TrailerLoad(trailer) >= 100);
  }, "trailer loaded", 60.0f);
  Then<ActTask>(pilot, "fill up for the trip", PauseMenuRefill(kTripFuel));
  Then<SellTask>(pilot, trailer,
                 std::make_unique<ParkTowedTask>("to the sell point", Ref<SceneObject>(sellPlace),
                                                 ParkTowedTask::Approach::FromRoad));
  Then<WaitTask>(pilot, "the tutorial's last step", [](Autopilot& p) { return TutorialStep(p) == 6; }, "tutorial step 6", 5.0f);
}

}  // namespace furrow
