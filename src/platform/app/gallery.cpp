/*
 * Draws the views listed in a JSON file to one PNG each. RunGallery reads and checks the whole
 * list before it opens the presenter, so a bad view stops the run with nothing drawn. The views
 * then share one world and one presenter and are drawn in the file's order, each loading its own
 * scene first. An object view goes through DrawView and a scene view through DrawSceneView; both
 * finish by pumping events, presenting and saving, in that order. A view that fails to draw is
 * logged and the next one still runs.
 */
#include "platform/app/gallery.h"

#include <filesystem>

#include "platform/app/automation_script.h"
#include "platform/app/presenter.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics_world.h"
#include "platform/render/bounding_box.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/runtime/log.h"
#include "platform/scene/json_file.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"

namespace furrow {

namespace {

using Json = nlohmann::json;

// DrawView gives the view's object this name and finds the other two in the stage by theirs. The
// camera is required; a stage without the ground still draws.
constexpr const char* kSubject = "Gallery Subject";
constexpr const char* kCamera = "Gallery Camera";
constexpr const char* kGround = "Ground";

// An object of a scene view turned about its own axes before the picture (the sun as far
// round as the day would have turned it).
struct Turn {
  std::string path;
  Vector3 by;
};

// What one view asks for, read strictly: a misspelt key is an error, not a default. A view
// shows either an object on the stage or a whole scene from a camera pose.
struct View {
  std::string name;
  // Stays null unless the view gives an object, which is how ReadView tells the two sorts of view
  // apart.
  Json object;
  std::string lookAt;
  float yaw = 0, pitch = 12, distance = 9;
  bool silhouette = false;
  std::string scene;
  Vector3 cameraPosition, cameraLookAt;
  // Tells a pose that was read from one that was never given.
  bool hasCamera = false;
  AutomationScript script;
  std::vector<Turn> turns;
  int frames = 2;
};

// Components are written as they are read, so a failure can leave `out` half filled; the callers
// then give up the whole view.
bool ReadVector(const Json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[static_cast<int>(i)] = j[i].get<float>();
  }
  return true;
}

bool ReadCamera(const Json& j, View& v) {
  // Two keys in all, and both of these among them, leaves no room for a misspelt or extra one.
  if (!j.is_object() || j.size() != 2 || !j.contains("position") || !j.contains("lookAt")) return false;
  v.hasCamera = ReadVector(j["position"], v.cameraPosition) && ReadVector(j["lookAt"], v.cameraLookAt);
  return v.hasCamera;
}

// Turns are kept in the order listed, which is the order DrawSceneView applies them in.
bool ReadTurns(const Json& j, View& v) {
  if (!j.is_array()) return false;
  for (const Json& t : j) {
    Turn turn;
    if (!t.is_object() || t.size() != 2 || !t.contains("path") || !t["path"].is_string() || !t.contains("by") ||
        !ReadVector(t["by"], turn.by))
      return false;
    turn.path = t["path"].get<std::string>();
    v.turns.push_back(std::move(turn));
  }
  return true;
}

bool ReadView(const Json& j, View& v, std::string& error) {
  if (!j.is_object()) {
    error = "a view is not an object";
    return false;
  }
  // The name first, so a message about any other key can say which view it is in.
  if (j.contains("name") && j["name"].is_string()) v.name = j["name"].get<std::string>();
  const std::string which = "view " + (v.name.empty() ? std::string("?") : v.name);
  for (const auto& [key, value] : j.items()) {
    // A key with a leading underscore is skipped whatever it holds, so the data can carry notes.
    if (!key.empty() && key[0] == '_') continue;
    // Each branch tests the value along with the key, so a known key with a wrong value, such as a
    // distance of 0 or 20000 frames, falls through to the last branch and is reported there.
    if (key == "name" && value.is_string()) continue;
    else if (key == "object" && value.is_object()) v.object = value;
    else if (key == "lookAt" && value.is_string()) v.lookAt = value.get<std::string>();
    else if (key == "yaw" && value.is_number()) v.yaw = value.get<float>();
    else if (key == "pitch" && value.is_number()) v.pitch = value.get<float>();
    else if (key == "distance" && value.is_number() && value.get<float>() > 0) v.distance = value.get<float>();
    else if (key == "silhouette" && value.is_boolean()) v.silhouette = value.get<bool>();
    else if (key == "scene" && value.is_string()) v.scene = value.get<std::string>();
    else if (key == "camera" && ReadCamera(value, v)) continue;
    else if (key == "turn" && ReadTurns(value, v)) continue;
    else if (key == "frames" && value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() <= 10000)
      v.frames = value.get<int>();
    else if (key == "script") {
      // Handled apart from the other keys because Load gives its own reason, which is kept behind
      // the view's name.
      if (!v.script.Load(value, error)) {
        error = which + ": " + error;
        return false;
      }
    } else {
      error = which + ": bad or unknown key \"" + key + "\"";
      return false;
    }
  }
  // A name becomes a file name: keep it to one plain word.
  const bool plain = !v.name.empty() && v.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos;
  // The two tests are equal when neither an object nor a scene was given (true, true) and when
  // both were (false, false); just one of them makes them differ and passes.
  if (!plain || v.object.is_null() == v.scene.empty()) {
    error = "view \"" + v.name + "\": needs a plain lower-case name and an object or a scene";
    return false;
  }
  if (!v.scene.empty() && !v.hasCamera) {
    error = which + ": a scene view needs a camera {\"position\": [x, y, z], \"lookAt\": [x, y, z]}";
    return false;
  }
  return true;
}

BoundingBox MeshBounds(const SceneObject& subject) {
  std::vector<MeshRenderer*> renderers;
  subject.GetComponentsInChildren<MeshRenderer>(renderers);
  BoundingBox box;
  for (const MeshRenderer* r : renderers) {
    const BoundingBox b = r->worldBounds();
    // An empty box has no corners worth adding; they would only distort the result.
    if (b.empty()) continue;
    box.Encapsulate(b.min);
    box.Encapsulate(b.max);
  }
  return box;
}

// Leaves only the subject's meshes drawing (and its blob shadow, in colour); a silhouette
// paints them black and unlit.
void Prepare(SceneObject& subject, bool silhouette) {
  std::vector<Renderer*> renderers;
  subject.GetComponentsInChildren<Renderer>(renderers, true);
  // One material serves all the meshes of a silhouette. Pointing the renderers at it leaves the
  // materials they had before unchanged.
  const auto black = std::make_shared<Material>();
  black->shader = ShaderKind::Unlit;
  black->color = Color::Black();
  for (Renderer* r : renderers) {
    if (r->kind() == RendererKind::Blob && !silhouette) continue;
    if (r->kind() != RendererKind::Mesh) r->SetEnabled(false);
    else if (silhouette) r->material = black;
  }
  if (!silhouette) return;
  std::vector<Light*> lights;
  subject.GetComponentsInChildren<Light>(lights, true);
  for (Light* l : lights) l->SetEnabled(false);
}

// Loads the stage with the view's object added, then places the ground and the camera from where
// that object's meshes ended up.
bool DrawView(World& world, Presenter& presenter, const Json& stage, const View& view, const std::string& path,
              std::string& error) {
  // A copy, so the view keeps its data as read. The name replaces one the data may have given,
  // since the lookup below depends on it.
  Json object = view.object;
  object["name"] = kSubject;
  // The JSON library reads the inner pair as a key and its value, which makes this an object with
  // one "objects" array; the subject is added after the stage's own entries.
  Json scene = {{"objects", stage}};
  scene["objects"].push_back(object);
  if (!world.scenes().LoadFromJson(scene, "gallery view " + view.name, &error)) return false;
  SceneObject* subject = world.FindByName(kSubject);
  SceneObject* camera_object = world.FindByName(kCamera);
  Camera* camera = camera_object ? camera_object->GetComponent<Camera>() : nullptr;
  if (!subject || !camera) {
    error = "the stage has no camera named \"" + std::string(kCamera) + "\"";
    return false;
  }
  Prepare(*subject, view.silhouette);
  const BoundingBox bounds = MeshBounds(*subject);
  if (SceneObject* ground = world.FindByName(kGround)) {
    // With the lowest mesh point at -0.4 the ground moves to y = -0.4, so the object stands on it
    // without being moved itself.
    ground->transform().SetPosition({0, bounds.min.y, 0});
    if (view.silhouette) ground->SetActive(false);
  }
  Vector3 target = bounds.center();
  if (!view.lookAt.empty()) {
    const Transform* t = subject->transform().Find(view.lookAt);
    if (!t) {
      error = "view " + view.name + ": the object has no \"" + view.lookAt + "\"";
      return false;
    }
    target = t->position();
  }
  // The view's yaw is added to the object's own heading, so the same yaw shows the same side when
  // the data turns the object.
  const float heading = subject->transform().eulerAngles().y;
  const Quaternion turn = Quaternion::Euler(view.pitch, heading + view.yaw, 0);
  // The offset starts straight back along z and is then turned. A pitch of 12 and a distance of 9
  // put the camera about 1.87 above the target and 8.80 away from it along the ground.
  camera_object->transform().SetPosition(target + turn * Vector3{0, 0, -view.distance});
  camera_object->transform().LookAt(target);
  if (view.silhouette) {
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::White();
    camera->fog = false;
  }
  presenter.PumpEvents(world);
  presenter.Present(world);
  return presenter.SaveScreenshot(path, error);
}

// The scene as the game loads it, its script's actions applied, its objects turned and its frames
// run (the script's fields take effect: the day and night switches its phase and its lights),
// then drawn from the view's camera pose without the screen's UI.
bool DrawSceneView(World& world, Presenter& presenter, View& view, const std::string& path, std::string& error) {
  if (!world.scenes().LoadNow(view.scene, &error)) return false;
  // A run time of 1e9 seconds is far past the `at` of ordinary actions, so one call makes them due
  // together. Apply moves the script on, which is why the view is not const.
  view.script.Apply(world, 1e9);
  for (const Turn& turn : view.turns) {
    SceneObject* o = world.FindByPath(turn.path, true);
    if (!o) {
      error = "view " + view.name + ": no object at \"" + turn.path + "\" to turn";
      return false;
    }
    o->transform().Rotate(turn.by);
  }
  for (int i = 0; i < view.frames; ++i) {
    presenter.PumpEvents(world);
    // A fixed step, not the wall clock, keeps the pictures independent of the machine's speed; the
    // default 2 frames come to about 0.07 s.
    world.RunFrame(1.0f / 30);
  }
  // Gathered after the frames have run, so a canvas that came up during one of them can be found
  // as well.
  const std::vector<Canvas*> canvases = world.Running<Canvas>();
  for (Canvas* c : canvases) c->SetEnabled(false);
  Camera* camera = Camera::main(world);
  if (!camera) {
    error = "view " + view.name + ": the scene has no main camera";
    return false;
  }
  // The pose is set after the last frame, so nothing that moves the camera during a frame can undo
  // it before the picture.
  camera->transform().SetPosition(view.cameraPosition);
  camera->transform().LookAt(view.cameraLookAt);
  presenter.PumpEvents(world);
  presenter.Present(world);
  return presenter.SaveScreenshot(path, error);
}

}  // namespace

// Returns early only while there is no world yet; after that, failures set the exit code and the
// teardown below still runs.
int RunGallery(const AppOptions& options, const AppHooks& hooks) {
  const std::string assets = options.assetFolder.empty() ? hooks.default_asset_folder : options.assetFolder;
  Json gallery;
  std::string error;
  if (!ReadJsonFile(assets + "/gallery.json", gallery, error)) {
    log::Error("gallery: " + error);
    return 1;
  }
  std::vector<View> views;
  // One arm is a temporary, so the result is a copy, and the reference keeps it alive to the end
  // of the function.
  const Json& stage = gallery.contains("stage") ? gallery["stage"] : Json::array();
  for (const Json& j : gallery.contains("views") ? gallery["views"] : Json::array()) {
    View v;
    if (!ReadView(j, v, error)) {
      log::Error("gallery: " + error);
      return 1;
    }
    views.push_back(std::move(v));
  }
  std::error_code ec;
  // A folder that is already there is not an error, so the gallery can be drawn again into the
  // same place.
  std::filesystem::create_directories(options.galleryDir, ec);
  if (ec) {
    log::Error("gallery: cannot make " + options.galleryDir + ": " + ec.message());
    return 3;
  }
  std::unique_ptr<Presenter> presenter = hooks.make_presenter ? hooks.make_presenter(false) : MakeNullPresenter();
  PresenterOptions po;
  po.width = options.width;
  po.height = options.height;
  po.vsync = false;
  po.title = "Furrow gallery";
  if (!presenter->Open(po, error)) {
    log::Error("gallery: cannot open a window: " + error);
    return 1;
  }
  int exit_code = 0;
  {
    // What the game's world has around it, so every template builds as it does in play.
    SettingsStore store;
    // Declared after the store so that it is destroyed before it: the world is handed a plain
    // pointer to the store.
    World world;
    world.SetService<SettingsStore>(&store);
    auto physics = std::make_unique<PhysicsWorld>(world);
    if (!world.scenes().SetAssetFolder(assets, &error)) exit_code = 1;
    presenter->Attach(world);
    for (View& view : views) {
      // Code 1 here means the asset folder failed, and no view is tried. A view that fails sets 3,
      // which lets the loop go on and is still returned at the end.
      if (exit_code == 1) break;
      const std::string path = options.galleryDir + "/" + view.name + ".png";
      const bool drawn = view.scene.empty() ? DrawView(world, *presenter, stage, view, path, error)
                                            : DrawSceneView(world, *presenter, view, path, error);
      if (!drawn) {
        log::Error("gallery: " + view.name + ": " + error);
        exit_code = 3;
      }
    }
    // The objects go first, while the physics world and the store still exist for their
    // components, then the tasks. Physics was built on the world, so it goes before the world does
    // at the end of this block.
    world.DestroyAllExceptPersistent();
    world.tasks().Clear();
    physics.reset();
  }
  // Closed only once the world is gone, since Attach gave that world the presenter's services.
  presenter->Close();
  return exit_code;
}

}  // namespace furrow
