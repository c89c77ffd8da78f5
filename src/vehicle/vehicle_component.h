#pragma once
// The component on every implement's root (plow, seeder, wheat head, corn head, trailer): it
// records whether the implement is attached and to which vehicle, and whether it works, and it
// owns the implement's working effects (its animation and its digger, the dust-making point
// the field reads). The work switch is the one place where those effects go on or off.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class Animator;
class SceneObject;
class Transform;

class VehicleComponent : public Component {
 public:
  Ref<SceneObject> iconTopHead;  // the marker above a detached implement
  Ref<SceneObject> digger;       // active and emitting dust only while working
  Ref<Animator> animator;        // bool "active" while working
  bool farming = false;          // the implement works
  bool connected = false;        // attached to a vehicle
  Ref<Transform> connectedRootVehicle;

  // The work switch: animation, digger, dust, then the flag. Switching to the state the
  // implement is already in changes nothing else.
  void SwitchWorkOn();
  void SwitchWorkOff();

  static void Declare(Declaration<VehicleComponent>& d);

 private:
  void SetWork(bool on);
};

}  // namespace furrow
