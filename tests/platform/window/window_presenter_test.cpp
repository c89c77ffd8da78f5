// The window presenter on SDL's offscreen driver: it opens, draws the demo scene, writes
// screenshots (on request and with F12), and turns SDL's mouse and key events into the
// game's input, the mouse acting as a finger on the UI.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/animator.h"
#include "platform/render/display.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_scale.h"
#include "platform/runtime/user_paths.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/window/presenters.h"
#include "presenter_loop.h"
#include "support/gl_required.h"

namespace furrow::test {
namespace {

constexpr int kW = 480, kH = 270;

class WindowPresenterTest : public testing::Test {
 protected:
  void SetUp() override { Open(kW, kH); }
  void Open(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);  // no sound card needed
    presenter_ = CreateWindowPresenter();
    PresenterOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    std::string error;
    FURROW_REQUIRE_GL(presenter_->Open(options, error), "no offscreen window: " + error);
    presenter_->Attach(world_);
    ASSERT_TRUE(world_.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets", &error)) << error;
    ASSERT_TRUE(world_.scenes().LoadNow("Demo", &error)) << error;
  }
  void TearDown() override {
    if (presenter_) presenter_->Close();
  }
  // Where an element's centre is in window coordinates (top-left origin).
  SDL_Point WindowPoint(const std::string& path) {
    const auto c = world_.FindByPath(path)->GetComponent<RectTransform>()->GetScreenCorners();
    const Vector2 centre = (c[0] + c[2]) * 0.5f;
    return {static_cast<int>(centre.x), world_.Service<Display>()->height() - static_cast<int>(centre.y)};
  }
  void PushMouse(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = at.x;
    e.button.y = at.y;
    e.button.which = 0;
    SDL_PushEvent(&e);
  }
  void PushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }

  World world_;
  std::unique_ptr<Presenter> presenter_;
};

TEST_F(WindowPresenterTest, DrawsTheDemoAndSavesItsScreenshot) {
  RunFrames(*presenter_, world_, 10);
  std::string error;
  const std::string path = (std::filesystem::temp_directory_path() / "furrow-demo-test.png").string();
  ASSERT_TRUE(presenter_->SaveScreenshot(path, error)) << error;
  TexturePtr shot = LoadPng(path, error);
  ASSERT_NE(shot, nullptr) << error;
  EXPECT_EQ(shot->width(), kW);
  EXPECT_EQ(shot->height(), kH);
  // The sky is above the ground, and the panel's title is drawn: the picture is not one colour.
  const Color sky = shot->GetPixel(kW / 2, kH - 5), ground = shot->GetPixel(kW / 2, 5);
  EXPECT_GT(sky.b, sky.g * 0.9f);
  EXPECT_GT(ground.g, ground.b);
  std::filesystem::remove(path);
}

// Overlay labels asked for during a frame are drawn over it, then forgotten.
class Labeller : public Component {
 public:
  void Update() override {
    world().Service<ImmediateOverlay>()->Label({10, 30, 200, 20}, "MaxVehicles: 12/20", Color::Black(), 20);
  }
};

TEST_F(WindowPresenterTest, OverlayLabelsAreDrawnForTheirFrame) {
  RunFrames(*presenter_, world_, 2);
  std::string error;
  const std::string before = (std::filesystem::temp_directory_path() / "furrow-overlay-0.png").string();
  const std::string after = (std::filesystem::temp_directory_path() / "furrow-overlay-1.png").string();
  ASSERT_TRUE(presenter_->SaveScreenshot(before, error)) << error;
  Labeller& labeller = world_.CreateObject("Labeller").AddComponent<Labeller>();
  RunFrames(*presenter_, world_, 1);
  ASSERT_TRUE(presenter_->SaveScreenshot(after, error)) << error;
  EXPECT_TRUE(world_.Service<ImmediateOverlay>()->labels().empty()) << "cleared once drawn";
  labeller.SetEnabled(false);
  TexturePtr a = LoadPng(before, error), b = LoadPng(after, error);
  ASSERT_TRUE(a && b);
  // Dark text now where the label's rectangle is (30 pixels from the top).
  int darker = 0;
  for (int y = kH - 50; y < kH - 30; ++y)
    for (int x = 10; x < 200; ++x) darker += b->GetPixel(x, y).r + 0.2f < a->GetPixel(x, y).r;
  EXPECT_GT(darker, 50);
  std::filesystem::remove(before);
  std::filesystem::remove(after);
}

TEST_F(WindowPresenterTest, TheMouseIsAFingerOnTheUi) {
  RunFrames(*presenter_, world_, 2);
  Toggle* smoke_toggle = world_.FindByPath("/Canvas/Panel/Smoke Toggle")->GetComponent<Toggle>();
  ParticleSystem* smoke = world_.FindByPath("/Barn/Chimney/Smoke")->GetComponent<ParticleSystem>();
  ASSERT_TRUE(smoke_toggle->isOn);
  const SDL_Point at = WindowPoint("/Canvas/Panel/Smoke Toggle");
  PushMouse(SDL_MOUSEBUTTONDOWN, at);
  RunFrames(*presenter_, world_, 2);
  EXPECT_EQ(world_.input().touchCount(), 1);
  PushMouse(SDL_MOUSEBUTTONUP, at);
  RunFrames(*presenter_, world_, 2);
  EXPECT_FALSE(smoke_toggle->isOn);
  EXPECT_FALSE(smoke->emitting) << "the toggle's binding stopped the smoke";
}

TEST_F(WindowPresenterTest, KeysReachTheInputAndF12SavesAScreenshot) {
  const std::filesystem::path shots = std::filesystem::path(UserDataFolder()) / "screenshots";
  std::filesystem::remove_all(shots);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  RunFrames(*presenter_, world_, 1);
  EXPECT_TRUE(world_.input().GetKey(Key::W));
  EXPECT_TRUE(world_.input().backPressed());
  PushKey(SDL_KEYUP, SDL_SCANCODE_W);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);
  RunFrames(*presenter_, world_, 1);
  EXPECT_FALSE(world_.input().GetKey(Key::W));
  ASSERT_TRUE(std::filesystem::exists(shots));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots), std::filesystem::directory_iterator()), 1);
}

TEST_F(WindowPresenterTest, TheDemoButtonLowersTheGate) {
  RunFrames(*presenter_, world_, 1);
  Animator* gate = world_.FindByName("Gate Post")->GetComponent<Animator>();
  Button* button = world_.FindByPath("/Canvas/Panel/Gate Button")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  button->Click();
  EXPECT_TRUE(gate->GetBool("active"));
  RunFrames(*presenter_, world_, 90);
  EXPECT_NEAR(world_.FindByPath("/Gate Post/Gate Arm")->transform().localEulerAngles().z, 0, 0.5f);
}

// Turns its element a little every frame, as the on-screen steering wheel does.
class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { transform().SetLocalEulerAngles({0, 0, angle += 3}); }
};

// Opens at the size where the stale layout after F11 was seen.
class WindowSizeTest : public WindowPresenterTest {
 protected:
  void SetUp() override { Open(960, 540); }
  // Screen pixels per canvas unit of the demo's canvas at a screen size, with the automatic
  // UI scale (a small window draws the UI larger).
  float Scale(int w, int h) {
    const Canvas& canvas = *world_.FindByPath("/Canvas")->GetComponent<Canvas>();
    const Display& display = *world_.Service<Display>();
    const float fitted = CanvasScale(canvas, static_cast<float>(w), static_cast<float>(h), 1);
    return fitted * UiScaleFor({w, h, display.dpiScale(), display.physicalDpi(), display.uiScale()}, fitted);
  }
  SDL_Window* Window() { return SDL_GL_GetCurrentWindow(); }
};

TEST_F(WindowSizeTest, EveryNewSizeLaysTheUiOutAgain) {
  // The demo's wheel: anchored 130 units in from the bottom-right corner, turned every frame.
  SceneObject& wheel = *world_.FindByPath("/Canvas/Wheel");
  wheel.AddComponent<Spinner>();
  const Transform& panel = world_.FindByPath("/Canvas/Panel")->transform();  // 20 units from the top-left
  auto expect_laid_out_for = [&](int w, int h, const char* step) {
    int drawable_w = 0, drawable_h = 0;
    SDL_GL_GetDrawableSize(Window(), &drawable_w, &drawable_h);
    ASSERT_EQ(drawable_w, w) << step;
    ASSERT_EQ(drawable_h, h) << step;
    const Display& display = *world_.Service<Display>();
    EXPECT_EQ(display.width(), w) << step;
    EXPECT_EQ(display.height(), h) << step;
    const float s = Scale(w, h);
    EXPECT_NEAR(wheel.transform().position().x, w - 130 * s, 0.5f) << step;
    EXPECT_NEAR(wheel.transform().position().y, 130 * s, 0.5f) << step;
    EXPECT_NEAR(panel.position().x, 20 * s, 0.5f) << step;
    EXPECT_NEAR(panel.position().y, h - 20 * s, 0.5f) << step;
  };
  RunFrames(*presenter_, world_, 3);
  expect_laid_out_for(960, 540, "as opened");
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
  PushKey(SDL_KEYUP, SDL_SCANCODE_F11);
  RunFrames(*presenter_, world_, 3);
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  ASSERT_NE(desktop.w, 960) << "full screen must be another size for this test";
  expect_laid_out_for(desktop.w, desktop.h, "full screen");
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
  PushKey(SDL_KEYUP, SDL_SCANCODE_F11);
  RunFrames(*presenter_, world_, 1);
  ASSERT_FALSE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
  SDL_SetWindowSize(Window(), 640, 360);
  RunFrames(*presenter_, world_, 3);
  expect_laid_out_for(640, 360, "back in a window, resized");
}

TEST_F(WindowSizeTest, AClickRightAfterAResizeLandsWhereTheButtonNowIs) {
  RunFrames(*presenter_, world_, 2);
  Animator* gate = world_.FindByName("Gate Post")->GetComponent<Animator>();
  ASSERT_FALSE(gate->GetBool("active"));
  // The button's centre in canvas units from the top-left corner, which the resize keeps.
  const SDL_Point before = WindowPoint("/Canvas/Panel/Gate Button");
  const float old_scale = Scale(960, 540), new_scale = Scale(800, 600);
  const SDL_Point after{static_cast<int>(before.x / old_scale * new_scale),
                        static_cast<int>(before.y / old_scale * new_scale)};
  // The window changes size and the click follows before the game sees another frame.
  SDL_SetWindowSize(Window(), 800, 600);
  PushMouse(SDL_MOUSEBUTTONDOWN, after);
  PushMouse(SDL_MOUSEBUTTONUP, after);
  RunFrames(*presenter_, world_, 2);
  EXPECT_TRUE(gate->GetBool("active")) << "the tap reached the gate button";
}

}  // namespace
}  // namespace furrow::test
