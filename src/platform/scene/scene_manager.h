#pragma once
// Scenes by index and name (assets/scenes/scenes.json lists them: index 0 is "MainMenu"),
// loading them synchronously or asynchronously, and instantiating templates.
//
// A load replaces every object that is not kept across scenes. It happens at the end of the
// frame that asked for it (or at once through LoadNow), and only once the new scene has been
// built completely: a malformed scene file leaves the current scene as it was and logs one
// line naming the file, the object path and the field.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/handle.h"
#include "platform/scene/template_library.h"

namespace furrow {

class World;
class SceneObject;
class Transform;

// The state of an asynchronous load, shared between the game and the loader.
struct SceneLoadOperation {
  float progress = 0;                // rises to 0.9 over a few frames; 1 once activated
  bool allowSceneActivation = true;  // while false the load holds at 0.9
  bool isDone = false;               // the new scene is active (or the load failed)
  bool failed = false;
  std::string sceneName;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  // The asset folder holds scenes/ (with scenes.json) and templates/.
  bool SetAssetFolder(const std::string& folder, std::string* error = nullptr);
  const std::string& assetFolder() const { return asset_folder_; }
  TemplateLibrary& templates() { return templates_; }

  int sceneCount() const { return static_cast<int>(names_.size()); }
  std::string SceneName(int index) const;
  int SceneIndex(std::string_view name) const;  // -1 when unknown
  const std::string& activeSceneName() const { return active_name_; }
  int activeSceneIndex() const { return SceneIndex(active_name_); }

  // Loads at the end of this frame. Returns false (and logs) for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int index);
  // Loads right now (start-up, tests). Returns false with the message when it fails. Called
  // during a frame it does what LoadScene does: the load happens at the frame's end.
  bool LoadNow(std::string_view name, std::string* error = nullptr);
  // Builds a scene from a description in memory (tests, generated content).
  bool LoadFromJson(const nlohmann::json& scene, const std::string& name, std::string* error = nullptr);
  // Starts an asynchronous load: the scene is read and prepared over the next frames.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index);

  // A new copy of a template (or nullptr, logged). Awake runs for its components at once.
  SceneObject* Instantiate(std::string_view template_name, Transform* parent = nullptr);
  // A new copy of an existing object and everything under it.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  // A copy of how `original` looks and nothing else: its objects with only their meshes and
  // mesh renderers, all on `layer`, the copy's root active (a picture of a parked vehicle
  // without its physics, sound or driving).
  SceneObject* InstantiateLook(const SceneObject& original, Transform* parent, int layer);

  // Called by the world at the end of every frame.
  void AfterFrame();

 private:
  struct AsyncLoad;
  bool Prepare(const std::string& name, nlohmann::json& objects, std::string& error);
  bool Activate(const nlohmann::json& objects, const std::string& name, const std::string& file,
                std::string& error);
  std::string ScenePath(const std::string& name) const;

  World& world_;
  std::string asset_folder_;
  TemplateLibrary templates_;
  std::vector<std::string> names_;
  std::string active_name_;
  std::string pending_sync_;
  std::vector<std::unique_ptr<AsyncLoad>> async_;
};

}  // namespace furrow
