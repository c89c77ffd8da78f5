// The headless presenter: no window and no sound device, yet the UI is laid out at the
// requested size so a scripted touch at a screen point presses the widget there, and
// isVisible is worked out as in a window.
#include <gtest/gtest.h>

#include "platform/audio/audio_service.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/window/presenters.h"
#include "presenter_loop.h"

namespace furrow::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "PressCounter"}]},
  {"name": "Camera", "components": [{"type": "Camera"}]},
  {"name": "Box", "position": [0, 0, 10], "components": [
    {"type": "MeshFilter", "fields": {"shape": "box"}}, {"type": "MeshRenderer"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Pause", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                           "anchoredPosition": [-10, -10], "sizeDelta": [80, 80]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "/Game", "method": "PressCounter.Press"}]}}]}]}]})";

TEST(HeadlessPresenter, ATouchAtAScreenPointPressesTheWidgetThere) {
  ComponentRegistry::Global().Register<PressCounter>("PressCounter");
  auto presenter = CreateHeadlessPresenter();
  PresenterOptions options;
  options.headless = true;
  options.width = 1920;
  options.height = 1080;
  std::string error;
  ASSERT_TRUE(presenter->Open(options, error)) << error;
  World world;
  presenter->Attach(world);
  ASSERT_TRUE(world.scenes().LoadFromJson(nlohmann::json::parse(kScene), "Headless", &error)) << error;
  ASSERT_NE(world.Service<UiSystem>(), nullptr);
  ASSERT_NE(world.Service<AudioService>(), nullptr);
  RunFrames(*presenter, world, 1);

  // The button's top-right corner is 10 units in from the screen's: 15 pixels at 1.5 a unit;
  // its centre 40 units further in.
  const Vector2 centre{1920 - 15 - 60, 1080 - 15 - 60};
  const auto corners = world.FindByPath("/Canvas/Pause")->GetComponent<RectTransform>()->GetScreenCorners();
  EXPECT_NEAR((corners[0].x + corners[2].x) / 2, centre.x, 0.01f);
  world.input().TouchDown(0, centre);
  RunFrames(*presenter, world, 1);
  world.input().TouchUp(0);
  RunFrames(*presenter, world, 2);
  EXPECT_EQ(world.FindByName("Game")->GetComponent<PressCounter>()->presses, 1);
  EXPECT_TRUE(world.FindByName("Box")->GetComponent<MeshRenderer>()->isVisible());

  EXPECT_FALSE(presenter->SaveScreenshot("/tmp/never.png", error));
  EXPECT_NE(error.find("headless"), std::string::npos);
  presenter->Close();
}

TEST(HeadlessPresenter, RefusesAnEmptyScreen) {
  auto presenter = CreateHeadlessPresenter();
  PresenterOptions options;
  options.width = 0;
  std::string error;
  EXPECT_FALSE(presenter->Open(options, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace furrow::test
