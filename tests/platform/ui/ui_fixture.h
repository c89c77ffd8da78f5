#pragma once
// A small screen of widgets built from scene data, laid out at a chosen screen size, and a
// component whose player operations count their calls (the target of the bindings).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/render_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"

namespace furrow::test {

class OpRecorder : public Component {
 public:
  std::vector<std::string> calls;
  void Press() { calls.push_back("Press"); }
  void SetAmount(float v) { calls.push_back("SetAmount " + std::to_string(v)); }
  void SetOn(bool on) { calls.push_back(on ? "SetOn true" : "SetOn false"); }
  static void Declare(Declaration<OpRecorder>& d) {
    d.Op("Press", &OpRecorder::Press).Op("SetAmount", &OpRecorder::SetAmount).Op("SetOn", &OpRecorder::SetOn);
  }
};

class UiFixture : public testing::Test {
 public:
  void SetUp() override {
    RegisterRenderComponents();
    RegisterUiComponents();
    ComponentRegistry::Global().Register<OpRecorder>("OpRecorder");
  }
  // Loads a scene: a "Game" object with the recorder, then `ui_objects` (a JSON list).
  void Load(const std::string& ui_objects) {
    const std::string scene = R"({"objects": [{"name": "Game", "components": [{"type": "OpRecorder"}]}, )" +
                              ui_objects.substr(1) + "}";
    std::string error;
    ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(scene), "UiTest", &error)) << error;
    recorder = world.FindByName("Game")->GetComponent<OpRecorder>();
  }
  void Layout(int w = 1280, int h = 720) {
    width = w;
    height = h;
    ui.Layout(world, w, h);
  }
  // One frame as the presenters run it: input settles, then layout and pointers.
  void Frame() {
    world.RunFrame(1.0f / 60);
    ui.Layout(world, width, height);
    ui.ProcessPointers(world);
  }
  void Tap(Vector2 at) {
    world.input().TouchDown(0, at);
    Frame();
    world.input().TouchUp(0);
    Frame();
  }
  SceneObject& Find(const std::string& path) {
    SceneObject* o = world.FindByPath(path, true);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // The screen centre of an element.
  Vector2 Centre(const std::string& path) {
    const auto c = Find(path).GetComponent<RectTransform>()->GetScreenCorners();
    return (c[0] + c[2]) * 0.5f;
  }

  World world;
  UiSystem ui;
  OpRecorder* recorder = nullptr;
  int width = 1280, height = 720;
};

}  // namespace furrow::test
