/*
 * Spreads the first node's lane mode over a whole road at Start, replacing even a mode that a
 * junction gave the road's last node in VehicleWays::Awake.
 */
#include "traffic/vehicle_path.h"

#include "platform/scene/scene_object.h"
#include "traffic/vehicle_way.h"

namespace furrow {

void VehiclePath::Start() {
  Transform& road = transform();
  if (road.childCount() == 0) return;
  fristNode = road.GetChild(0);
  x = 1;
  const VehicleWay* first = fristNode->sceneObject().GetComponent<VehicleWay>();
  // Without a VehicleWay on the first child, the other nodes keep their own modes.
  if (!first) return;
  for (Transform* child : road.children())
    if (VehicleWay* node = child->sceneObject().GetComponent<VehicleWay>()) node->mode = first->mode;
}

void VehiclePath::Declare(Declaration<VehiclePath>& d) {
  d.Field("pathColor", &VehiclePath::pathColor).Field("x", &VehiclePath::x).Field("fristNode", &VehiclePath::fristNode);
}

}  // namespace furrow
