/*
 * Registers the field and crop growth components with the component registry, each under its class
 * name.
 */
#include "farming/farming_components.h"

#include "farming/crop_growth.h"
#include "farming/farm_ground.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterFarmingComponents(ComponentRegistry& r) {
  r.Register<FarmGround>("FarmGround");
  r.Register<CropGrowth>("CropGrowth");
}

}  // namespace furrow
