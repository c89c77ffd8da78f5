#include "autopilot/errands_script.h"

#include <limits>

#include "autopilot/drive_tasks.h"
#include "autopilot/hitch_task.h"
#include "autopilot/park_task.h"
#include "autopilot/script_steps.h"
#include "autopilot/work_field_task.h"
#include "economy/game_ui.h"
#include "farming/farm_ground.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "vehicle/trailer_controller.h"

namespace furrow {

namespace {

// The locked field nearest to `from`.
Ref<SceneObject> NearestFieldForSale(World& world, Vector2 from) {
  Ref<SceneObject> nearest;
  float best = std::numeric_limits<float>::max();
  for (FarmGround* field : world.Running<FarmGround>()) {
    if (!field->Locked) continue;
    const float d = Vector2::Distance(OnGround(field->transform().position()), from);
    if (d < best) {
      best = d;
      nearest = Ref<SceneObject>(&field->sceneObject());
    }
  }
  return nearest;
}

// Just past the end of a field nearest to `from`: inside its border's volume, where the offer
// opens, but not yet on the field.
RouteGoal AtFieldEnd(const SceneObject& field, Vector2 from) {
  FieldRectangle area;
  if (!FieldArea(field, area)) return {};
  constexpr float kPastTheEnd = 2;  // m: the volume reaches several metres beyond the ground
  const float side = Vector2::Dot(from - area.centre, area.along) < 0 ? -1.f : 1.f;
  const Vector2 end = area.centre + area.along * (side * (area.length / 2 + kPastTheEnd));
  return {end, true, area.along * -side};
}

// Into the middle of a trade zone (its trigger volume's).
RouteGoal IntoZone(const SceneObject* zone) { return zone ? RouteGoal{PlaceMiddle(*zone)} : RouteGoal{}; }

}  // namespace

void AddErrandsScript(Autopilot& pilot) {
  if (!HubOf(pilot)) {
    Then<WaitTask>(pilot, "find the game hub (the errands are on the game map)",
                   [](Autopilot& p) { return HubOf(p) != nullptr; }, "", 0.5f);
    return;
  }
  World& world = pilot.world();
  const SceneObject* trailerObject = world.FindWithTag("Trailer");
  const Ref<Transform> trailer(trailerObject ? &trailerObject->transform() : nullptr);
  BeginOnTheMap(pilot);

  Then<HitchTask>(pilot, "hitch the trailer", trailer);
  Then<WaitTask>(pilot, "the trailer is on", Hitched(FarmingComponentMode::Trailer), "trailer hitched", 2.0f);
  pilot.Add(PullAway("pull the trailer away", kPullAway));

  // A cow.
  Then<LaterTask>(pilot, "to the animal farm", [](Autopilot& p) -> std::unique_ptr<AutopilotTask> {
    return std::make_unique<GoToTask>("to the animal farm", IntoZone(p.world().FindWithTag("Animals")));
  });
  auto cows = std::make_shared<int>(0);
  Then<ActTask>(pilot, "count the cows", [cows](Autopilot& p) {
    *cows = HubOf(p)->animals.cows;
    return true;
  });
  Then<PressTask>(pilot, "buy a cow", "/Canvas/Animals/Cows Trade");
  Then<WaitTask>(pilot, "the cow is ours", [cows](Autopilot& p) { return HubOf(p)->animals.cows == *cows + 1; },
                 "cow bought", 1.0f);
  Then<PressTask>(pilot, "close the animals panel", "/Canvas/Animals/Close");

  // A field: into the nearest one for sale, and buy it at its border.
  auto field = std::make_shared<Ref<SceneObject>>();
  Then<LaterTask>(pilot, "to the field for sale", [field](Autopilot& p) -> std::unique_ptr<AutopilotTask> {
    const Vector2 here = p.ReadDriven().pose.position;
    *field = NearestFieldForSale(p.world(), here);
    if (!*field) return nullptr;
    p.Note("the field for sale: " + (*field)->name);
    return std::make_unique<GoToTask>("to the field for sale", AtFieldEnd(**field, here));
  });
  Then<PressTask>(pilot, "buy the field", "/Canvas/Buy Field/Buy");
  Then<WaitTask>(pilot, "the field is ours", [field](Autopilot&) {
    const FarmGround* f = *field ? (*field)->GetComponent<FarmGround>() : nullptr;
    return f && !f->Locked;
  }, "field bought", 2.0f);

  // Wood: the yard's stack grows back while the tractor drives there.
  Then<LaterTask>(pilot, "to the wood yard", [](Autopilot& p) -> std::unique_ptr<AutopilotTask> {
    return std::make_unique<GoToTask>("to the wood yard", IntoZone(p.world().FindWithTag("WoodPlace")));
  });
  Then<WaitTask>(pilot, "a full stack in the yard", [](Autopilot& p) { return HubOf(p)->currentWoods == 10; },
                 "", 300.0f);
  Then<PressTask>(pilot, "load the wood", "/Canvas/Take Wood/Load");
  Then<WaitTask>(pilot, "the wood is on", [trailer](Autopilot&) {
    const TrailerController* t = TrailerOf(trailer);
    return t && t->haveWoods && t->HarvestStatus > 0;
  }, "wood loaded", 2.0f);

  // Save from the pause menu, and wait for the button's answer.
  Then<PressTask>(pilot, "pause", "/Canvas/Panels/Pause");
  Then<PressTask>(pilot, "save the game", "/Canvas/Pause Menu/Save");
  Then<WaitTask>(pilot, "the game is saved", [](Autopilot& p) {
    const Text* label = HubOf(p)->SavedUI.get();
    return label && label->text == "YOU SAVED THE GAME";
  }, "game saved", 0.5f);
}

}  // namespace furrow
