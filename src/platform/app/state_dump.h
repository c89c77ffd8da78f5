#pragma once
// The state dump: every object with its path, tag, layer, active flags, world pose and every
// declared field of every component. The same world state always gives the same text.
#include <nlohmann/json.hpp>

namespace furrow {

class World;

nlohmann::json DumpWorld(const World& world);

}  // namespace furrow
