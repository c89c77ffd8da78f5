/*
 * Keeps the list of scene names and swaps the world's scene. Loading ends the same way on all
 * routes: the new objects are built asleep, the old ones are destroyed, then the new ones wake.
 * Scene requests by name made while a frame runs wait for AfterFrame, which also moves the
 * asynchronous loads on by one stage. Single objects, made from a template or copied from a live
 * one, pass through the same builder but wake before the call returns. The asset folder must be
 * set before scenes can be found by name.
 */
#include "platform/scene/scene_manager.h"


#include "platform/runtime/log.h"
#include "platform/scene/json_read.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/world.h"

namespace furrow {

using Json = nlohmann::json;

// An asynchronous load advances one stage per frame on the main thread: read the file, parse
// it, expand its templates, then hold until activation is allowed. Stepping by frames instead
// of a worker thread keeps runs repeatable: the same script activates the scene on the same
// frame every time.
struct SceneManager::AsyncLoad {
  // Shared with the caller, who follows progress through it and may hold back activation.
  std::shared_ptr<SceneLoadOperation> op;
  int stage = 0;
  std::string text;
  Json objects;
};

namespace {

// The first key of a file's top object other than `expected` and the notes.
const std::string* FirstKeyOtherThan(const Json& top, std::string_view expected) {
  for (auto it = top.begin(); it != top.end(); ++it)
    if (it.key() != expected && !IsNoteKey(it.key())) return &it.key();
  return nullptr;
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

// Defaulted here, where AsyncLoad is complete: the list of unique_ptrs to it cannot be destroyed
// without the full type.
SceneManager::~SceneManager() = default;

// Names are collected aside and replace the old list once the file has proved good. A failed read
// keeps the earlier names, while the folders have already changed.
bool SceneManager::SetAssetFolder(const std::string& folder, std::string* error) {
  asset_folder_ = folder;
  templates_.SetFolder(folder + "/templates");
  Json list;
  std::string err;
  const std::string path = folder + "/scenes/scenes.json";
  std::vector<std::string> names;
  if (ReadJsonFile(path, list, err)) {
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
      err = path + ": expected {\"scenes\": [names...]}";
    } else if (const std::string* key = FirstKeyOtherThan(list, "scenes")) {
      err = path + ": " + *key + ": no such key (the list has \"scenes\")";
    }
    for (size_t i = 0; err.empty() && i < list["scenes"].size(); ++i) {
      const Json& n = list["scenes"][i];
      // Names, not paths: a scene file lives in the scenes folder.
      if (!n.is_string() || n.get_ref<const std::string&>().empty() ||
          n.get_ref<const std::string&>().find_first_of("/\\") != std::string::npos)
        err = path + ": scenes[" + std::to_string(i) + "]: expected a scene name";
      else names.push_back(n.get<std::string>());
    }
  }
  if (!err.empty()) {
    if (error) *error = log::OneLine(err);
    log::Error(err);
    return false;
  }
  names_ = std::move(names);
  return true;
}

std::string SceneManager::SceneName(int index) const {
  if (index < 0 || index >= sceneCount()) return {};
  return names_[static_cast<size_t>(index)];
}

int SceneManager::SceneIndex(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::ScenePath(const std::string& name) const {
  return asset_folder_ + "/scenes/" + name + ".json";
}

// Returns whether the request was accepted, not whether the scene loaded. There is one slot: with
// two calls before the next AfterFrame, the later name wins.
bool SceneManager::LoadScene(std::string_view name) {
  if (SceneIndex(name) < 0) {
    log::Error("no scene named \"" + std::string(name) + "\"");
    return false;
  }
  pending_sync_ = std::string(name);
  return true;
}

bool SceneManager::LoadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    log::Error("no scene with index " + std::to_string(index));
    return false;
  }
  return LoadScene(names_[static_cast<size_t>(index)]);
}

namespace {

// A scene file is {"objects": [...]}; takes the list out of it.
bool TakeObjects(Json& scene, const std::string& where, Json& objects, std::string& error) {
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    error = where + ": expected {\"objects\": [...]}";
    return false;
  }
  if (const std::string* key = FirstKeyOtherThan(scene, "objects")) {
    error = where + ": " + *key + ": no such key (a scene has \"objects\")";
    return false;
  }
  // Moved, not copied, so `scene` loses its list. LoadFromJson therefore works on its own copy.
  objects = std::move(scene["objects"]);
  return true;
}

}  // namespace

bool SceneManager::Prepare(const std::string& name, Json& objects, std::string& error) {
  Json scene;
  return ReadJsonFile(ScenePath(name), scene, error) && TakeObjects(scene, ScenePath(name), objects, error);
}

bool SceneManager::Activate(const Json& objects, const std::string& name, const std::string& file,
                            std::string& error) {
  // Build the new scene beside the old one without waking anything, so a broken file costs
  // nothing; only then does the old scene go and the new one wake.
  SceneBuilder builder(world_, templates_);
  BuildResult built = builder.Build(objects, nullptr, file);
  if (!built.ok()) {
    error = built.error;
    return false;
  }
  // Refs instead of plain pointers: waking one root runs component code that may destroy another,
  // and the test below skips a root that is gone. The active name is set before that, so
  // components already see the new one as they wake.
  std::vector<Ref<SceneObject>> fresh(built.roots.begin(), built.roots.end());
  world_.DestroyAllExceptPersistent(built.roots);
  active_name_ = name;
  for (auto& r : fresh)
    if (r) world_.AwakeSubtree(*r);
  return true;
}

// Inside a frame this becomes a LoadScene request: true then means queued, and `error` stays
// untouched. Outside a frame, true means the new scene is in place.
bool SceneManager::LoadNow(std::string_view name, std::string* error) {
  if (world_.inFrame()) {
    // Replacing the scene under the running update passes would free what they are walking.
    return LoadScene(name);
  }
  std::string err;
  Json objects;
  const std::string n(name);
  bool ok = SceneIndex(name) >= 0;
  if (!ok) err = "no scene named \"" + n + "\"";
  ok = ok && Prepare(n, objects, err) && Activate(objects, n, ScenePath(n), err);
  if (!ok) {
    log::Error(err);
    if (error) *error = log::OneLine(err);
  }
  return ok;
}

bool SceneManager::LoadFromJson(const Json& scene, const std::string& name, std::string* error) {
  std::string err;
  Json copy, objects;
  // Checked before copying, since copying nested JSON recurses once per level.
  bool ok = NestsWithinLimit(scene);
  if (!ok) err = name + ": lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  if (ok) copy = scene;
  ok = ok && TakeObjects(copy, name, objects, err);
  // Refused instead of queued: the pending slot holds a name, not a scene.
  if (ok && world_.inFrame()) {
    ok = false;
    err = name + ": a scene from memory cannot replace the running one during a frame";
  }
  ok = ok && Activate(objects, name, name, err);
  if (!ok) {
    log::Error(err);
    if (error) *error = log::OneLine(err);
  }
  return ok;
}

// Never returns null: an unknown name gives an operation that is already done and failed.
// Otherwise work starts in the next AfterFrame; with activation allowed and no error, four calls
// take progress through 0.3, 0.6, 0.9 and 1.0.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = std::string(name);
  if (SceneIndex(name) < 0) {
    log::Error("no scene named \"" + std::string(name) + "\"");
    op->failed = op->isDone = true;
    return op;
  }
  auto load = std::make_unique<AsyncLoad>();
  load->op = op;
  async_.push_back(std::move(load));
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int index) {
  // An index out of range yields an empty name, which SetAssetFolder does not let into the list,
  // so it fails like an unknown name.
  return LoadSceneAsync(SceneName(index));
}

SceneObject* SceneManager::Instantiate(std::string_view template_name, Transform* parent) {
  Json desc = {{"template", std::string(template_name)}};
  SceneBuilder builder(world_, templates_);
  BuildResult built = builder.Build(Json::array({desc}), parent, "template " + std::string(template_name));
  if (!built.ok()) {
    log::Error(built.error);
    return nullptr;
  }
  world_.AwakeSubtree(*built.roots.front());
  return built.roots.front();
}

SceneObject* SceneManager::Instantiate(const SceneObject& original, Transform* parent) {
  // The description stores outside references as indexes into this list, so Build must get the
  // same list in the same order.
  std::vector<Ref<Object>> outside;
  Json desc = DescribeObject(original, &outside);
  SceneBuilder builder(world_, templates_);
  BuildResult built = builder.Build(Json::array({desc}), parent, "copy of " + original.Path(), &outside);
  if (!built.ok()) {
    log::Error(built.error);
    return nullptr;
  }
  world_.AwakeSubtree(*built.roots.front());
  return built.roots.front();
}

namespace {

// Strips the description before anything is built, so components other than the two kept types are
// never created. The layer is forced on the whole subtree.
void KeepOnlyTheLook(Json& desc, int layer) {
  desc["layer"] = layer;
  if (Json* comps = desc.contains("components") ? &desc["components"] : nullptr) {
    Json kept = Json::array();
    for (Json& c : *comps) {
      const std::string type = c.value("type", "");
      if (type == "MeshFilter" || type == "MeshRenderer") kept.push_back(std::move(c));
    }
    *comps = std::move(kept);
  }
  if (desc.contains("children"))
    for (Json& child : desc["children"]) KeepOnlyTheLook(child, layer);
}

}  // namespace

SceneObject* SceneManager::InstantiateLook(const SceneObject& original, Transform* parent, int layer) {
  Json desc = DescribeObject(original, nullptr);
  KeepOnlyTheLook(desc, layer);
  // Just the root is switched on; children keep their own active flag, so a part hidden in the
  // original stays hidden.
  desc["active"] = true;
  SceneBuilder builder(world_, templates_);
  BuildResult built = builder.Build(Json::array({desc}), parent, "look of " + original.Path(), nullptr);
  if (!built.ok()) {
    log::Error(built.error);
    return nullptr;
  }
  world_.AwakeSubtree(*built.roots.front());
  return built.roots.front();
}

// Call it once the frame is over: LoadNow inside a frame would merely queue the name again.
void SceneManager::AfterFrame() {
  if (!pending_sync_.empty()) {
    std::string name = std::move(pending_sync_);
    // Emptied before loading, because components woken by the load may call LoadScene; clearing
    // afterwards would lose their request.
    pending_sync_.clear();
    LoadNow(name);
  }
  for (auto& a : async_) {
    SceneLoadOperation& op = *a->op;
    if (op.isDone) continue;
    std::string err;
    const std::string path = ScenePath(op.sceneName);
    // In this switch `continue` means the stage is finished or waiting and goes on to the next
    // load, while `break` drops to the failure lines below it.
    switch (a->stage) {
      case 0: {  // read
        if (!ReadTextFile(path, a->text, err)) break;
        op.progress = 0.3f;
        ++a->stage;
        continue;
      }
      case 1: {  // parse
        Json scene;
        if (!ParseJsonText(a->text, path, scene, err) || !TakeObjects(scene, path, a->objects, err)) break;
        a->text.clear();
        op.progress = 0.6f;
        ++a->stage;
        continue;
      }
      case 2: {  // expand templates, so activation only builds
        // Expanded objects have no "template" entry left, so the expansion inside Activate has no
        // template to look up. The builder is new for each load because its object count is never
        // reset.
        SceneBuilder builder(world_, templates_);
        bool ok = true;
        for (Json& obj : a->objects) {
          Json expanded;
          if (!builder.Expand(obj, expanded, err)) {
            err = path + ": " + err;
            ok = false;
            break;
          }
          obj = std::move(expanded);
        }
        if (!ok) break;
        op.progress = 0.9f;
        ++a->stage;
        continue;
      }
      default:  // hold until allowed, then activate
        // Waiting has no time limit: progress rests at 0.9 until the caller allows activation.
        if (!op.allowSceneActivation) continue;
        if (Activate(a->objects, op.sceneName, path, err)) {
          op.progress = 1.0f;
          op.isDone = true;
          continue;
        }
        break;
    }
    log::Error(err);
    op.failed = op.isDone = true;
  }
  std::erase_if(async_, [](const std::unique_ptr<AsyncLoad>& a) { return a->op->isDone; });
}

}  // namespace furrow
