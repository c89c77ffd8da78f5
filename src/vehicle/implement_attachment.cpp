/*
 * Hitches an implement to a vehicle and lets it go again. A trailer swings on a hinge joint
 * outside the vehicle's hierarchy; any other implement loses its body and root colliders and rides
 * as a child at the vehicle's origin. Both ways are recorded on the vehicle and on the implement's
 * VehicleComponent, so the two sides must change together. Detaching undoes the way that the
 * stored mode names.
 */
#include "vehicle/implement_attachment.h"

#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer_controller.h"
#include "vehicle/vehicle_component.h"

namespace furrow {

namespace {

bool IsTrailer(const Transform& implement) { return implement.sceneObject().CompareTag("Trailer"); }

// The implement's own colliders (on its root) take part or not.
void EnableColliders(SceneObject& implement, bool on) {
  for (Collider* c : implement.GetComponents<Collider>()) c->SetEnabled(on);
}

void MarkConnected(Transform& implement, Transform* vehicleRoot) {
  VehicleComponent* c = implement.sceneObject().GetComponent<VehicleComponent>();
  if (!c) return;
  // The marker that helps the player find the implement shows only while it stands alone.
  if (SceneObject* icon = c->iconTopHead.get()) icon->SetActive(vehicleRoot == nullptr);
  c->connected = vehicleRoot != nullptr;
  c->connectedRootVehicle = Ref<Transform>(vehicleRoot);
}

// Needs the implement parented to the vehicle already, since the zero pose is local to it. With
// its own body gone, it follows the vehicle's transform.
void RideRigidly(Transform& implement) {
  SceneObject& object = implement.sceneObject();
  EnableColliders(object, false);
  if (RigidBody* body = object.GetComponent<RigidBody>()) object.world().Destroy(*body);
  implement.SetLocalPosition(Vector3::Zero());
  implement.SetLocalRotation(Quaternion::Identity());
}

// The trailer must still be a child of the vehicle here, because the hitch position is in the
// vehicle's frame. For a vehicle that is neither car nor tractor only the rotation is aligned.
void HitchTrailer(CarController& vehicle, Transform& trailer) {
  if (vehicle.farmingVehcile == FarmingVehcile::Car)
    trailer.SetLocalPosition({0, kTrailerHitchHeight, kCarTrailerHitchBack});
  else if (vehicle.farmingVehcile == FarmingVehcile::Tractor)
    trailer.SetLocalPosition({0, kTrailerHitchHeight, kTractorTrailerHitchBack});
  trailer.SetLocalRotation(Quaternion::Identity());
  SceneObject& object = trailer.sceneObject();
  if (TrailerController* gear = object.GetComponent<TrailerController>())
    gear->tractor = Ref<SceneObject>(&vehicle.sceneObject());
  HingeJoint& hitch = object.AddComponent<HingeJoint>();
  hitch.connectedBody = Ref<RigidBody>(vehicle.sceneObject().GetComponent<RigidBody>());
  hitch.axis = Vector3::Up();
  hitch.useLimits = true;
  hitch.limits.min = -kTrailerSwingLimit;
  hitch.limits.max = kTrailerSwingLimit;
  // The hinge alone holds it: it keeps the world pose it has just been given.
  trailer.SetParent(nullptr);
}

}  // namespace

void AttachImplement(CarController& vehicle, Transform& implement, FarmingComponentMode mode) {
  vehicle.farmingComponentMode = mode;
  vehicle.connectedVehicle = Ref<Transform>(&implement);
  implement.SetParent(&vehicle.transform());
  if (IsTrailer(implement)) HitchTrailer(vehicle, implement);
  else RideRigidly(implement);
  MarkConnected(implement, &vehicle.transform());
  vehicle.connectBack = true;
}

void DetachImplement(CarController& vehicle) {
  // The implement may be gone by now; the vehicle's own state is still cleared below.
  if (Transform* implement = vehicle.connectedVehicle.get()) {
    MarkConnected(*implement, nullptr);
    implement->SetParent(nullptr);
    SceneObject& object = implement->sceneObject();
    // Attaching goes by the "Trailer" tag but detaching by the mode, so callers of AttachImplement
    // must pass the Trailer mode for tagged objects and no others.
    if (vehicle.farmingComponentMode == FarmingComponentMode::Trailer) {
      if (TrailerController* gear = object.GetComponent<TrailerController>()) gear->tractor.reset();
      if (HingeJoint* hitch = object.GetComponent<HingeJoint>()) object.world().Destroy(*hitch);
    } else {
      EnableColliders(object, true);
      // RideRigidly destroyed the earlier body, so a new one is made with the fixed detached
      // values, not the former ones.
      RigidBody& body = object.AddComponent<RigidBody>();
      body.mass = kDetachedImplementMass;
      body.drag = kDetachedImplementDrag;
      body.angularDrag = kDetachedImplementDrag;
      // Its shape sits off its origin (the hitch): the body balances on the shape.
      body.automaticCenterOfMass = true;
    }
  }
  vehicle.farmingComponentMode = FarmingComponentMode::Empty;
  vehicle.connectBack = false;
  vehicle.connectedVehicle.reset();
}

}  // namespace furrow
