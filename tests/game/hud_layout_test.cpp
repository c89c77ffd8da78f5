// The game map's HUD with every panel it opens, and the main menu's screens, at the UI scales
// the settings offer (75 to 200 %), on the desktop window and at two phone shapes: nothing
// visible leaves the screen or the plate it sits on, no two neighbours overlap, no text is
// clipped; and at the desktop size at 100 %, every text is large enough and stands out from
// its plate. A check over the UI tree (tests/game/ui_audit.h), not pictures; the screens are
// found from the tree, so a panel added to a scene is checked without naming it here.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/shipped_map_test.h"
#include "ui_audit.h"

namespace furrow::test {
namespace {

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{1280, 720}, {2400, 1080}, {1080, 2400}};
constexpr float kScales[] = {0.75f, 1, 1.25f, 1.5f, 2};
// The least a text may be drawn at on the desktop window at 100 % (the scenes keep 17 and
// more, so that at 75 % a text is still 12).
constexpr float kMinTextPixels = 12;
constexpr float kMinContrast = 4.5f;

class SceneUi : public ShippedAssetsTest {
 protected:
  void Load(const char* scene) {
    std::string error;
    ASSERT_TRUE(world.scenes().LoadNow(scene, &error)) << error;
    world.RunFrame(0.02f);
  }

  // Every screen of the scene's canvas at every shape and scale.
  void ExpectEveryScreenFits() {
    UiScreens screens(*world.FindByPath("/Canvas", true));
    for (const Shape& shape : kShapes)
      for (float scale : kScales)
        screens.ForEach([&](const std::string& screen, const std::vector<SceneObject*>& members) {
          services.ui.Layout(world, UiScreen{shape.w, shape.h, 1, 0, scale});
          for (const std::string& p : LayoutProblems(services.ui, members))
            ADD_FAILURE() << shape.w << "x" << shape.h << " at " << scale * 100 << " %, " << screen << ": " << p;
        });
  }

  void ExpectTextsLargeAndClear() {
    UiScreens screens(*world.FindByPath("/Canvas", true));
    screens.ForEach([&](const std::string& screen, const std::vector<SceneObject*>& members) {
      services.ui.Layout(world, UiScreen{1280, 720, 1, 0, 1});
      for (const std::string& p : TextSizeProblems(members, kMinTextPixels)) ADD_FAILURE() << screen << ": " << p;
      for (const std::string& p : ContrastProblems(members, kMinContrast)) ADD_FAILURE() << screen << ": " << p;
    });
  }

  // The HUD shows the widest values the game writes into it.
  void FillTheHudsTexts() {
    GameUI& hub = *GameUI::manager.in(world);
    std::vector<std::pair<SceneObject*, bool>> shown;
    for (const char* panel : {"/Canvas/Pause Menu", "/Canvas/Panels/Controls"}) {
      SceneObject* o = world.FindByPath(panel, true);
      shown.push_back({o, o->activeSelf()});
    }
    hub.myMoney = 9999999;
    hub.currentWoods = 10;
    hub.animals.cows = hub.animals.chikens = hub.animals.sheeps = 99;
    hub.animals.milk = hub.animals.egges = hub.animals.cheese = 200;
    hub.PuasedLevel();  // writes the pause menu's statistics
    world.RunFrame(0.02f);
    for (const auto& [o, active] : shown) o->SetActive(active);
    auto set = [&](const char* path, const char* text) { world.FindByPath(path, true)->GetComponent<Text>()->text = text; };
    set("/Canvas/Panels/Status/Farming", "100.0");
    set("/Canvas/Panels/Fuel Status", "WAITING FOR REFILLING  100.0%");
    set("/Canvas/Panels/Controls/Speed/Value", "199.9");
    set("/Canvas/Panels/Controls/Dashboard/Speed", "199");
  }
};

TEST_F(SceneUi, TheMapsHudAndItsPanelsFitEveryScreenAtEveryScale) {
  Load("GameMap");
  ASSERT_FALSE(HasFatalFailure());
  FillTheHudsTexts();
  ExpectEveryScreenFits();
}

TEST_F(SceneUi, TheMenusScreensFitEveryScreenAtEveryScale) {
  Load("MainMenu");
  ASSERT_FALSE(HasFatalFailure());
  ExpectEveryScreenFits();
}

TEST_F(SceneUi, EveryTextIsLargeEnoughAndStandsOutFromItsPlate) {
  Load("GameMap");
  ASSERT_FALSE(HasFatalFailure());
  FillTheHudsTexts();
  ExpectTextsLargeAndClear();
  Load("MainMenu");
  ASSERT_FALSE(HasFatalFailure());
  ExpectTextsLargeAndClear();
}

// The player's choice on the display is read at every layout: the next frame is drawn at it,
// in the form its canvas then needs.
TEST_F(SceneUi, TheDisplaysUiScaleAppliesFromTheNextFrame) {
  Load("GameMap");
  ASSERT_FALSE(HasFatalFailure());
  const Canvas& canvas = *world.FindByPath("/Canvas")->GetComponent<Canvas>();
  const RectTransform& status = *world.FindByPath("/Canvas/Panels/Status")->GetComponent<RectTransform>();
  ASSERT_EQ(services.display.width(), 1280);
  ASSERT_EQ(services.display.uiScale(), 0);  // automatic: the designed size on this screen
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1);
  const float wide = status.rect().width;
  services.display.SetUiScale(2);
  world.RunFrame(0.02f);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2);
  // 640 × 360 units: the status plate takes its two-line form, wider in units.
  EXPECT_GT(status.rect().width, wide);
  services.display.SetUiScale(0.75f);
  world.RunFrame(0.02f);
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.75f);
  EXPECT_FLOAT_EQ(status.rect().width, wide);
}

}  // namespace
}  // namespace furrow::test
