#pragma once
// A flat icon for an object on the map layer far below the playing field, which the minimap
// and the full-screen map look down on. The icon is a copy of a template made when the object
// is created; every frame it may turn and move with the object, and it grows while the full
// map is shown so that it still reads at that scale.
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;

class MinimapIcon : public Component {
 public:
  bool rotaton = false;       // the icon turns with the object's yaw
  bool position = false;      // the icon follows the object's horizontal position
  bool scaleFullMap = true;   // the icon grows while the full map is shown
  float iconHeight = -250.5f; // world height of the icon layer
  Ref<SceneObject> iconTemplate;
  Ref<SceneObject> iconInstantiated;  // others tint its sprite (a field's state colour)
  Vector3 currentScale;               // the icon's local scale right after creation

  // How much bigger icons are drawn on the full map than on the minimap.
  static constexpr float kFullMapScale = 1.8f;

  void Awake() override;
  void Update() override;
  // The icon goes with its object.
  void OnDestroy() override;

  static void Declare(Declaration<MinimapIcon>& d);

 private:
  // Flat on the layer, turned like the object.
  void Turn(Transform& icon) const;
  void Place(Transform& icon) const;
};

}  // namespace furrow
