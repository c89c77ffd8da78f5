// The autopilot on the game map, run by the app as a game's automatic player: a new game's
// control choice, then the tractor from the farmyard along the farm lane, the main avenue and
// the market lane to the sell point, parked there facing north; then a change to the combine
// (it steers with its rear wheels) and the combine across the farmyard, between the parked
// implements, to the wheat head, stopping short of it facing it.
#include <cmath>
#include <functional>
#include <optional>
#include <memory>

#include <gtest/gtest.h>

#include "autopilot/autopilot.h"
#include "autopilot/drive_tasks.h"
#include "autopilot/hitch_task.h"
#include "autopilot/hud_tasks.h"
#include "autopilot/park_task.h"
#include "autopilot/vehicle_switch_task.h"
#include "game_components.h"
#include "game_setup.h"
#include "platform/app/app.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"
#include "game/watching_presenter.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

constexpr const char* kChangeVehicle = "/Canvas/Panels/Controls/Change Vehicle";

// An automatic player on the game map: the autopilot with the control choice of a new game,
// then the tasks `plan` gives it; the headless run ends when it is through.
std::function<std::optional<Autoplay>(const std::string&, std::string&)> OnTheMap(
    std::function<void(World&, Autopilot&)> plan) {
  return [plan](const std::string&, std::string&) {
    Autoplay play;
    play.scene = "GameMap";
    play.start = [plan](World& world) {
      Autopilot& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
      pilot.Add(std::make_unique<PressTask>("choose the controls", "/Canvas/Control Mode/Buttons"));
      plan(world, pilot);
    };
    play.state = [](World& world) {
      const Autopilot* pilot = world.FindByName("Autopilot")->GetComponent<Autopilot>();
      return pilot->failed() ? AutoplayState::GaveUp : pilot->finished() ? AutoplayState::Done : AutoplayState::Playing;
    };
    return std::optional<Autoplay>(play);
  };
}

Ref<Transform> At(World& world, const char* path) { return Ref<Transform>(&world.FindByPath(path)->transform()); }

TEST(GameMapDriving, TheTractorAlongTheRoadsToTheSellPointThenTheCombineToItsHead) {
  RegisterGameComponents();
  TempDir dir;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  hooks.find_autoplay = OnTheMap([](World& world, Autopilot& pilot) {
    const SceneObject* sell = world.FindByPath("/Sell Point/Sell Place");
    ASSERT_NE(sell, nullptr);
    pilot.Add(std::make_unique<FollowRoadTask>("to the sell point", RouteGoal{PlaceMiddle(*sell), true, {0, 1}}));
    pilot.Add(std::make_unique<SwitchVehicleTask>("to the combine", At(world, "/Vehicles/Combine"), kChangeVehicle));
    pilot.Add(std::make_unique<GoToTask>("to the wheat head", RouteGoal{{-188, -128}, true, {0, -1}}));
  });
  float worstOnAvenue = 0, worstOnLane = 0;
  Vector2 end, combineEnd;
  Vector2 combineFacing;
  float closestToImplements = 1e9f;
  float seconds = 0;
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) {
      const SceneObject* t = w.FindByPath("/Vehicles/Tractor");
      const Vector2 p = OnGround(t->transform().position());
      // The avenue (z = 0) between the lanes' junctions, and the market lane (x = 200).
      if (p.x > -160 && p.x < 180 && std::fabs(p.y) < 6) worstOnAvenue = std::max(worstOnAvenue, std::fabs(p.y));
      if (p.y > 15 && p.y < 35 && std::fabs(p.x - 200) < 6) worstOnLane = std::max(worstOnLane, std::fabs(p.x - 200));
      if (Vector2::Distance(p, {222, 70}) < 3) end = p;
      const SceneObject* c = w.FindByPath("/Vehicles/Combine");
      combineEnd = OnGround(c->transform().position());
      combineFacing = OnGround(c->transform().forward());
      // The combine's body (3 m wide) against the trailer's and the heads' boxes.
      for (const char* implement : {"/Implements/Trailer", "/Implements/Corn Head", "/Implements/Wheat Head"}) {
        const SceneObject* i = w.FindByPath(implement);
        const float apart = Vector2::Distance(OnGround(i->transform().position()), combineEnd);
        closestToImplements = std::min(closestToImplements, apart);
      }
      seconds = static_cast<float>(w.clock().time);
    });
  };
  AppOptions options;
  options.headless = true;
  options.seconds = 600;
  options.frameTime = 0.1f;
  options.storePath = dir.File("store.db");
  options.autoplay = "roads";
  ASSERT_EQ(RunApp(options, hooks), 0);
  EXPECT_LT(seconds, 590) << "the trips did not end";
  EXPECT_LT(worstOnAvenue, 1.0f);
  EXPECT_LT(worstOnLane, 1.0f);
  EXPECT_LT(Vector2::Distance(end, {222, 70}), 1.5f) << end.x << ", " << end.y;
  EXPECT_LT(Vector2::Distance(combineEnd, {-188, -128}), 1.0f) << combineEnd.x << ", " << combineEnd.y;
  EXPECT_GT(Vector2::Dot(Normalized(combineFacing), {0, -1}), 0.97f);
  EXPECT_GT(closestToImplements, 5.0f) << "the combine's middle came this close to a parked implement";
}

// The tail of the tutorial without the field: the combine hitches its wheat head and parks in
// the open, the tractor hitches the trailer and brings it alongside the combine, into its
// unloading spot.
TEST(GameMapDriving, TheCombineTakesItsHeadAndTheTractorParksTheTrailerBesideIt) {
  RegisterGameComponents();
  TempDir dir;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  hooks.find_autoplay = OnTheMap([](World& world, Autopilot& pilot) {
    CarController* combine = world.FindByPath("/Vehicles/Combine")->GetComponent<CarController>();
    pilot.Add(std::make_unique<SwitchVehicleTask>("to the combine", At(world, "/Vehicles/Combine"), kChangeVehicle));
    pilot.Add(std::make_unique<HitchTask>("hitch the wheat head", At(world, "/Implements/Wheat Head")));
    pilot.Add(std::make_unique<GoToTask>("into the open", RouteGoal{{-75, -105}, true, {1, 0}}));
    pilot.Add(std::make_unique<SwitchVehicleTask>("to the tractor", At(world, "/Vehicles/Tractor"), kChangeVehicle));
    pilot.Add(std::make_unique<HitchTask>("hitch the trailer", At(world, "/Implements/Trailer")));
    pilot.Add(std::make_unique<ParkTowedTask>("beside the combine", combine->TrailerPlace));
  });
  Vector3 trailerInPlace;
  float alignment = 0;
  bool headOn = false, trailerOn = false;
  Ref<Transform> trailerAt;  // hitching takes it out of /Implements
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) {
      const CarController* combine = w.FindByPath("/Vehicles/Combine")->GetComponent<CarController>();
      const CarController* tractor = w.FindByPath("/Vehicles/Tractor")->GetComponent<CarController>();
      if (!trailerAt) trailerAt = Ref<Transform>(&w.FindByPath("/Implements/Trailer")->transform());
      const Transform& trailer = *trailerAt;
      headOn = combine->farmingComponentMode == FarmingComponentMode::HarvestWheat;
      trailerOn = tractor->farmingComponentMode == FarmingComponentMode::Trailer;
      const Transform& place = combine->TrailerPlace->transform();
      trailerInPlace = place.InverseTransformPoint(trailer.position());
      alignment = Vector3::Dot(place.forward(), trailer.forward());
    });
  };
  AppOptions options;
  options.headless = true;
  options.seconds = 400;
  options.frameTime = 0.1f;
  options.storePath = dir.File("store.db");
  options.autoplay = "trailer";
  ASSERT_EQ(RunApp(options, hooks), 0);
  EXPECT_TRUE(headOn);
  EXPECT_TRUE(trailerOn);
  // The unloading spot is 3 m wide and 5 m long; the trailer's middle stands well inside it.
  EXPECT_LT(std::fabs(trailerInPlace.x), 1.0f) << trailerInPlace.x;
  EXPECT_LT(std::fabs(trailerInPlace.z), 1.5f) << trailerInPlace.z;
  EXPECT_GT(alignment, 0.97f);
}

}  // namespace
}  // namespace furrow::test
