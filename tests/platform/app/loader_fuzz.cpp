/*
 * Turns a handful of JSON seeds into damaged input files and plays one set of them through a
 * freshly built world. Mutate picks a scene seed and passes the texts it wants damaged to Mangle,
 * which changes the parsed tree first and sometimes the written text afterwards; Run writes the
 * four files, loads them, steps some frames and checks messages and leftovers. Every random choice
 * draws from the one generator the caller passes in, so a seed number repeats a run, and adding or
 * removing a draw changes every input after it. The constructor must have copied the shipped
 * templates into the folder before Run, because the seeds refer to one of them by name.
 */
#include "loader_fuzz.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app/automation_script.h"
#include "platform/app/state_dump.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/core_components.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/window/presentation_services.h"
#include "support/temp_dir.h"

namespace furrow::test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Two buttons, an animator, a render target, a sprite cut from a texture, a plane and a yard of
// placed copies: the parts whose fields point at each other or multiply.
const char* kOwnSeed = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 5, -10],
   "components": [{"type": "Camera", "fields": {"rect": [0, 0, 1, 1], "fieldOfView": 60}}]},
  {"name": "Map", "position": [0, 40, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "fields": {"orthographic": true, "depth": -1,
      "targetTexture": {"renderTarget": "FuzzMap", "width": 64, "height": 64}}}]},
  {"name": "Ground", "components": [{"type": "MeshFilter", "fields": {"shape": "plane", "size": [20, 1, 20], "segments": 4}},
                                    {"type": "MeshRenderer", "fields": {"material": {"shader": "Standard", "mainTexture": "Grass"}}},
                                    {"type": "BoxCollider", "fields": {"size": [20, 0.1, 20]}}]},
  {"name": "Arm", "components": [{"type": "Animator", "fields": {
      "parameters": [{"name": "up", "value": true}],
      "tracks": [{"parameter": "up", "component": "Transform", "field": "localEulerAngles",
                  "off": [0, 0, 0], "on": [30, 0, 0], "seconds": 0.1},
                 {"parameter": "up", "component": "Animator", "field": "unscaledTime",
                  "off": false, "on": true, "seconds": 0.1}]}}],
   "children": [{"name": "Tip", "position": [0, 1, 0]}]},
  {"name": "Crate", "template": "Cart", "position": [2, 1, 0]},
  {"name": "Yard", "components": [{"type": "Placement", "fields": {"template": "Cart", "name": "Parked",
     "poses": [[4, 0, 2]], "lines": [{"points": [[0, 0, 0], [0, 0, 12]], "spacing": 12}],
     "grids": [{"origin": [20, 0, 0], "columns": 1, "rows": 1, "step": [3, 3]}]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "A", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 1]}},
       {"type": "Image", "fields": {"sprite": {"texture": "Checker", "rect": [0, 0, 32, 32], "name": "Cut"}}},
       {"type": "Button", "fields": {"onClick": [{"target": "/Arm", "method": "Animator.Flip", "argument": "up"}]}}]},
    {"name": "B", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [1, 1]}},
       {"type": "Image", "fields": {"sprite": "RoundedPanel", "type": "Sliced"}},
       {"type": "Button", "fields": {"onClick": [{"target": "/Canvas/A", "method": "SceneObject.SetActive", "argument": true}]}}]}]}]})";

// Cart reaches the world by three routes: the Crate object, the Yard's Placement and the
// Instantiate call at the end of Run, so one damaged template is tried in all of them. Its Wheel
// child names a further template, one the constructor copies, which makes the nesting two deep.
const char* kTemplateSeed = R"({"name": "Cart", "components": [
  {"type": "RigidBody", "fields": {"mass": 50}}, {"type": "BoxCollider", "fields": {"size": [1, 1, 2]}},
  {"type": "MeshFilter", "fields": {"shape": "box", "size": [1, 1, 2]}}, {"type": "MeshRenderer"}],
  "children": [{"name": "Wheel", "template": "TestMeshGround", "position": [0, -0.5, 0]}]})";

// The paths under /Canvas/Panel do not exist in kOwnSeed, so with that seed these actions aim at
// objects that are not there.
const char* kScriptSeed = R"([
  {"at": 0, "do": "tap", "x": 160, "y": 180},
  {"at": 0.05, "do": "press", "path": "/Canvas/B"},
  {"at": 0.05, "do": "press", "path": "/Canvas/Panel/Gate Button"},
  {"at": 0.1, "do": "call", "path": "/Arm", "op": "Animator.Flip", "arg": "up"},
  {"do": "set", "path": "/Ground", "field": "MeshFilter.segments", "value": 8},
  {"do": "set", "path": "/Cam", "field": "Camera.rect", "value": [0, 0, 0.5, 0.5]},
  {"do": "key", "key": "w"},
  {"do": "axis", "axis": "Horizontal", "value": 0.5},
  {"do": "tilt", "value": [0, 0, -1]},
  {"after": 0.05, "do": "drag", "from": [10, 10], "to": [300, 200], "seconds": 0.1},
  {"do": "touch", "x": 100, "y": 100, "phase": "down", "finger": 1},
  {"do": "touch", "x": 110, "y": 100, "phase": "move", "finger": 1},
  {"do": "touch", "x": 110, "y": 100, "phase": "up", "finger": 1},
  {"do": "wait", "seconds": 0.1},
  {"do": "set", "path": "/Canvas/Panel/Sun Slider", "field": "Slider.value", "value": 0.3},
  {"at": 0.35, "do": "quit"}])";

// Run loads the scene called Fuzz, so that name has to stay in the list. Nothing here writes a
// file for Other.
const char* kSceneListSeed = R"({"scenes": ["Fuzz", "Other"]})";

constexpr float kFrameTime = 0.05f;
// With a clock that advances by the full step, the script sees the times 0, 0.05 and so on up to
// 0.35, so the seed's quit at 0.35 falls on the eighth and last pass. Fewer frames would leave the
// last actions of the script untried.
constexpr int kFrames = 8;

// A file that cannot be opened gives an empty string, not an error; in the constructor Json::parse
// then throws on it.
std::string ReadFile(const fs::path& path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before a loader
// opens the file.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// --- Mutations of the tree -----------------------------------------------------------------

// Strings that mean something somewhere: names, paths, types, fields, operations.
const char* const kWords[] = {
    "Cart", "/Canvas/A", "/Canvas/B", ".", "..", "/", "", "Arm", "Tip", "Animator", "tracks", "parameters",
    "Animator.tracks", "Button.Click", "Toggle.Click", "Animator.Flip", "SceneObject.SetActive", "onClick",
    "Transform", "localScale", "segments", "MeshFilter", "Camera", "rect", "Image", "sprite", "renderTarget",
    "width", "height", "name", "texture", "at_point", "template", "children", "components", "fields",
    "postion", "feilds", "_comment", "inf", "-inf", "nan", "RoundedPanel", "Checker", "FuzzMap"};

// All twenty outcomes are equally likely. The whole numbers sit just past the 32-bit limits:
// 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits. The doubles 1e308 and -1e39 do
// not fit a float, and 1e-300 becomes zero in one.
Json HostileValue(std::mt19937_64& r) {
  // Gives 0 to n - 1; n must be above zero, since it is the divisor.
  auto pick = [&](int n) { return static_cast<int>(r() % static_cast<unsigned>(n)); };
  switch (pick(20)) {
    case 0: return nullptr;
    case 1: return pick(2) == 1;
    case 2: return pick(11) - 5;
    case 3: return 2147483647;
    case 4: return 2147483648LL;
    case 5: return -2147483649LL;
    case 6: return 4294967297LL;
    case 7: return 18446744073709551615ULL;
    case 8: return 1e308;
    case 9: return -1e39;
    case 10: return 1e-300;
    case 11: return 100000;
    case 12: return kWords[pick(static_cast<int>(std::size(kWords)))];
    case 13: return std::string(static_cast<size_t>(pick(3000)), 'x');
    case 14: return Json::array({0.5, "x", nullptr});
    case 15: return Json::object({{"name", 3}, {"children", "no"}});
    case 16: return Json::array({0, 0, 1, 1});
    case 17: return Json::object({{"renderTarget", "T"}, {"width", "wide"}, {"height", nullptr}});
    case 18: {
      // Deep but within what a file may hold, so the structure is what gets tested.
      Json deep = 1;
      // Wraps the value zero to 59 times, so a count of 2 gives [[1]].
      for (int i = pick(60); i > 0; --i) deep = Json::array({std::move(deep)});
      return deep;
    }
    default: return Json::array();
  }
}

// A random node of the tree (the root included).
Json* RandomNode(Json& j, std::mt19937_64& r) {
  Json* at = &j;
  for (int depth = 0; depth < 40; ++depth) {
    // A leaf or an empty container ends the walk, and testing for empty here keeps the size below
    // from being a zero divisor. Otherwise there is one chance in ten to stop at each level, so
    // about a tenth of the picks are the root itself.
    if (!(at->is_object() || at->is_array()) || at->empty() || r() % 10 == 0) break;
    auto it = at->begin();
    // Iterators over a JSON object cannot jump (adding an offset to one throws), so std::advance
    // steps them one by one.
    std::advance(it, static_cast<long>(r() % at->size()));
    at = &*it;
  }
  return at;
}

// Makes at most one change: dropping from a leaf, adding a key to something that is not an object
// or copying into a leaf does nothing. The node may be the root, in which case the whole document
// can become a single number or string.
void MutateTree(Json& j, std::mt19937_64& r) {
  Json* at = RandomNode(j, r);
  switch (r() % 6) {
    case 0:
    case 1:
      *at = HostileValue(r);
      break;
    case 2:  // a word for a string, an edge for a number: the shape stays, the meaning goes
      if (at->is_string()) {
        *at = kWords[r() % std::size(kWords)];
      } else if (at->is_number()) {
        // These are doubles, so a whole number is written back with a fraction: 100000 becomes
        // 100000.0 in the file, even for a field that expects an integer.
        const double edges[] = {0, -1, 0.5, 1e6, 1e30, -1e30, 100000, 2147483647, 1e-30};
        *at = edges[r() % std::size(edges)];
      } else {
        *at = HostileValue(r);
      }
      break;
    case 3:  // drop a key or an element
      if (at->is_object() && !at->empty()) {
        auto it = at->begin();
        std::advance(it, static_cast<long>(r() % at->size()));
        at->erase(it);
      } else if (at->is_array() && !at->empty()) {
        at->erase(static_cast<size_t>(r() % at->size()));
      }
      break;
    case 4:  // a key of some other place, or a misspelt one
      // Only an object may be indexed by key; a string or number would throw. If the word is
      // already a key there, its value is overwritten.
      if (at->is_object()) (*at)[kWords[r() % std::size(kWords)]] = HostileValue(r);
      break;
    default: {  // a copy of one part somewhere else: components move, tracks aim at themselves
      // Has to be a copy, not a reference: the target may be the same node, lie inside it or
      // contain it, and inserting can move or change the original.
      const Json copy = *RandomNode(j, r);
      Json* to = RandomNode(j, r);
      if (to->is_array()) to->push_back(copy);
      else if (to->is_object()) (*to)[kWords[r() % std::size(kWords)]] = copy;
      break;
    }
  }
}

// --- Mutations of the text ------------------------------------------------------------------

// Numbers no double or int holds, written as text because a JSON value cannot hold them.
const char* const kHostileNumbers[] = {"1e400",  "-1e400", "1e-400", "99999999999999999999", "-99999999999999999999",
                                       "4294967297", "2147483648", "-2147483649", "18446744073709551616",
                                       "1e39", "-0", "9223372036854775808"};

// Where the number tokens outside strings start and end.
std::vector<std::pair<size_t, size_t>> NumberTokens(const std::string& s) {
  // Each pair is a start and the position just past the end: {"w": 64} gives (6, 8).
  std::vector<std::pair<size_t, size_t>> tokens;
  bool in_string = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (in_string) {
      // Skips the escaped character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = i + 1;
      while (end < s.size() && std::string_view("0123456789.eE+-").find(s[end]) != std::string_view::npos) ++end;
      tokens.emplace_back(i, end);
      // The loop's own increment then lands on the first character after the token.
      i = end - 1;
    }
  }
  return tokens;
}

void MutateText(std::string& s, std::mt19937_64& r) {
  // The cases below take remainders by the size, which must not be zero.
  if (s.empty()) return;
  switch (r() % 5) {
    case 0:
    case 1: {  // an impossible number
      const auto tokens = NumberTokens(s);
      if (tokens.empty()) break;
      const auto [from, to] = tokens[r() % tokens.size()];
      s.replace(from, to - from, kHostileNumbers[r() % std::size(kHostileNumbers)]);
      break;
    }
    case 2: {  // nesting far deeper than any scene needs
      const auto tokens = NumberTokens(s);
      if (tokens.empty()) break;
      const auto [from, to] = tokens[r() % tokens.size()];
      // The readers refuse nesting beyond 512 levels. A depth of 300 can get past that limit and
      // reach the loader, while 3000 and 30000 are for the refusal itself.
      const size_t depths[] = {300, 3000, 30000};
      const size_t depth = depths[r() % std::size(depths)];
      const bool objects = r() % 2 == 0;
      std::string deep;
      for (size_t i = 0; i < depth; ++i) deep += objects ? "{\"a\":" : "[";
      deep += "1";
      // One closing mark for each opening one, so the text stays well formed and only its depth is
      // at issue: two object levels give {"a":{"a":1}}.
      deep.append(depth, objects ? '}' : ']');
      s.replace(from, to - from, deep);
      break;
    }
    case 3: {  // a few bytes changed
      // One to three changes, which may hit the same position twice. The literal holds 14
      // characters, so the remainder by 14 stays clear of its terminating null; change both
      // together.
      for (int k = 1 + static_cast<int>(r() % 3); k > 0; --k)
        s[r() % s.size()] = "{}[]\",:0e.-x \\"[r() % 14];
      break;
    }
    default:  // cut short
      // The new length is 0 to size - 1, so at least one character goes. If nothing is left, Run
      // takes the empty text as a request for the seed.
      s.resize(r() % s.size());
      break;
  }
}

// The tree changes come first because the text may no longer parse once MutateText has touched it.
// That happens for one text in five, and at most once.
std::string Mangle(const Json& seed, std::mt19937_64& r, int tree_mutations) {
  Json j = seed;
  for (int m = 0; m < tree_mutations; ++m) MutateTree(j, r);
  std::string text = j.dump(1);
  if (r() % 5 == 0) MutateText(text, r);
  return text;
}

}  // namespace

void RegisterFuzzComponents() {
  RegisterPresentationComponents();
  RegisterPhysicsComponents();
  RegisterCoreComponents();
}

LoaderFuzz::LoaderFuzz(fs::path folder) : folder_(std::move(folder)) {
  const fs::path shipped = fs::path(FURROW_SOURCE_DIR) / "assets";
  // copy_file does not create missing folders, so these must exist first.
  fs::create_directories(folder_ / "scenes");
  fs::create_directories(folder_ / "templates");
  for (const char* name : {"TestMeshGround", "TestVehicle"})
    fs::copy_file(shipped / "templates" / (std::string(name) + ".json"), folder_ / "templates" / (std::string(name) + ".json"),
                  fs::copy_options::overwrite_existing);
  // Parsing once here means a broken seed throws when the object is built, not in the middle of a
  // round.
  scene_seeds_.push_back(Json::parse(kOwnSeed));
  // The shipped scenes made of platform parts only.
  for (const char* name : {"Demo", "MainMenu"}) scene_seeds_.push_back(Json::parse(ReadFile(shipped / "scenes" / (std::string(name) + ".json"))));
  template_seed_ = Json::parse(kTemplateSeed);
  script_seed_ = Json::parse(kScriptSeed);
}

FuzzInput LoaderFuzz::Mutate(std::mt19937_64& r) const {
  FuzzInput in;
  const Json& scene = scene_seeds_[r() % scene_seeds_.size()];
  // One round in four gets two to four changes and the others get one, so many scenes stay close
  // enough to valid to load.
  in.scene = Mangle(scene, r, r() % 4 == 0 ? 2 + static_cast<int>(r() % 3) : 1);
  in.templ = r() % 3 == 0 ? Mangle(template_seed_, r, 1 + static_cast<int>(r() % 2)) : template_seed_.dump();
  in.script = r() % 2 == 0 ? Mangle(script_seed_, r, 1 + static_cast<int>(r() % 3)) : script_seed_.dump();
  // Kept rare because a refused list makes Run skip the scene load and all its frames.
  in.scene_list = r() % 10 == 0 ? Mangle(Json::parse(kSceneListSeed), r, 1) : kSceneListSeed;
  in.async = r() % 4 == 0;
  return in;
}

namespace {

// A message the player or developer can act on: one line, naming the file it is about.
testing::AssertionResult IsOneLineAbout(const std::string& message, const std::string& file) {
  // The first check that fails gives the reason. The name may stand anywhere in the message, so
  // Fuzz is also found in Fuzz.json.
  if (message.empty()) return testing::AssertionFailure() << "no message";
  if (message.find('\n') != std::string::npos) return testing::AssertionFailure() << "more than one line: " << message;
  if (message.find(file) == std::string::npos) return testing::AssertionFailure() << "does not name " << file << ": " << message;
  return testing::AssertionSuccess();
}

}  // namespace

FuzzOutcome LoaderFuzz::Run(const FuzzInput& in) {
  FuzzOutcome out;
  // All four files are rewritten every round, with the seed where a text is empty, so nothing from
  // the previous round carries over.
  WriteFile(folder_ / "scenes" / "Fuzz.json", in.scene.empty() ? Json::parse(kOwnSeed).dump() : in.scene);
  WriteFile(folder_ / "templates" / "Cart.json", in.templ.empty() ? kTemplateSeed : in.templ);
  WriteFile(folder_ / "script.json", in.script.empty() ? kScriptSeed : in.script);
  WriteFile(folder_ / "scenes" / "scenes.json", in.scene_list.empty() ? kSceneListSeed : in.scene_list);

  // Declared before the world so that it is in place for everything the world logs and outlives
  // it.
  LogCapture log;
  World world;
  PresentationServices services;
  services.display.SetScreenSize(320, 180);
  services.Attach(world);
  auto physics = std::make_unique<PhysicsWorld>(world);
  std::string error;
  const bool listed = world.scenes().SetAssetFolder(folder_.string(), &error);
  // With a refused list no scene is loaded, but the script below is still read and judged.
  if (!listed) {
    EXPECT_TRUE(IsOneLineAbout(error, "scenes.json"));
  } else if (in.async) {
    auto op = world.scenes().LoadSceneAsync("Fuzz");
    // An asynchronous load is driven by frames. The limit of ten turns one that never finishes
    // into a failed check instead of an endless loop.
    for (int frame = 0; frame < 10 && !op->isDone; ++frame) world.RunFrame(kFrameTime);
    EXPECT_TRUE(op->isDone) << "an asynchronous load did not finish";
    out.scene_loaded = op->isDone && !op->failed;
    if (op->failed) {
      // This way of loading hands back no error text, so the message is looked for in the captured
      // log.
      EXPECT_TRUE(log.Contains("error: ")) << "a failed load said nothing";
      EXPECT_TRUE(world.roots().empty()) << "a refused scene left objects behind";
    }
  } else {
    out.scene_loaded = world.scenes().LoadNow("Fuzz", &error);
    if (!out.scene_loaded) {
      EXPECT_TRUE(IsOneLineAbout(error, "Fuzz"));
      EXPECT_TRUE(world.roots().empty()) << "a refused scene left objects behind";
    }
  }

  AutomationScript script;
  const std::string script_path = (folder_ / "script.json").string();
  // Without this, a script that failed silently would be judged by the message the scene left
  // behind.
  error.clear();
  out.script_loaded = script.LoadFile(script_path, error);
  if (!out.script_loaded) {
    EXPECT_TRUE(IsOneLineAbout(error, script_path));
  }

  if (out.scene_loaded) {
    double run_time = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      if (out.script_loaded) {
        script.Apply(world, run_time);
        // Leaves before the frame runs, so the frame in which the script quits is not played.
        if (script.quitRequested()) break;
      }
      world.RunFrame(kFrameTime);
      services.AfterFrame(world, false);  // as the headless presenter does
      // Script time follows the clock's unscaled step, so a changed time scale does not shift when
      // actions are due.
      run_time += world.clock().unscaledDeltaTime;
    }
    const size_t roots = world.roots().size();
    // Either result is acceptable, since the template may be damaged; what counts is that a
    // refusal adds no root to the number taken just before.
    if (!world.scenes().Instantiate("Cart")) {
      EXPECT_EQ(world.roots().size(), roots) << "a refused template left objects behind";
    }
    world.RunFrame(kFrameTime);
    // The replace handler matters: by default dump throws on a string that is not valid UTF-8, and
    // here it substitutes a replacement character.
    EXPECT_FALSE(DumpWorld(world).dump(-1, ' ', false, Json::error_handler_t::replace).empty());
  }
  // The order matters: objects and waiting tasks go while physics still exists, and physics goes
  // while the world it was built on is still alive.
  world.DestroyAllExceptPersistent();
  world.tasks().Clear();
  physics.reset();
  return out;
}

}  // namespace furrow::test
