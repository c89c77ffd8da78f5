// Scene files: what they build, how templates and references resolve, what a malformed file
// says, and how scenes load synchronously and asynchronously.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "sample_component.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

using Json = nlohmann::json;

// Each test gets its own asset folder and a world that reads from it, so a test may rewrite files
// without affecting the others.
class SceneFiles : public ::testing::Test {
 protected:
  // Sample is registered before anything loads because the files name it by type. This runs once
  // per test, and repeating the same registration changes nothing. The files are written before
  // the world is pointed at the folder.
  void SetUp() override {
    RegisterSample();
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "templates");
    // The order of the list gives the scene indices: MainMenu is 0 and GameMap is 1. Broken is
    // listed without a file here; the tests that load it write the file first.
    Write("scenes/scenes.json", R"({"scenes": ["MainMenu", "GameMap", "Broken"]})");
    // "Hitch" and "Wheel" have no leading slash, so they are looked up inside the copy that holds
    // the component, while "/Cart1" in the scene below starts from the world's roots.
    Write("templates/Cart.json", R"({
      "name": "Cart", "tag": "Trailer",
      "components": [{"type": "Sample", "fields": {"count": 7, "anchor": "Hitch",
                       "axles": [{"motor": false, "visual": "Wheel"}]}}],
      "children": [{"name": "Hitch", "position": [0, 0, -2]}, {"name": "Wheel"}]})");
    Write("scenes/MainMenu.json", R"({"objects": [{"name": "Menu"}]})");
    // Tractor refers to Cart1 and Cart2, which come after it in the list, so references can be
    // resolved only once every object exists. Cart2 repeats a component and a child of its
    // template to exercise merging.
    Write("scenes/GameMap.json", R"({"objects": [
      {"name": "Tractor", "position": [1, 0, 2], "rotation": [0, 90, 0],
       "components": [{"type": "Sample", "fields": {
          "count": 5, "speed": 2.25, "on": true, "label": "red", "mode": "Seeder",
          "offset": [0, -0.8, 0], "tint": [1, 0.5, 0], "target": "/Cart1", "partner": "/Cart2",
          "axles": [{"motor": true, "torque": 10}, {"motor": false}]}}]},
      {"template": "Cart", "name": "Cart1"},
      {"template": "Cart", "name": "Cart2", "position": [5, 0, 0],
       "components": [{"type": "Sample", "fields": {"label": "second"}}],
       "children": [{"name": "Hitch", "position": [0, 1, -3]}, {"name": "Extra"}]}]})");
    ASSERT_TRUE(world.scenes().SetAssetFolder(dir.path().string()));
  }
  // Opening the stream truncates an existing file, so a second call replaces the text. The stream
  // is a temporary that closes at the end of the statement, which means the text is on disk before
  // a following load reads it.
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(dir.path() / rel) << text;
  }
  // Declared before world, so it is destroyed after it and the folder exists for as long as the
  // world does.
  TempDir dir;
  World world;
};

TEST_F(SceneFiles, FieldsTemplatesAndReferencesLand) {
  ASSERT_TRUE(world.scenes().LoadNow("GameMap"));
  SceneObject* tractor = world.FindByPath("/Tractor");
  ASSERT_NE(tractor, nullptr);
  Sample* s = tractor->GetComponent<Sample>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 5);
  EXPECT_FLOAT_EQ(s->speed, 2.25f);
  EXPECT_TRUE(s->on);
  EXPECT_EQ(s->label, "red");
  EXPECT_EQ(s->mode, Mode::Seeder);
  EXPECT_EQ(s->offset, Vector3(0, -0.8f, 0));
  // The file gives only three numbers for tint; the missing alpha becomes 1.
  EXPECT_EQ(s->tint, Color(1, 0.5f, 0, 1));
  ASSERT_EQ(s->axles.size(), 2u);
  EXPECT_FLOAT_EQ(s->axles[0].torque, 10);
  EXPECT_FALSE(s->axles[1].motor);
  EXPECT_EQ(s->target.get(), world.FindByPath("/Cart1"));
  EXPECT_EQ(s->partner.get(), world.FindByPath("/Cart2")->GetComponent<Sample>());

  // Each template copy's relative references point inside that copy.
  for (const char* cart : {"/Cart1", "/Cart2"}) {
    // The label is left out of the shared checks because Cart2 overrides it. The count of 7 must
    // hold for both, which shows that overriding one field leaves the template's other fields
    // alone.
    SceneObject* c = world.FindByPath(cart);
    Sample* cs = c->GetComponent<Sample>();
    EXPECT_EQ(c->tag, "Trailer");
    EXPECT_EQ(cs->count, 7);  // from the template
    EXPECT_EQ(cs->anchor.get(), &c->transform().Find("Hitch")->transform());
    ASSERT_EQ(cs->axles.size(), 1u);
    EXPECT_EQ(cs->axles[0].visual.get(), c->transform().Find("Wheel"));
  }
  // Overrides: fields merge into the template's component, children merge by name.
  SceneObject* cart2 = world.FindByPath("/Cart2");
  // The scene's Sample entry is merged into the one from the template; adding it as a separate
  // component would give 2 here.
  EXPECT_EQ(cart2->GetComponents<Sample>().size(), 1u);
  EXPECT_EQ(cart2->GetComponent<Sample>()->label, "second");
  EXPECT_EQ(cart2->transform().Find("Hitch")->localPosition(), Vector3(0, 1, -3));
  EXPECT_NE(cart2->transform().Find("Extra"), nullptr);
  // Hitch is merged by name, Wheel comes from the template and Extra is new, which makes 3. A
  // Hitch that was added instead of merged would make 4.
  EXPECT_EQ(cart2->transform().childCount(), 3);
  EXPECT_EQ(world.scenes().activeSceneName(), "GameMap");
}

// Runs a table of broken files through the same world, each of which must be refused with its
// place and reason while the menu scene stays as it was.
TEST_F(SceneFiles, MalformedFilesNameTheFileObjectAndFieldAndKeepTheCurrentScene) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A message is built from the file, the object's path, the component and field, then the reason.
  // In the nested case the second axle holds 3.5 for a bool, which gives /T/U and
  // Sample.axles[1].motor, counting from 0. The first text contains a real line break so that the
  // reported line has to be 2.
  const Case cases[] = {
      {"{\"objects\": [\n  {\"name\": }]}", "Broken.json: not valid JSON at line 2"},
      {R"({"things": []})", "Broken.json: expected {\"objects\": [...]}"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Nope"}]}]})", "Broken.json: /T: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "T", "components": [{"type": "Sample", "fields": {"speed": "fast"}}]}]})",
       "Broken.json: /T: Sample.speed: expected a number"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Sample", "fields": {"sped": 1}}]}]})",
       "Broken.json: /T: Sample.sped: no such field"},
      {R"({"objects": [{"name": "T", "children": [{"name": "U", "components": [{"type": "Sample", "fields": {"axles": [{}, {"motor": 3.5}]}}]}]}]})",
       "Broken.json: /T/U: Sample.axles[1].motor: expected true or false"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Sample", "fields": {"target": "/Missing"}}]}]})",
       "Broken.json: /T: Sample.target: no object at \"/Missing\""},
      {R"({"objects": [{"name": "T", "components": [{"type": "Sample", "fields": {"mode": "Harrow"}}]}]})",
       "Broken.json: /T: Sample.mode: unknown value \"Harrow\""},
      {R"({"objects": [{"name": "T", "template": "NoSuchTemplate"}]})", "template \"NoSuchTemplate\""},
      {R"({"objects": [{"name": "T", "template": "../scenes/MainMenu"}]})", "invalid template name"},
      {R"({"objects": [{"name": "T", "position": [1, 2]}]})", "Broken.json: /T: position: expected [x, y, z]"},
  };
  // This is the scene that has to survive; without one loaded first, the checks at the end of each
  // round would have nothing to find.
  ASSERT_TRUE(world.scenes().LoadNow("MainMenu"));
  for (const Case& c : cases) {
    // The same file is replaced each round and loaded by the same world, so scene text must be
    // read again on every load. If it were kept from an earlier round, the wrong message would
    // come back.
    Write("scenes/Broken.json", c.text);
    std::string error;
    LogCapture log;
    EXPECT_FALSE(world.scenes().LoadNow("Broken", &error));
    // Matches a part of the text, since the full error may say more around it, as with the
    // template cases that list only a fragment.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    EXPECT_TRUE(log.Contains(c.message)) << log.text();
    // Nothing of the broken scene is left; the menu is still there.
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_NE(world.FindByPath("/Menu"), nullptr);
    EXPECT_EQ(world.scenes().activeSceneName(), "MainMenu");
  }
}

// A misspelt key is a mistake the author wants to hear about, wherever it is; a key starting
// with "_" is a note and loads.
TEST_F(SceneFiles, UnknownKeysAreErrorsAndNotesAreNot) {
  struct Case {
    const char* scene;
    const char* cart;  // templates/Cart.json
    const char* message;  // "" loads
  };
  // A valid template shared by the cases whose mistake is in the scene, so that the expected
  // message can only come from the scene.
  const char* const good_cart = R"({"name": "Cart", "children": [{"name": "Hitch"}]})";
  const Case cases[] = {
      {R"({"objects": [{"name": "T", "postion": [1, 2, 3]}]})", good_cart, "Broken.json: /T: postion: no such key"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Sample", "feilds": {"count": 2}}]}]})", good_cart,
       "Broken.json: /T: Sample.feilds: no such key"},
      {R"({"objects": [{"name": "T", "children": [{"name": "U", "Components": []}]}]})", good_cart,
       "Broken.json: /T/U: Components: no such key"},
      {R"({"objects": [{"template": "Cart", "name": "C"}]})", R"({"name": "Cart", "chidren": []})",
       "Broken.json: /C: chidren: no such key"},
      {R"({"objects": [{"template": "Cart", "name": "C"}]})",
       R"({"name": "Cart", "components": [{"type": "Sample", "enable": false}]})", "Broken.json: /C: Sample.enable: no such key"},
      {R"({"objects": [], "object": []})", good_cart, "Broken.json: object: no such key"},
      {R"({"_comment": "notes", "objects": [{"name": "T", "_note": 1, "components": [
          {"type": "Sample", "_why": "x", "fields": {"_comment": "y", "count": 2}}]}, {"template": "Cart"}]})",
       R"({"_comment": "a cart", "name": "Cart", "children": [{"name": "Hitch", "_comment": "z"}]})", ""},
  };
  ASSERT_TRUE(world.scenes().LoadNow("MainMenu"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Write("scenes/Broken.json", c.scene);
    Write("templates/Cart.json", c.cart);
    World fresh;  // templates are read once per world
    ASSERT_TRUE(fresh.scenes().SetAssetFolder(dir.path().string()));
    std::string error;
    LogCapture log;
    const bool loaded = fresh.scenes().LoadNow("Broken", &error);
    // An empty message marks the case that must load, so the failure checks below are skipped for
    // it.
    if (*c.message == '\0') {
      EXPECT_TRUE(loaded) << error;
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // This world had no scene before the load, so a refused file must leave it with no objects at
    // all, including those built before the mistake was met.
    EXPECT_TRUE(fresh.roots().empty());
  }
}

// Hierarchies as deep as people build them load; the limits are far beyond them, and a
// template that contains itself is told apart from a deep family.
TEST_F(SceneFiles, DeepFamiliesLoadAndEndlessOnesFailWithTheirReason) {
  // Wraps the leaf from the inside out, so the highest number ends up outermost: chain(2) is G1,
  // then G0, then Leaf. For chain(129) the root is therefore /G128, the path the error below
  // names.
  auto chain = [](int generations) {
    Json object = {{"name", "Leaf"}};
    for (int i = 0; i < generations; ++i) object = {{"name", "G" + std::to_string(i)}, {"children", Json::array({object})}};
    return Json{{"objects", Json::array({object})}};
  };
  std::string error;
  EXPECT_TRUE(world.scenes().LoadFromJson(chain(17), "Seventeen", &error)) << error;
  // 128 and 129 sit on either side of the limit. Each generation takes two JSON levels, an object
  // and its children list, so chain(128) is 259 levels deep and stays clear of the separate limit
  // of 512.
  EXPECT_TRUE(world.scenes().LoadFromJson(chain(128), "Deep", &error)) << error;
  EXPECT_FALSE(world.scenes().LoadFromJson(chain(129), "TooDeep", &error));
  EXPECT_NE(error.find("TooDeep: /G128: objects nest more than 128 generations deep"), std::string::npos) << error;

  // Generated in memory, any depth: refused before anything walks it.
  Json deep = {{"name", "Leaf"}};
  // Each level is moved into its parent. Copying would walk the whole tree built so far,
  // recursively and on every round, and could exhaust the stack long before the loader sees it.
  for (int i = 0; i < 100000; ++i) {
    Json parent = {{"name", "G"}, {"children", Json::array()}};
    parent["children"].push_back(std::move(deep));
    deep = std::move(parent);
  }
  // Built with push_back and a move for the same reason: a braced list would copy the deep tree.
  Json generated = {{"objects", Json::array()}};
  generated["objects"].push_back(std::move(deep));
  EXPECT_FALSE(world.scenes().LoadFromJson(generated, "Generated", &error));
  EXPECT_EQ(error, "Generated: lists and objects nest deeper than 512 levels");

  // Loop contains itself as a child and Self names itself as its own template, so neither
  // expansion has an end and both must stop at the nesting limit.
  Write("templates/Loop.json", R"({"name": "Loop", "children": [{"template": "Loop"}]})");
  Write("templates/Self.json", R"({"name": "Self", "template": "Self"})");
  for (const char* name : {"Loop", "Self"}) {
    World fresh;
    ASSERT_TRUE(fresh.scenes().SetAssetFolder(dir.path().string()));
    LogCapture log;
    EXPECT_EQ(fresh.scenes().Instantiate(name), nullptr);
    EXPECT_TRUE(log.Contains("nest more than")) << log.text();
    EXPECT_TRUE(fresh.roots().empty());
  }
}

// Checks that references are bound anew for every instance, both when it comes from a template and
// when it is copied from an object already in the world.
TEST_F(SceneFiles, InstantiatingTemplatesAndCopiesKeepsReferencesStraight) {
  ASSERT_TRUE(world.scenes().LoadNow("GameMap"));
  SceneObject* a = world.scenes().Instantiate("Cart");
  SceneObject* b = world.scenes().Instantiate("Cart");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetComponent<Sample>()->anchor.get(), a->transform().Find("Hitch"));
  EXPECT_EQ(b->GetComponent<Sample>()->anchor.get(), b->transform().Find("Hitch"));

  // A copy of a live object: references inside follow the copy, those outside stay.
  SceneObject* tractor = world.FindByPath("/Tractor");
  // Changed after loading so that the copy can be told apart from a rebuild: the scene file says
  // 2.25, and only the live object has 9.
  tractor->GetComponent<Sample>()->speed = 9;
  SceneObject* copy = world.scenes().Instantiate(*tractor);
  ASSERT_NE(copy, nullptr);
  Sample* cs = copy->GetComponent<Sample>();
  EXPECT_FLOAT_EQ(cs->speed, 9);
  // Cart1 lies outside the copied tractor, so the copy shares the original's target. The cart
  // copied next has its Hitch inside itself and must point to its own.
  EXPECT_EQ(cs->target.get(), world.FindByPath("/Cart1"));
  SceneObject* cart_copy = world.scenes().Instantiate(*world.FindByPath("/Cart1"));
  EXPECT_EQ(cart_copy->GetComponent<Sample>()->anchor.get(), cart_copy->transform().Find("Hitch"));
  LogCapture log;
  EXPECT_EQ(world.scenes().Instantiate("Nope"), nullptr);
  EXPECT_TRUE(log.Contains("template \"Nope\""));
}

TEST_F(SceneFiles, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  ASSERT_TRUE(world.scenes().LoadNow("MainMenu"));
  auto op = world.scenes().LoadSceneAsync("GameMap");
  // Set before any frame runs; otherwise the load could finish and switch scenes before the test
  // looks at it.
  op->allowSceneActivation = false;
  // The bound of 200 frames turns a load that never gets there into a failed check instead of a
  // test that hangs.
  for (int i = 0; i < 200 && op->progress < 0.9f; ++i) world.RunFrame(0.02f);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  // More frames after reaching 0.9 show that the load really waits for permission and is not
  // merely about to finish.
  for (int i = 0; i < 10; ++i) world.RunFrame(0.02f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(world.FindByPath("/Menu"), nullptr);
  EXPECT_EQ(world.FindByPath("/Tractor"), nullptr);
  op->allowSceneActivation = true;
  world.RunFrame(0.02f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(world.FindByPath("/Menu"), nullptr);
  EXPECT_NE(world.FindByPath("/Tractor"), nullptr);
  EXPECT_EQ(world.scenes().activeSceneName(), "GameMap");
}

TEST_F(SceneFiles, ScenesByIndexAndDeferredLoads) {
  EXPECT_EQ(world.scenes().SceneName(0), "MainMenu");
  EXPECT_EQ(world.scenes().SceneIndex("GameMap"), 1);
  ASSERT_TRUE(world.scenes().LoadNow("MainMenu"));
  // A true result means only that the request was accepted; the switch itself happens when the
  // frame below ends.
  EXPECT_TRUE(world.scenes().LoadScene(1));
  EXPECT_NE(world.FindByPath("/Menu"), nullptr);  // not before the end of the frame
  world.RunFrame(0.02f);
  EXPECT_NE(world.FindByPath("/Tractor"), nullptr);
  LogCapture log;
  EXPECT_FALSE(world.scenes().LoadScene(7));
  EXPECT_TRUE(log.Contains("no scene with index 7"));
}

// Game code that loads a scene or fails to instantiate during a frame must not free what the
// frame's update pass is still walking.
TEST_F(SceneFiles, LoadsAndFailedInstantiationsDuringAFrameWaitForItsEnd) {
  // Acts once, in its second Update, after one ordinary frame. It then destroys another object,
  // fails an instantiation and loads a scene, all while the world is still going through its
  // updates.
  struct Meddler : Component {
    int frame = 0;
    Ref<SceneObject> victim;
    void Update() override {
      if (++frame != 2) return;
      if (victim) world().Destroy(*victim);
      LogCapture quiet;
      EXPECT_EQ(world().scenes().Instantiate("NoSuchTemplate"), nullptr);
      EXPECT_TRUE(world().scenes().LoadNow("GameMap"));  // deferred to the frame's end
      // The menu must still be found right after LoadNow has returned true, which shows that the
      // old scene was not torn down inside the update.
      EXPECT_NE(world().FindByPath("/Menu"), nullptr);
    }
  };
  ASSERT_TRUE(world.scenes().LoadNow("MainMenu"));
  SceneObject& a = world.CreateObject("A");
  SceneObject& b = world.CreateObject("B");
  a.AddComponent<Meddler>().victim = Ref<SceneObject>(&b);
  for (int i = 0; i < 3; ++i) b.AddComponent<Sample>();  // more components after the meddler
  // The first frame only brings the counter to 1. The second does the meddling, and the new scene
  // is in place when it returns.
  world.RunFrame(0.02f);
  world.RunFrame(0.02f);
  EXPECT_EQ(world.scenes().activeSceneName(), "GameMap");
  EXPECT_EQ(world.FindByPath("/Menu"), nullptr);
  // A was created by code and not by a scene file, yet it goes with the old scene, together with
  // the component that asked for the load.
  EXPECT_EQ(world.FindByPath("/A"), nullptr);
  EXPECT_NE(world.FindByPath("/Tractor"), nullptr);
}

}  // namespace
}  // namespace furrow::test
