// The autopilot on the game map, run by the app as a game's automatic player: a new game's
// control choice, then the tractor from the farmyard along the farm lane, the main avenue and
// the market lane to the sell point, parked there facing north.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "autopilot/autopilot.h"
#include "autopilot/drive_tasks.h"
#include "autopilot/hud_tasks.h"
#include "autopilot/park_task.h"
#include "game_components.h"
#include "game_setup.h"
#include "platform/app/app.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"
#include "support/watching_presenter.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

TEST(GameMapDriving, AlongTheRoadsFromTheFarmyardToTheSellPoint) {
  RegisterGameComponents();
  TempDir dir;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  hooks.find_autoplay = [](const std::string&, std::string&) {
    Autoplay play;
    play.scene = "GameMap";
    play.start = [](World& world) {
      Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
      pilot.Add(std::make_unique<PressTask>("choose the controls", "/Canvas/Control Mode/Buttons"));
      const SceneObject* sell = world.FindByPath("/Sell Point/Sell Place");
      ASSERT_NE(sell, nullptr);
      pilot.Add(std::make_unique<FollowRoadTask>("to the sell point", RouteGoal{PlaceMiddle(*sell), true, {0, 1}}));
    };
    play.state = [](World& world) {
      const Autopilot* pilot = world.FindByName("Autopilot")->GetComponent<Autopilot>();
      return pilot->failed() ? AutoplayState::GaveUp : pilot->finished() ? AutoplayState::Done : AutoplayState::Playing;
    };
    return std::optional<Autoplay>(play);
  };
  float worstOnAvenue = 0, worstOnLane = 0;
  Vector2 end;
  float seconds = 0;
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) {
      const SceneObject* t = w.FindByPath("/Vehicles/Tractor");
      const Vector2 p = OnGround(t->transform().position());
      // The avenue (z = 0) between the lanes' junctions, and the market lane (x = 200).
      if (p.x > -160 && p.x < 180 && std::fabs(p.y) < 6) worstOnAvenue = std::max(worstOnAvenue, std::fabs(p.y));
      if (p.y > 15 && p.y < 35 && std::fabs(p.x - 200) < 6) worstOnLane = std::max(worstOnLane, std::fabs(p.x - 200));
      end = p;
      seconds = static_cast<float>(w.clock().time);
    });
  };
  AppOptions options;
  options.headless = true;
  options.seconds = 400;
  options.frameTime = 0.1f;
  options.storePath = dir.File("store.db");
  options.autoplay = "roads";
  ASSERT_EQ(RunApp(options, hooks), 0);
  EXPECT_LT(seconds, 390) << "the trip did not end";
  EXPECT_LT(worstOnAvenue, 1.0f);
  EXPECT_LT(worstOnLane, 1.0f);
  EXPECT_LT(Vector2::Distance(end, {222, 70}), 1.5f) << end.x << ", " << end.y;
}

}  // namespace
}  // namespace furrow::test
