#pragma once
// The map's roads as the autopilot's road network: every road is laid as a line of road tiles
// by a `Placement`, and its line is the road's centre line.
#include <string_view>

#include "autopilot/road_network.h"

namespace furrow {

class World;

// The centre lines of every placement of `tileTemplate` in the world, in world coordinates.
RoadNetwork RoadsOf(World& world, std::string_view tileTemplate = "RoadTile");

}  // namespace furrow
