// The animator: bool parameters drive authored tracks between their two values over time,
// on scaled time unless told otherwise; a broken track says so once and changes nothing. Spin
// tracks turn a part about its own axis while their parameter holds, winding up and down.
#include <gtest/gtest.h>

#include "platform/render/animator.h"
#include "platform/render/render_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_components.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// A lever that lowers by 30° over one second, and a fade of its canvas group over half a second.
const char* kScene = R"({"objects": [{
  "name": "Rig", "components": [
    {"type": "CanvasGroup", "fields": {"alpha": 0}},
    {"type": "Animator", "fields": {
      "parameters": [{"name": "active"}, {"name": "FadeOut"}],
      "tracks": [
        {"parameter": "active", "target": "Lever", "field": "localEulerAngles", "off": [0, 0, 0], "on": [30, 0, 0],
         "seconds": 1, "smooth": false},
        {"parameter": "FadeOut", "component": "CanvasGroup", "field": "alpha", "off": 0, "on": 1, "seconds": 0.5,
         "smooth": false}]}}],
  "children": [{"name": "Lever"}]}]})";

class AnimatorTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderComponents();
    RegisterUiComponents();
    std::string error;
    ASSERT_TRUE(world_.scenes().LoadFromJson(nlohmann::json::parse(kScene), "Rig", &error)) << error;
    rig_ = world_.FindByName("Rig");
    animator_ = rig_->GetComponent<Animator>();
    lever_ = rig_->transform().Find("Lever");
    group_ = rig_->GetComponent<CanvasGroup>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world_.RunFrame(0.1f);
  }
  float LeverPitch() const { return lever_->localEulerAngles().x; }

  World world_;
  SceneObject* rig_ = nullptr;
  Animator* animator_ = nullptr;
  Transform* lever_ = nullptr;
  CanvasGroup* group_ = nullptr;
};

TEST_F(AnimatorTest, APartMovesTowardOnWhileItsParameterHoldsAndBackAfter) {
  Run(1);
  EXPECT_NEAR(LeverPitch(), 0, 1e-3);
  animator_->SetBool("active", true);
  Run(5);
  EXPECT_NEAR(LeverPitch(), 15, 0.01);  // half-way after half its time
  Run(10);
  EXPECT_NEAR(LeverPitch(), 30, 0.01);  // and no further
  animator_->SetBool("active", false);
  Run(2);
  EXPECT_NEAR(LeverPitch(), 24, 0.01);
  Run(10);
  EXPECT_NEAR(LeverPitch(), 0, 0.01);
}

TEST_F(AnimatorTest, FadeDrivesADeclaredFieldAndCanRunWhilePaused) {
  animator_->SetBool("FadeOut", true);
  world_.clock().timeScale = 0;
  Run(3);
  EXPECT_FLOAT_EQ(group_->alpha, 0) << "scaled time stands still while paused";
  animator_->unscaledTime = true;
  Run(3);
  EXPECT_NEAR(group_->alpha, 0.6f, 1e-3);
  Run(5);
  EXPECT_FLOAT_EQ(group_->alpha, 1);
}

TEST_F(AnimatorTest, ButtonOperationsSetAndFlipParameters) {
  const OpDecl* flip = rig_->GetComponent<Animator>()->Type()->decl.FindOp("Flip");
  ASSERT_NE(flip, nullptr);
  flip->call(animator_, "active");
  EXPECT_TRUE(animator_->GetBool("active"));
  flip->call(animator_, "active");
  EXPECT_FALSE(animator_->GetBool("active"));
}

TEST_F(AnimatorTest, ABrokenTrackIsReportedOnceAndSkipped) {
  LogCapture log;
  animator_->tracks.push_back({"active", "NoSuchChild", "Transform", "localPosition", {nlohmann::json::array({0, 0, 0})},
                               {nlohmann::json::array({1, 0, 0})}, 1, true, 0});
  animator_->SetBool("active", true);
  Run(3);
  EXPECT_TRUE(log.Contains("NoSuchChild"));
  const std::string once = log.text();
  Run(3);
  EXPECT_EQ(log.text(), once);
  EXPECT_GT(LeverPitch(), 0) << "the good track still runs";
}

// A wheel set on its side (a quarter turn about y) that spins about its own x axis at 90° a
// second, reaching that speed over a second, linearly.
const char* kSpinScene = R"({"objects": [{
  "name": "Mill", "components": [
    {"type": "Animator", "fields": {
      "parameters": [{"name": "active"}],
      "tracks": [{"parameter": "active", "target": "Wheel", "spin": 90, "axis": [2, 0, 0], "seconds": 1,
                  "smooth": false}]}}],
  "children": [{"name": "Wheel", "rotation": [0, 90, 0]}]}]})";

class SpinTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderComponents();
    std::string error;
    ASSERT_TRUE(world_.scenes().LoadFromJson(nlohmann::json::parse(kSpinScene), "Mill", &error)) << error;
    animator_ = world_.FindByName("Mill")->GetComponent<Animator>();
    wheel_ = world_.FindByName("Mill")->transform().Find("Wheel");
    base_ = wheel_->localRotation();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world_.RunFrame(0.1f);
  }
  // How far the wheel is from its base turned `degrees` about its own x axis.
  float OffBy(float degrees) const {
    return Quaternion::Angle(wheel_->localRotation(), base_ * Quaternion::AngleAxis(degrees, Vector3::Right()));
  }

  World world_;
  Animator* animator_ = nullptr;
  Transform* wheel_ = nullptr;
  Quaternion base_;
};

TEST_F(SpinTest, TurnsAboutItsOwnAxisWindingUpRunningAtSpeedAndRunningDown) {
  Run(3);
  EXPECT_LT(OffBy(0), 0.01f) << "at rest while the parameter is off";
  animator_->SetBool("active", true);
  Run(10);  // winding up: 90° a second times 0.1, 0.2 ... 1.0, for 0.1 s each
  EXPECT_LT(OffBy(49.5f), 0.05f);
  Run(10);  // a second at full speed
  EXPECT_LT(OffBy(139.5f), 0.05f);
  Run(30);  // past whole turns
  EXPECT_LT(OffBy(409.5f), 0.05f);
  animator_->SetBool("active", false);
  Run(10);  // running down: 0.9 ... 0.0 of full speed
  EXPECT_LT(OffBy(450), 0.05f);
  Run(5);
  EXPECT_LT(OffBy(450), 0.05f) << "and it stays where it stopped";
  EXPECT_NEAR(wheel_->localScale().x, 1, 1e-5f);
}

TEST_F(SpinTest, StandsStillWhilePausedAndSettlesToFullSpeed) {
  animator_->SetBool("active", true);
  world_.clock().timeScale = 0;
  Run(5);
  EXPECT_LT(OffBy(0), 0.01f);
  world_.clock().timeScale = 1;
  animator_->Settle();
  Run(2);
  EXPECT_LT(OffBy(18), 0.05f) << "settled: at full speed at once";
}

TEST_F(SpinTest, ASpinWithoutAnAxisOrATargetIsReportedOnce) {
  LogCapture log;
  animator_->tracks[0].axis = Vector3::Zero();
  AnimationTrack lost;
  lost.parameter = "active";
  lost.target = "NoSuchWheel";
  lost.spin = 30;
  animator_->tracks.push_back(lost);
  animator_->SetBool("active", true);
  Run(3);
  EXPECT_TRUE(log.Contains("axis"));
  EXPECT_TRUE(log.Contains("NoSuchWheel"));
  const std::string once = log.text();
  Run(3);
  EXPECT_EQ(log.text(), once);
  EXPECT_LT(OffBy(0), 0.01f);
}

}  // namespace
}  // namespace furrow::test
