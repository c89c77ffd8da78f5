/*
 * Copies the player's progress into the world's settings store and back. SaveGame writes the hub's
 * numbers and then the scene objects and fields, all within one SettingsBatch, and tells the hub
 * how the commit went. LoadGame, started by Awake, reads the same keys: numbers first, then
 * fields, bought vehicles and scene objects. Keys for objects and fields are built from the
 * object's name, so names must be distinct and stay the same between runs. Bought vehicles and an
 * implement's towing vehicle are stored as list indexes, so the order of those lists matters too.
 */
#include "persistence/save_system.h"

#include <string>

#include "economy/game_ui.h"
#include "farming/farm_ground.h"
#include "platform/runtime/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "play/store_keys.h"
#include "vehicle/car_controller.h"
#include "vehicle/implement_attachment.h"
#include "vehicle/trailer_controller.h"
#include "vehicle/vehicle_component.h"
#include "vehicles/vehicle_gui.h"

namespace furrow {

namespace k = store_keys;

namespace {

// These codes are written to the store, so renumbering them would make existing saves restore a
// different crop.
constexpr int kCropNone = 0, kCropWheat = 1, kCropCorn = 2;

// The implement mode an implement's tag stands for (Empty for a tag that names none).
FarmingComponentMode ModeOfTag(const std::string& tag) {
  // The match is exact and case-sensitive: "Plow" gives Plow but "plow" falls through to Empty,
  // and LoadSceneObjects then leaves that implement detached.
  if (tag == "Plow") return FarmingComponentMode::Plow;
  if (tag == "Seeder") return FarmingComponentMode::Seeder;
  if (tag == "HarvestWheat") return FarmingComponentMode::HarvestWheat;
  if (tag == "HarvestCorn") return FarmingComponentMode::HarvestCorn;
  if (tag == "Trailer") return FarmingComponentMode::Trailer;
  return FarmingComponentMode::Empty;
}

// Gives nullptr both when the handle resolves to no object and when the object lacks a T, so
// callers need a single check.
template <class T>
T* On(const Ref<Transform>& object) {
  const Transform* t = object.get();
  return t ? t->sceneObject().GetComponent<T>() : nullptr;
}

}  // namespace

// Looked up on each call and null when the world has no store, which is why the save and load
// steps test it before use.
SettingsStore* SaveSystem::Store() const { return world().Service<SettingsStore>(); }

// LoadGame returns without restoring anything when the world has no hub yet, so this must run
// after the hub has set GameUI::manager.
void SaveSystem::Awake() { LoadGame(); }

// --- Saving ----------------------------------------------------------------------------------

void SaveSystem::SaveGame() {
  SettingsStore* store = Store();
  GameUI* hub = GameUI::manager.in(world());
  if (!store || !hub) return;
  {
    // The writes made by SaveSceneObjects and SaveFarmGrounds belong to this batch too, because
    // they fetch the same store. The braces end the batch before the hub reports success.
    SettingsBatch batch(*store);
    // LoadGame takes the money from the store only when this mark is 1, so without a save the hub
    // keeps its starting amount.
    store->SetInt(k::kSaveGame, 1);
    store->SetInt(k::kCurrentTutorial, PlayState::Statics(world()).currentTutorial);
    store->SetInt(k::kWoodStatus, hub->currentWoods);
    store->SetInt(k::kAnimalCows, hub->animals.cows);
    store->SetInt(k::kAnimalChikens, hub->animals.chikens);
    store->SetInt(k::kAnimalSheeps, hub->animals.sheeps);
    store->SetInt(k::kAnimalMilk, hub->animals.milk);
    store->SetInt(k::kAnimalEgges, hub->animals.egges);
    store->SetInt(k::kAnimalCheese, hub->animals.cheese);
    store->SetInt(k::kMyMoney, hub->myMoney);
    SaveSceneObjects();
    SaveFarmGrounds();
    // Only a save that is wholly on disk counts; otherwise the old one stays as it was.
    if (!batch.Commit()) {
      log::Error("The game could not be saved; the previous save is kept.");
      hub->SaveFailed();
      return;
    }
  }
  hub->SaveGame();
}

void SaveSystem::SaveSceneObjects() {
  SettingsStore* store = Store();
  GameUI* hub = GameUI::manager.in(world());
  if (!store) return;
  const VehicleGUI* roster = hub ? hub->vehicleGUI.get() : nullptr;
  for (const Ref<Transform>& entry : sceneObjects) {
    const Transform* object = entry.get();
    if (!object) continue;
    const std::string& n = object->sceneObject().name;
    const Vector3 p = object->position();
    const Vector3 r = object->eulerAngles();
    store->SetFloat(k::Of(k::kPosX, n), p.x);
    store->SetFloat(k::Of(k::kPosY, n), p.y);
    store->SetFloat(k::Of(k::kPosZ, n), p.z);
    store->SetFloat(k::Of(k::kRotX, n), r.x);
    store->SetFloat(k::Of(k::kRotY, n), r.y);
    store->SetFloat(k::Of(k::kRotZ, n), r.z);
    // The driven vehicle is recorded by name together with its camera view, and LoadSceneObjects
    // looks for that name while it walks the same list.
    if (roster && roster->target.get() == object) {
      store->SetString(k::kCurrentVehicle, n);
      store->SetInt(k::kCameraSwitch, roster->Switch);
    }
    if (const CarController* car = On<CarController>(entry))
      store->SetInt(k::Of(k::kCombineHarvestStatus, n), car->CombineHarvestStatus);
    // Wood and grain share HarvestStatus but have separate keys. Both are written each time, so
    // the kind not carried is reset: a grain load of 40 stores wood 0 and grain 40, a wood load of
    // 100 stores wood 100 and grain 0.
    if (const TrailerController* trailer = On<TrailerController>(entry)) {
      const int wood = trailer->haveWoods ? trailer->HarvestStatus : 0;
      const int grain = !trailer->haveWoods && trailer->HarvestStatus > 0 ? trailer->HarvestStatus : 0;
      store->SetInt(k::Of(k::kTrailerWoodStatus, n), wood);
      store->SetInt(k::Of(k::kTrailerHarvestStatus, n), grain);
    }
    if (const VehicleComponent* implement = On<VehicleComponent>(entry)) {
      if (!implement->connected) {
        // The 0 has to be written, since a 1 left from an earlier save would hitch the implement
        // again on loading. The continue skips only the attachment details, as the pose is already
        // stored.
        store->SetInt(k::Of(k::kConnected, n), 0);
        continue;
      }
      store->SetInt(k::Of(k::kConnected, n), 1);
      const Transform* vehicle = implement->connectedRootVehicle.get();
      // The seed type is kept by the towing vehicle but stored under the implement's name. Only 1
      // stays 1; another value, such as 0, is stored as 2.
      if (const CarController* car = On<CarController>(implement->connectedRootVehicle);
          car && car->farmingComponentMode == FarmingComponentMode::Seeder)
        store->SetInt(k::Of(k::kHarvestMode, n), car->seedType == 1 ? 1 : 2);
      // Stores the vehicle's position in sceneObjects, so the third entry is stored as 2.
      // Reordering the list would make an existing save point at another object.
      for (size_t j = 0; j < sceneObjects.size(); ++j)
        if (vehicle && sceneObjects[j].get() == vehicle) store->SetInt(k::Of(k::kConnectedRoot, n), static_cast<int>(j));
    }
  }
  // Keyed by the index in vehiclesSetting, not by name, so new vehicles belong at the end of that
  // list if existing saves are to keep their meaning.
  if (hub)
    for (size_t i = 0; i < hub->vehiclesSetting.size(); ++i)
      if (hub->vehiclesSetting[i].Bought) store->SetInt(k::Of(k::kBoughtVehicle, static_cast<int>(i)), 1);
  // LoadGame calls LoadSceneObjects only when this mark is 1.
  store->SetInt(k::kSaveSceneObjects, 1);
}

void SaveSystem::SaveFarmGrounds() {
  SettingsStore* store = Store();
  if (!store) return;
  for (const Ref<Transform>& entry : farmGrounds) {
    const FarmGround* field = On<FarmGround>(entry);
    // A locked field writes nothing. Once past this check the handle is known to resolve, so entry
    // can be dereferenced below.
    if (!field || field->Locked) continue;
    const std::string& n = entry->sceneObject().name;
    store->SetInt(k::Of(k::kBoughGround, n), 1);
    // Stored as the enumerator's name, so enumerators may be reordered, but a renamed one is no
    // longer recognised in an existing save.
    store->SetString(k::Of(k::kGroundStatuse, n), EnumName(field->farmstatus));
    if (field->farmstatus == Farmstatus::Plantsgrow || field->farmstatus == Farmstatus::Harvest) {
      // Corn wins when both are set; nothing is written when neither is.
      if (field->wheat) store->SetInt(k::Of(k::kCurrentFarmStatus, n), kCropWheat);
      if (field->corn) store->SetInt(k::Of(k::kCurrentFarmStatus, n), kCropCorn);
    } else {
      store->SetInt(k::Of(k::kCurrentFarmStatus, n), kCropNone);
    }
  }
}

// --- Restoring -------------------------------------------------------------------------------

void SaveSystem::LoadGame() {
  SettingsStore* store = Store();
  GameUI* hub = GameUI::manager.in(world());
  if (!store || !hub) return;
  PlayState::Statics(world()).currentTutorial = store->GetInt(k::kCurrentTutorial);
  hub->currentWoods = store->GetInt(k::kWoodStatus);
  hub->animals.cows = store->GetInt(k::kAnimalCows);
  hub->animals.chikens = store->GetInt(k::kAnimalChikens);
  hub->animals.sheeps = store->GetInt(k::kAnimalSheeps);
  hub->animals.milk = store->GetInt(k::kAnimalMilk);
  hub->animals.egges = store->GetInt(k::kAnimalEgges);
  hub->animals.cheese = store->GetInt(k::kAnimalCheese);
  if (store->GetInt(k::kSaveGame) == 1) hub->myMoney = store->GetInt(k::kMyMoney);
  LoadFarmGrounds();
  LoadBoughtVehicles(*store);
  if (store->GetInt(k::kSaveSceneObjects) == 1) LoadSceneObjects();
}

void SaveSystem::LoadFarmGrounds() {
  SettingsStore* store = Store();
  if (!store) return;
  for (const Ref<Transform>& entry : farmGrounds) {
    FarmGround* field = On<FarmGround>(entry);
    if (!field) continue;
    const std::string& n = entry->sceneObject().name;
    if (store->GetInt(k::Of(k::kBoughGround, n)) != 1) continue;
    field->Locked = false;
    Farmstatus state;
    // A name that matches no enumerator leaves the field in the state the map gave it, though it
    // is still unlocked.
    if (EnumFromName(store->GetString(k::Of(k::kGroundStatuse, n)), state)) field->farmstatus = state;
    const int crop = store->GetInt(k::Of(k::kCurrentFarmStatus, n));
    // Other codes set neither flag, and a flag the map has already set is not cleared here.
    if (crop == kCropWheat) field->wheat = true;
    else if (crop == kCropCorn) field->corn = true;
  }
}

void SaveSystem::LoadBoughtVehicles(SettingsStore& store) {
  GameUI* hub = GameUI::manager.in(world());
  if (!hub) return;
  for (size_t i = 0; i < hub->vehiclesSetting.size(); ++i)
    if (store.GetInt(k::Of(k::kBoughtVehicle, static_cast<int>(i))) == 1) hub->AddBoughtVehicle(hub->vehiclesSetting[i]);
}

void SaveSystem::LoadSceneObjects() {
  SettingsStore* store = Store();
  if (!store) return;
  GameUI* hub = GameUI::manager.in(world());
  VehicleGUI* roster = hub ? hub->vehicleGUI.get() : nullptr;
  const std::string driven = store->GetString(k::kCurrentVehicle);
  for (const Ref<Transform>& entry : sceneObjects) {
    Transform* object = entry.get();
    if (!object) continue;
    const std::string& n = object->sceneObject().name;
    // An object that was not in the list when the game was saved has no pose stored: it stays
    // where the map puts it instead of jumping to the origin.
    if (store->HasKey(k::Of(k::kPosX, n))) {
      Load_Pos = {store->GetFloat(k::Of(k::kPosX, n)), store->GetFloat(k::Of(k::kPosY, n)),
                  store->GetFloat(k::Of(k::kPosZ, n))};
      Load_Rot = {store->GetFloat(k::Of(k::kRotX, n)), store->GetFloat(k::Of(k::kRotY, n)),
                  store->GetFloat(k::Of(k::kRotZ, n))};
      object->SetPosition(Load_Pos);
      object->SetEulerAngles(Load_Rot);
    }
    if (CarController* car = On<CarController>(entry))
      car->CombineHarvestStatus = store->GetInt(k::Of(k::kCombineHarvestStatus, n));
    // Wood is looked at first, and grain only when no wood is stored. With wood 0 and grain 40 the
    // trailer gets HarvestStatus 40; with both 0 it keeps what the map gave it.
    if (TrailerController* trailer = On<TrailerController>(entry)) {
      if (store->GetInt(k::Of(k::kTrailerWoodStatus, n)) >= 1) {
        trailer->haveWoods = true;
        trailer->HarvestStatus = 100;  // a wood load is always whole
      } else if (const int grain = store->GetInt(k::Of(k::kTrailerHarvestStatus, n)); grain >= 1) {
        trailer->HarvestStatus = grain;
      }
    }
    // The view, target and index are in place before CurrentVehicle is called. If the object is
    // not in the roster's list, curVehicle keeps its previous value.
    if (roster && !driven.empty() && driven == n) {
      roster->Switch = store->GetInt(k::kCameraSwitch);
      roster->target = entry;
      for (size_t i = 0; i < roster->vehciles.size(); ++i)
        if (roster->vehciles[i].get() == object) roster->curVehicle = static_cast<int>(i);
      roster->CurrentVehicle();
    }
    if (store->GetInt(k::Of(k::kConnected, n)) == 1) {
      const int index = store->GetInt(k::Of(k::kConnectedRoot, n));
      // The range is checked before the cast, because a negative index would turn into a huge
      // size_t. An entry without a CarController also gives nullptr and is skipped below.
      CarController* car = index >= 0 && index < static_cast<int>(sceneObjects.size())
                               ? On<CarController>(sceneObjects[static_cast<size_t>(index)])
                               : nullptr;
      const FarmingComponentMode mode = ModeOfTag(object->sceneObject().tag.str());
      // A stored vehicle index that names no vehicle, or an implement of no known kind, is
      // left detached rather than hitched to something that cannot tow it.
      if (!car || mode == FarmingComponentMode::Empty || car->connectBack) continue;
      // The mode, and for a seeder the seed type, are set on the vehicle before the implement is
      // attached to it.
      car->farmingComponentMode = mode;
      if (mode == FarmingComponentMode::Seeder) car->seedType = store->GetInt(k::Of(k::kHarvestMode, n));
      AttachImplement(*car, *object, mode);
    }
  }
}

// LoadBoughtVehicles is not declared here, so it runs only as part of LoadGame.
void SaveSystem::Declare(Declaration<SaveSystem>& d) {
  d.Field("sceneObjects", &SaveSystem::sceneObjects)
      .Field("farmGrounds", &SaveSystem::farmGrounds)
      .Field("Load_Pos", &SaveSystem::Load_Pos)
      .Field("Load_Rot", &SaveSystem::Load_Rot)
      .Op("SaveGame", &SaveSystem::SaveGame)
      .Op("LoadGame", &SaveSystem::LoadGame)
      .Op("SaveSceneObjects", &SaveSystem::SaveSceneObjects)
      .Op("LoadSceneObjects", &SaveSystem::LoadSceneObjects)
      .Op("SaveFarmGrounds", &SaveSystem::SaveFarmGrounds)
      .Op("LoadFarmGrounds", &SaveSystem::LoadFarmGrounds);
}

}  // namespace furrow
