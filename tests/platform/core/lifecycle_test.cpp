// The frame order and the component lifecycle, checked with probes that journal every call.
#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "probe.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

Probe& AddProbe(World& world, Journal& journal, const std::string& id, Transform* parent = nullptr) {
  return world.CreateObject(id, parent).AddComponent<Probe>(id, &journal);
}

TEST(Lifecycle, CreationCallsComeBeforeAnyFirstFrame) {
  Journal j;  // outlives the world, which calls back on teardown
  World world;
  world.HoldAwake(true);  // as the scene loader builds: everything first, then wake
  SceneObject& a = world.CreateObject("a");
  SceneObject& b = world.CreateObject("b");
  a.AddComponent<Probe>("a", &j);
  b.AddComponent<Probe>("b", &j);
  world.HoldAwake(false);
  world.AwakeSubtree(a);
  world.AwakeSubtree(b);
  world.RunFrame(0.02f);
  std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                       "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                       "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(j.lines, expected);
}

TEST(Lifecycle, ComponentCreatedDuringAFrameStartsBeforeItsFirstUpdate) {
  Journal j;  // outlives the world, which calls back on teardown
  World world;
  Probe& spawner = AddProbe(world, j, "spawner");
  bool spawned = false;
  spawner.on_update = [&](Probe&) {
    if (spawned) return;
    spawned = true;
    AddProbe(world, j, "child");
  };
  world.RunFrame(0.02f);
  // Not updated in the pass that created it.
  EXPECT_EQ(j.Count("child.Update"), 0);
  EXPECT_EQ(j.Count("child.Awake"), 1);
  world.RunFrame(0.02f);
  const int start = j.IndexOf("child.Start");
  ASSERT_GE(start, 0);
  EXPECT_LT(start, j.IndexOf("child.FixedUpdate"));
  EXPECT_LT(start, j.IndexOf("child.Update"));
  EXPECT_EQ(j.Count("child.Start"), 1);
}

TEST(Lifecycle, PhysicsStepsPerFrameFollowTheTimeScale) {
  struct Case {
    float time_scale;
    float frame_time;
    int frames;
    int expected_steps;
  };
  const Case cases[] = {
      {1.0f, 0.02f, 50, 50},    // one step per 20 ms frame
      {1.0f, 1.0f / 60, 60, 50}, // 1 s of 60 Hz frames is 50 steps
      {0.5f, 0.02f, 50, 25},    // half speed, half the steps
      {0.0f, 0.02f, 50, 0},     // paused: none
      {1.0f, 1.0f, 5, 50},      // 1 s hitches are clamped to 0.2 s: 10 steps each, no spiral
  };
  for (const Case& c : cases) {
    Journal j;
    World world;
    AddProbe(world, j, "p");
    world.clock().timeScale = c.time_scale;
    for (int i = 0; i < c.frames; ++i) world.RunFrame(c.frame_time);
    EXPECT_EQ(j.Count("p.FixedUpdate"), c.expected_steps) << "scale " << c.time_scale << " dt " << c.frame_time;
    EXPECT_EQ(j.Count("p.Update"), c.frames);
  }
}

TEST(Lifecycle, AfterFrameUpdatesRunLastAndDeltaTimeIsTheStepInsidePhysics) {
  Journal j;  // outlives the world, which calls back on teardown
  World world;
  Probe& a = AddProbe(world, j, "a");
  AddProbe(world, j, "b");
  float seen_in_update = -1;
  a.on_update = [&](Probe& p) { seen_in_update = p.world().clock().deltaTime(); };
  world.RunFrame(0.05f);
  // Two physics steps (0.04 of 0.05 s), then updates, then late updates.
  const std::vector<std::string> tail = {"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
  ASSERT_GE(j.lines.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), j.lines.end() - static_cast<long>(tail.size())));
  EXPECT_EQ(j.Count("a.FixedUpdate"), 2);
  EXPECT_FLOAT_EQ(seen_in_update, 0.05f);
}

TEST(Lifecycle, DisabledAndInactiveComponentsDoNotRun) {
  Journal j;  // outlives the world, which calls back on teardown
  World world;
  Probe& p = AddProbe(world, j, "p");
  Probe& child = AddProbe(world, j, "c", &p.transform());
  world.RunFrame(0.02f);
  p.sceneObject().SetActive(false);
  EXPECT_EQ(j.Count("p.OnDisable"), 1);
  EXPECT_EQ(j.Count("c.OnDisable"), 1);
  EXPECT_FALSE(child.sceneObject().activeInHierarchy());
  j.lines.clear();
  world.RunFrame(0.02f);
  EXPECT_TRUE(j.lines.empty());
  p.sceneObject().SetActive(true);
  child.SetEnabled(false);
  world.RunFrame(0.02f);
  EXPECT_EQ(j.Count("p.Update"), 1);
  EXPECT_EQ(j.Count("c.Update"), 0);
  EXPECT_EQ(j.Count("p.Start"), 0);  // Start is once in a lifetime
}

TEST(Lifecycle, ObjectCreatedInactiveAwakesWhenFirstActivated) {
  Journal j;  // outlives the world, which calls back on teardown
  World world;
  SceneObject& obj = world.CreateObject("late");
  obj.SetActive(false);
  obj.AddComponent<Probe>("late", &j);
  world.RunFrame(0.02f);
  EXPECT_EQ(j.Count("late.Awake"), 0);
  obj.SetActive(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST(Destruction, MidFrameDestroyEmptiesEveryReferenceAtTheEndOfTheFrame) {
  Journal j;  // outlives the world, which calls back on teardown
  World world;
  Probe& killer = AddProbe(world, j, "killer");
  Probe& victim = AddProbe(world, j, "victim");
  Probe& grandchild = AddProbe(world, j, "grandchild", &victim.transform());
  Ref<SceneObject> victim_obj(&victim.sceneObject());
  Ref<Probe> victim_ref(&victim);
  Ref<Transform> grandchild_transform(&grandchild.transform());
  bool still_there_during_frame = false;
  killer.on_update = [&](Probe& self) {
    if (!victim_ref) return;
    self.world().Destroy(victim_ref->sceneObject());
    self.world().Destroy(victim_ref->sceneObject());  // twice is harmless
    still_there_during_frame = victim_ref && victim_obj && victim_ref->IsBeingDestroyed();
  };
  world.RunFrame(0.02f);
  EXPECT_TRUE(still_there_during_frame);
  EXPECT_FALSE(victim_ref);
  EXPECT_FALSE(victim_obj);
  EXPECT_FALSE(grandchild_transform);
  EXPECT_EQ(victim_ref.get(), nullptr);
  EXPECT_EQ(j.Count("victim.OnDestroy"), 1);
  EXPECT_EQ(j.Count("grandchild.OnDestroy"), 1);
  EXPECT_LT(j.IndexOf("victim.OnDisable"), j.IndexOf("victim.OnDestroy"));
  EXPECT_EQ(world.FindByName("victim"), nullptr);
  EXPECT_EQ(world.roots().size(), 1u);
  // The victim's own Update may have run before the killer's; later frames never reach it.
  j.lines.clear();
  world.RunFrame(0.02f);
  EXPECT_EQ(j.Count("victim.Update"), 0);
}

TEST(Destruction, DestroyingOneComponentLeavesItsObject) {
  Journal j;  // outlives the world, which calls back on teardown
  World world;
  Probe& p = AddProbe(world, j, "p");
  SceneObject& obj = p.sceneObject();
  Ref<Probe> ref(&p);
  world.Destroy(p);
  LogCapture log;
  world.Destroy(obj.transform());  // refused: a transform goes with its object
  EXPECT_TRUE(log.Contains("a transform cannot be destroyed on its own"));
  world.RunFrame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(obj.GetComponent<Probe>(), nullptr);
  EXPECT_EQ(world.FindByName("p"), &obj);
}

TEST(Destruction, OnDestroyMayDestroyMoreAndPersistentObjectsSurviveSceneSweeps) {
  Journal j;  // outlives the world, which calls back on teardown
  World world;
  Probe& keeper = AddProbe(world, j, "keeper");
  Probe& a = AddProbe(world, j, "a");
  Probe& b = AddProbe(world, j, "b");
  Ref<Probe> b_ref(&b);
  world.KeepAcrossScenes(keeper.sceneObject());
  struct Chain : Component {
    Ref<SceneObject> next;
    void OnDestroy() override {
      if (next) world().Destroy(*next);
    }
  };
  a.sceneObject().AddComponent<Chain>().next = Ref<SceneObject>(&b.sceneObject());
  world.DestroyAllExceptPersistent({});
  EXPECT_FALSE(b_ref);
  EXPECT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots().front()->name, "keeper");
}

TEST(Hierarchy, ReparentingKeepsOrMovesTheWorldPose) {
  World world;
  SceneObject& parent = world.CreateObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  SceneObject& child = world.CreateObject("child");
  child.transform().SetPosition({0, 0, 5});

  child.transform().SetParent(&parent.transform(), true);
  EXPECT_NEAR(child.transform().position().z, 5, 1e-4);
  EXPECT_NEAR(child.transform().position().x, 0, 1e-4);
  child.transform().SetParent(nullptr, true);

  child.transform().SetParent(&parent.transform(), false);
  // Local (0,0,5) under a parent turned 90° about y: +z turns to +x.
  EXPECT_NEAR(child.transform().position().x, 15, 1e-4);
  EXPECT_NEAR(child.transform().position().z, 0, 1e-4);
  EXPECT_EQ(world.FindByPath("/parent/child"), &child);
  EXPECT_EQ(parent.transform().Find("child"), &child.transform());
  // Points and directions round-trip through local space.
  const Vector3 p{3, -2, 7};
  const Vector3 back = child.transform().TransformPoint(child.transform().InverseTransformPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4);
  EXPECT_NEAR(back.y, p.y, 1e-4);
  EXPECT_NEAR(back.z, p.z, 1e-4);
  const Vector3 d = parent.transform().InverseTransformDirection(Vector3::Right());
  EXPECT_NEAR(d.z, 1, 1e-5);  // after a 90° turn the parent faces world right
}

TEST(Hierarchy, LookupsByTagNameAndPathSeeActiveObjectsUnlessAsked) {
  World world;
  SceneObject& a = world.CreateObject("Field");
  a.tag = "Farm";
  SceneObject& b = world.CreateObject("Field2");
  b.tag = "Farm";
  SceneObject& controller = world.CreateObject("AIContoller");
  world.CreateObject("Node", &controller.transform());
  b.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Farm"), &a);
  EXPECT_EQ(world.FindAllWithTag("Farm").size(), 1u);
  EXPECT_EQ(world.FindByName("Field2"), nullptr);
  EXPECT_EQ(world.FindByName("Field2", true), &b);
  EXPECT_EQ(world.FindByPath("/AIContoller"), &controller);
  EXPECT_NE(world.FindByPath("/AIContoller/Node"), nullptr);
  EXPECT_EQ(world.FindByPath("/AIContoller/Nope"), nullptr);
}

// Lookups by tag read an index that setting a tag keeps current: a retagged object moves, a
// child under an inactive parent is not seen, a destroyed one goes at once from the lookups
// and from the index at the flush, and "Untagged" (not indexed) still finds its objects.
TEST(Hierarchy, TagLookupsFollowRetaggingActivationAndDestruction) {
  World world;
  SceneObject& first = world.CreateObject("Car 1");
  SceneObject& yard = world.CreateObject("Yard");
  SceneObject& second = world.CreateObject("Car 2", &yard.transform());
  SceneObject& third = world.CreateObject("Car 3");
  third.tag = "Vehicle";
  second.tag = "Vehicle";
  first.tag = "Vehicle";
  EXPECT_EQ(world.FindAllWithTag("Vehicle"), (std::vector<SceneObject*>{&first, &second, &third}))
      << "creation order, whatever order the tags were set in";
  EXPECT_EQ(world.CountWithTag("Vehicle"), 3);

  yard.SetActive(false);
  EXPECT_EQ(world.CountWithTag("Vehicle"), 2) << "a child of an inactive object is not seen";
  yard.SetActive(true);

  first.tag = "Trailer";
  EXPECT_EQ(world.FindWithTag("Vehicle"), &second);
  EXPECT_EQ(world.FindWithTag("Trailer"), &first);
  first.tag = first.tag;  // the same tag again changes nothing
  EXPECT_EQ(world.CountWithTag("Trailer"), 1);

  world.Destroy(yard);
  EXPECT_EQ(world.FindAllWithTag("Vehicle"), std::vector<SceneObject*>{&third}) << "dying: gone from lookups at once";
  world.RunFrame(0.02f);
  EXPECT_EQ(world.CountWithTag("Vehicle"), 1);
  SceneObject& late = world.CreateObject("Car 4");
  late.tag = "Vehicle";
  EXPECT_EQ(world.FindAllWithTag("Vehicle"), (std::vector<SceneObject*>{&third, &late}));
  EXPECT_TRUE(world.FindAllWithTag("Untagged").empty()) << "every object left carries a tag";
  world.CreateObject("Plain");
  EXPECT_EQ(world.CountWithTag("Untagged"), 1);
}

}  // namespace
}  // namespace furrow::test
