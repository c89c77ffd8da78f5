#include "platform/render/frame_scene.h"

#include <algorithm>

#include "platform/render/blur_effect.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_math.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace furrow {

void VisibilityPass::Run(World& world, FrameScene& out) {
  out.views.clear();
  out.renderers.clear();
  out.bounds.clear();
  out.lights.clear();
  out.blur = nullptr;

  std::vector<Camera*> cameras;
  // Every frame: walk the objects in place rather than through a fresh list of them.
  world.VisitObjects([&](SceneObject& object) {
    SceneObject* obj = &object;
    const bool live = obj->activeInHierarchy();
    for (const auto& c : obj->components()) {
      Component* comp = c.get();
      if (auto* r = dynamic_cast<Renderer*>(comp)) {
        r->visible_ = false;
        if (live && r->isActiveAndEnabled()) out.renderers.push_back(r);
      } else if (!live || !comp->isActiveAndEnabled() || comp->IsBeingDestroyed()) {
        continue;
      } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
        cameras.push_back(cam);
      } else if (auto* light = dynamic_cast<Light*>(comp)) {
        out.lights.push_back(light);
      }
    }
    return false;
  });
  // Render targets first (the screen may show them), then by depth; ties keep scene order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });

  out.bounds.reserve(out.renderers.size());
  for (Renderer* r : out.renderers) out.bounds.push_back(r->worldBounds());

  for (Camera* cam : cameras) {
    FrameScene::View view{cam, cam->aspect(), {}};
    const Frustum frustum = Frustum::FromMatrix(ProjectionMatrix(*cam, view.aspect) * ViewMatrix(*cam));
    for (size_t i = 0; i < out.renderers.size(); ++i) {
      Renderer* r = out.renderers[i];
      if (!cam->Sees(r->sceneObject().layer) || !frustum.Intersects(out.bounds[i])) continue;
      r->visible_ = true;
      view.seen.push_back(static_cast<int>(i));
    }
    if (!cam->targetTexture && !out.blur)
      if (auto* blur = cam->sceneObject().GetComponent<BlurEffect>(); blur && blur->isActiveAndEnabled()) out.blur = blur;
    out.views.push_back(std::move(view));
  }
}

}  // namespace furrow
