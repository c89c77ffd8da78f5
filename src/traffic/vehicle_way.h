#pragma once
// One node of a road. A road's nodes are named "1", "2"... in order; `way_before` and
// `way_next` link each node to its neighbours, and the end nodes to the junctions at the
// road's ends. At creation the node notes at which end its junction lies (`current`) and takes
// its lane mode from a neighbour when its own is 0. The car spawner calls `InstantiateCar` every
// frame while the node lies in its ring: a car is made here when the countdown has run out,
// nothing tagged "Vehicle" stands within `stopDistance` and the traffic cap allows.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class AIContoller;
class SceneObject;
class Transform;

class VehicleWay final : public Component {
 public:
  Ref<Transform> way_next;    // the next node, or the junction at the road's end
  Ref<Transform> way_before;  // the previous node, or the junction at the road's start
  bool stop = false;          // red light: cars leaving the road through this node halt here
  std::string current;        // "next" when `way_next` is a junction, else "before"
  int mode = 0;               // WayMode value; 0 = inherit
  float stopDistance = 25;    // clearance radius before a car is made here
  Ref<Transform> AIController;
  Ref<AIContoller> ACScript;
  float InstantiateTime = 0;  // seconds until the next creation attempt
  Ref<SceneObject> aiCar;          // the template of the last attempt
  Ref<SceneObject> AiCarCreated;   // the car made last
  int random = 0;                  // lane side drawn for the last car, 1 or 2

  // The name the copies get.
  static constexpr const char* kCarName = "AICar";

  void Awake() override;
  // One creation attempt.
  void InstantiateCar();
  // Takes the lane mode of a neighbour while it is 0: `way_before`'s when that is a node with a
  // mode, else `way_next`'s (which may still be 0).
  void InheritMode();

  static bool IsJunction(const Transform* t);
  static void Declare(Declaration<VehicleWay>& d);

 private:
  void PlaceCar(SceneObject& car);
};

}  // namespace furrow
