/*
 * Builds a road network from the placements of one tile template, moving each line's points from
 * the placement's local space to the world and flattening them onto the ground.
 */
#include "autopilot/road_lines.h"

#include "platform/scene/placement.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace furrow {

RoadNetwork RoadsOf(World& world, std::string_view tileTemplate) {
  RoadNetwork roads;
  for (const Placement* placement : world.Running<Placement>()) {
    if (placement->templateName != tileTemplate) continue;
    const Transform& t = placement->transform();
    for (const PlacementLine& line : placement->lines) {
      std::vector<Vector2> centre;
      for (Vector3 p : line.points) centre.push_back(OnGround(t.TransformPoint(p)));
      // Each line is a road of its own, so one placement can add several.
      roads.AddRoad(centre);
    }
  }
  return roads;
}

}  // namespace furrow
