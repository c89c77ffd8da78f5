#pragma once
// Moves the rigid body's centre of mass on the same object, so a tall machine does not tip
// over in a turn.
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

class CentreOfMass : public Component {
 public:
  Vector3 shiftCentre{0, -0.8f, 0};  // in the object's local frame

  void Awake() override;

  static void Declare(Declaration<CentreOfMass>& d);
};

}  // namespace furrow
