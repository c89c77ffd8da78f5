// The road traffic over a long stretch of play on the shipped map, through the whole game as
// the app runs it: the player parked beside a crossing with lights, and the player driving
// round the ring road. No car stands still for more than a minute unless it waits at a red
// light (or in the queue behind one), nothing turns into NaN, and the traffic keeps within its
// cap. A few game minutes each by default; FURROW_SOAK_MINUTES=30 runs the long soak. The
// figures go to stdout.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/watching_presenter.h"
#include "game_components.h"
#include "game_setup.h"
#include "platform/app/app.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"
#include "traffic/ai_contoller.h"
#include "traffic/ai_vehicle.h"
#include "vehicle/car_controller.h"

namespace furrow::test {
namespace {

float SoakMinutes() {
  const char* minutes = std::getenv("FURROW_SOAK_MINUTES");
  return minutes ? std::max(0.5f, std::strtof(minutes, nullptr)) : 3;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Figures {
  int frames = 0;
  int carsMade = 0;
  int mostVehicles = 0;  // objects tagged "Vehicle", the player's three included
  double carFrames = 0;
  float longestStand = 0;  // standing still with no red light to wait for
  float longestWait = 0;   // standing still at a red light or in its queue
  bool nonFinite = false;
  int cap = 0;
};

// Watches every AI car every frame: how long each stands still, and why.
class TrafficWatch {
 public:
  void Frame(World& world, Figures& f) {
    ++f.frames;
    const float dt = world.clock().deltaTime();
    if (const SceneObject* root = world.FindByPath("/AIContoller")) {
      const AIContoller& settings = *root->GetComponent<AIContoller>();
      f.cap = settings.AIVehicle.maxVehicles;
      f.mostVehicles = std::max(f.mostVehicles, static_cast<int>(world.FindAllWithTag("Vehicle").size()));
    }
    std::map<const AIVehicle*, Car> seen;
    for (const AIVehicle* ai : world.Running<AIVehicle>()) {
      Car car = cars_.count(ai) && cars_[ai].ref.get() == ai ? cars_[ai] : Car{Ref<AIVehicle>(const_cast<AIVehicle*>(ai))};
      if (!cars_.count(ai) || cars_[ai].ref.get() != ai) ++f.carsMade;
      const CarController* controller = ai->sceneObject().GetComponent<CarController>();
      const float speed = controller ? controller->speed : 0;
      f.nonFinite = f.nonFinite || !Finite(ai->transform().position()) || !std::isfinite(speed) ||
                    !std::isfinite(ai->steer) || !std::isfinite(ai->accel) || !std::isfinite(ai->sideLength);
      if (speed < AIVehicle::kStandingSpeed) {
        (ai->waiting ? car.waiting : car.standing) += dt;
        if (!ai->waiting) car.waiting = 0;
      } else {
        car.standing = car.waiting = 0;
      }
      f.longestStand = std::max(f.longestStand, car.standing);
      f.longestWait = std::max(f.longestWait, car.waiting);
      f.carFrames += 1;
      seen[ai] = car;
    }
    cars_ = std::move(seen);
  }

 private:
  struct Car {
    Ref<AIVehicle> ref;
    float standing = 0, waiting = 0;
  };
  std::map<const AIVehicle*, Car> cars_;
};

Figures Soak(const std::string& autoplay, float minutes) {
  RegisterGameComponents();
  TempDir dir;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  Figures figures;
  TrafficWatch watch;
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) { watch.Frame(w, figures); });
  };
  AppOptions options;
  options.headless = true;
  options.seconds = minutes * 60;
  options.frameTime = 1.0f / 30;
  options.storePath = dir.File("store.db");
  options.dumpPath = dir.File("end.json");
  options.autoplay = autoplay;
  EXPECT_EQ(RunApp(options, hooks), 0);
  std::ifstream dump(options.dumpPath);
  std::stringstream text;
  text << dump.rdbuf();
  EXPECT_GT(text.str().size(), 1000u);
  EXPECT_FALSE(std::regex_search(text.str(), std::regex("\"-?nan\""))) << "a NaN in the dump";
  std::cout << autoplay << ", " << minutes << " game minutes: " << figures.carsMade << " cars made, "
            << figures.carFrames / std::max(1, figures.frames) << " on the road on average, at most "
            << figures.mostVehicles << " vehicles of the cap " << figures.cap << "; longest stand "
            << figures.longestStand << " s, longest wait at a red light " << figures.longestWait << " s\n";
  return figures;
}

void Check(const Figures& f) {
  EXPECT_FALSE(f.nonFinite);
  EXPECT_GT(f.carsMade, 0);
  EXPECT_LE(f.mostVehicles, f.cap);
  EXPECT_LT(f.longestStand, 60);
  EXPECT_LT(f.longestWait, 90);
}

TEST(TrafficSoak, ThePlayerParkedBesideACrossingWithLights) { Check(Soak("junction", SoakMinutes())); }

TEST(TrafficSoak, ThePlayerDrivingRoundTheRing) { Check(Soak("roadloop", SoakMinutes())); }

}  // namespace
}  // namespace furrow::test
