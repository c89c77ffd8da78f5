// The field's cycle through the real frame: diggers paint the triangles under them, 400 new
// triangles finish a stage, the crop grows on game time, the harvest ends when no plant of the
// crop stands, and what shows the state (texture, icon) and the tutorial follow.
#include <cmath>

#include <gtest/gtest.h>

#include "economy/field_reading.h"
#include "field_fixture.h"
#include "platform/geometry/mesh_shapes.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "vehicles/work_progress.h"

namespace furrow::test {
namespace {

TEST_F(FieldTest, StartShowsAFreshPlowableField) {
  Frames();
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);
  EXPECT_EQ(field->digged, 0);
  ASSERT_EQ(FieldMesh().colors.size(), FieldMesh().vertices.size());
  EXPECT_EQ(Painted(), 0);
  EXPECT_EQ(MainTexture(), "Stubble");
  EXPECT_EQ(WorkTexture(), "PlowedSoil");  // the worked part shows what the field becomes
  EXPECT_EQ(IconTint(), Color(1, 0.9f, 0.5f, 1));
  EXPECT_EQ(IconSprite(), "Dot");
  EXPECT_FALSE(Object("/Field/Wheat Plants").activeSelf());
  EXPECT_FALSE(Object("/Field/Corn Plants").activeSelf());
}

// The map icon tells the states apart by pattern as well as colour, and the colour-blind-safe
// palette (a setting) replaces the tints at once, without waiting for a change of state.
TEST_F(FieldTest, TheIconsPatternFollowsTheStateAndTheSafePaletteReplacesTheTints) {
  field->farmTextures.UIPlowable = MakeSprite(nullptr, "Stubble pattern");
  field->farmTextures.UISeedable = MakeSprite(nullptr, "Furrow pattern");
  Frames();
  EXPECT_EQ(IconSprite(), "Stubble pattern");
  EXPECT_EQ(IconTint(), Color(1, 0.9f, 0.5f, 1));
  store.SetInt("Desktop.ColourSafe", 1);
  Frames();
  EXPECT_EQ(IconTint(), FieldStateTint(field->farmTextures, Farmstatus::Plowable, true));

  Implement("Tractor").SwitchWorkOn();
  Work("Tractor", 0, kTriangles - 1);
  ASSERT_EQ(field->farmstatus, Farmstatus::Seedable);
  EXPECT_EQ(IconSprite(), "Furrow pattern");
  EXPECT_EQ(IconTint(), FieldStateTint(field->farmTextures, Farmstatus::Seedable, true));
  store.SetInt("Desktop.ColourSafe", 0);
  Frames();
  EXPECT_EQ(IconTint(), Color(0.5f, 0.3f, 0.1f, 1));
  // A state without a pattern of its own shows the plain plot.
  field->farmstatus = Farmstatus::Plantsgrow;
  field->Start();
  EXPECT_EQ(IconSprite(), "Dot");

  // The safe palette's four tints stay well apart (a coarse floor in plain RGB; the palette
  // itself is chosen to stay apart for the common kinds of colour blindness).
  const Farmstatus states[] = {Farmstatus::Plowable, Farmstatus::Seedable, Farmstatus::Plantsgrow, Farmstatus::Harvest};
  for (Farmstatus a : states)
    for (Farmstatus b : states) {
      if (a == b) continue;
      const Color ca = FieldStateTint(field->farmTextures, a, true), cb = FieldStateTint(field->farmTextures, b, true);
      const float d = std::sqrt((ca.r - cb.r) * (ca.r - cb.r) + (ca.g - cb.g) * (ca.g - cb.g) + (ca.b - cb.b) * (ca.b - cb.b));
      EXPECT_GT(d, 0.3f);
    }
}

// Plowing and sowing each take exactly 400 newly painted triangles; each finished stage
// switches the implement off, moves the tutorial on and starts the next stage afresh.
TEST_F(FieldTest, PlowingAndSowingEachTakeExactlyFourHundredTriangles) {
  Statics().currentTutorial = 1;
  Frames();
  Implement("Tractor").SwitchWorkOn();
  Work("Tractor", 0, kTriangles - 2);
  EXPECT_EQ(field->digged, 99.75f);
  EXPECT_EQ(Painted(), kTriangles - 1);
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);
  EXPECT_TRUE(Implement("Tractor").farming);

  Work("Tractor", kTriangles - 1, kTriangles - 1);
  EXPECT_EQ(field->farmstatus, Farmstatus::Seedable);
  EXPECT_EQ(field->digged, 0);
  EXPECT_EQ(Painted(), 0);
  EXPECT_FALSE(Implement("Tractor").farming);
  EXPECT_FALSE(Object("/Tractor/Plow/Digger").activeSelf());
  EXPECT_EQ(MainTexture(), "PlowedSoil");
  EXPECT_EQ(WorkTexture(), "SeededSoil");
  EXPECT_EQ(IconTint(), Color(0.5f, 0.3f, 0.1f, 1));
  EXPECT_EQ(Statics().currentTutorial, 2);
  EXPECT_TRUE(Object("/Canvas/Tutorials").activeSelf());
  EXPECT_TRUE(Object("/Canvas/Tutorials/Card 2").activeSelf());
  EXPECT_FALSE(Object("/Canvas/Tutorials/Card 3").activeSelf());

  // The plow does nothing on a Seedable field; the seeder sows it.
  Implement("Tractor").SwitchWorkOn();
  Work("Tractor", 0, 10);
  EXPECT_EQ(field->digged, 0);
  Car("Tractor").farmingComponentMode = FarmingComponentMode::Seeder;
  Car("Tractor").seedType = 2;
  Work("Tractor", 0, kTriangles - 2);
  EXPECT_EQ(field->digged, 99.75f);
  EXPECT_TRUE(field->corn);
  EXPECT_FALSE(field->wheat);
  EXPECT_FALSE(Object("/Field/Corn Plants").activeSelf());
  Work("Tractor", kTriangles - 1, kTriangles - 1);
  EXPECT_EQ(field->farmstatus, Farmstatus::Plantsgrow);
  EXPECT_EQ(field->growUpTimer, FarmGround::kGrowTime);
  EXPECT_EQ(field->digged, 0);
  EXPECT_EQ(Painted(), 0);
  EXPECT_FALSE(Implement("Tractor").farming);
  EXPECT_TRUE(Object("/Field/Corn Plants").activeSelf());
  EXPECT_FALSE(Object("/Field/Wheat Plants").activeSelf());
  EXPECT_EQ(MainTexture(), "SeededSoil");
  EXPECT_EQ(IconTint(), Color(0.2f, 0.8f, 0.2f, 1));
  EXPECT_EQ(Statics().currentTutorial, 3);
  EXPECT_TRUE(Object("/Canvas/Tutorials/Card 3").activeSelf());
}

// At other tutorial steps a finished stage leaves the tutorial alone.
TEST_F(FieldTest, AFinishedStageMovesTheTutorialOnlyFromItsOwnStep) {
  for (int step : {-1, 0, 2, 5}) {
    SCOPED_TRACE(step);
    field->farmstatus = Farmstatus::Plowable;
    Statics().currentTutorial = step;
    Frames();
    Implement("Tractor").SwitchWorkOn();
    Work("Tractor", 0, kTriangles - 1);
    ASSERT_EQ(field->farmstatus, Farmstatus::Seedable);
    EXPECT_EQ(Statics().currentTutorial, step);
    EXPECT_FALSE(Object("/Canvas/Tutorials/Card 2").activeSelf());
  }
}

// A crop grows for 60 s of game time (not while paused), then waits in Harvest until no
// plant of it stands; then every plant stands again, hidden, for the next cycle.
TEST_F(FieldTest, ACropGrowsSixtySecondsAndIsDoneWhenNoPlantStands) {
  Sow(1);
  ASSERT_EQ(field->farmstatus, Farmstatus::Plantsgrow);
  ASSERT_TRUE(field->wheat);
  EXPECT_TRUE(Object("/Field/Wheat Plants").activeSelf());

  world.clock().timeScale = 0;  // paused
  Frames(100, 0.2f);
  EXPECT_EQ(field->growUpTimer, FarmGround::kGrowTime);
  world.clock().timeScale = 1;
  Frames(290, 0.2f);  // 58 s
  EXPECT_EQ(field->farmstatus, Farmstatus::Plantsgrow);
  EXPECT_GT(field->growUpTimer, 1.5f);
  Frames(11, 0.2f);
  EXPECT_EQ(field->farmstatus, Farmstatus::Harvest);
  EXPECT_EQ(field->growUpTimer, 0);  // stops exactly at 0
  EXPECT_EQ(MainTexture(), "Wheat");
  EXPECT_EQ(IconTint(), Color(1, 0.6f, 0, 1));

  // The combine's head works the field: it becomes the field's implement owner but paints
  // nothing.
  Implement("Combine").SwitchWorkOn();
  Work("Combine", 0, 20);
  EXPECT_EQ(field->digged, 0);
  EXPECT_EQ(Painted(), 0);
  // A plant deep in its group is not a plant: only the direct children count.
  Object("/Field/Wheat Plants/Wheat 0/Stalk").SetActive(false);
  for (const char* plant : {"Wheat 0", "Wheat 1", "Wheat 2"}) {
    Object(std::string("/Field/Wheat Plants/") + plant).SetActive(false);
    Frames();
    ASSERT_EQ(field->farmstatus, Farmstatus::Harvest) << plant;
    EXPECT_FALSE(field->finishHarvest);
  }
  EXPECT_TRUE(Implement("Combine").farming);
  Object("/Field/Wheat Plants/Wheat 3").SetActive(false);
  Frames();
  EXPECT_TRUE(field->finishHarvest);
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);
  EXPECT_FALSE(field->wheat);
  EXPECT_FALSE(field->corn);
  EXPECT_FALSE(Implement("Combine").farming);  // the head that worked last is switched off
  EXPECT_EQ(MainTexture(), "Stubble");
  EXPECT_EQ(IconTint(), Color(1, 0.9f, 0.5f, 1));
  EXPECT_FALSE(Object("/Field/Wheat Plants").activeSelf());
  EXPECT_FALSE(Object("/Field/Corn Plants").activeSelf());
  EXPECT_EQ(Standing("Wheat Plants"), 4);
  EXPECT_EQ(Standing("Corn Plants"), 3);
  EXPECT_TRUE(Object("/Field/Wheat Plants/Wheat 0/Stalk").activeSelf());
}

// Two diggers painting in one frame can carry the field from 99.75 past 100: the clamp holds it
// at 100, and the stage finishes in the next frame whose pass paints nothing new.
TEST_F(FieldTest, AnOvershootIsClampedAndFinishesOnTheNextQuietFrame) {
  Frames();
  Implement("Tractor").SwitchWorkOn();
  Implement("Second Tractor").SwitchWorkOn();
  Work("Tractor", 0, kTriangles - 4);
  ASSERT_EQ(field->digged, 99.25f);
  Over("Tractor", kTriangles - 3);
  Over("Second Tractor", kTriangles - 2);
  Frames();
  ASSERT_EQ(field->digged, 99.75f);
  Over("Tractor", kTriangles - 1);
  Over("Second Tractor", 0);  // already painted
  Frames();
  EXPECT_EQ(field->farmstatus, Farmstatus::Seedable);
  // Only the implement of the vehicle whose digger passed last is switched off.
  EXPECT_FALSE(Implement("Second Tractor").farming);
  EXPECT_TRUE(Implement("Tractor").farming);

  // Past it, on a field of more than 400 triangles: both paint a new one in the same frame.
  At("Tractor", 0, -40);
  At("Second Tractor", 10, -40);
  auto bigger = shapes::Plane(40, 22, 20, 11, true);
  Object("/Field").GetComponent<MeshFilter>()->mesh = bigger;
  Object("/Field").GetComponent<MeshCollider>()->sharedMesh = bigger;
  field->farmstatus = Farmstatus::Plowable;
  field->FarmRest();
  Implement("Tractor").SwitchWorkOn();
  Implement("Second Tractor").SwitchWorkOn();
  Work("Tractor", 0, kTriangles - 2);
  ASSERT_EQ(field->digged, 99.75f);
  Over("Tractor", kTriangles - 1);
  Over("Second Tractor", kTriangles);
  Frames();
  EXPECT_EQ(field->digged, 100);  // 100.25, clamped
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);
  EXPECT_EQ(Painted(), kTriangles + 1);
  Over("Tractor", kTriangles + 1);  // a new triangle again: past 100 once more
  Frames();
  EXPECT_EQ(field->digged, 100);
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);
  Over("Tractor", 0);  // both on painted triangles
  Frames();
  EXPECT_EQ(field->farmstatus, Farmstatus::Seedable);
  EXPECT_EQ(field->digged, 0);
}

// A digger held over a painted triangle adds nothing, and painting a triangle leaves its
// neighbours (which share its corners' positions, not its vertices) unworked.
TEST_F(FieldTest, RepaintingAddsNothingAndNeighboursStayUnworked) {
  Frames();
  Implement("Tractor").SwitchWorkOn();
  const int t = 47;
  Over("Tractor", t);
  Frames(300);
  EXPECT_EQ(field->digged, 0.25f);
  EXPECT_EQ(Painted(), 1);
  const Mesh& mesh = FieldMesh();
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(mesh.colors[static_cast<size_t>(mesh.triangles[static_cast<size_t>(3 * t + k)])], field->mycolor);
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);

  // A colour set on the field paints in that colour.
  field->mycolor = Color(0.5f, 0.4f, 0.3f, 1);
  Over("Tractor", t + 1);
  Frames();
  EXPECT_EQ(mesh.colors[static_cast<size_t>(mesh.triangles[static_cast<size_t>(3 * (t + 1))])], field->mycolor);
  EXPECT_EQ(field->digged, 0.5f);
}

// A locked field ignores its diggers and keeps its state and timer; only its icon shows it is
// for sale. Bought, it goes on from where it stood.
TEST_F(FieldTest, ALockedFieldStandsStillUntilBought) {
  field->Locked = true;
  field->farmstatus = Farmstatus::Plantsgrow;
  field->wheat = true;
  Frames();
  EXPECT_EQ(IconSprite(), "Knob");
  EXPECT_EQ(field->growUpTimer, FarmGround::kGrowTime);
  Frames(400, 0.2f);
  EXPECT_EQ(field->farmstatus, Farmstatus::Plantsgrow);
  EXPECT_EQ(field->growUpTimer, FarmGround::kGrowTime);

  field->farmstatus = Farmstatus::Plowable;
  Implement("Tractor").SwitchWorkOn();
  Work("Tractor", 0, kTriangles - 1);
  EXPECT_EQ(field->digged, 0);
  EXPECT_EQ(Painted(), 0);
  EXPECT_EQ(IconSprite(), "Knob");

  field->Locked = false;
  At("Tractor", 0, -40);
  Frames();
  EXPECT_EQ(IconSprite(), "Dot");
  Work("Tractor", 0, 3);
  EXPECT_EQ(field->digged, 1);
}

// The first seeder to work an unsown field chooses its crop; later seeders, whatever their
// seed, sow the same crop until the field has been harvested.
TEST_F(FieldTest, TheFirstSeederChoosesTheCrop) {
  struct Case {
    int first_seed, later_seed;
    bool wheat, corn;
  } cases[] = {
      {1, 2, true, false}, {2, 1, false, true}, {0, 1, true, false}, {3, 2, false, true}, {-1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first_seed << " then " << c.later_seed);
    field->farmstatus = Farmstatus::Seedable;
    field->wheat = field->corn = false;
    Frames();
    Car("Tractor").farmingComponentMode = FarmingComponentMode::Seeder;
    Car("Second Tractor").farmingComponentMode = FarmingComponentMode::Seeder;
    Car("Tractor").seedType = c.first_seed;
    Car("Second Tractor").seedType = c.later_seed;
    Implement("Tractor").SwitchWorkOn();
    Work("Tractor", 0, 5);
    Implement("Tractor").SwitchWorkOff();
    Implement("Second Tractor").SwitchWorkOn();
    Work("Second Tractor", 6, kTriangles - 1);
    Implement("Second Tractor").SwitchWorkOff();
    ASSERT_EQ(field->farmstatus, Farmstatus::Plantsgrow);
    EXPECT_EQ(field->wheat, c.wheat);
    EXPECT_EQ(field->corn, c.corn);
    EXPECT_EQ(Object("/Field/Wheat Plants").activeSelf(), c.wheat);
    EXPECT_EQ(Object("/Field/Corn Plants").activeSelf(), c.corn);
    Object("/Field/Wheat Plants").SetActive(false);
    Object("/Field/Corn Plants").SetActive(false);
  }
}

// A field saved in Harvest comes back Plowable with its crop flag kept (as the scene shows it),
// and its next sowing keeps that crop whatever the seeder's seed.
TEST_F(FieldTest, AHarvestRestoredAtStartUpIsPlowedAgainWithItsCropKept) {
  field->farmstatus = Farmstatus::Harvest;
  field->corn = true;
  Frames();
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);
  EXPECT_TRUE(field->corn);
  EXPECT_EQ(MainTexture(), "Grass");  // as the scene has it
  EXPECT_FALSE(Object("/Field/Corn Plants").activeSelf());

  Implement("Tractor").SwitchWorkOn();
  Work("Tractor", 0, kTriangles - 1);
  ASSERT_EQ(field->farmstatus, Farmstatus::Seedable);
  EXPECT_EQ(MainTexture(), "PlowedSoil");
  Car("Tractor").farmingComponentMode = FarmingComponentMode::Seeder;
  Car("Tractor").seedType = 1;
  Implement("Tractor").SwitchWorkOn();
  Work("Tractor", 0, kTriangles - 1);
  ASSERT_EQ(field->farmstatus, Farmstatus::Plantsgrow);
  EXPECT_TRUE(field->corn);
  EXPECT_FALSE(field->wheat);
  EXPECT_TRUE(Object("/Field/Corn Plants").activeSelf());
}

// A growing field restored from a save shows its crop and grows a fresh 60 seconds.
TEST_F(FieldTest, AGrowingFieldRestoredAtStartUpGrowsAFreshMinute) {
  field->farmstatus = Farmstatus::Plantsgrow;
  field->wheat = true;
  field->growUpTimer = 5;
  Frames(1, 0.0001f);
  EXPECT_NEAR(field->growUpTimer, FarmGround::kGrowTime, 0.001f);
  EXPECT_TRUE(Object("/Field/Wheat Plants").activeSelf());
  EXPECT_EQ(MainTexture(), "SeededSoil");
  EXPECT_EQ(IconTint(), Color(0.2f, 0.8f, 0.2f, 1));
}

// Sown without a crop: nothing shows while it grows, it still ripens after 60 s, and with
// nothing standing the harvest is over as soon as it begins.
TEST_F(FieldTest, AFieldSownWithoutACropGrowsNothingAndIsDoneAtOnce) {
  Sow(0);
  ASSERT_EQ(field->farmstatus, Farmstatus::Plantsgrow);
  EXPECT_FALSE(Object("/Field/Wheat Plants").activeSelf());
  EXPECT_FALSE(Object("/Field/Corn Plants").activeSelf());
  Frames(301, 0.2f);
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);
  EXPECT_TRUE(field->finishHarvest);
  EXPECT_EQ(MainTexture(), "Stubble");
}

// Only a vehicle registered on this field, with the implement that fits its state, works it.
TEST_F(FieldTest, OnlyARegisteredVehicleWithTheFittingImplementWorksTheField) {
  Frames();
  Implement("Tractor").SwitchWorkOn();
  struct Case {
    const char* name;
    FarmingComponentMode mode;
    const char* current;
    float digged;
  } cases[] = {
      {"plow on its field", FarmingComponentMode::Plow, "/Field", 0.25f},
      {"registered on another field", FarmingComponentMode::Plow, "/Other Field", 0},
      {"on no field", FarmingComponentMode::Plow, "", 0},
      {"seeder on a Plowable field", FarmingComponentMode::Seeder, "/Field", 0},
      {"wheat head", FarmingComponentMode::HarvestWheat, "/Field", 0},
      {"trailer", FarmingComponentMode::Trailer, "/Field", 0},
      {"nothing hitched", FarmingComponentMode::Empty, "/Field", 0},
  };
  int t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarController& car = Car("Tractor");
    car.farmingComponentMode = c.mode;
    car.currentFarm = *c.current ? Object(c.current).GetComponent<FarmGround>() : nullptr;
    const float before = field->digged;
    Work("Tractor", t, t);
    ++t;
    EXPECT_EQ(field->digged - before, c.digged);
  }
  // A vehicle kept inside a group object, as the map keeps them, works the field.
  {
    SceneObject& group = world.CreateObject("Vehicles");
    Object("/Second Tractor").transform().SetParent(&group.transform());
    Implement("Tractor").SwitchWorkOff();
    Implement("Vehicles/Second Tractor").SwitchWorkOn();
    const float before = field->digged;
    Work("Vehicles/Second Tractor", 200, 201);
    EXPECT_EQ(field->digged - before, 0.5f);
    Implement("Vehicles/Second Tractor").SwitchWorkOff();
    Implement("Tractor").SwitchWorkOn();
  }
  // A digger with no vehicle controller above it is no digger.
  SceneObject& loose = world.CreateObject("Loose Digger");
  field->diggers.emplace_back(&loose.transform());
  Implement("Tractor").SwitchWorkOff();
  Over("Tractor", 100);
  loose.transform().SetPosition(Object("/Tractor/Plow/Digger").transform().position());
  Frames();
  EXPECT_EQ(Painted(), 3);
}

// A digger whose ray misses, or hits anything but this field's mesh, ends the frame's pass:
// the diggers after it do nothing, and neither the completion test nor the clamp runs.
TEST_F(FieldTest, AFailedRayEndsTheFramesPass) {
  Frames();
  Implement("Tractor").SwitchWorkOn();
  Implement("Second Tractor").SwitchWorkOn();
  struct Case {
    const char* name;
    float x, z;
  } cases[] = {
      {"misses everything", 400, 0},
      {"hits the ground box", 0, -40},
      {"hits a crate", 60, 0},
      {"hits another field's mesh", 0, 60},
  };
  int t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    At("Tractor", c.x, c.z);
    Over("Second Tractor", t++);
    const float before = field->digged;
    Frames();
    EXPECT_EQ(field->digged, before);
  }
  EXPECT_EQ(Painted(), 0);
  // The other field's paint is not this field's either.
  const Mesh& other = *Object("/Other Field").GetComponent<MeshFilter>()->mesh;
  for (const Color& c : other.colors) EXPECT_EQ(c, FarmGround::kUnworked);

  // With the pass cut short, a full count finishes nothing and an overfull one stays.
  field->digged = 100.25f;
  At("Tractor", 400, 0);
  Frames();
  EXPECT_EQ(field->digged, 100.25f);
  EXPECT_EQ(field->farmstatus, Farmstatus::Plowable);
  Implement("Tractor").SwitchWorkOff();  // its digger is skipped now: the pass completes
  Frames();
  EXPECT_EQ(field->digged, 100);
  Frames();
  EXPECT_EQ(field->farmstatus, Farmstatus::Seedable);
}

// The driving HUD reads a working vehicle's field: its worked percentage, and whether it is in
// harvest (then the combine's tank counts instead).
TEST_F(FieldTest, TheDrivingHudReadsTheFieldsWork) {
  Frames();
  Implement("Tractor").SwitchWorkOn();
  Work("Tractor", 0, 9);
  WorkReading r = ReadWork(Car("Tractor"));
  EXPECT_TRUE(r.onField);
  EXPECT_FALSE(r.fieldHarvest);
  EXPECT_EQ(r.fieldProgress, 2.5f);
  EXPECT_EQ(WorkProgress(r), 2.5f);
  field->farmstatus = Farmstatus::Harvest;
  field->wheat = true;
  Car("Combine").CombineHarvestStatus = 37;
  Implement("Combine").SwitchWorkOn();
  r = ReadWork(Car("Combine"));
  EXPECT_TRUE(r.fieldHarvest);
  EXPECT_EQ(WorkProgress(r), 37);
}

// The vehicles' zone handlers and the hub read the field through its answers.
TEST_F(FieldTest, TheFieldAnswersTheZoneHandlers) {
  Frames();
  const FieldZone* zone = FindNamed<FarmGround>(Object("/Field")).As<const FieldZone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_FALSE(zone->ZoneLocked());
  EXPECT_EQ(zone->ZoneStatus(), Farmstatus::Plowable);
  field->Locked = true;
  field->farmstatus = Farmstatus::Harvest;
  EXPECT_TRUE(zone->ZoneLocked());
  EXPECT_EQ(zone->ZoneStatus(), Farmstatus::Harvest);
  EXPECT_FALSE(FieldUnlocked(*field));
  field->Locked = false;
  EXPECT_TRUE(FieldUnlocked(*field));
  EXPECT_EQ(FieldCropOf(*field), FieldCrop::None);
  field->corn = true;
  EXPECT_EQ(FieldCropOf(*field), FieldCrop::Corn);
  field->wheat = true;
  EXPECT_EQ(FieldCropOf(*field), FieldCrop::Wheat);
}

}  // namespace
}  // namespace furrow::test
