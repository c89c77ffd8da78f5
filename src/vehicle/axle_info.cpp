/*
 * Puts wheel models where their physics wheels are and declares the fields of the wheel and axle
 * records. The pose flows one way, from physics wheel to model.
 */
#include "vehicle/axle_info.h"

#include "platform/physics/physics_wheel.h"
#include "platform/scene/scene_object.h"

namespace furrow {

void PlaceWheelVisual(const WheelInfo& wheel) {
  const PhysicsWheel* w = wheel.collider.get();
  Transform* visual = wheel.visual.get();
  // A wheel lacking its physics wheel or its model is skipped, so half-equipped axles can be
  // passed in.
  if (!w || !visual) return;
  Vector3 position;
  Quaternion rotation;
  w->GetWorldPose(position, rotation);
  visual->SetPosition(position);
  visual->SetRotation(rotation);
}

void WheelInfo::Declare(Declaration<WheelInfo>& d) {
  d.Field("collider", &WheelInfo::collider)
      .Field("visual", &WheelInfo::visual)
      .Field("torque", &WheelInfo::torque)
      .Field("brakeTorque", &WheelInfo::brakeTorque)
      .Field("slip", &WheelInfo::slip);
}

// Both wheels are WheelInfo records held by value, with their own fields declared above.
void AxleInfo::Declare(Declaration<AxleInfo>& d) {
  d.Field("leftWheel", &AxleInfo::leftWheel)
      .Field("rightWheel", &AxleInfo::rightWheel)
      .Field("motor", &AxleInfo::motor)
      .Field("steering", &AxleInfo::steering)
      .Field("steerCoeff", &AxleInfo::steerCoeff)
      .Field("torque", &AxleInfo::torque)
      .Field("axleRpm", &AxleInfo::axleRpm);
}

}  // namespace furrow
