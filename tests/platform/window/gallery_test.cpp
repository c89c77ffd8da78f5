// The model gallery draws each view of its file to a PNG: the object as the data poses it, in
// colour on the stage, or black on white as a silhouette, or a whole scene from a camera pose
// after its script and turns; a bad view stops it with a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/gallery.h"
#include "platform/render/render_components.h"
#include "platform/render/texture.h"
#include "platform/window/presenters.h"
#include "support/gl_required.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// A stage with a sun and a camera, and a red kit box named by its template.
void WriteAssets(const TempDir& dir, const std::string& views) {
  std::filesystem::create_directories(dir.path() / "assets" / "scenes");
  std::filesystem::create_directories(dir.path() / "assets" / "templates");
  std::ofstream(dir.File("assets/scenes/scenes.json")) << R"({"scenes": ["Yard"]})";
  // A scene: its camera on a blue ground colour, and the crate at the end of an arm along +z.
  std::ofstream(dir.File("assets/scenes/Yard.json")) << R"({"objects": [
      {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"type": "Directional"}}]},
      {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]},
      {"name": "Arm", "children": [{"name": "Crate", "template": "Crate", "position": [0, -1, 5]}]}]})";
  std::ofstream(dir.File("assets/templates/Crate.json")) << R"({"name": "Crate", "children": [{"name": "Lid", "position": [0, 1, 0],
    "components": [{"type": "MeshFilter", "fields": {"parts": [{"shape": "box", "size": [2, 2, 2], "bevel": 0.1, "color": "BarnRed"}]}},
                   {"type": "MeshRenderer"}]}]})";
  std::ofstream(dir.File("assets/gallery.json")) << R"({"stage": [
      {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"type": "Directional"}}]},
      {"name": "Gallery Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1]}}]}],
    "views": )" << views << "}";
}

int DrawGallery(const TempDir& dir) {
  AppOptions options;
  options.galleryDir = dir.File("shots");
  options.assetFolder = dir.File("assets");
  options.width = 160;
  options.height = 90;
  AppHooks hooks;
  hooks.make_presenter = [](bool) { return CreateWindowPresenter(); };
  return RunGallery(options, hooks);
}

// Drawing needs a real OpenGL context on the offscreen driver.
class GalleryDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto probe = CreateWindowPresenter();
    std::string error;
    PresenterOptions po;
    po.width = 64;
    po.height = 64;
    FURROW_REQUIRE_GL(probe->Open(po, error), error);
    probe->Close();
    RegisterRenderComponents();
  }
};

TEST_F(GalleryDrawing, DrawsEachViewInColourOrAsASilhouette) {
  TempDir dir;
  WriteAssets(dir, R"([{"name": "crate", "object": {"template": "Crate"}, "lookAt": "Lid", "yaw": 30, "pitch": 10, "distance": 6},
                       {"name": "crate-silhouette", "object": {"template": "Crate"}, "lookAt": "Lid", "distance": 6, "silhouette": true},
                       {"name": "crate-moved", "object": {"template": "Crate", "children": [{"name": "Lid", "position": [0, 9, 0]}]},
                        "distance": 6, "pitch": 0}])");
  ASSERT_EQ(DrawGallery(dir), 0);
  std::string error;
  TexturePtr colour = LoadPng(dir.File("shots/crate.png"), error);
  TexturePtr black = LoadPng(dir.File("shots/crate-silhouette.png"), error);
  TexturePtr moved = LoadPng(dir.File("shots/crate-moved.png"), error);
  ASSERT_TRUE(colour && black && moved) << error;
  const Color middle = colour->GetPixel(80, 45), corner = colour->GetPixel(2, 2);
  EXPECT_GT(middle.r, middle.b + 0.2f);  // the red crate in the middle of the view
  EXPECT_GT(corner.b, 0.9f);             // the stage's blue behind it
  const Color inside = black->GetPixel(80, 45), outside = black->GetPixel(2, 2);
  EXPECT_LT(inside.r + inside.g + inside.b, 0.05f);
  EXPECT_GT(outside.r + outside.g + outside.b, 2.95f);
  // With no lookAt the camera aims at the middle of the meshes, wherever the data put them.
  const Color aimed = moved->GetPixel(80, 45);
  EXPECT_GT(aimed.r, aimed.b + 0.2f);
}

TEST_F(GalleryDrawing, ASceneViewRunsItsScriptAndTurnsBeforeTheCameraPoseIsDrawn) {
  TempDir dir;
  WriteAssets(dir, R"([{"name": "yard", "scene": "Yard", "camera": {"position": [0, 0, -10], "lookAt": [0, 0, 0]},
                        "script": [{"do": "set", "path": "/Eye", "field": "Camera.backgroundColor", "value": [0, 1, 0]}]},
                       {"name": "yard-turned", "scene": "Yard", "camera": {"position": [0, 0, -10], "lookAt": [0, 0, 0]},
                        "turn": [{"path": "/Arm", "by": [0, 90, 0]}]}])");
  ASSERT_EQ(DrawGallery(dir), 0);
  std::string error;
  TexturePtr plain = LoadPng(dir.File("shots/yard.png"), error);
  TexturePtr turned = LoadPng(dir.File("shots/yard-turned.png"), error);
  ASSERT_TRUE(plain && turned) << error;
  // The crate straight ahead, on the colour the script set.
  const Color middle = plain->GetPixel(80, 45), corner = plain->GetPixel(2, 2);
  EXPECT_GT(middle.r, middle.b + 0.2f);
  EXPECT_GT(corner.g, 0.9f);
  EXPECT_LT(corner.b, 0.1f);
  // Turned a quarter round to the right, the arm holds it off to the right of the middle.
  const Color centre = turned->GetPixel(80, 45), right = turned->GetPixel(119, 45);
  EXPECT_GT(centre.b, 0.9f);
  EXPECT_GT(right.r, right.b + 0.2f);
}

TEST(Gallery, AMisspeltViewStopsItNamingTheKey) {
  TempDir dir;
  WriteAssets(dir, R"([{"name": "crate", "object": {"template": "Crate"}, "distnace": 6}])");
  LogCapture log;
  EXPECT_EQ(DrawGallery(dir), 1);
  EXPECT_TRUE(log.Contains("view crate: bad or unknown key \"distnace\"")) << log.text();
  EXPECT_FALSE(std::filesystem::exists(dir.File("shots/crate.png")));
  // A scene view's script is read as a script is: a bad action names itself.
  WriteAssets(dir, R"([{"name": "yard", "scene": "Yard", "camera": {"position": [0, 0, -10], "lookAt": [0, 0, 0]},
                        "script": [{"do": "set", "path": "/Eye"}]}])");
  LogCapture bad_script;
  EXPECT_EQ(DrawGallery(dir), 1);
  EXPECT_TRUE(bad_script.Contains("view yard: action 0")) << bad_script.text();
}

}  // namespace
}  // namespace furrow::test
