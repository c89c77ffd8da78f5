#pragma once
// Picks the vehicle the main camera follows by clicking it with the right or middle mouse
// button. Every vehicle tagged "Vehicle" runs (controller enabled, sound on) only while the
// main camera's orbit camera looks at its root; all others stand still and silent.
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;

class VehicleChanger : public Component {
 public:
  std::vector<Ref<SceneObject>> vehicles;  // every object tagged "Vehicle", found each frame
  RaycastHit hit;                          // the last click's ray cast

  void Update() override;

  static void Declare(Declaration<VehicleChanger>& d);

 private:
  // The two buttons as they were last frame: a click is the frame one of them goes down.
  bool rightHeld_ = false;
  bool middleHeld_ = false;
};

}  // namespace furrow
