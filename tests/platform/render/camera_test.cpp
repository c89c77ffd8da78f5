// Camera geometry in the game's left-handed frame: screen pixels from the bottom-left corner,
// the point ahead at the centre, +x to the right; a ray through a pixel comes back to it.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/scene/world.h"

namespace furrow::test {
namespace {

// Projects world points to pixels and back through one camera, placed off the origin and turned
// about two axes, so neither its position nor its rotation can drop out unnoticed. The fixture
// registers an 800 by 600 display as the world's service, which gives the camera its screen size.
// The tests built on it check projection, the round trip and the lookup of the main camera. The
// quality test needs no world: it sets levels on a display of its own and compares neighbouring
// entries of the level table.
class CameraTest : public testing::Test {
 protected:
  void SetUp() override {
    display_.SetScreenSize(800, 600);
    world_.SetService(&display_);
    SceneObject& obj = world_.CreateObject("Camera");
    obj.tag = "MainCamera";
    camera_ = &obj.AddComponent<Camera>();
    obj.transform().SetPosition({1, 2, 3});
    obj.transform().SetEulerAngles({10, 30, 0});
  }
  World world_;
  Display display_;
  Camera* camera_ = nullptr;
};

TEST_F(CameraTest, ThePointAheadIsAtTheCentreAndRightIsRight) {
  const Transform& t = camera_->transform();
  // The centre of 800 by 600 is (400, 300), and z is the distance along the view, here 10, not a 0
  // to 1 depth.
  const Vector3 ahead = camera_->WorldToScreenPoint(t.position() + t.forward() * 10);
  EXPECT_NEAR(ahead.x, 400, 1e-2);
  EXPECT_NEAR(ahead.y, 300, 1e-2);
  EXPECT_NEAR(ahead.z, 10, 1e-3);
  const Vector3 right = camera_->WorldToScreenPoint(t.position() + t.forward() * 10 + t.right());
  EXPECT_GT(right.x, 400);
  const Vector3 up = camera_->WorldToScreenPoint(t.position() + t.forward() * 10 + t.up());
  EXPECT_GT(up.y, 300);
  // A point behind the camera has a negative z.
  EXPECT_LT(camera_->WorldToScreenPoint(t.position() - t.forward() * 5).z, 0);
}

TEST_F(CameraTest, RaysAndScreenPointsRoundTrip) {
  for (bool ortho : {false, true}) {
    camera_->orthographic = ortho;
    for (Vector2 px : {Vector2{0, 0}, Vector2{800, 600}, Vector2{123, 456}}) {
      const ViewRay ray = camera_->ScreenPointToRay(px);
      // The distance of 25 is arbitrary, since every point along the ray must land on the same
      // pixel.
      const Vector3 back = camera_->WorldToScreenPoint(ray.GetPoint(25));
      EXPECT_NEAR(back.x, px.x, 0.05) << ortho;
      EXPECT_NEAR(back.y, px.y, 0.05) << ortho;
      // The z passed in is the depth ahead of the camera, so 12 must come back as 12.
      const Vector3 at = camera_->ScreenToWorldPoint({px.x, px.y, 12});
      EXPECT_NEAR(camera_->WorldToScreenPoint(at).z, 12, 1e-3) << ortho;
    }
  }
}

TEST_F(CameraTest, MainIsTheRunningTaggedCamera) {
  EXPECT_EQ(Camera::main(world_), camera_);
  // Disabling the component is enough: the object keeps its tag, yet the lookup finds nothing.
  camera_->SetEnabled(false);
  EXPECT_EQ(Camera::main(world_), nullptr);
  camera_->SetEnabled(true);
  // A render target sets the aspect, not the screen.
  camera_->targetTexture = Texture::CreateRenderTarget("Map", 256, 128);
  // 256 / 128 = 2, where the screen would give 800 / 600, about 1.33.
  EXPECT_FLOAT_EQ(camera_->aspect(), 2);
}

TEST(Quality, LevelsClampAndTradeDetail) {
  Display d;
  d.SetQualityLevel(-1);  // what a first start asks for
  EXPECT_EQ(d.qualityLevel(), 0);
  d.SetQualityLevel(99);
  EXPECT_EQ(d.qualityLevel(), static_cast<int>(Display::QualityLevels().size()) - 1);
  const auto& levels = Display::QualityLevels();
  // Starts at 1 because each level is compared with the one below it; equal values pass.
  for (size_t i = 1; i < levels.size(); ++i) {
    EXPECT_GE(levels[i].maxLocalLights, levels[i - 1].maxLocalLights);
    EXPECT_GE(levels[i].particleShare, levels[i - 1].particleShare);
    EXPECT_GE(levels[i].renderScale, levels[i - 1].renderScale);
    EXPECT_GE(levels[i].detailShare, levels[i - 1].detailShare);
    EXPECT_GE(levels[i].impostorDistanceScale, levels[i - 1].impostorDistanceScale);
    // The one figure that falls as levels rise: fewer frames between redraws means more work.
    EXPECT_LE(levels[i].targetRefreshFrames, levels[i - 1].targetRefreshFrames);
    // Comparing as integers relies on the shadow kinds being declared from least to most.
    EXPECT_GE(static_cast<int>(levels[i].shadows), static_cast<int>(levels[i - 1].shadows));
  }
  EXPECT_EQ(levels.back().detailShare, 1) << "the top level draws every prop";
  EXPECT_EQ(levels.back().targetRefreshFrames, 1) << "and redraws the minimap every frame";
}

}  // namespace
}  // namespace furrow::test
