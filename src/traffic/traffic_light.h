#pragma once
// A traffic light prop bound to one node: its lamp shows the red texture while the node's
// `stop` is set and the green one otherwise.
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/declaration.h"
#include "platform/scene/handle.h"

namespace furrow {

class Transform;

class TrafficLight final : public Component {
 public:
  Ref<Transform> Way;           // the node whose `stop` it shows
  Ref<Transform> renderObject;  // the lamp whose material shows the light
  TexturePtr redLight;
  TexturePtr greenLight;

  void Update() override;

  static void Declare(Declaration<TrafficLight>& d);
};

}  // namespace furrow
