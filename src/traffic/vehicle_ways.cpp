/*
 * Gives the roads at a junction their lane modes and runs its lights. Awake writes the modes into
 * the approach nodes, early enough for VehiclePath::Start to copy them along each road. With
 * `traffic` set, Start opens the first phase, and Update advances it and rewrites the nodes'
 * `stop` flags each frame.
 */
#include "traffic/vehicle_ways.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "traffic/traffic_phase.h"
#include "traffic/vehicle_way.h"
#include "traffic/way_mode.h"

namespace furrow {

Transform* VehicleWays::Way(int k) const {
  switch (k) {
    case 1: return way1.get();
    case 2: return way2.get();
    case 3: return way3.get();
    case 4: return way4.get();
    default: return nullptr;
  }
}

int VehicleWays::WayModeOf(int k) const {
  switch (k) {
    case 1: return way1Mode;
    case 2: return way2Mode;
    case 3: return way3Mode;
    case 4: return way4Mode;
    default: return 0;
  }
}

// A way mode of 1 becomes Side and any other value Center, replacing whatever mode the node
// already had.
void VehicleWays::Awake() {
  // The junction decides the lane mode of every road it ends.
  for (int k = 1; k <= 4; ++k)
    if (Transform* way = Way(k))
      if (VehicleWay* node = way->sceneObject().GetComponent<VehicleWay>())
        node->mode = static_cast<int>(WayModeOf(k) == 1 ? WayMode::Side : WayMode::Center);
}

void VehicleWays::Start() {
  if (!traffic) return;
  // A full timer gives the starting group its whole phase. Left at 0, the first Update would move
  // straight from group 1 to group 2.
  TrafficTimer = TrafficTime;
  TrafficController();
}

void VehicleWays::Update() {
  if (!traffic) return;
  TrafficPhase phase{TrafficNumber, TrafficTimer};
  // Whether group 3 takes part is decided anew each frame by its list being non-empty.
  AdvanceTrafficPhase(phase, TrafficTime, world().clock().deltaTime(), !TrafficWays3.empty());
  TrafficNumber = phase.number;
  TrafficTimer = phase.timer;
  TrafficController();
}

// With group 2 green, the nodes of groups 1 and 3 get `stop` true and those of group 2 false. The
// junction's own `stop` turns all of them red while the phases keep running underneath. A node
// listed in two groups keeps the later group's value.
void VehicleWays::TrafficController() {
  const std::vector<Ref<Transform>>* groups[3] = {&TrafficWays1, &TrafficWays2, &TrafficWays3};
  for (int g = 1; g <= 3; ++g)
    for (const Ref<Transform>& way : *groups[g - 1])
      if (const Transform* t = way.get())
        if (VehicleWay* node = t->sceneObject().GetComponent<VehicleWay>())
          node->stop = GroupShowsRed(g, TrafficNumber, stop);
}

void VehicleWays::Declare(Declaration<VehicleWays>& d) {
  d.Field("ways", &VehicleWays::ways)
      .Field("way1", &VehicleWays::way1)
      .Field("way2", &VehicleWays::way2)
      .Field("way3", &VehicleWays::way3)
      .Field("way4", &VehicleWays::way4)
      .Field("way1Mode", &VehicleWays::way1Mode)
      .Field("way2Mode", &VehicleWays::way2Mode)
      .Field("way3Mode", &VehicleWays::way3Mode)
      .Field("way4Mode", &VehicleWays::way4Mode)
      .Field("traffic", &VehicleWays::traffic)
      .Field("TrafficWays1", &VehicleWays::TrafficWays1)
      .Field("TrafficWays2", &VehicleWays::TrafficWays2)
      .Field("TrafficWays3", &VehicleWays::TrafficWays3)
      .Field("TrafficTime", &VehicleWays::TrafficTime)
      .Field("TrafficNumber", &VehicleWays::TrafficNumber)
      .Field("TrafficTimer", &VehicleWays::TrafficTimer)
      .Field("stop", &VehicleWays::stop)
      .Field("stopDistance", &VehicleWays::stopDistance)
      .Field("size", &VehicleWays::size)
      .Op("TrafficController", &VehicleWays::TrafficController);
}

}  // namespace furrow
