/*
 * Builds one JSON value from a world: the scene's name and the clock at the top, and under them an
 * entry for each object with its flags, pose and components. The fields of a component come from
 * its registered type through DescribeFields.
 */
#include "platform/app/state_dump.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace furrow {

nlohmann::json DumpWorld(const World& world) {
  using Json = nlohmann::json;
  // The cast is there only to reach scenes() for the active scene's name; nothing is changed
  // through it.
  World& w = const_cast<World&>(world);
  SaveContext plain;
  Json objects = Json::array();
  for (SceneObject* obj : world.AllObjects()) {
    const Transform& t = obj->transform();
    Json components = Json::array();
    for (const auto& c : obj->components()) {
      // The transform is left out of the components because the object's own position and rotation
      // entries carry its pose. A component on its way out is not part of the state.
      if (c.get() == &t || c->IsBeingDestroyed()) continue;
      const ComponentType* type = c->Type();
      if (!type) continue;  // engine-internal helpers without a declaration
      components.push_back(
          {{"type", type->decl.name}, {"enabled", c->enabled()}, {"fields", DescribeFields(*c, plain)}});
    }
    objects.push_back({{"path", obj->Path()},
                       {"tag", obj->tag.str()},
                       {"layer", obj->layer},
                       {"activeSelf", obj->activeSelf()},
                       {"activeInHierarchy", obj->activeInHierarchy()},
                       {"position", FieldCodec<Vector3>::Save(t.position(), plain)},
                       {"rotation", FieldCodec<Vector3>::Save(t.eulerAngles(), plain)},
                       {"components", std::move(components)}});
  }
  const GameClock& clock = world.clock();
  return {{"scene", w.scenes().activeSceneName()},
          {"frame", clock.frameCount},
          {"time", clock.time},
          {"unscaledTime", clock.unscaledTime},
          {"timeScale", FloatToJson(clock.timeScale)},
          {"objects", std::move(objects)}};
}

}  // namespace furrow
