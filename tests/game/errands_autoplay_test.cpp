// A round of errands and a restart: `--autoplay errands` on a new game (with money put in
// through the script, as a player who has been selling for a while) hitches the trailer to the
// tractor, buys a cow, buys the nearest field for sale at its border, loads wood at the wood
// yard and saves from the pause menu. A second run on the same store starts the map again: the
// money, the animals, the field, the trailer's load and where everything stands, the driven
// vehicle and its hitched trailer are as they were when the button said the game was saved.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "autopilot/autopilot.h"
#include "economy/game_ui.h"
#include "farming/farm_ground.h"
#include "game_components.h"
#include "game_setup.h"
#include "platform/app/app.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/text.h"
#include "support/temp_dir.h"
#include "vehicle/car_controller.h"
#include "vehicle/trailer_controller.h"
#include "vehicles/vehicle_gui.h"
#include "watching_presenter.h"

namespace furrow::test {
namespace {

struct GameSeen {
  bool seen = false;
  int money = 0, cows = 0, woods = 0;
  std::vector<std::string> fieldsForSale;
  std::string driven;
  bool trailerHitched = false, trailerWood = false;
  int trailerLoad = 0;
  Vector3 trailerAt, tractorAt;
  std::string saveButton;
};

GameSeen Look(World& w) {
  GameSeen g;
  const GameUI* hub = GameUI::manager.in(w);
  const SceneObject* trailer = w.FindWithTag("Trailer");
  const SceneObject* tractor = w.FindByPath("/Vehicles/Tractor");
  if (!hub || !trailer || !tractor || !hub->vehicleGUI) return g;
  g.seen = true;
  g.money = hub->myMoney;
  g.cows = hub->animals.cows;
  g.woods = hub->currentWoods;
  for (const FarmGround* f : w.Running<FarmGround>())
    if (f->Locked) g.fieldsForSale.push_back(f->sceneObject().name);
  if (const CarController* car = hub->vehicleGUI->carScript.get()) {
    g.driven = car->sceneObject().name;
    g.trailerHitched = car->farmingComponentMode == FarmingComponentMode::Trailer && car->connectBack &&
                       car->connectedVehicle.get() == &trailer->transform();
  }
  const TrailerController* t = trailer->GetComponent<TrailerController>();
  g.trailerLoad = t->HarvestStatus;
  g.trailerWood = t->haveWoods;
  g.trailerAt = trailer->transform().position();
  g.tractorAt = tractor->transform().position();
  if (const Text* label = hub->SavedUI.get()) g.saveButton = label->text;
  return g;
}

AppOptions Headless(const TempDir& dir, float seconds, float frameTime) {
  AppOptions options;
  options.headless = true;
  options.scene = "GameMap";
  options.seconds = seconds;
  options.frameTime = frameTime;
  options.storePath = dir.File("store.db");
  return options;
}

TEST(ErrandsAndRestart, WhatWasSavedFromThePauseMenuIsWhatTheNextStartFinds) {
  RegisterGameComponents();
  TempDir dir;
  {
    std::ofstream script(dir.File("money.json"));
    script << R"([{"at": 0.2, "do": "set", "path": "/Main Camera", "field": "GameUI.myMoney", "value": 60000}])";
  }

  // The errands, ending in the save.
  GameSeen saved;
  std::vector<Milestone> timeline;
  AppHooks hooks = GameAppHooks(FURROW_SOURCE_DIR "/assets");
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) {
      if (const SceneObject* o = w.FindByName("Autopilot"))
        if (const Autopilot* pilot = o->GetComponent<Autopilot>()) timeline = pilot->timeline();
      saved = Look(w);
    });
  };
  AppOptions play = Headless(dir, 1500, 0.1f);
  play.autoplay = "errands";
  play.scriptPath = dir.File("money.json");
  ASSERT_EQ(RunApp(play, hooks), 0) << "the autopilot gave up or did not finish";
  for (const char* milestone : {"trailer hitched", "field bought", "wood loaded", "cow bought", "game saved"}) {
    bool found = false;
    for (const Milestone& m : timeline) found = found || m.name == milestone;
    EXPECT_TRUE(found) << milestone;
  }
  ASSERT_TRUE(saved.seen);
  EXPECT_EQ(saved.saveButton, "YOU SAVED THE GAME");
  EXPECT_EQ(saved.money, 60000 - 50000 - 500) << "a field and a cow bought";
  EXPECT_EQ(saved.cows, 1);
  EXPECT_EQ(saved.fieldsForSale.size(), 3u) << "four were for sale, one was bought";
  EXPECT_EQ(saved.driven, "Tractor");
  EXPECT_TRUE(saved.trailerHitched);
  EXPECT_TRUE(saved.trailerWood);
  EXPECT_EQ(saved.trailerLoad, 100);

  // The next start, on the same store: its first frame.
  GameSeen restored;
  hooks.make_presenter = [&](bool) {
    return std::make_unique<WatchingPresenter>([&](World& w) {
      if (!restored.seen) restored = Look(w);
    });
  };
  ASSERT_EQ(RunApp(Headless(dir, 0.05f, 1.0f / 60), hooks), 0);
  ASSERT_TRUE(restored.seen);
  std::printf("saved: money %d, cows %d, fields for sale %zu, trailer load %d (wood %d), driven %s; "
              "restored: money %d, cows %d, fields for sale %zu, trailer load %d (wood %d), driven %s\n",
              saved.money, saved.cows, saved.fieldsForSale.size(), saved.trailerLoad, int(saved.trailerWood),
              saved.driven.c_str(), restored.money, restored.cows, restored.fieldsForSale.size(),
              restored.trailerLoad, int(restored.trailerWood), restored.driven.c_str());
  EXPECT_EQ(restored.money, saved.money);
  EXPECT_EQ(restored.cows, saved.cows);
  EXPECT_EQ(restored.woods, saved.woods);
  EXPECT_EQ(restored.fieldsForSale, saved.fieldsForSale);
  EXPECT_EQ(restored.driven, saved.driven);
  EXPECT_TRUE(restored.trailerHitched);
  EXPECT_EQ(restored.trailerLoad, saved.trailerLoad);
  EXPECT_EQ(restored.trailerWood, saved.trailerWood);
  // Where they stood (the first frame's physics steps settle them by a few millimetres).
  EXPECT_LT(Vector3::Distance(restored.tractorAt, saved.tractorAt), 0.1f);
  EXPECT_LT(Vector3::Distance(restored.trailerAt, saved.trailerAt), 0.1f);
  EXPECT_EQ(restored.saveButton, "SAVE GAME") << "a fresh start does not say it saved";
}

}  // namespace
}  // namespace furrow::test
