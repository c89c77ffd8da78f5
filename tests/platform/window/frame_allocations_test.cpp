// A steady headless run allocates nothing per frame. The fixture has a bit of everything a
// frame touches: a vehicle on its physics wheels driving circles on the mesh ground, crates
// resting on it, a camera whose view a probe reads every frame (isVisible), a sun and a lamp, a
// looping placed sound and a listener, chimney smoke, a fence wire, and a HUD canvas with an
// image, a text, a button and a slider, all through the headless presenter the way the app's
// loop runs it. Every heap allocation of the process counts, over a window of steady frames.
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/geometry/mesh_shapes.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/window/presenters.h"
#include "presenter_loop.h"
#include "support/allocation_counter.h"

namespace furrow::test {
namespace {

// Reads what game code reads every frame: whether the boxes are seen.
class SightProbe : public Component {
 public:
  std::vector<Renderer*> watched;
  int seen = 0;
  void Update() override {
    for (Renderer* r : watched) seen += r->isVisible() ? 1 : 0;
  }
  static void Declare(Declaration<SightProbe>&) {}
};

SceneObject& UiElement(World& world, const char* name, Transform& parent, Vector2 at, Vector2 size) {
  SceneObject& o = world.CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.anchoredPosition = at;
  rt.sizeDelta = size;
  return o;
}

void BuildFixture(World& world) {
  world.scenes().Instantiate("TestMeshGround");
  SceneObject* vehicle = world.scenes().Instantiate("TestVehicle");
  ASSERT_NE(vehicle, nullptr);
  // It drives round in circles well clear of the crates: new contacts are not steady work.
  vehicle->transform().SetPosition({0, 0.62f, -40});
  std::vector<PhysicsWheel*> wheels;
  vehicle->GetComponentsInChildren(wheels);
  ASSERT_FALSE(wheels.empty());
  for (PhysicsWheel* w : wheels) {
    w->motorTorque = 300;
    w->steerAngle = w->transform().localPosition().z > 0 ? 25 : 0;
  }
  std::string error;
  AudioSource& engine = vehicle->AddComponent<AudioSource>();
  engine.clip = FindClip("Engine", error);
  engine.loop = true;
  engine.spatialBlend = 1;

  SceneObject& cam = world.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({0, 6, -12});
  cam.transform().SetEulerAngles({20, 0, 0});
  cam.AddComponent<Camera>();
  cam.AddComponent<AudioListener>();
  SightProbe& probe = cam.AddComponent<SightProbe>();

  SceneObject& sun = world.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>().type = LightType::Directional;
  SceneObject& lamp = world.CreateObject("Lamp");
  lamp.transform().SetPosition({4, 3, 6});
  lamp.AddComponent<Light>().haloSize = 1;

  auto box_mesh = shapes::Box({1, 1, 1});
  for (int i = 0; i < 12; ++i) {
    SceneObject& box = world.CreateObject("Crate");
    box.transform().SetPosition({-8.0f + 1.5f * static_cast<float>(i), 0.5f, 8});
    box.AddComponent<MeshFilter>().mesh = box_mesh;
    box.AddComponent<BoxCollider>();
    box.AddComponent<RigidBody>().mass = 20;
    probe.watched.push_back(&box.AddComponent<MeshRenderer>());
  }

  SceneObject& chimney = world.CreateObject("Chimney");
  chimney.transform().SetPosition({-5, 4, 10});
  chimney.transform().SetEulerAngles({-90, 0, 0});
  ParticleSystem& smoke = chimney.AddComponent<ParticleSystem>();
  smoke.startLifetime = 1;
  smoke.emissionRate = 30;

  SceneObject& wire = world.CreateObject("Wire");
  LineRenderer& line = wire.AddComponent<LineRenderer>();
  line.positions = {{-6, 1, 4}, {0, 1.2f, 4}, {6, 1, 4}};

  SceneObject& hud = world.CreateObject("HUD");
  hud.AddComponent<Canvas>();
  hud.AddComponent<RectTransform>();
  UiElement(world, "Panel", hud.transform(), {-500, 300}, {200, 80}).AddComponent<Image>();
  UiElement(world, "Speed", hud.transform(), {0, 300}, {300, 60}).AddComponent<Text>().text = "42 km/h";
  SceneObject& button = UiElement(world, "Horn", hud.transform(), {500, -300}, {120, 120});
  button.AddComponent<Image>();
  button.AddComponent<Button>();
  UiElement(world, "Volume", hud.transform(), {0, -300}, {300, 40}).AddComponent<Slider>().value = 0.5f;
}

TEST(FrameAllocations, ASteadyHeadlessRunAllocatesNothing) {
  RegisterPhysicsComponents();  // the templates use them
  std::unique_ptr<Presenter> presenter = CreateHeadlessPresenter();
  std::string error;
  ASSERT_TRUE(presenter->Open(PresenterOptions{}, error)) << error;
  constexpr int kWindow = 300;
  uint64_t allocations = 0;
  int seen = 0;
  {
    World world;
    PhysicsWorld physics(world);
    presenter->Attach(world);
    ASSERT_TRUE(world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    BuildFixture(world);
    if (HasFatalFailure()) return;
    // Warm up: the first frames start everything, fill the caches and grow every list to its
    // working size (the smoke reaches its steady number of puffs).
    RunFrames(*presenter, world, 240);
    {
      AllocationCounter counter;
      RunFrames(*presenter, world, kWindow);
      allocations = counter.count();
    }
    seen = world.FindByName("Main Camera")->GetComponent<SightProbe>()->seen;
    world.DestroyAllExceptPersistent();
  }
  presenter->Close();
  std::printf("%llu allocations in %d steady frames (counting %s)\n", static_cast<unsigned long long>(allocations),
              kWindow, AllocationCounter::countsMalloc() ? "operator new and malloc" : "operator new");
  EXPECT_EQ(allocations, 0u) << "per frame: " << static_cast<double>(allocations) / kWindow
                             << " (FURROW_ALLOC_TRACE=N prints where the first N came from)";
  EXPECT_GT(seen, 0) << "the probe read visibility while counting";
}

}  // namespace
}  // namespace furrow::test
