/*
 * Sets the minimap's two marks for one tutorial step. GuideTutorial chooses the scene objects and
 * the helpers copy their positions across. Nothing is remembered between calls, so the marks
 * follow a moving vehicle only as long as the calls go on.
 */
#include "economy/tutorial_guidance.h"

#include "economy/field_reading.h"
#include "platform/scene/scene_object.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"

namespace furrow {

namespace {

void ShowPathFinder(Transform* pathFinder, bool on) {
  if (pathFinder) pathFinder->sceneObject().SetActive(on);
}

// The mark is shown even when `at` is empty; it then stays at its last position.
void PlacePathFinder(Transform* pathFinder, const Ref<Transform>& at) {
  ShowPathFinder(pathFinder, true);
  if (pathFinder && at) pathFinder->SetPosition(at->position());
}

// Takes x and z only: an implement at (10, 2, 30) puts the point at (10, -250, 30).
void PointTo(Transform* targetPoint, const Ref<Transform>& to) {
  if (!targetPoint || !to) return;
  const Vector3 p = to->position();
  targetPoint->SetPosition({p.x, kMinimapTargetHeight, p.z});
}

// The field the tutorial tractor last entered (entering sets it, leaving keeps it).
const FarmGround* TractorField(const TutorialObjects& objects) {
  if (!objects.tractor) return nullptr;
  const CarController* car = objects.tractor->sceneObject().GetComponent<CarController>();
  return car ? car->currentFarm.get() : nullptr;
}

}  // namespace

void GuideTutorial(int step, const TutorialObjects& objects, Transform* pathFinder, Transform* targetPoint) {
  switch (step) {
    case 0:
      PlacePathFinder(pathFinder, objects.tractor);
      PointTo(targetPoint, objects.plow);
      break;
    case 1:
      ShowPathFinder(pathFinder, false);
      break;
    case 2:
      PlacePathFinder(pathFinder, objects.tractor);
      PointTo(targetPoint, objects.seeder);
      break;
    case 4:
      // The tractor's field decides the head, though the path finder stands at the combine.
      if (const FarmGround* field = TractorField(objects)) {
        PlacePathFinder(pathFinder, objects.combine);
        switch (FieldCropOf(*field)) {
          case FieldCrop::Wheat: PointTo(targetPoint, objects.wheatHead); break;
          case FieldCrop::Corn: PointTo(targetPoint, objects.cornHead); break;
          // With no crop the target point stays where an earlier call left it.
          case FieldCrop::None: break;
        }
      } else {
        ShowPathFinder(pathFinder, false);
      }
      break;
    default:
      break;
  }
}

}  // namespace furrow
