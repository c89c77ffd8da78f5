#include "farming/farming_components.h"

#include "farming/farm_ground.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterFarmingComponents(ComponentRegistry& r) { r.Register<FarmGround>("FarmGround"); }

}  // namespace furrow
