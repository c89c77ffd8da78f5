// The saved game: everything written is read back as it was (every key of the store's list),
// what a save leaves out stays as the map has it, a save lands whole or not at all and tells
// the player which, and a save killed half-way leaves the old or the new game, never a mix.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "platform/store/child_process.h"
#include "platform/store/settings_store.h"
#include "platform/store/store_faults.h"
#include "platform/ui/text.h"
#include "play/store_keys.h"
#include "saved_game_fixture.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

namespace k = store_keys;

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// The farm as a player leaves it: everything the saved game knows moved away from the map's
// defaults.
void Play(SavedFarm& farm) {
  GameUI& hub = *farm.hub;
  hub.myMoney = 12345;
  hub.currentWoods = 7;
  hub.animals = AnimalsStatus{};
  // The six animal numbers are all different, so two swapped keys show up when they are read back.
  hub.animals.cows = 1, hub.animals.chikens = 2, hub.animals.sheeps = 3;
  hub.animals.milk = 4, hub.animals.egges = 5, hub.animals.cheese = 6;
  PlayState::Statics(farm.world).currentTutorial = 4;
  // Buys the pickup, the one offer. The money is still expected to be 12345 after the restore, so
  // this call must not charge the price of 30000 itself.
  hub.AddBoughtVehicle(hub.vehiclesSetting[0]);

  farm.Object("Tractor").transform().SetPosition({-50, 1, 60});
  farm.Object("Tractor").transform().SetEulerAngles({0, 90, 0});
  farm.Object("Combine").transform().SetPosition({80, 2, -40});
  farm.Object("Combine").transform().SetEulerAngles({0, 200, 0});
  farm.Car("Combine").CombineHarvestStatus = 42;
  farm.Trailer("Trailer").haveWoods = true;
  farm.Trailer("Trailer").HarvestStatus = 100;
  farm.Trailer("Trailer 2").HarvestStatus = 37;
  farm.Object("Trailer 2").transform().SetPosition({5, 0.5f, -9});

  // The seeder on the tractor with wheat chosen, the head on the combine, a trailer on the car.
  AttachImplement(farm.Car("Tractor"), farm.Object("Seeder").transform(), FarmingComponentMode::Seeder);
  // Saved under the seeder's name as its harvest mode, not under the tractor's, and expected back
  // on the tractor after the restore.
  farm.Car("Tractor").seedType = 1;
  AttachImplement(farm.Car("Combine"), farm.Object("Wheat Head").transform(), FarmingComponentMode::HarvestWheat);
  AttachImplement(farm.Car("Car"), farm.Object("Trailer").transform(), FarmingComponentMode::Trailer);

  FarmGround& one = farm.Field("Field 1");
  one.farmstatus = Farmstatus::Plantsgrow;
  one.wheat = true;
  FarmGround& two = farm.Field("Field 2");
  two.Locked = false;
  two.farmstatus = Farmstatus::Harvest;
  two.corn = true;

  // Drive the combine, through its second fixed view.
  farm.roster->curVehicle = 2;
  farm.roster->CurrentVehicle();
  farm.roster->Switch = 2;
}

// Plays and saves in one world, then builds a second on the same store. The inner scope ends the
// first world before the second exists, so whatever the second holds must have come through the
// store or from the map.
TEST(SavedGame, EveryKeyComesBackAsItWasSaved) {
  SettingsStore store;
  {
    World world;
    world.SetService<SettingsStore>(&store);
    SavedFarm farm(world);
    Play(farm);
    farm.saves->SaveGame();
  }
  // Every key of the list that this farm gives a value.
  std::set<std::string> expected = {std::string(k::kSaveGame), std::string(k::kCurrentTutorial),
                                    std::string(k::kWoodStatus), std::string(k::kAnimalCows),
                                    std::string(k::kAnimalChikens), std::string(k::kAnimalSheeps),
                                    std::string(k::kAnimalMilk), std::string(k::kAnimalEgges),
                                    std::string(k::kAnimalCheese), std::string(k::kMyMoney),
                                    std::string(k::kSaveSceneObjects), std::string(k::kCurrentVehicle),
                                    std::string(k::kCameraSwitch), k::Of(k::kBoughtVehicle, 0),
                                    // the hub's own at creation: the steering rate's default
                                    std::string(k::kSensitivity)};
  // Nine objects with six pose keys each give 54 names; with the 15 above and the 23 below, the
  // set holds 92.
  for (const char* n : {"Car", "Tractor", "Combine", "Pickup", "Plow", "Seeder", "Wheat Head", "Trailer", "Trailer 2"})
    for (std::string_view p : {k::kPosX, k::kPosY, k::kPosZ, k::kRotX, k::kRotY, k::kRotZ}) expected.insert(k::Of(p, n));
  for (const char* n : {"Car", "Tractor", "Combine", "Pickup"}) expected.insert(k::Of(k::kCombineHarvestStatus, n));
  for (const char* n : {"Plow", "Seeder", "Wheat Head", "Trailer", "Trailer 2"}) expected.insert(k::Of(k::kConnected, n));
  for (const char* n : {"Seeder", "Wheat Head", "Trailer"}) expected.insert(k::Of(k::kConnectedRoot, n));
  expected.insert(k::Of(k::kHarvestMode, "Seeder"));
  for (const char* n : {"Trailer", "Trailer 2"}) {
    expected.insert(k::Of(k::kTrailerWoodStatus, n));
    expected.insert(k::Of(k::kTrailerHarvestStatus, n));
  }
  // Field 3 is still locked, so none of its three keys may appear; the count below would catch
  // them.
  for (const char* n : {"Field 1", "Field 2"})
    for (std::string_view p : {k::kBoughGround, k::kGroundStatuse, k::kCurrentFarmStatus}) expected.insert(k::Of(p, n));
  // HasKey shows that nothing is missing and the equal count shows that nothing is extra; together
  // they make the two sets the same.
  for (const std::string& key : expected) EXPECT_TRUE(store.HasKey(key)) << key;
  EXPECT_EQ(store.KeyCount(), expected.size()) << "a key outside the list was written";
  // The growth stage is stored by its name and the crop as a number: 2 for corn, the same number
  // the seeder uses for corn.
  EXPECT_EQ(store.GetString(k::Of(k::kGroundStatuse, "Field 2")), "Harvest");
  EXPECT_EQ(store.GetInt(k::Of(k::kCurrentFarmStatus, "Field 2")), 2);

  World world;
  world.SetService<SettingsStore>(&store);
  SavedFarm farm(world);
  GameUI& hub = *farm.hub;
  EXPECT_EQ(hub.myMoney, 12345);
  EXPECT_EQ(hub.currentWoods, 7);
  // Packs three counts into decimal digits: 1 + 10 * 2 + 100 * 3 = 321, and below 4 + 50 + 600 =
  // 654. Exchanged counts would change the sum.
  EXPECT_EQ(hub.animals.cows + 10 * hub.animals.chikens + 100 * hub.animals.sheeps, 321);
  EXPECT_EQ(hub.animals.milk + 10 * hub.animals.egges + 100 * hub.animals.cheese, 654);
  EXPECT_EQ(PlayState::Statics(world).currentTutorial, 4);
  EXPECT_TRUE(hub.vehiclesSetting[0].Bought);
  EXPECT_TRUE(farm.Object("Pickup").activeSelf());
  // Three vehicles from the map plus the bought pickup; a purchase replayed twice would make five.
  ASSERT_EQ(farm.roster->vehciles.size(), 4u);

  ExpectNear(farm.Object("Tractor").transform().position(), {-50, 1, 60});
  EXPECT_NEAR(farm.Object("Tractor").transform().eulerAngles().y, 90, 1e-2f);
  ExpectNear(farm.Object("Combine").transform().position(), {80, 2, -40});
  EXPECT_EQ(farm.Car("Combine").CombineHarvestStatus, 42);
  EXPECT_TRUE(farm.Trailer("Trailer").haveWoods);
  EXPECT_EQ(farm.Trailer("Trailer").HarvestStatus, 100);
  EXPECT_FALSE(farm.Trailer("Trailer 2").haveWoods);
  EXPECT_EQ(farm.Trailer("Trailer 2").HarvestStatus, 37);
  ExpectNear(farm.Object("Trailer 2").transform().position(), {5, 0.5f, -9});

  // Attachments, in list order: the car comes before its trailer, so the trailer sits behind
  // the car's restored pose.
  EXPECT_EQ(farm.Car("Tractor").farmingComponentMode, FarmingComponentMode::Seeder);
  EXPECT_EQ(farm.Car("Tractor").seedType, 1);
  // Compares addresses within the second world: the link has to be rebuilt to this farm's seeder,
  // as the first farm's objects are gone.
  EXPECT_EQ(farm.Car("Tractor").connectedVehicle.get(), &farm.Object("Seeder").transform());
  EXPECT_TRUE(farm.Implement("Seeder").connected);
  EXPECT_EQ(farm.Car("Combine").farmingComponentMode, FarmingComponentMode::HarvestWheat);
  EXPECT_EQ(farm.Car("Car").farmingComponentMode, FarmingComponentMode::Trailer);
  EXPECT_EQ(farm.Trailer("Trailer").tractor.get(), &farm.Object("Car"));
  EXPECT_FALSE(farm.Implement("Plow").connected);

  EXPECT_FALSE(farm.Field("Field 1").Locked);
  EXPECT_EQ(farm.Field("Field 1").farmstatus, Farmstatus::Plantsgrow);
  EXPECT_TRUE(farm.Field("Field 1").wheat);
  EXPECT_EQ(farm.Field("Field 2").farmstatus, Farmstatus::Harvest);
  EXPECT_TRUE(farm.Field("Field 2").corn);
  EXPECT_TRUE(farm.Field("Field 3").Locked);

  EXPECT_EQ(farm.roster->target.get(), &farm.Object("Combine").transform());
  EXPECT_EQ(farm.roster->Switch, 2);
  // The farm's constructor puts the player on the tractor before the restore runs, so moving to
  // the combine must also free the tractor.
  EXPECT_EQ(farm.Car("Combine").inputs.vehicleMode, VehicleMode::Player);
  EXPECT_EQ(farm.Car("Tractor").inputs.vehicleMode, VehicleMode::Empty);
}

// Here the restore finds an empty store. Money starts at 2000, the other counters at 0, and the
// tractor keeps the pose it got from the fixture and stays the current vehicle.
TEST(SavedGame, AFreshStoreRestoresNothingButTheCounters) {
  SettingsStore store;
  World world;
  world.SetService<SettingsStore>(&store);
  SavedFarm farm(world);
  EXPECT_EQ(farm.hub->myMoney, 2000);
  EXPECT_EQ(PlayState::Statics(world).currentTutorial, 0);
  EXPECT_EQ(farm.hub->currentWoods, 0);
  ExpectNear(farm.Object("Tractor").transform().position(), {10, 0, 0});
  EXPECT_EQ(farm.roster->target.get(), &farm.Object("Tractor").transform());
  EXPECT_EQ(store.KeyCount(), 1u) << "restoring writes nothing (the hub sets the steering rate)";
  EXPECT_TRUE(store.HasKey(k::kSensitivity));
}

TEST(SavedGame, WhatASaveLeavesOutStaysAsTheMapHasIt) {
  SettingsStore store;
  {
    World world;
    world.SetService<SettingsStore>(&store);
    SavedFarm farm(world);
    farm.Trailer("Trailer").haveWoods = true;
    farm.Trailer("Trailer").HarvestStatus = 100;
    farm.saves->SaveGame();
    farm.Trailer("Trailer").haveWoods = false;  // sold
    farm.Trailer("Trailer").HarvestStatus = 0;
    farm.Field("Field 2").Locked = false;  // bought, never saved again
    farm.saves->SaveGame();
  }
  // An object that was not in the list when the game was saved (a later release's new
  // implement, say) has no pose stored and stays where the map puts it, not at the origin.
  store.DeleteAll();
  {
    World world;
    world.SetService<SettingsStore>(&store);
    SavedFarm farm(world);
    // Erased after the restore, so only the save below is affected. Index 4 is the plow: Car 0,
    // Tractor 1, Combine 2, Pickup 3. The later objects move down by one, which does no harm here
    // because nothing is hitched and so no index is stored.
    farm.saves->sceneObjects.erase(farm.saves->sceneObjects.begin() + 4);  // no plow
    farm.Field("Field 2").Locked = true;
    farm.saves->SaveGame();
  }
  World world;
  world.SetService<SettingsStore>(&store);
  SavedFarm farm(world);
  EXPECT_FALSE(farm.Trailer("Trailer").haveWoods);
  EXPECT_EQ(farm.Trailer("Trailer").HarvestStatus, 0);
  EXPECT_TRUE(farm.Field("Field 2").Locked) << "a locked field is never written";
  // The map's z of 20 tells the cases apart: missing keys read as zero would have put the plow at
  // the origin.
  ExpectNear(farm.Object("Plow").transform().position(), {0, 0, 20});
}

TEST(SavedGame, SeedTypesAndBrokenAttachmentsRestoreSafely) {
  SettingsStore store;
  {
    World world;
    world.SetService<SettingsStore>(&store);
    SavedFarm farm(world);
    AttachImplement(farm.Car("Tractor"), farm.Object("Seeder").transform(), FarmingComponentMode::Seeder);
    // Seed type 0 doesn't survive the round trip: it is stored as 2 and comes back as 2.
    farm.Car("Tractor").seedType = 0;
    farm.saves->SaveGame();
  }
  EXPECT_EQ(store.GetInt(k::Of(k::kHarvestMode, "Seeder")), 2) << "no seed chosen saves corn";
  // A stored vehicle index past the list, or one naming an implement, hitches nothing.
  store.SetInt(k::Of(k::kConnected, "Plow"), 1);
  // The list has nine objects, so valid indexes run from 0 to 8.
  store.SetInt(k::Of(k::kConnectedRoot, "Plow"), 99);
  store.SetInt(k::Of(k::kConnected, "Trailer 2"), 1);
  // Index 5 is within the list but is the seeder, which has no CarController to hitch to.
  store.SetInt(k::Of(k::kConnectedRoot, "Trailer 2"), 5);
  World world;
  world.SetService<SettingsStore>(&store);
  SavedFarm farm(world);
  EXPECT_EQ(farm.Car("Tractor").seedType, 2);
  EXPECT_FALSE(farm.Implement("Plow").connected);
  EXPECT_FALSE(farm.Implement("Trailer 2").connected);
}

// The test's store on disk, with faults that the test arms.
struct DiskStore {
  TempDir dir;
  std::shared_ptr<StoreFaults> faults = std::make_shared<StoreFaults>();
  OpenedStore Open() {
    StoreOpenOptions options;
    // The test keeps its own share of the faults, so it can arm them after the store has been
    // opened.
    options.faults = faults;
    return SettingsStore::Open(dir.File("settings.db"), options);
  }
};

TEST(SavedGame, AFailedSaveSaysSoAndKeepsTheOldOne) {
  DiskStore disk;
  OpenedStore opened = disk.Open();
  ASSERT_TRUE(opened.store.IsPersistent());
  World world;
  world.SetService<SettingsStore>(&opened.store);
  SavedFarm farm(world);
  SceneObject& label = world.CreateObject("Save Label");
  farm.hub->SavedUI = Ref<Text>(label.AddComponent<Text>());
  farm.hub->myMoney = 111;
  farm.saves->SaveGame();
  EXPECT_EQ(label.GetComponent<Text>()->text, "YOU SAVED THE GAME");

  farm.hub->myMoney = 222;
  farm.Object("Tractor").transform().SetPosition({1, 2, 3});
  // Armed only now, so the first save has gone through and left a whole game to fall back on. The
  // very next write fails.
  disk.faults->FillDiskAtWrite(1);
  farm.saves->SaveGame();
  disk.faults->Clear();
  EXPECT_EQ(label.GetComponent<Text>()->text, "SAVE FAILED");
  // Read from the same open store, so the failed save must not show there either. The pose is
  // checked along with the money because part of a save could otherwise have landed: the tractor's
  // z was 0 in the first save and 3 in the second.
  EXPECT_EQ(opened.store.GetInt(k::kMyMoney), 111);
  EXPECT_NEAR(opened.store.GetFloat(k::Of(k::kPosZ, "Tractor")), 0, 1e-6f);
}

// Killed in the middle of saving, again and again: each start finds one whole saved game.
TEST(SavedGame, AKilledSaveLeavesTheOldOrTheNewGameNeverAMix) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  const int rounds = std::getenv("FURROW_LONG_SOAK") ? 400 : 40;
  std::mt19937 random(77);
  int last_whole = 0;
  for (int round = 0; round < rounds; ++round) {
    const int kill_after_us = std::uniform_int_distribution<int>(0, 30000)(random);
    {
      ChildProcess child([&](int report_fd) {
        // The child opens the store itself, and the parent opens it only once the child is killed,
        // so the two never hold it together.
        OpenedStore opened = SettingsStore::Open(path);
        if (!opened.store.IsPersistent()) return 2;
        World world;
        world.SetService<SettingsStore>(&opened.store);
        SavedFarm farm(world);
        // Reported once the farm stands, so the delay before the kill counts from the start of
        // saving and not from the start of the process.
        ChildProcess::Report(report_fd, 'o');
        // Starts one above the money just restored and never ends by itself. For g = 2001 the game
        // holds 10 woods (2001 % 11), a harvest status of 82 (2001 % 101) and the tractor at x
        // 2001, z -2001. Each of these changes from one g to the next, so a mix of two
        // neighbouring saves shows too.
        for (int g = farm.hub->myMoney + 1;; ++g) {
          // Every saved number of one game follows its money, so a mix shows.
          farm.hub->myMoney = g;
          farm.hub->currentWoods = g % 11;
          farm.Object("Tractor").transform().SetPosition({static_cast<float>(g), 0, static_cast<float>(-g)});
          farm.Car("Combine").CombineHarvestStatus = g % 101;
          farm.saves->SaveGame();
        }
      });
      char byte = 0;
      ASSERT_TRUE(child.Read(byte));
      ::usleep(static_cast<useconds_t>(kill_after_us));
      child.Kill();
    }
    OpenedStore opened = SettingsStore::Open(path);
    ASSERT_TRUE(opened.store.IsPersistent()) << opened.message;
    SettingsStore& s = opened.store;
    const int g = s.GetInt(k::kMyMoney, 2000);
    // No finished save yet, which is fine only while no earlier round has seen one.
    if (s.GetInt(k::kSaveGame) == 0) {
      EXPECT_EQ(last_whole, 0) << "a save vanished";
      continue;
    }
    // Equal is allowed: a child killed before its first save ends leaves the previous game, and
    // the checks below then hold for that one.
    EXPECT_GE(g, last_whole) << "round " << round;
    EXPECT_EQ(s.GetInt(k::kWoodStatus), g % 11) << "round " << round;
    EXPECT_EQ(s.GetFloat(k::Of(k::kPosX, "Tractor")), static_cast<float>(g)) << "round " << round;
    EXPECT_EQ(s.GetFloat(k::Of(k::kPosZ, "Tractor")), static_cast<float>(-g)) << "round " << round;
    EXPECT_EQ(s.GetInt(k::Of(k::kCombineHarvestStatus, "Combine")), g % 101) << "round " << round;
    last_whole = g;
  }
}

}  // namespace
}  // namespace furrow::test
