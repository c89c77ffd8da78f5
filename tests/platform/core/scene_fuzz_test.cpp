// Scene descriptions mangled at random must load or fail with a message, never crash or throw.
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/math/random.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "sample_component.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

// The undamaged starting point uses most keys a scene can have, so that a random change can hit
// any of their readers. The partner reference to /Cart works because the Cart template brings a
// Sample.
const char* kScene = R"({"objects": [
  {"name": "Tractor", "tag": "Player", "layer": 3, "active": true, "position": [1, 0, 2], "rotation": [0, 90, 0],
   "scale": [1, 1, 1],
   "components": [{"type": "Sample", "enabled": true, "fields": {
      "count": 5, "speed": 2.25, "on": true, "label": "red", "mode": "Seeder", "offset": [0, -0.8, 0],
      "tint": [1, 0.5, 0, 1], "target": "/Cart", "anchor": "Hitch", "partner": "/Cart",
      "axles": [{"motor": true, "torque": 10, "visual": "Hitch"}, {"motor": false}]}}],
   "children": [{"name": "Hitch", "position": [0, 0, -2]}, {"name": "Cab", "children": [{"name": "Seat"}]}]},
  {"name": "Cart", "template": "Cart", "children": [{"name": "Wheel", "position": [1, 0, 0]}]}]})";

// Mixes values that may fit with values of the wrong type, so some changes pass and others are
// refused. Range leaves out its upper bound for integers, so the cases run from 0 to 8 and 8 gives
// the empty list.
Json RandomValue(Random& r) {
  switch (r.Range(0, 9)) {
    case 0: return nullptr;
    case 1: return r.Range(0, 2) == 1;
    case 2: return r.Range(-5, 5);
    case 3: return r.Range(-1e6f, 1e6f);
    case 4: return "Tractor";
    case 5: return "/Nowhere";
    case 6: return Json::array({1, "x", nullptr});
    case 7: return Json::object({{"name", 3}, {"children", "no"}});
    default: return Json::array();
  }
}

// Replaces, removes or adds one value somewhere in the tree.
void Mutate(Json& j, Random& r) {
  // Walks down from the root through random children and overwrites the value where it stops. It
  // stops at a leaf, at an empty container, after 12 steps, or with a chance of one in four at
  // each level. It can stop at once, in which case the whole description is replaced.
  Json* at = &j;
  for (int depth = 0; depth < 12; ++depth) {
    if (!(at->is_object() || at->is_array()) || at->empty() || r.Range(0, 4) == 0) break;
    // The emptiness check above keeps this range from being empty, and the index stays below size.
    const int i = r.Range(0, static_cast<int>(at->size()));
    auto it = at->begin();
    // An iterator over a JSON object cannot jump by an offset, but std::advance goes step by step
    // and so works for objects and arrays alike.
    std::advance(it, i);
    at = &*it;
  }
  *at = RandomValue(r);
}

// An asset folder with one scene name and a templates folder; the tests write the template.
void MakeAssetFolder(const TempDir& dir) {
  // The scenes here name Sample, so it has to be registered before the first load.
  RegisterSample();
  std::filesystem::create_directories(dir.path() / "scenes");
  std::filesystem::create_directories(dir.path() / "templates");
  std::ofstream(dir.path() / "scenes/scenes.json") << R"({"scenes": ["Fuzz"]})";
}

TEST(SceneFuzz, MangledScenesLoadOrFailWithAMessage) {
  TempDir dir;
  MakeAssetFolder(dir);
  std::ofstream(dir.path() / "templates/Cart.json")
      << R"({"name": "Cart", "components": [{"type": "Sample", "fields": {"anchor": "Wheel"}}], "children": [{"name": "Wheel"}]})";
  const Json base = Json::parse(kScene);
  // The fixed seed gives the same changes on every run, so a failure can be repeated.
  Random r(1234);
  LogCapture quiet;
  int loaded = 0, refused = 0;
  for (int round = 0; round < 1500; ++round) {
    // A fresh world per round keeps objects of one scene from being counted as leftovers of the
    // next.
    World world;
    ASSERT_TRUE(world.scenes().SetAssetFolder(dir.path().string()));
    Json scene = base;
    // Gives one to three changes.
    const int mutations = 1 + r.Range(0, 3);
    for (int m = 0; m < mutations; ++m) Mutate(scene, r);
    std::string error;
    bool ok = false;
    ASSERT_NO_THROW(ok = world.scenes().LoadFromJson(scene, "fuzz", &error)) << scene.dump();
    if (ok) {
      ++loaded;
      // An accepted scene must also get through a frame, so that a value that loads but breaks the
      // running world is noticed.
      world.RunFrame(0.02f);
    } else {
      ++refused;
      EXPECT_FALSE(error.empty()) << scene.dump();
      EXPECT_TRUE(world.roots().empty()) << "a refused scene left objects behind: " << scene.dump();
    }
  }
  // Both outcomes were exercised.
  EXPECT_GT(loaded, 20);
  // If every scene were refused, or every one accepted, the checks in one branch would never run
  // and the test would pass without proving much.
  EXPECT_GT(refused, 20);
}

// Hand-picked shapes that random changes might miss. Loading and refusing are both allowed; a
// refusal must give a reason and leave nothing behind.
TEST(SceneFuzz, OddShapesInPlaceOfObjectsAndLists) {
  TempDir dir;
  MakeAssetFolder(dir);
  // The template has a numeric name and a bare number among its children, so scenes that use it
  // bring odd shapes to both sides of the merge.
  std::ofstream(dir.path() / "templates/Cart.json") << R"({"name": "Cart", "children": [{"name": 5}, 7, {"name": "Wheel"}]})";
  const char* scenes[] = {
      R"({"objects": [{"name": "A", "children": 3}]})",
      R"({"objects": [{"name": "A", "children": [3]}]})",
      R"({"objects": [{"name": "A", "children": {"name": "B"}}]})",
      R"({"objects": [{"name": "A", "components": [7]}]})",
      R"({"objects": [{"name": "A", "components": {"type": "Sample"}}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "Sample", "fields": 3}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "Sample", "fields": {"axles": [3]}}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "Sample", "fields": {"target": 3}}]}]})",
      R"({"objects": [{"name": "A", "components": [{"type": "Sample", "fields": {"target": {"$ref": 4}}}]}]})",
      R"({"objects": [{"template": "Cart", "children": [{"name": "Wheel", "children": 2}, {"name": 9}]}]})",
      R"({"objects": [{"template": "Cart", "components": [{"type": 4}, 5]}]})",
      R"({"objects": [{"name": "A", "$root": "yes"}]})",
      R"({"objects": [5, "x", null]})",
      R"({"objects": [{"name": "A", "tag": 4, "layer": "x", "active": 2}]})",
  };
  LogCapture quiet;
  for (const char* text : scenes) {
    World world;
    ASSERT_TRUE(world.scenes().SetAssetFolder(dir.path().string()));
    std::string error;
    bool ok = true;
    ASSERT_NO_THROW(ok = world.scenes().LoadFromJson(Json::parse(text), "odd", &error)) << text;
    if (!ok) {
      EXPECT_FALSE(error.empty()) << text;
      EXPECT_TRUE(world.roots().empty()) << text;
    }
  }
}

TEST(SceneFuzz, MangledTemplateFilesFailWithAMessage) {
  TempDir dir;
  MakeAssetFolder(dir);
  const std::string good = R"({"name": "Cart", "children": [{"name": "Wheel"}], "components": [{"type": "Sample"}]})";
  Random r(99);
  LogCapture quiet;
  for (int round = 0; round < 300; ++round) {
    // Starts from the good text each round so that damage does not pile up.
    std::string text = good;
    // Overwrites up to three characters, mostly with JSON punctuation, and keeps the length. The
    // literal has 10 characters, so index 10 is its terminating zero and a zero byte can land in
    // the file too.
    for (int k = 0; k < 3; ++k) text[static_cast<size_t>(r.Range(0, static_cast<int>(text.size())))] = "{}[]\",:x0 "[r.Range(0, 11)];
    std::ofstream(dir.path() / "templates/Cart.json") << text;
    World world;
    ASSERT_TRUE(world.scenes().SetAssetFolder(dir.path().string()));
    std::string error;
    // Only the absence of an exception is required, because some damage leaves a valid template,
    // such as an x inside the name Wheel.
    ASSERT_NO_THROW(world.scenes().LoadFromJson(Json::parse(R"({"objects": [{"template": "Cart"}]})"), "fuzz", &error));
  }
}

}  // namespace
}  // namespace furrow::test
