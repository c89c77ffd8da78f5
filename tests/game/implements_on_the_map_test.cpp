// The implements on the game map, played through the automation interface on an empty store:
// the tutorial tractor driven into the plow takes it (with the tutorial's next card and the
// detach button), the detach button lets it go where it stands, and driven into the seeder it
// asks for the seed, which the chooser's button sets.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_components.h"
#include "game_setup.h"
#include "platform/app/app.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_component.h"
#include "watching_presenter.h"

namespace furrow::test {
namespace {

// What the player would see of the tractor and its implements at one moment.
struct Moment {
  bool hitched = false;
  FarmingComponentMode mode = FarmingComponentMode::Empty;
  int seedType = 0;
  std::string implementPath;      // the plow's or the seeder's object, wherever it is
  bool implementConnected = false;
  bool implementHasBody = false;
  float implementMass = 0;
  bool markerShown = false;
  float implementDistance = 0;    // from the tractor's origin
  std::map<std::string, bool> shown;  // UI objects by path
};

constexpr const char* kUi[] = {"/Canvas/Panels/Controls/Detach", "/Canvas/Panels/Controls/Start Work",
                               "/Canvas/Panels/Controls/Stop Work", "/Canvas/Tutorials/Card 1",
                               "/Canvas/Seed Info", "/Canvas/Seed Info/Seed Type"};

Moment Look(World& w, const char* implement) {
  Moment m;
  SceneObject* tractor = w.FindByPath("/Vehicles/Tractor");
  const CarController* car = tractor ? tractor->GetComponent<CarController>() : nullptr;
  if (car) {
    m.hitched = car->connectBack;
    m.mode = car->farmingComponentMode;
    m.seedType = car->seedType;
  }
  if (SceneObject* o = w.FindByName(implement, true)) {
    m.implementPath = o->Path();
    const VehicleComponent* c = o->GetComponent<VehicleComponent>();
    m.implementConnected = c && c->connected;
    m.markerShown = c && c->iconTopHead && c->iconTopHead->activeSelf();
    const RigidBody* body = o->GetComponent<RigidBody>();
    m.implementHasBody = body != nullptr;
    m.implementMass = body ? body->mass : 0;
    if (tractor) m.implementDistance = (o->transform().position() - tractor->transform().position()).Length();
  }
  for (const char* path : kUi) {
    const SceneObject* o = w.FindByPath(path, true);
    m.shown[path] = o && o->activeInHierarchy();
  }
  return m;
}

// A headless run of `script` on the game map, looking at `implement` at each checkpoint.
std::map<double, Moment> Play(const char* script, double seconds, const std::vector<double>& checkpoints,
                              const char* implement) {
  RegisterGameComponents();
  TempDir dir;
  std::ofstream(dir.File("play.json")) << script;
  std::map<double, Moment> seen;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) {
      for (double c : checkpoints)
        if (!seen.count(c) && w.clock().unscaledTime >= c) seen[c] = Look(w, implement);
    });
  };
  AppOptions options;
  options.headless = true;
  options.scene = "GameMap";
  options.seconds = seconds;
  options.storePath = dir.File("store.db");
  options.scriptPath = dir.File("play.json");
  EXPECT_EQ(RunApp(options, hooks), 0);
  EXPECT_EQ(seen.size(), checkpoints.size());
  return seen;
}

TEST(ImplementsOnTheMap, TheTractorTakesThePlowByDrivingIntoItAndLetsItGoWithTheDetachButton) {
  // From the farmyard the tractor heads along the yard to the plow, a touch to the left.
  std::map<double, Moment> seen = Play(R"([
    {"at": 0.3, "do": "press", "path": "/Canvas/Control Mode/Buttons"},
    {"at": 0.4, "do": "press", "path": "/Canvas/Tutorials/Card 0/OK"},
    {"at": 0.6, "do": "key", "key": "w"},
    {"at": 1.0, "do": "key", "key": "a"},
    {"at": 1.3, "do": "key", "key": "a", "down": false},
    {"at": 8.9, "do": "key", "key": "w", "down": false},
    {"at": 8.9, "do": "key", "key": "space"},
    {"at": 11.5, "do": "key", "key": "space", "down": false},
    {"at": 12.0, "do": "press", "path": "/Canvas/Panels/Controls/Detach"},
    {"at": 12.5, "do": "key", "key": "w"},
    {"at": 15.0, "do": "key", "key": "w", "down": false}])",
                                       16, {5.0, 11.0, 15.9}, "Plow");

  Moment& before = seen[5.0];
  EXPECT_FALSE(before.hitched);
  EXPECT_EQ(before.implementPath, "/Implements/Plow");
  EXPECT_TRUE(before.markerShown);
  EXPECT_FALSE(before.shown["/Canvas/Panels/Controls/Detach"]);

  Moment& hitched = seen[11.0];
  EXPECT_TRUE(hitched.hitched);
  EXPECT_EQ(hitched.mode, FarmingComponentMode::Plow);
  EXPECT_EQ(hitched.implementPath, "/Vehicles/Tractor/Plow");
  EXPECT_TRUE(hitched.implementConnected);
  EXPECT_FALSE(hitched.implementHasBody);
  EXPECT_FALSE(hitched.markerShown);
  EXPECT_LT(hitched.implementDistance, 1e-3f);
  EXPECT_TRUE(hitched.shown["/Canvas/Tutorials/Card 1"]);  // the tutorial's next step
  // Off any field: detach, no start.
  EXPECT_TRUE(hitched.shown["/Canvas/Panels/Controls/Detach"]);
  EXPECT_FALSE(hitched.shown["/Canvas/Panels/Controls/Start Work"]);
  EXPECT_FALSE(hitched.shown["/Canvas/Panels/Controls/Stop Work"]);

  Moment& after = seen[15.9];
  EXPECT_FALSE(after.hitched);
  EXPECT_EQ(after.mode, FarmingComponentMode::Empty);
  EXPECT_EQ(after.implementPath, "/Plow");
  EXPECT_FALSE(after.implementConnected);
  EXPECT_EQ(after.implementMass, 500);
  EXPECT_TRUE(after.markerShown);
  EXPECT_GT(after.implementDistance, 5);
  EXPECT_FALSE(after.shown["/Canvas/Panels/Controls/Detach"]);
}

TEST(ImplementsOnTheMap, TheSeederAsksForTheSeed) {
  // Turned a little to the right, the tractor meets the seeder.
  std::map<double, Moment> seen = Play(R"([
    {"at": 0.3, "do": "press", "path": "/Canvas/Control Mode/Buttons"},
    {"at": 0.4, "do": "press", "path": "/Canvas/Tutorials/Card 0/OK"},
    {"at": 0.6, "do": "key", "key": "w"},
    {"at": 2.0, "do": "key", "key": "d"},
    {"at": 2.42, "do": "key", "key": "d", "down": false},
    {"at": 12.0, "do": "key", "key": "w", "down": false},
    {"at": 12.0, "do": "key", "key": "space"},
    {"at": 14.0, "do": "press", "path": "/Canvas/Seed Info/Seed Type/Wheat"}])",
                                       15, {13.5, 14.9}, "Seeder");
  Moment& asked = seen[13.5];
  EXPECT_EQ(asked.mode, FarmingComponentMode::Seeder);
  EXPECT_TRUE(asked.shown["/Canvas/Seed Info"]);
  EXPECT_TRUE(asked.shown["/Canvas/Seed Info/Seed Type"]);
  EXPECT_EQ(asked.seedType, 0);

  Moment& chosen = seen[14.9];
  EXPECT_EQ(chosen.seedType, 1);
  EXPECT_FALSE(chosen.shown["/Canvas/Seed Info"]);
}

}  // namespace
}  // namespace furrow::test
