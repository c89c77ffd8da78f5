// The world's per-type lists of running components and its per-frame passes: a list follows
// every way a component starts or stops running, in creation order; the passes call only the
// components that have the hook, and a component's first frame comes as before.
#include <gtest/gtest.h>

#include "probe.h"

namespace furrow::test {
namespace {

class Lamp : public Component {
 public:
  static void Declare(Declaration<Lamp>&) {}
};
class StreetLamp final : public Lamp {};
class Other : public Component {};

std::vector<std::string> Names(World& world) {
  std::vector<std::string> names;
  for (Lamp* l : world.Running<Lamp>()) names.push_back(l->sceneObject().name);
  return names;
}

TEST(ComponentLists, FollowEnablingActivationAndDestructionInCreationOrder) {
  World world;
  SceneObject& a = world.CreateObject("a");
  a.AddComponent<Lamp>();
  EXPECT_EQ(Names(world), (std::vector<std::string>{"a"})) << "the first read builds the list";
  SceneObject& b = world.CreateObject("b", &a.transform());
  StreetLamp& street = b.AddComponent<StreetLamp>();  // a derived type counts too
  SceneObject& c = world.CreateObject("c");
  c.AddComponent<Other>();
  Lamp& late = c.AddComponent<Lamp>();
  EXPECT_EQ(Names(world), (std::vector<std::string>{"a", "b", "c"}));

  street.SetEnabled(false);
  EXPECT_EQ(Names(world), (std::vector<std::string>{"a", "c"})) << "disabled";
  street.SetEnabled(true);
  EXPECT_EQ(Names(world), (std::vector<std::string>{"a", "b", "c"})) << "enabled again: back in its place";
  a.SetActive(false);
  EXPECT_EQ(Names(world), (std::vector<std::string>{"c"})) << "the parent hidden hides the child";
  a.SetActive(true);
  world.Destroy(late);
  world.FlushDestroyed();
  EXPECT_EQ(Names(world), (std::vector<std::string>{"a", "b"})) << "destroyed";
  world.Destroy(a);
  world.FlushDestroyed();
  EXPECT_TRUE(world.Running<Lamp>().empty()) << "the object with its child";
  EXPECT_EQ(world.Running<Other>().size(), 1u);
}

// Counts its frame hooks (Probe has all of them).
class Ticker : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

TEST(ComponentLists, PassesCallOnlyWhatHasTheHookAndNoOneAfterDestruction) {
  Journal journal;  // outlives the world, whose teardown still calls the probe
  World world;
  SceneObject& o = world.CreateObject("o");
  for (int i = 0; i < 50; ++i) o.AddComponent<Other>();  // no hooks: they drop out of the passes
  Ticker& ticker = o.AddComponent<Ticker>();
  Probe& probe = o.AddComponent<Probe>("p", &journal);
  for (int i = 0; i < 3; ++i) world.RunFrame(0.02f);
  EXPECT_EQ(ticker.updates, 3);
  EXPECT_EQ(journal.Count("p.Update"), 3);
  EXPECT_EQ(journal.Count("p.FixedUpdate"), 3);
  EXPECT_EQ(journal.Count("p.LateUpdate"), 3);

  // Added during an Update: not updated in that pass, started before its first.
  Ticker* born = nullptr;
  probe.on_update = [&](Probe&) {
    if (!born) born = &world.CreateObject("new").AddComponent<Ticker>();
  };
  world.RunFrame(0.02f);
  ASSERT_NE(born, nullptr);
  EXPECT_EQ(born->updates, 0);
  world.RunFrame(0.02f);
  EXPECT_EQ(born->updates, 1);

  ticker.SetEnabled(false);
  world.RunFrame(0.02f);
  EXPECT_EQ(ticker.updates, 5) << "disabled: skipped";
  ticker.SetEnabled(true);
  world.RunFrame(0.02f);
  EXPECT_EQ(ticker.updates, 6) << "enabled again: back in the pass";
  world.Destroy(ticker);
  world.RunFrame(0.02f);
  EXPECT_EQ(journal.Count("p.Update"), 8);
}

}  // namespace
}  // namespace furrow::test
