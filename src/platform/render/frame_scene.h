#pragma once
// What one presented frame draws: the running cameras in drawing order, the renderers with
// their world boxes, the lights, and which renderers each camera sees. The visibility pass
// gathers it from the world's per-type lists and settles isVisible, the same way with or
// without a GPU.
#include <vector>

#include "platform/render/bounding_box.h"
#include "platform/render/render_math.h"
#include "platform/scene/handle.h"

namespace furrow {

class World;
class Camera;
class Renderer;
class Light;
class BlurEffect;

struct FrameScene {
  struct View {
    Camera* camera;
    float aspect;
    Frustum frustum;        // the camera's view volume (its full far plane)
    std::vector<int> seen;  // indices into `renderers` (only when gathered for drawing)
  };
  std::vector<View> views;          // render-target cameras first, then by depth
  std::vector<Renderer*> renderers; // running renderers (only when gathered for drawing)
  std::vector<BoundingBox> bounds;  // world box of each renderer
  std::vector<Light*> lights;       // running lights
  BlurEffect* blur = nullptr;       // an enabled blur on a screen camera's object
};

// A world service: after each frame it gathers the cameras (and, for a presenter that draws,
// what each sees) and settles isVisible of the renderers that game code has asked about. A
// renderer nobody asks costs nothing here, so a headless run pays only for what it reads.
class VisibilityPass {
 public:
  // Gathers the frame; `for_drawing` adds the renderers and what each camera sees.
  void Run(World& world, FrameScene& out, bool for_drawing);
  // Whether a camera of the last run sees the renderer, at its present pose.
  bool Sees(const Renderer& renderer) const;
  // From now on, every run settles this renderer's isVisible.
  void Watch(Renderer& renderer);

 private:
  struct CameraView {
    Frustum frustum;
    int cullingMask;
  };
  std::vector<CameraView> cameras_;
  std::vector<Ref<Renderer>> watched_;
  std::vector<Camera*> order_;
};

}  // namespace furrow
