/*
 * Runs a field's whole cycle from Update: growth first, then the harvest test, the diggers'
 * painting and the test for a fully worked field. farmstatus decides which of these has an effect,
 * and each change of state made there brings new textures, a new icon tint and a FarmRest that
 * wipes paint and progress. Start sets the picture up for the state the field begins in. Dig keeps
 * the last working vehicle in carScript, so that a finished field can switch its implement off,
 * and the corn and wheat flags choose the plants to show and to count.
 */
#include "farming/farm_ground.h"

#include "farming/field_rules.h"
#include "platform/geometry/mesh.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "play/play_state.h"
#include "play/store_keys.h"
#include "vehicle/car_controller.h"
#include "vehicle/vehicle_component.h"
#include "world/minimap_icon.h"

namespace furrow {

namespace {

// Reaches every level, since a parent switched on does not switch on a child that was itself
// switched off.
void ActivateRecursively(SceneObject& object) {
  object.SetActive(true);
  for (Transform* child : object.transform().children()) ActivateRecursively(child->sceneObject());
}

// Whether every direct child of the group (one plant each) has been cut down.
bool NoPlantStands(const SceneObject* group) {
  // A group that is not set counts as fully cut, so a harvest never waits for plants that do not
  // exist.
  if (!group) return true;
  for (const Transform* plant : group->transform().children())
    if (plant->sceneObject().activeSelf()) return false;
  return true;
}

}  // namespace

Mesh* FarmGround::OwnMesh() const {
  const MeshFilter* filter = sceneObject().GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

void FarmGround::FarmRest() {
  if (Mesh* mesh = OwnMesh()) {
    // Assigning also sizes the colours to the vertices, one each, whatever the mesh came with.
    mesh->colors.assign(mesh->vertices.size(), kUnworked);
    mesh->MarkColorsChanged();
  }
  digged = 0;
}

SpriteRenderer* FarmGround::IconSprite() const {
  const MinimapIcon* icon = sceneObject().GetComponent<MinimapIcon>();
  const SceneObject* shown = icon ? icon->iconInstantiated.get() : nullptr;
  return shown ? shown->GetComponent<SpriteRenderer>() : nullptr;
}

void FarmGround::ShowState(Farmstatus status) {
  auto texture_of = [this](Farmstatus s) -> const TexturePtr& {
    switch (s) {
      case Farmstatus::Seedable: return farmTextures.Seedable;
      case Farmstatus::Plantsgrow: return farmTextures.Plantsgrow;
      case Farmstatus::Harvest: return farmTextures.Harvest;
      case Farmstatus::Plowable: break;
    }
    return farmTextures.Plowable;
  };
  const MeshRenderer* renderer = sceneObject().GetComponent<MeshRenderer>();
  Material* material = renderer ? renderer->material.get() : nullptr;
  if (!material) return;
  material->mainTexture = texture_of(status);
  // The worked triangles show what the whole field becomes once it is done.
  material->workTexture = texture_of(NextInCycle(status));
}

void FarmGround::TintIcon(Farmstatus tint) {
  iconTint_ = tint;
  iconTinted_ = true;
  ShowIconSprite();
}

Color FieldStateTint(const FarmGround::FarmTextures& own, Farmstatus status, bool colourSafe) {
  switch (status) {
    case Farmstatus::Plowable: return colourSafe ? Color(0.337f, 0.706f, 0.914f) : own.PlowableColor;
    case Farmstatus::Seedable: return colourSafe ? Color(0.835f, 0.369f, 0.0f) : own.SeedableColor;
    case Farmstatus::Plantsgrow: return colourSafe ? Color(0.0f, 0.62f, 0.451f) : own.PlantsgrowColor;
    case Farmstatus::Harvest: return colourSafe ? Color(0.941f, 0.894f, 0.259f) : own.HarvestColor;
  }
  // Reached only by a value outside the four states, which is then coloured as Plowable.
  return own.PlowableColor;
}

void FarmGround::ShowIconSprite() const {
  SpriteRenderer* icon = IconSprite();
  if (!icon) return;
  const SpritePtr* pattern = nullptr;
  switch (iconTint_) {
    case Farmstatus::Plowable: pattern = &farmTextures.UIPlowable; break;
    case Farmstatus::Seedable: pattern = &farmTextures.UISeedable; break;
    case Farmstatus::Plantsgrow: pattern = &farmTextures.UIPlantsgrow; break;
    case Farmstatus::Harvest: pattern = &farmTextures.UIHarvest; break;
  }
  // Until the first tint the plain unlocked sprite is used, and a locked field shows the lock
  // whatever its state. The pattern pointer is read only after a tint, when the switch above has
  // set it.
  const SpritePtr& unlocked = iconTinted_ && *pattern ? *pattern : farmTextures.UIUnlocked;
  const SpritePtr& wanted = Locked ? farmTextures.UILocked : unlocked;
  if (icon->sprite != wanted) icon->sprite = wanted;
  if (iconTinted_) {
    // The setting is read on every call, so a change of palette shows with the field's next
    // update.
    const SettingsStore* store = world().Service<SettingsStore>();
    const bool colourSafe = store && store->GetInt(store_keys::kColourSafe) != 0;
    icon->color = FieldStateTint(farmTextures, iconTint_, colourSafe);
  }
}

// Corn wins if both flags are set, as it does in TestHarvest.
void FarmGround::ShowCrop() const {
  if (corn) {
    if (SceneObject* plants = cornPlants.get()) plants->SetActive(true);
  } else if (wheat) {
    if (SceneObject* plants = wheatPlants.get()) plants->SetActive(true);
  }
}

// Hiding a group leaves its plants' own active flags on. NoPlantStands reads those flags, and
// ShowCrop can then bring back a full crop by switching on the group alone.
void FarmGround::ResetPlants() const {
  SceneObject* groups[] = {wheatPlants.get(), cornPlants.get()};
  for (SceneObject* group : groups)
    if (group) ActivateRecursively(*group);
  for (SceneObject* group : groups)
    if (group) group->SetActive(false);
}

void FarmGround::SwitchImplementOff() const {
  const CarController* car = carScript.get();
  const Transform* implement = car ? car->connectedVehicle.get() : nullptr;
  if (!implement) return;
  if (VehicleComponent* work = implement->sceneObject().GetComponent<VehicleComponent>()) work->SwitchWorkOff();
}

// Does nothing unless the tutorial stands at `from`, so fields worked later or out of turn do not
// move it. From step 1 the hub is told to show 2, and then the shared step becomes 2.
void FarmGround::AdvanceTutorial(int from) const {
  int& step = PlayState::Statics(world()).currentTutorial;
  if (step != from) return;
  if (PlayState* hub = PlayState::manager.in(world())) hub->ShowTutorial(from + 1);
  step += 1;
}

// Progress within a state is not kept: a field that begins half plowed has its paint wiped and
// `digged` set to 0.
void FarmGround::Start() {
  FarmRest();
  ShowIconSprite();
  switch (farmstatus) {
    case Farmstatus::Plowable:
      ShowState(Farmstatus::Plowable);
      TintIcon(Farmstatus::Plowable);
      break;
    case Farmstatus::Seedable:
      ShowState(Farmstatus::Seedable);
      TintIcon(Farmstatus::Seedable);
      break;
    case Farmstatus::Plantsgrow:
      // A crop restored from a save grows a fresh full time.
      ShowCrop();
      growUpTimer = kGrowTime;
      ShowState(Farmstatus::Plantsgrow);
      TintIcon(Farmstatus::Plantsgrow);
      break;
    case Farmstatus::Harvest:
      // A harvest is not restored: the field is to be plowed again, its crop flags kept, and
      // it shows as the scene has it.
      farmstatus = Farmstatus::Plowable;
      break;
  }
}

void FarmGround::Update() {
  // A field for sale stands still, its timer too.
  if (Locked) {
    ShowIconSprite();
    return;
  }
  ShowIconSprite();
  // Growth runs before the harvest test, so a crop that ripens in this frame is already tested in
  // it.
  Grow(world().clock().deltaTime());
  TestHarvest();
  // A failed ray puts off the completion test, but the paint already added stays in `digged` for a
  // later frame.
  if (!DiggerPass()) return;
  TestCompletion();
  // Two diggers can step over the mark: 99.75 plus two steps is 100.25, which the exact test above
  // does not accept. Brought back to 100 here, it passes in the next frame whose diggers paint
  // nothing new.
  digged = math::Clamp(digged, 0.0f, kComplete);
}

void FarmGround::Grow(float dt) {
  if (farmstatus != Farmstatus::Plantsgrow) return;
  growUpTimer = math::MoveTowards(growUpTimer, 0, dt);
  // The exact comparison holds because MoveTowards stops at its target instead of passing it.
  if (growUpTimer != 0) return;
  ShowState(Farmstatus::Harvest);
  TintIcon(Farmstatus::Harvest);
  farmstatus = Farmstatus::Harvest;
  FarmRest();
}

void FarmGround::TestHarvest() {
  if (farmstatus != Farmstatus::Harvest) return;
  // Nothing was sown: nothing stands, and the field is done at once.
  if (!wheat && !corn) finishHarvest = true;
  if (wheat) finishHarvest = NoPlantStands(wheatPlants.get());
  if (corn) finishHarvest = NoPlantStands(cornPlants.get());
  if (!finishHarvest) return;
  ShowState(Farmstatus::Plowable);
  // Without this the next crop would come up with its plants still cut, and its harvest would be
  // over at once.
  ResetPlants();
  corn = false;
  wheat = false;
  SwitchImplementOff();
  TintIcon(Farmstatus::Plowable);
  farmstatus = Farmstatus::Plowable;
  FarmRest();
}

// Skips diggers that are gone or inactive; the others run in list order until one returns false,
// and those after it wait for the next frame.
bool FarmGround::DiggerPass() {
  for (const Ref<Transform>& digger : diggers) {
    const Transform* at = digger.get();
    if (!at || !at->sceneObject().activeInHierarchy()) continue;
    if (!Dig(*at)) return false;
  }
  return true;
}

bool FarmGround::Dig(const Transform& digger) {
  // The vehicle the digger rides on: the map keeps its vehicles inside group objects, so this
  // is the nearest controller above the digger rather than the topmost object's.
  CarController* car = digger.sceneObject().GetComponentInParent<CarController>();
  // Returning true means only that this digger has nothing to do here and the pass goes on to the
  // next one.
  if (!car || car->currentFarm.get() != this) return true;
  if (!ImplementWorksState(car->farmingComponentMode, farmstatus)) return true;
  // Comes before the ray, so the crop is chosen even in a frame where the digger hits nothing.
  if (car->farmingComponentMode == FarmingComponentMode::Seeder) SowCrop(car->seedType, wheat, corn);
  // Recorded only after the checks above, so a vehicle merely crossing the field is not the one
  // whose implement gets switched off.
  carScript = Ref<CarController>(car);
  // Harvesting paints nothing: its progress is the plants the combine cuts.
  if (farmstatus == Farmstatus::Harvest) return true;

  PhysicsWorld* physics = world().Service<PhysicsWorld>();
  RaycastHit hit;
  if (!physics || !physics->Raycast(digger.position(), Vector3::Down(), hit)) return false;
  const auto* collider = dynamic_cast<const MeshCollider*>(hit.collider.get());
  // Only this field's own mesh counts: a digger over another field does no work here. Like a
  // miss, either ends the pass, as does a triangle that has no work colour.
  if (!collider || !collider->sharedMesh || collider->sharedMesh.get() != OwnMesh()) return false;
  switch (PaintTriangle(*collider->sharedMesh, hit.triangleIndex, kUnworked, mycolor)) {
    // Only a newly painted triangle counts, so going over worked ground adds nothing; 30 new
    // triangles add 7.5.
    case Paint::Painted: digged += kPaintStep; return true;
    case Paint::AlreadyWorked: return true;
    case Paint::NotPaintable: return false;
  }
  return true;
}

void FarmGround::TestCompletion() {
  // Exact equality works because 0.25 has an exact binary form: 400 steps add up to 100 with no
  // rounding error.
  if (digged != kComplete) return;
  switch (farmstatus) {
    case Farmstatus::Plowable:
      ShowState(Farmstatus::Seedable);
      SwitchImplementOff();
      AdvanceTutorial(1);
      TintIcon(Farmstatus::Seedable);
      farmstatus = Farmstatus::Seedable;
      // Must follow every completed state: with `digged` left at 100, the next test would take the
      // field as seeded without any seeding.
      FarmRest();
      break;
    case Farmstatus::Seedable:
      ShowState(Farmstatus::Plantsgrow);
      SwitchImplementOff();
      ShowCrop();
      AdvanceTutorial(2);
      // Set before the state changes, so that Grow finds a full 60 seconds and not the 0 left by
      // the last crop.
      growUpTimer = kGrowTime;
      TintIcon(Farmstatus::Plantsgrow);
      farmstatus = Farmstatus::Plantsgrow;
      FarmRest();
      break;
    // Paint does not end these states; Grow and TestHarvest do.
    case Farmstatus::Plantsgrow:
    case Farmstatus::Harvest:
      break;
  }
}

void FarmGround::FarmTextures::Declare(Declaration<FarmTextures>& d) {
  d.Field("Plowable", &FarmTextures::Plowable)
      .Field("Seedable", &FarmTextures::Seedable)
      .Field("Plantsgrow", &FarmTextures::Plantsgrow)
      .Field("Harvest", &FarmTextures::Harvest)
      .Field("PlowableColor", &FarmTextures::PlowableColor)
      .Field("SeedableColor", &FarmTextures::SeedableColor)
      .Field("PlantsgrowColor", &FarmTextures::PlantsgrowColor)
      .Field("HarvestColor", &FarmTextures::HarvestColor)
      .Field("UIUnlocked", &FarmTextures::UIUnlocked)
      .Field("UILocked", &FarmTextures::UILocked)
      .Field("UIPlowable", &FarmTextures::UIPlowable)
      .Field("UISeedable", &FarmTextures::UISeedable)
      .Field("UIPlantsgrow", &FarmTextures::UIPlantsgrow)
      .Field("UIHarvest", &FarmTextures::UIHarvest);
}

// The vehicle and the icon's tint are not declared, as Dig and TintIcon fill them in while the
// field runs.
void FarmGround::Declare(Declaration<FarmGround>& d) {
  d.Field("farmstatus", &FarmGround::farmstatus)
      .Field("Locked", &FarmGround::Locked)
      .Field("diggers", &FarmGround::diggers)
      .Field("farmTextures", &FarmGround::farmTextures)
      .Field("cornPlants", &FarmGround::cornPlants)
      .Field("wheatPlants", &FarmGround::wheatPlants)
      .Field("growUpTimer", &FarmGround::growUpTimer)
      .Field("finishHarvest", &FarmGround::finishHarvest)
      .Field("corn", &FarmGround::corn)
      .Field("wheat", &FarmGround::wheat)
      .Field("mycolor", &FarmGround::mycolor)
      .Field("digged", &FarmGround::digged);
}

}  // namespace furrow
