#pragma once
// What the main camera has in view, as the renderer culls it (each mesh by its world box
// against the view volume, the far plane cut to the quality level's draw distance): the meshes
// and their triangles. On a software GPU triangles are what a frame pays for.
#include <map>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_math.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow::bench {

struct ViewLoad {
  long meshes = 0;
  long triangles = 0;
  // Triangles by the top two levels of the drawing object's path ("/Woods/Meadow Trees").
  std::map<std::string, long> byGroup;
};

inline ViewLoad MainCameraLoad(World& world) {
  ViewLoad load;
  Camera* camera = Camera::main(world);
  if (!camera) return load;
  const Display* display = world.Service<Display>();
  const float far_scale = display ? display->quality().drawDistanceScale : 1;
  const Frustum frustum =
      Frustum::FromMatrix(ProjectionMatrix(*camera, camera->aspect(), far_scale) * ViewMatrix(*camera));
  for (MeshRenderer* r : world.Running<MeshRenderer>()) {
    const Mesh* mesh = r->mesh();
    if (!mesh || !camera->Sees(r->sceneObject().layer)) continue;
    if (r->drawMaterialRef().shader == ShaderKind::Sky || !frustum.Intersects(r->worldBounds())) continue;
    ++load.meshes;
    load.triangles += mesh->triangleCount();
    const std::string path = r->sceneObject().Path();
    const size_t second = path.find('/', path.find('/', 1) + 1);
    load.byGroup[path.substr(0, second)] += mesh->triangleCount();
  }
  return load;
}

}  // namespace furrow::bench
