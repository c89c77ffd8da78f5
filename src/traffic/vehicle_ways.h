#pragma once
// A junction where up to four roads meet. `way1`..`way4` are the approach nodes (an end node of
// each road), `way1Mode`..`way4Mode` the lane modes the junction gives those roads. A junction
// with `traffic` set runs light phases: one signal group of approach nodes at a time has green
// for `TrafficTime` seconds, and the others' `stop` flags show red.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class Transform;

class VehicleWays final : public Component {
 public:
  int ways = 1;  // roads meeting here, 1 to 4
  Ref<Transform> way1, way2, way3, way4;
  int way1Mode = 1, way2Mode = 1, way3Mode = 1, way4Mode = 1;
  bool traffic = false;
  std::vector<Ref<Transform>> TrafficWays1, TrafficWays2, TrafficWays3;
  float TrafficTime = 0;  // one phase, seconds
  int TrafficNumber = 1;  // the group with green
  float TrafficTimer = 0;
  bool stop = false;        // every group red while set
  float stopDistance = 4;   // arrival radius
  float size = 1;           // edge of the editor marker

  // The approach node of road k (1..4), or nullptr.
  Transform* Way(int k) const;
  // The lane mode given to road k (1..4), 0 outside.
  int WayModeOf(int k) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Writes the phase in force into the group nodes' `stop` flags.
  void TrafficController();

  static void Declare(Declaration<VehicleWays>& d);
};

}  // namespace furrow
