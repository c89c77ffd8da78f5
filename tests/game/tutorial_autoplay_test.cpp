// The game plays its own tutorial: `--autoplay tutorial` on a new game, headless, with the
// autopilot driving through the keyboard inputs and the HUD's buttons only. It hitches the plow
// and plows the tutorial field, hitches the seeder and sows wheat, switches to the combine and
// hitches the wheat head, harvests once the wheat has grown, brings the trailer to the combine
// with the tractor, takes the grain to the sell point and sells it. The timeline of milestones
// goes to stdout with the game time of each.
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "autopilot/autopilot.h"
#include "economy/game_ui.h"
#include "game_components.h"
#include "game_setup.h"
#include "platform/app/app.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer_controller.h"
#include "watching_presenter.h"

namespace furrow::test {
namespace {

TEST(TutorialAutoplay, TheGamePlaysItsTutorialFromTheFirstChoiceToTheFirstGrainSold) {
  RegisterGameComponents();
  TempDir dir;
  std::vector<Milestone> timeline;
  int step = -2;
  // The grain: the fullest the combine's tank and the trailer got, and the sale frame by frame.
  int fullestTank = 0, fullestTrailer = 0, unitsSold = 0, moneyFromSales = 0, lastLoad = 0, lastMoney = 0;
  bool everySaleAt75 = true;
  Ref<Transform> trailerAt;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) {
      if (const SceneObject* o = w.FindByName("Autopilot"))
        if (const Autopilot* pilot = o->GetComponent<Autopilot>()) timeline = pilot->timeline();
      step = PlayState::Statics(w).currentTutorial;
      const GameUI* hub = GameUI::manager.in(w);
      if (!trailerAt)
        if (SceneObject* t = w.FindWithTag("Trailer")) trailerAt = Ref<Transform>(&t->transform());
      const TrailerController* trailer =
          trailerAt ? trailerAt->sceneObject().GetComponent<TrailerController>() : nullptr;
      const CarController* combine = w.FindByPath("/Vehicles/Combine")->GetComponent<CarController>();
      if (!hub || !trailer || !combine) return;
      fullestTank = std::max(fullestTank, combine->CombineHarvestStatus);
      fullestTrailer = std::max(fullestTrailer, trailer->HarvestStatus);
      if (trailer->selling && trailer->HarvestStatus < lastLoad) {
        const int sold = lastLoad - trailer->HarvestStatus;
        unitsSold += sold;
        moneyFromSales += hub->myMoney - lastMoney;
        if (hub->myMoney - lastMoney != 75 * sold) everySaleAt75 = false;
      }
      lastLoad = trailer->HarvestStatus;
      lastMoney = hub->myMoney;
    });
  };
  AppOptions options;
  options.headless = true;
  options.seconds = 1500;
  options.frameTime = 0.1f;  // five physics steps a frame
  options.storePath = dir.File("store.db");
  options.autoplay = "tutorial";
  const auto wallStart = std::chrono::steady_clock::now();
  const int exitCode = RunApp(options, hooks);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  // Milestones by the start of their names (some carry figures after it).
  std::map<std::string, float> at;
  const char* const inOrder[] = {"tutorial started", "plow hitched", "field Seedable", "seeder hitched, wheat chosen",
                                 "wheat sown", "switched to the combine", "combine hitched the wheat head",
                                 "field Harvest", "combine tank full", "trailer hitched", "trailer loaded",
                                 "sold", "tutorial step 6"};
  // (The autopilot prints the timeline itself as it goes.)
  for (const Milestone& m : timeline) {
    for (const char* name : inOrder)
      if (m.name.rfind(name, 0) == 0) at[name] = m.gameTime;
  }
  std::printf("game time %.1f s, wall time %.1f s\n", timeline.empty() ? 0.0 : double(timeline.back().gameTime), wall);
  ASSERT_EQ(exitCode, 0) << "the autopilot gave up or did not finish";
  float last = -1;
  for (const char* name : inOrder) {
    ASSERT_TRUE(at.count(name)) << "missing milestone: " << name;
    EXPECT_GE(at[name], last) << name;
    last = at[name];
  }
  EXPECT_GE(at["field Harvest"] - at["wheat sown"], 60.0f) << "the wheat grows for a minute";
  EXPECT_EQ(fullestTank, 100);
  EXPECT_EQ(fullestTrailer, 100) << "the whole tank goes into the trailer";
  EXPECT_EQ(unitsSold, 100);
  EXPECT_TRUE(everySaleAt75);
  EXPECT_EQ(moneyFromSales, 75 * 100);
  EXPECT_EQ(step, 6);
}

}  // namespace
}  // namespace furrow::test
