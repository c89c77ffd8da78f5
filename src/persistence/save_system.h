#pragma once
// The saved game: one per game map. It writes the hub's economy (money, wood, animals, the
// tutorial step), the bought vehicles and fields with their state, and every object of a
// scene-set list (vehicles, implements, trailers) with its pose, cargo and attachment, plus
// which vehicle is driven and through which camera view. It reads all of it back when the map
// is created, right after the hub.
//
// A save is one batch of the settings store: all of it reaches the disk or none of it does,
// and the save button says which ("YOU SAVED THE GAME" or "SAVE FAILED"). Restoring only
// reads, so a store that cannot be read is never mistaken for a new game written over it.
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class SettingsStore;
class Transform;

class SaveSystem : public Component {
 public:
  // Saved in this order; an implement's vehicle is saved as its index here.
  std::vector<Ref<Transform>> sceneObjects;
  std::vector<Ref<Transform>> farmGrounds;  // each carries a field
  Vector3 Load_Pos;  // the position last restored
  Vector3 Load_Rot;  // the Euler angles last restored

  // The pause menu's save button. Tells the player whether it worked.
  void SaveGame();
  void LoadGame();
  // The steps of both (into or out of the store of this world; nothing when there is none).
  void SaveSceneObjects();
  void LoadSceneObjects();
  void SaveFarmGrounds();
  void LoadFarmGrounds();

  // Restores at creation, after the hub (earlier in the map) has published itself.
  void Awake() override;

  static void Declare(Declaration<SaveSystem>& d);

 private:
  SettingsStore* Store() const;
  void LoadBoughtVehicles(SettingsStore& store);
};

}  // namespace furrow
