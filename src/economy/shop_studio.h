#pragma once
// The shop's picture: while the shop panel is open, the offer on show stands on a turntable
// far from the map, as a look-only copy (no physics, sound or driving) on a layer of its own,
// and a camera there draws it into the texture that every offer's picture shows. The picture
// is the vehicle's own model, so it never falls out of step with what the player buys.
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class Camera;
class SceneObject;
class Transform;

class ShopStudio : public Component {
 public:
  Ref<SceneObject> shopPanel;  // the studio works only while this is open
  Ref<Camera> studioCamera;    // draws into the shop's picture
  Ref<Transform> turntable;    // where the offer stands; turns while shown
  int layer = 11;              // seen by the studio camera alone
  float turnSpeed = 25;        // degrees per second of real time (the shop opens while paused)

  void Update() override;

  static void Declare(Declaration<ShopStudio>& d);

 private:
  void Show(const SceneObject* vehicle);
  Ref<SceneObject> look_;              // the copy on the turntable
  const SceneObject* lookOf_ = nullptr;  // the offer it shows
};

}  // namespace furrow
