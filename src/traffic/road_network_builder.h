#pragma once
// Lays the road network out under its object ("AIContoller") when the map loads, from the
// centre lines of the map's road tiles: a "Paths" container of roads ("Path-1"...), each with
// its numbered nodes, and a "Junctions" container ("Way-1"...) with the junctions, the
// dead ends and, at the junctions named in `signals`, light phases and their `TrafficLight`
// props. Nothing of it is saved: the same map always gives the same network.
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"

namespace furrow {

struct RoadGraph;
class SceneObject;

// A junction that runs light phases.
struct TrafficSignal {
  Vector2 at;             // ground point (x, z) near the junction's centre
  float phaseTime = 12;   // seconds of green per group
  int groups = 2;         // 2: opposite roads share a group; 3: each road its own (up to three)

  static void Declare(Declaration<TrafficSignal>& d);
};

class RoadNetworkBuilder final : public Component {
 public:
  std::string tileTemplate = "RoadTile";  // the placements whose lines are roads
  std::vector<std::string> centerRoads;   // roads (placement objects' names) driven on the centre line
  float nodeSpacing = 16;
  float approachDistance = 14;  // junction centre to its approach nodes
  float deadEndApproach = 6;
  float joinDistance = 10;
  float nodeHeight = 1;  // above the road
  int nodeLayer = 2;     // the layer the spawner searches; raycasts pass through it
  std::vector<TrafficSignal> signals;
  std::string lightTemplate = "TrafficLight";
  float lightOffset = 5.5f;  // from the lane's node line to the light post, to the right

  void Awake() override;

  static void Declare(Declaration<RoadNetworkBuilder>& d);

 private:
  void Build(const RoadGraph& graph);
};

}  // namespace furrow
