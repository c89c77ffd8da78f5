/*
 * Gathers what one frame shows and settles which renderers are visible. A run sorts the running
 * cameras, works out each one's view volume and keeps a copy with its layer mask, so that Sees can
 * also answer between runs. Watched renderers are settled on every run, while lights, renderers,
 * boxes and the per-camera lists are filled only for drawing.
 */
#include "platform/render/frame_scene.h"

#include <algorithm>

#include "platform/render/blur_effect.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace furrow {

void VisibilityPass::Run(World& world, FrameScene& out, bool for_drawing) {
  out.renderers.clear();
  out.bounds.clear();
  out.lights.clear();
  out.blur = nullptr;

  // Render targets first (the screen may show them), then by depth; ties keep creation order
  // (a plain sort with the order as the last key: a stable one would allocate each frame).
  const std::vector<Camera*>& running = world.Running<Camera>();
  order_.assign(running.begin(), running.end());
  // A minimap camera at depth 5 still comes before a screen camera at depth 0.
  std::sort(order_.begin(), order_.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->serial() < b->serial();
  });
  // The views keep their lists' storage from frame to frame.
  out.views.resize(order_.size(), FrameScene::View{nullptr, 1, {}, {}});
  cameras_.clear();
  for (size_t i = 0; i < order_.size(); ++i) {
    Camera* cam = order_[i];
    FrameScene::View& view = out.views[i];
    view.camera = cam;
    view.aspect = cam->aspect();
    view.frustum = Frustum::FromMatrix(ProjectionMatrix(*cam, view.aspect) * ViewMatrix(*cam));
    view.seen.clear();
    cameras_.push_back({view.frustum, cam->cullingMask});
  }
  if (!order_.empty())
    for (BlurEffect* blur : world.Running<BlurEffect>()) {
      const SceneObject* on = &blur->sceneObject();
      const bool on_screen_camera = std::any_of(order_.begin(), order_.end(), [on](const Camera* c) {
        return !c->targetTexture && &c->sceneObject() == on;
      });
      if (on_screen_camera) {
        out.blur = blur;
        break;
      }
    }

  // isVisible, for the renderers someone reads it of.
  std::erase_if(watched_, [](const Ref<Renderer>& r) { return !r; });
  // Sees reads cameras_, so the camera loop must be done by now. Dead references were erased just
  // above, so get() gives a live renderer.
  for (const Ref<Renderer>& watched : watched_) {
    Renderer* r = watched.get();
    r->visible_ = Sees(*r);
  }

  if (!for_drawing) return;
  const std::vector<Light*>& lights = world.Running<Light>();
  out.lights.assign(lights.begin(), lights.end());
  const std::vector<Renderer*>& renderers = world.Running<Renderer>();
  out.renderers.assign(renderers.begin(), renderers.end());
  out.bounds.reserve(out.renderers.size());
  for (Renderer* r : out.renderers) out.bounds.push_back(r->worldBounds());
  for (FrameScene::View& view : out.views) {
    const Camera& cam = *view.camera;
    // One index serves both `renderers` and `bounds`, so the two lists must keep the same order
    // and length.
    for (size_t i = 0; i < out.renderers.size(); ++i)
      if (cam.Sees(out.renderers[i]->sceneObject().layer) && view.frustum.Intersects(out.bounds[i]))
        view.seen.push_back(static_cast<int>(i));
  }
}

// The cameras are those of the last run, but the box is read now. Before the first run, or with no
// camera in it, the answer is false.
bool VisibilityPass::Sees(const Renderer& r) const {
  if (!r.isActiveAndEnabled() || r.IsBeingDestroyed() || cameras_.empty()) return false;
  const int layer = r.sceneObject().layer;
  if (layer < 0 || layer >= 32) return false;
  // The box is worked out at most once, and not at all when no camera's mask has the layer.
  bool box_ready = false;
  BoundingBox box;
  for (const CameraView& c : cameras_) {
    if (!((c.cullingMask >> layer) & 1)) continue;
    if (!box_ready) {
      box = r.worldBounds();
      box_ready = true;
    }
    if (c.frustum.Intersects(box)) return true;
  }
  return false;
}

void VisibilityPass::Watch(Renderer& renderer) { watched_.emplace_back(&renderer); }

}  // namespace furrow
