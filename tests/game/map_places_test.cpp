// The places on the shipped map: every trade zone and field volume has room for a machine at
// its middle, no solid part of a place, a hedge, a tree or a pole standing there (the fuel
// station's beside its pumps); and the wood yard and the animal farm show what the hub holds.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/game_ui.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/bounding_box.h"
#include "platform/scene/scene_object.h"
#include "support/shipped_map_test.h"
#include "world/animal_herd.h"
#include "world/wood_stacks.h"

namespace furrow::test {
namespace {

BoundingBox WorldBox(const BoxCollider& c) {
  BoundingBox box;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
    box.Encapsulate(c.transform().TransformPoint(c.center + Vector3::Scale(corner, c.size)));
  }
  return box;
}

bool Overlap(const BoundingBox& a, const BoundingBox& b, float margin) {
  for (int k = 0; k < 3; ++k)
    if (a.max[k] - margin <= b.min[k] || b.max[k] - margin <= a.min[k]) return false;
  return true;
}

class MapPlaces : public ShippedMapTest {};

// A machine's standing room (2.6 x 4.5 m, either way round) at a point, on the ground.
bool RoomAt(Vector2 at, const std::vector<BoundingBox>& solids) {
  for (Vector2 half : {Vector2{1.3f, 2.25f}, Vector2{2.25f, 1.3f}}) {
    BoundingBox spot;
    spot.Encapsulate({at.x - half.x, 0.1f, at.y - half.y});
    spot.Encapsulate({at.x + half.x, 2.5f, at.y + half.y});
    if (std::none_of(solids.begin(), solids.end(), [&](const BoundingBox& s) { return Overlap(s, spot, 0); })) return true;
  }
  return false;
}

TEST_F(MapPlaces, EveryTradeZoneAndFieldHasRoomForAMachine) {
  // Every solid that stands still: the places, the woods, hedges, poles and lamps (machines
  // move, and the meadow's own box lies under everything).
  std::vector<BoundingBox> solids;
  for (const SceneObject* o : world.AllObjects()) {
    if (o->Path() == "/Ground" || o->GetComponentInParent<RigidBody>()) continue;
    for (const BoxCollider* b : o->GetComponents<BoxCollider>())
      if (!b->isTrigger && b->enabled()) solids.push_back(WorldBox(*b));
  }
  EXPECT_GT(solids.size(), 500u);
  int zones = 0;
  for (const char* tag : {"SellPlace", "SellPlaceSing", "RefillFuel", "Animals", "WoodPlace", "Farm"})
    for (const SceneObject* o : world.FindAllWithTag(tag))
      for (const BoxCollider* b : o->GetComponents<BoxCollider>()) {
        if (!b->isTrigger) continue;
        ++zones;
        SCOPED_TRACE(o->Path());
        const BoundingBox box = WorldBox(*b);
        const Vector2 middle{(box.min.x + box.max.x) / 2, (box.min.z + box.max.z) / 2};
        // The errands drive into a zone's middle; at the fuel station the pumps' island stands
        // there, between the two lanes where a machine refuels.
        if (std::string(tag) != "RefillFuel") {
          EXPECT_TRUE(RoomAt(middle, solids)) << "something solid stands in its middle";
          continue;
        }
        bool room = false;
        for (float x = box.min.x; x <= box.max.x && !room; x += 0.5f)
          for (float z = box.min.z; z <= box.max.z && !room; z += 0.5f) room = RoomAt({x, z}, solids);
        EXPECT_TRUE(room) << "no room for a machine beside the pumps";
      }
  EXPECT_GE(zones, 10) << "the four trade zones, the sell panel's and the five fields'";
}

TEST_F(MapPlaces, TheWoodYardAndTheAnimalFarmShowWhatTheHubHolds) {
  GameUI* hub = GameUI::manager.in(world);
  ASSERT_NE(hub, nullptr);
  WoodStacks* stacks = world.FindComponent<WoodStacks>();
  ASSERT_NE(stacks, nullptr);
  const std::vector<AnimalHerd*> herds = world.Running<AnimalHerd>();
  ASSERT_EQ(herds.size(), 3u);
  hub->currentWoods = 6;
  hub->animals.cows = 3;
  hub->animals.chikens = 40;
  hub->animals.sheeps = 0;
  world.RunFrame(0.02f);
  EXPECT_EQ(stacks->shown(), 6);
  EXPECT_EQ(stacks->transform().children().size(), 10u) << "a stack for each unit of a full yard";
  for (const AnimalHerd* h : herds) {
    SCOPED_TRACE(h->sceneObject().Path());
    const int cap = static_cast<int>(h->transform().children().size());
    EXPECT_GE(cap, 6);
    const int want = h->animal == PenAnimal::cows ? 3 : h->animal == PenAnimal::chikens ? std::min(40, cap) : 0;
    EXPECT_EQ(h->shown(), want);
  }
}

}  // namespace
}  // namespace furrow::test
