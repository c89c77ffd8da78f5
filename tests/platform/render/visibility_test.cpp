// isVisible: a renderer counts as seen when some running camera that sees its layer has it
// in view; the same pass runs headless, so game rules built on it behave alike everywhere.
#include <gtest/gtest.h>

#include "platform/geometry/mesh_shapes.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/frame_scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace furrow::test {
namespace {

struct Case {
  const char* what;
  Vector3 position;      // of the box, with the camera at the origin looking along +z
  int layer;
  int culling_mask;
  bool camera_enabled;
  bool box_active;
  bool visible;
};

TEST(Visibility, SeenOnlyByARunningCameraThatSeesItsLayer) {
  const Case cases[] = {
      {"straight ahead", {0, 0, 20}, 0, -1, true, true, true},
      {"behind the camera", {0, 0, -20}, 0, -1, true, true, false},
      {"far off to the side", {200, 0, 20}, 0, -1, true, true, false},
      {"beyond the far plane", {0, 0, 2000}, 0, -1, true, true, false},
      {"its layer not in the mask", {0, 0, 20}, 8, ~(1 << 8), true, true, false},
      {"its layer in the mask", {0, 0, 20}, 8, 1 << 8, true, true, true},
      {"the camera disabled", {0, 0, 20}, 0, -1, false, true, false},
      {"the box hidden", {0, 0, 20}, 0, -1, true, false, false},
      {"half in view at the edge", {11, 0, 20}, 0, -1, true, true, true},
  };
  for (const Case& c : cases) {
    World world;
    Display display;
    world.SetService(&display);
    SceneObject& cam = world.CreateObject("Camera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.cullingMask = c.culling_mask;
    camera.SetEnabled(c.camera_enabled);
    SceneObject& box = world.CreateObject("Box");
    box.layer = c.layer;
    box.transform().SetPosition(c.position);
    box.AddComponent<MeshFilter>().mesh = shapes::Box({2, 2, 2});
    MeshRenderer& r = box.AddComponent<MeshRenderer>();
    box.SetActive(c.box_active);
    VisibilityPass pass;
    world.SetService(&pass);
    FrameScene frame;
    pass.Run(world, frame, false);
    EXPECT_EQ(r.isVisible(), c.visible) << c.what << " (first read)";
    pass.Run(world, frame, false);
    EXPECT_EQ(r.isVisible(), c.visible) << c.what << " (settled by the pass)";
    pass.Run(world, frame, true);
    EXPECT_EQ(r.isVisible(), c.visible) << c.what << " (a frame gathered for drawing)";
    const bool drawn = !frame.views.empty() && !frame.views[0].seen.empty();
    EXPECT_EQ(drawn, c.visible) << c.what << " (what the camera draws)";
  }
}

TEST(Visibility, AMinimapCameraCountsAndHidingTheRendererClearsTheFlag) {
  World world;
  Display display;
  world.SetService(&display);
  // The main camera looks away; a map camera high above looks down at the box.
  SceneObject& main = world.CreateObject("Main");
  main.AddComponent<Camera>();
  main.transform().SetEulerAngles({0, 180, 0});
  SceneObject& map = world.CreateObject("Map");
  map.transform().SetPosition({0, 100, 20});
  map.transform().SetEulerAngles({90, 0, 0});
  Camera& map_camera = map.AddComponent<Camera>();
  map_camera.orthographic = true;
  map_camera.orthographicSize = 30;
  map_camera.targetTexture = Texture::CreateRenderTarget("Map", 128, 128);
  SceneObject& box = world.CreateObject("Box");
  box.transform().SetPosition({0, 0, 20});
  box.AddComponent<MeshFilter>().mesh = shapes::Box({2, 2, 2});
  MeshRenderer& r = box.AddComponent<MeshRenderer>();
  VisibilityPass pass;
  world.SetService(&pass);
  FrameScene frame;
  pass.Run(world, frame, true);
  EXPECT_TRUE(r.isVisible());
  ASSERT_EQ(frame.views.size(), 2u);
  EXPECT_EQ(frame.views[0].camera, &map_camera) << "render targets are drawn first";

  r.SetEnabled(false);
  pass.Run(world, frame, false);
  EXPECT_FALSE(r.isVisible());
  r.SetEnabled(true);
  pass.Run(world, frame, false);
  EXPECT_TRUE(r.isVisible());
}

// Only what is read is worked out, and a renderer that moves is settled at each frame's pose;
// the destroyed ones drop out of the pass.
TEST(Visibility, ARendererOnceReadIsSettledEveryFrameUntilDestroyed) {
  World world;
  Display display;
  world.SetService(&display);
  VisibilityPass pass;
  world.SetService(&pass);
  FrameScene frame;
  SceneObject& box = world.CreateObject("Box");
  box.transform().SetPosition({0, 0, 20});
  box.AddComponent<MeshFilter>().mesh = shapes::Box({2, 2, 2});
  MeshRenderer& r = box.AddComponent<MeshRenderer>();
  pass.Run(world, frame, false);
  EXPECT_FALSE(r.isVisible()) << "no camera yet";

  SceneObject& cam = world.CreateObject("Camera");
  cam.AddComponent<Camera>();
  pass.Run(world, frame, false);
  EXPECT_TRUE(r.isVisible()) << "a camera added later is found";

  // Moving the box (through its parent) behind the camera: the next frame says so.
  SceneObject& holder = world.CreateObject("Holder");
  box.transform().SetParent(&holder.transform());
  holder.transform().SetPosition({0, 0, -60});
  EXPECT_TRUE(r.isVisible()) << "isVisible speaks of the last presented frame";
  pass.Run(world, frame, false);
  EXPECT_FALSE(r.isVisible());
  holder.transform().SetPosition({0, 0, 0});
  pass.Run(world, frame, false);
  EXPECT_TRUE(r.isVisible());

  world.Destroy(cam);
  world.FlushDestroyed();
  pass.Run(world, frame, false);
  EXPECT_FALSE(r.isVisible()) << "the destroyed camera sees nothing";
  EXPECT_TRUE(frame.views.empty());

  world.Destroy(box);
  world.FlushDestroyed();
  pass.Run(world, frame, true);  // the destroyed renderer has left the pass
  EXPECT_TRUE(frame.renderers.empty());
}

}  // namespace
}  // namespace furrow::test
