/*
 * Looks up the shared traffic settings once at start, then turns one physics sphere query per
 * frame into spawn attempts. Road nodes are found through their colliders, so a node without one
 * on a layer in `PointMask` is passed over.
 */
#include "traffic/create_ai_vehicle.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "traffic/ai_contoller.h"
#include "traffic/vehicle_way.h"

namespace furrow {

void CreateAIVehicle::Start() {
  if (SceneObject* root = world().FindByPath("/AIContoller")) ACScript = root->GetComponent<AIContoller>();
}

void CreateAIVehicle::Update() {
  const AIContoller* settings = ACScript.get();
  PhysicsWorld* physics = world().Service<PhysicsWorld>();
  if (!settings || !physics) return;
  if (settings->numVehicles >= settings->AIVehicle.maxVehicles) return;
  const Vector3 here = transform().position();
  for (const Ref<Collider>& c : physics->SphereOverlap(here, kOuterRadius, PointMask)) {
    if (!c) continue;
    SceneObject& object = c->sceneObject();
    const float distance = Vector3::Distance(object.transform().position(), here);
    // The query matches colliders, whose edge can reach into the sphere from outside, so the
    // distance is measured again between object positions.
    if (distance <= kInnerRadius || distance >= kOuterRadius) continue;
    if (VehicleWay* node = object.GetComponent<VehicleWay>()) node->InstantiateCar();
  }
}

void CreateAIVehicle::Declare(Declaration<CreateAIVehicle>& d) {
  d.Field("PointMask", &CreateAIVehicle::PointMask).Field("ACScript", &CreateAIVehicle::ACScript);
}

}  // namespace furrow
