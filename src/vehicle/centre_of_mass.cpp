/*
 * Overrides the rigid body's centre of mass once, on waking; an object without a body is left
 * alone.
 */
#include "vehicle/centre_of_mass.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace furrow {

void CentreOfMass::Awake() {
  if (RigidBody* body = sceneObject().GetComponent<RigidBody>()) body->centerOfMass = shiftCentre;
}

void CentreOfMass::Declare(Declaration<CentreOfMass>& d) { d.Field("shiftCentre", &CentreOfMass::shiftCentre); }

}  // namespace furrow
