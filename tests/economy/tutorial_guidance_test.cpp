// The tutorial's minimap guidance per step: where the path finder stands and where the target
// point sits (at the map's underside) for each step.
#include <gtest/gtest.h>

#include "economy/tutorial_guidance.h"
#include "farming/farm_ground.h"
#include "platform/scene/world.h"
#include "play/play_state.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

class Guidance : public ::testing::Test {
 protected:
  void SetUp() override {
    objects.tractor = Place("Tractor", {10, 0, 20});
    objects.combine = Place("Combine", {-30, 0, 5});
    objects.plow = Place("Plow", {40, 1, 60});
    objects.seeder = Place("Seeder", {-40, 1, 70});
    objects.wheatHead = Place("WheatHead", {5, 1, -80});
    objects.cornHead = Place("CornHead", {15, 1, -90});
    objects.tractor->sceneObject().AddComponent<CarController>();
    pathFinder = Place("PathFinder", kStart);
    targetPoint = Place("TargetPoint", kStart);
  }
  Transform* Place(const char* name, Vector3 at) {
    Transform& t = world.CreateObject(name).transform();
    t.SetPosition(at);
    return &t;
  }
  static constexpr Vector3 kStart{1, 2, 3};
  World world;
  TutorialObjects objects;
  Transform* pathFinder = nullptr;
  Transform* targetPoint = nullptr;
};

TEST_F(Guidance, EachStepPointsFromWhereToStartToWhatToFetch) {
  struct Case {
    int step;
    bool pathFinderShown;
    Vector3 pathFinderAt;
    Vector3 targetAt;
  };
  const Case cases[] = {
      {-1, true, kStart, kStart},                 // not started: left alone
      {0, true, {10, 0, 20}, {40, -250, 60}},     // tractor to plow
      {1, false, kStart, kStart},                 // plow hitched: no guidance
      {2, true, {10, 0, 20}, {-40, -250, 70}},    // tractor to seeder
      {3, true, kStart, kStart},                  // unchanged
      {4, false, kStart, kStart},                 // the tractor has been in no field yet
      {5, true, kStart, kStart},
      {6, true, kStart, kStart},
      {7, true, kStart, kStart},
  };
  for (const Case& c : cases) {
    pathFinder->sceneObject().SetActive(true);
    pathFinder->SetPosition(kStart);
    targetPoint->SetPosition(kStart);
    GuideTutorial(c.step, objects, pathFinder, targetPoint);
    EXPECT_EQ(pathFinder->sceneObject().activeSelf(), c.pathFinderShown) << "step " << c.step;
    EXPECT_EQ(pathFinder->position(), c.pathFinderAt) << "step " << c.step;
    EXPECT_EQ(targetPoint->position(), c.targetAt) << "step " << c.step;
  }
}

// At step 4 the combine is guided to the head for the crop of the field the tractor worked.
TEST_F(Guidance, StepFourPointsToTheHeadForTheTractorsCrop) {
  SceneObject& field_object = world.CreateObject("Field");
  FarmGround& field = field_object.AddComponent<FarmGround>();
  objects.tractor->sceneObject().GetComponent<CarController>()->currentFarm = Ref<FarmGround>(&field);
  struct Case {
    bool wheat, corn;
    Vector3 targetAt;
  } cases[] = {
      {true, false, {5, -250, -80}},
      {false, true, {15, -250, -90}},
      {true, true, {5, -250, -80}},  // wheat is asked first
      {false, false, kStart},        // nothing sown: no head to point to
  };
  for (const Case& c : cases) {
    field.wheat = c.wheat;
    field.corn = c.corn;
    pathFinder->SetPosition(kStart);
    targetPoint->SetPosition(kStart);
    GuideTutorial(4, objects, pathFinder, targetPoint);
    EXPECT_TRUE(pathFinder->sceneObject().activeSelf());
    EXPECT_EQ(pathFinder->position(), objects.combine->position());
    EXPECT_EQ(targetPoint->position(), c.targetAt) << c.wheat << c.corn;
  }
}

TEST_F(Guidance, AHiddenPathFinderComesBackWithTheNextGuidedStep) {
  GuideTutorial(1, objects, pathFinder, targetPoint);
  ASSERT_FALSE(pathFinder->sceneObject().activeSelf());
  GuideTutorial(2, objects, pathFinder, targetPoint);
  EXPECT_TRUE(pathFinder->sceneObject().activeSelf());
}

TEST_F(Guidance, MissingTargetsAndMarkersAreSkipped) {
  TutorialObjects none;
  GuideTutorial(0, none, pathFinder, targetPoint);
  EXPECT_TRUE(pathFinder->sceneObject().activeSelf());
  EXPECT_EQ(pathFinder->position(), kStart);
  EXPECT_EQ(targetPoint->position(), kStart);
  GuideTutorial(4, none, pathFinder, targetPoint);  // no tractor: no field to guide to
  EXPECT_FALSE(pathFinder->sceneObject().activeSelf());
  for (int step = -1; step <= 6; ++step) GuideTutorial(step, objects, nullptr, nullptr);
}

}  // namespace
}  // namespace furrow::test
