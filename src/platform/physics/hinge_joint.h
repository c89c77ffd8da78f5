#pragma once
// A hinge between the body on this object and `connectedBody` (or the world when that is
// empty): the two turn about one axis through `anchor` and nothing else. Made at the next
// physics step after it is added (so fields set right after AddComponent count) and removed
// with the component. The pose the two bodies have when the hinge is made is its zero angle.
//
// A trailer hitch: axis (0, 1, 0), useLimits with -60..60 degrees. Collisions between the two
// bodies are off unless `enableCollision`; hinges get extra solver iterations so that a heavy
// tractor does not stretch them.
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class PhysicsWorld;
class RigidBody;
namespace physics {
struct JointRecord;
class Simulation;
}  // namespace physics

struct JointLimits {
  float min = 0;                   // degrees
  float max = 0;                   // degrees
  // Kept with the limits for scene data; the hinge stops dead at its limits and uses none of them.
  float bounciness = 0;
  float bounceMinVelocity = 0.2f;
  float contactDistance = 0;
  static void Declare(Declaration<JointLimits>& d);
};

class HingeJoint final : public Component {
 public:
  Ref<RigidBody> connectedBody;
  Vector3 anchor;                  // in this object's local frame
  Vector3 axis = Vector3::Right();  // in this object's local frame
  bool useLimits = false;
  JointLimits limits;
  bool enableCollision = false;

  // Turn of this body relative to the connected one about the axis, degrees, and its rate.
  float angle() const;
  float velocity() const;  // degrees per second

  void OnEnable() override;
  void OnDisable() override;

  static void Declare(Declaration<HingeJoint>& d);

 private:
  friend class physics::Simulation;
  PhysicsWorld* physics_ = nullptr;
  physics::JointRecord* record_ = nullptr;
};

}  // namespace furrow
