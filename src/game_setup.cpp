#include "game_setup.h"

#include "platform/geometry/mesh.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterAllComponents() {
  ComponentRegistry& r = ComponentRegistry::Global();
  r.Register<MeshFilter>("MeshFilter");
}

AppHooks GameAppHooks(const std::string& asset_folder) {
  AppHooks hooks;
  hooks.default_asset_folder = asset_folder;
  return hooks;
}

}  // namespace furrow
