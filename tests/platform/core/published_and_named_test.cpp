// How components find each other across the game's folders: a per-world published singleton,
// references to a component known only by its forward declaration, and the registry that
// refuses a clashing name instead of freeing the first type.
#include <gtest/gtest.h>

#include "platform/scene/component_registry.h"
#include "platform/scene/named_ref.h"
#include "platform/scene/published.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"

namespace furrow {

// Declared before any class of that name exists, as a lower game folder sees it.
FURROW_REFERABLE(Paddock);

namespace test {
namespace {

// The lower component: holds a reference to a Paddock it knows only by name.
class Gate : public Component {
 public:
  Ref<Paddock> paddock;
  static void Declare(Declaration<Gate>& d) { d.Field("paddock", &Gate::paddock); }
};

}  // namespace
}  // namespace test

// The upper component, defined later (in the game: in a folder above).
class Paddock : public Component {
 public:
  int sheep = 0;
  static void Declare(Declaration<Paddock>& d) { d.Field("sheep", &Paddock::sheep); }
};

namespace test {
namespace {

class Hub : public Component {
 public:
  static constexpr Published<Hub> manager{};
  void Awake() override { world().Publish(*this); }
  void OnDestroy() override { world().Withdraw(*this); }
};

TEST(Published, EachWorldSeesItsOwnUntilItIsDestroyed) {
  World first;
  World second;
  EXPECT_EQ(Hub::manager.in(first), nullptr);
  Hub& a = first.CreateObject("A").AddComponent<Hub>();
  Hub& b = second.CreateObject("B").AddComponent<Hub>();
  EXPECT_EQ(Hub::manager.in(first), &a);
  EXPECT_EQ(Hub::manager.in(second), &b);

  {
    // A second one in the same world is refused; the first stays.
    LogCapture log;
    first.CreateObject("A2").AddComponent<Hub>();
    EXPECT_EQ(Hub::manager.in(first), &a);
    EXPECT_TRUE(log.Contains("a second")) << log.text();
  }

  first.Destroy(a.sceneObject());
  first.FlushDestroyed();
  EXPECT_EQ(Hub::manager.in(first), nullptr);
  EXPECT_EQ(Hub::manager.in(second), &b);
}

TEST(NamedRef, LoadsResolvesAndSavesAComponentKnownOnlyByName) {
  ComponentRegistry::Global().Register<Gate>("Gate");
  ComponentRegistry::Global().Register<Paddock>("Paddock");
  World world;
  std::string error;
  const auto scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Gate", "components": [{"type": "Gate", "fields": {"paddock": "/Field"}}]},
    {"name": "Field", "components": [{"type": "Paddock", "fields": {"sheep": 4}}]}]})");
  ASSERT_TRUE(world.scenes().LoadFromJson(scene, "Named", &error)) << error;
  Gate* gate = world.FindByName("Gate")->GetComponent<Gate>();
  Paddock* paddock = world.FindByName("Field")->GetComponent<Paddock>();
  ASSERT_EQ(gate->paddock.get(), paddock);
  EXPECT_EQ(gate->paddock->sheep, 4);
  EXPECT_EQ(FindNamed<Paddock>(*world.FindByName("Field")).get(), paddock);
  EXPECT_EQ(FindNamed<Paddock>(*world.FindByName("Gate")).get(), nullptr);

  const ComponentType* type = ComponentRegistry::Global().Find("Gate");
  SaveContext save;
  EXPECT_EQ(type->decl.FindField("paddock")->save(gate, save), nlohmann::json("/Field"));

  world.Destroy(paddock->sceneObject());
  world.FlushDestroyed();
  EXPECT_EQ(gate->paddock.get(), nullptr);
  EXPECT_TRUE(type->decl.FindField("paddock")->save(gate, save).is_null());

  // A path to an object without the component fails the load with the component's name.
  World other;
  const auto wrong = nlohmann::json::parse(R"({"objects": [
    {"name": "Gate", "components": [{"type": "Gate", "fields": {"paddock": "/Gate"}}]}]})");
  EXPECT_FALSE(other.scenes().LoadFromJson(wrong, "Named", &error));
  EXPECT_NE(error.find("no Paddock component"), std::string::npos) << error;
}

class First : public Component {
 public:
  int a = 1;
  static void Declare(Declaration<First>& d) { d.Field("a", &First::a); }
};
class Second : public Component {
 public:
  static void Declare(Declaration<Second>&) {}
};

TEST(ComponentRegistry, AClashingNameKeepsTheFirstTypeAndSaysSo) {
  ComponentRegistry registry;
  EXPECT_TRUE(registry.Register<First>("Twin"));
  EXPECT_TRUE(registry.Register<First>("Twin"));  // the same registration again: nothing changes
  LogCapture log;
  EXPECT_FALSE(registry.Register<Second>("Twin"));
  EXPECT_TRUE(log.Contains("\"Twin\" is registered already")) << log.text();
  EXPECT_FALSE(registry.Register<First>("Other"));
  // Both lookups still lead to the first type, whole.
  const ComponentType* by_name = registry.Find("Twin");
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(registry.Find(typeid(First)), by_name);
  EXPECT_EQ(registry.Find(typeid(Second)), nullptr);
  EXPECT_EQ(registry.Find("Other"), nullptr);
  EXPECT_NE(by_name->decl.FindField("a"), nullptr);
  EXPECT_NE(dynamic_cast<First*>(by_name->create().get()), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace furrow
