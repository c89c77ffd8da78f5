#pragma once
// What one presented frame draws: the running cameras in drawing order, the renderers with
// their world boxes, the lights, and which renderers each camera sees. Gathering it also
// settles every renderer's isVisible, the same way with or without a GPU.
#include <vector>

#include "platform/render/bounding_box.h"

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
    std::vector<int> seen;  // indices into `renderers`
  };
  std::vector<View> views;          // render-target cameras first, then by depth
  std::vector<Renderer*> renderers; // running renderers
  std::vector<BoundingBox> bounds;  // world box of each renderer
  std::vector<Light*> lights;       // running lights
  BlurEffect* blur = nullptr;       // an enabled blur on a screen camera's object
};

// Gathers the frame and sets isVisible on every renderer of the world.
class VisibilityPass {
 public:
  static void Run(World& world, FrameScene& out);
};

}  // namespace furrow
