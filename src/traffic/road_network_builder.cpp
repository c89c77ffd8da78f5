/*
 * Builds the drivable network when the component wakes: placed road tiles become flat centre
 * lines, these become a road graph, and the graph becomes linked scene objects. Nodes point to
 * their neighbours along a piece and to a junction at either end, while junctions point back to
 * the end nodes of their pieces. Signals come after that, since they pick a junction by its number
 * of ways and group those ways into light phases. The node and junction roots stay inactive until
 * all of this is done.
 */
#include "traffic/road_network_builder.h"

#include <cmath>
#include <string>

#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"
#include "platform/runtime/log.h"
#include "platform/scene/placement.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "traffic/road_graph.h"
#include "traffic/traffic_light.h"
#include "traffic/vehicle_path.h"
#include "traffic/vehicle_way.h"
#include "traffic/vehicle_ways.h"
#include "traffic/way_mode.h"

namespace furrow {

namespace {

constexpr float kRadToDeg = 57.29578f;
// A signal's junction lies this close to the point given.
constexpr float kSignalReach = 15;
constexpr float kNodeRadius = 0.5f;
// Equals the number of way slots that Build fills on a junction; a higher value would run past the
// two pointer arrays there.
constexpr size_t kMaxWays = 4;

// Every line of every placement made from `tileTemplate` becomes one road, so an object with
// several lines gives several roads of the same name. Listing that name in `centerRoads` marks
// them all as centre-line roads.
std::vector<RoadLine> MapRoads(const World& world, const std::string& tileTemplate,
                               const std::vector<std::string>& centerRoads) {
  std::vector<RoadLine> roads;
  world.VisitObjects([&](SceneObject& object) {
    for (const Placement* placement : object.GetComponents<Placement>()) {
      if (placement->templateName != tileTemplate) continue;
      const Transform& t = placement->transform();
      for (const PlacementLine& line : placement->lines) {
        RoadLine road;
        road.name = object.name;
        for (Vector3 p : line.points) {
          const Vector3 w = t.TransformPoint(p);
          // Height is dropped and world z is stored as y; Build puts z back and gives all nodes
          // the one `nodeHeight`.
          road.points.push_back({w.x, w.z});
        }
        for (const std::string& name : centerRoads) road.center = road.center || name == object.name;
        roads.push_back(std::move(road));
      }
    }
    return false;
  });
  return roads;
}

Vector2 Unit(Vector2 v) {
  const float len = std::sqrt(Vector2::Dot(v, v));
  // A zero vector has no direction, so a fixed one stands in and the division by zero is avoided.
  return len > 0 ? v * (1 / len) : Vector2{0, 1};
}

}  // namespace

// The merge distance and the shortest piece length are not set here and keep the defaults of
// RoadGraphOptions.
void RoadNetworkBuilder::Awake() {
  RoadGraphOptions options;
  options.joinDistance = joinDistance;
  options.nodeSpacing = nodeSpacing;
  options.approach = approachDistance;
  options.deadEndApproach = deadEndApproach;
  Build(BuildRoadGraph(MapRoads(world(), tileTemplate, centerRoads), options));
}

void RoadNetworkBuilder::Build(const RoadGraph& graph) {
  World& w = world();
  // Built inactive, linked, then woken: every node's set-up sees its neighbours, and the
  // junctions' set-up (the lane modes they give) runs after the nodes'.
  SceneObject& paths = w.CreateObject("Paths", &transform());
  paths.SetActive(false);
  SceneObject& junctionsRoot = w.CreateObject("Junctions", &transform());
  junctionsRoot.SetActive(false);

  // This list and `nodes` run parallel to the graph's junctions and pieces, so the graph's indices
  // address scene objects directly. The object names count from 1 instead.
  std::vector<VehicleWays*> junctions;
  for (size_t j = 0; j < graph.junctions.size(); ++j) {
    const RoadGraph::Junction& g = graph.junctions[j];
    SceneObject& o = w.CreateObject("Way-" + std::to_string(j + 1), &junctionsRoot.transform());
    o.transform().SetPosition({g.position.x, nodeHeight, g.position.y});
    junctions.push_back(&o.AddComponent<VehicleWays>());
  }

  std::vector<std::vector<Transform*>> nodes(graph.pieces.size());
  for (size_t p = 0; p < graph.pieces.size(); ++p) {
    const RoadGraph::Piece& piece = graph.pieces[p];
    SceneObject& road = w.CreateObject("Path-" + std::to_string(p + 1), &paths.transform());
    road.AddComponent<VehiclePath>();
    for (size_t k = 0; k < piece.nodes.size(); ++k) {
      SceneObject& node = w.CreateObject(std::to_string(k + 1), &road.transform());
      node.layer = nodeLayer;
      node.transform().SetPosition({piece.nodes[k].x, nodeHeight, piece.nodes[k].y});
      // This collider is what lets the car spawner's sphere query find the node, so `nodeLayer`
      // has to be among the layers that query searches. Being a trigger, it does not block cars.
      SphereCollider& sensor = node.AddComponent<SphereCollider>();
      sensor.isTrigger = true;
      sensor.radius = kNodeRadius;
      node.AddComponent<VehicleWay>();
      nodes[p].push_back(&node.transform());
    }
    const std::vector<Transform*>& chain = nodes[p];
    // A second pass, because a node's `way_next` needs the following node to exist. In a chain of
    // three, the first links to the `from` junction and node 2, the last to node 2 and the `to`
    // junction.
    for (size_t k = 0; k < chain.size(); ++k) {
      VehicleWay& way = *chain[k]->sceneObject().GetComponent<VehicleWay>();
      way.way_before = k == 0 ? &junctions[static_cast<size_t>(piece.from)]->transform() : chain[k - 1];
      way.way_next = k + 1 == chain.size() ? &junctions[static_cast<size_t>(piece.to)]->transform() : chain[k + 1];
    }
  }

  const auto endNode = [&](const RoadGraph::End& e) {
    const std::vector<Transform*>& chain = nodes[static_cast<size_t>(e.piece)];
    return e.last ? chain.back() : chain.front();
  };
  for (size_t j = 0; j < graph.junctions.size(); ++j) {
    const RoadGraph::Junction& g = graph.junctions[j];
    VehicleWays& junction = *junctions[j];
    // The ends are sorted by angle, so those past the fourth in that order get no way slot, though
    // their nodes still link to this junction.
    if (g.ends.size() > kMaxWays)
      log::Error("road network: " + std::to_string(g.ends.size()) + " roads meet at junction Way-" +
                   std::to_string(j + 1) + "; the first four are kept");
    junction.ways = static_cast<int>(std::min(g.ends.size(), kMaxWays));
    Ref<Transform>* ways[] = {&junction.way1, &junction.way2, &junction.way3, &junction.way4};
    int* modes[] = {&junction.way1Mode, &junction.way2Mode, &junction.way3Mode, &junction.way4Mode};
    for (size_t k = 0; k < static_cast<size_t>(junction.ways); ++k) {
      *ways[k] = endNode(g.ends[k]);
      const bool center = graph.pieces[static_cast<size_t>(g.ends[k].piece)].center;
      *modes[k] = static_cast<int>(center ? WayMode::Center : WayMode::Side);
    }
  }

  // Light phases and their props.
  SceneObject& lights = w.CreateObject("Traffic Lights", &transform());
  for (const TrafficSignal& signal : signals) {
    int best = -1;
    float bestDistance = kSignalReach;
    for (size_t j = 0; j < graph.junctions.size(); ++j) {
      const Vector2 d = graph.junctions[j].position - signal.at;
      const float distance = std::sqrt(Vector2::Dot(d, d));
      // Starting from the reach, the nearest junction wins. Asking for more than one way keeps
      // signals off dead ends.
      if (distance < bestDistance && junctions[j]->ways > 1) {
        bestDistance = distance;
        best = static_cast<int>(j);
      }
    }
    if (best < 0) {
      log::Error("road network: no junction for the signal at " + std::to_string(signal.at.x) + ", " +
                   std::to_string(signal.at.y));
      continue;
    }
    VehicleWays& junction = *junctions[static_cast<size_t>(best)];
    junction.traffic = true;
    junction.TrafficTime = signal.phaseTime;
    const Vector2 centre = graph.junctions[static_cast<size_t>(best)].position;
    const auto direction = [&](const Transform* node) {
      const Vector3 p = node->position();
      // Unit length makes the dot product below the cosine of the angle between two ways.
      return Unit(Vector2{p.x, p.z} - centre);
    };
    std::vector<Ref<Transform>>* groups[] = {&junction.TrafficWays1, &junction.TrafficWays2, &junction.TrafficWays3};
    const Transform* first = junction.Way(1);
    for (int k = 1; k <= junction.ways; ++k) {
      Transform* node = junction.Way(k);
      int group = 1;
      // With three or more groups, way k gets group k and a fourth way shares group 3. Otherwise
      // way 1 shares group 1 with ways roughly opposite it: -0.7 is the cosine of about 134
      // degrees. At a right-angled crossing the way straight across (-1) joins way 1, and the two
      // side ways (0) form group 2.
      if (signal.groups >= 3) group = std::min(k, 3);
      else if (k > 1 && Vector2::Dot(direction(node), direction(first)) > -0.7f) group = 2;
      groups[group - 1]->push_back(node);

      // The light stands at the roadside to the right of the cars that halt here, facing them.
      SceneObject* prop = w.scenes().Instantiate(lightTemplate, &lights.transform());
      // The node is already in its phase group, so without a prop the junction's phases stay
      // complete and just the light is absent.
      if (!prop) continue;
      // Cars that halt at this node drive towards the centre, against the node's own direction.
      // For a node at (0, -14) from the centre, travel is (0, 1) and right is (1, 0), so the prop
      // shifts by `lightOffset` along +x and is turned half a circle to look back along -z.
      const Vector2 travel = -direction(node);
      const Vector2 right{travel.y, -travel.x};
      const Vector3 p = node->position();
      prop->transform().SetPosition({p.x + right.x * lightOffset, 0, p.z + right.y * lightOffset});
      prop->transform().SetRotation(Quaternion::Euler(0, std::atan2(-travel.x, -travel.y) * kRadToDeg, 0));
      if (TrafficLight* light = prop->GetComponent<TrafficLight>()) light->Way = node;
    }
  }

  // Waking waits for the signals as well, so the junctions' set-up already finds their phase time
  // and groups in place.
  paths.SetActive(true);
  junctionsRoot.SetActive(true);
}

void TrafficSignal::Declare(Declaration<TrafficSignal>& d) {
  d.Field("at", &TrafficSignal::at).Field("phaseTime", &TrafficSignal::phaseTime).Field("groups", &TrafficSignal::groups);
}

void RoadNetworkBuilder::Declare(Declaration<RoadNetworkBuilder>& d) {
  d.Field("tileTemplate", &RoadNetworkBuilder::tileTemplate)
      .Field("centerRoads", &RoadNetworkBuilder::centerRoads)
      .Field("nodeSpacing", &RoadNetworkBuilder::nodeSpacing)
      .Field("approachDistance", &RoadNetworkBuilder::approachDistance)
      .Field("deadEndApproach", &RoadNetworkBuilder::deadEndApproach)
      .Field("joinDistance", &RoadNetworkBuilder::joinDistance)
      .Field("nodeHeight", &RoadNetworkBuilder::nodeHeight)
      .Field("nodeLayer", &RoadNetworkBuilder::nodeLayer)
      .Field("signals", &RoadNetworkBuilder::signals)
      .Field("lightTemplate", &RoadNetworkBuilder::lightTemplate)
      .Field("lightOffset", &RoadNetworkBuilder::lightOffset);
}

}  // namespace furrow
