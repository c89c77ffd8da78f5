/*
 * Carries a node's `stop` flag to the lamp's texture every frame. It only reads the flag, which
 * VehicleWays::TrafficController writes.
 */
#include "traffic/traffic_light.h"

#include "platform/render/renderer.h"
#include "platform/scene/scene_object.h"
#include "traffic/vehicle_way.h"

namespace furrow {

void TrafficLight::Update() {
  const Transform* node = Way.get();
  const VehicleWay* way = node ? node->sceneObject().GetComponent<VehicleWay>() : nullptr;
  const Transform* lamp = renderObject.get();
  Renderer* renderer = lamp ? lamp->sceneObject().GetComponent<Renderer>() : nullptr;
  // With the node, lamp, renderer or material missing, nothing is written and the lamp keeps the
  // texture it had.
  if (!way || !renderer || !renderer->material) return;
  renderer->material->mainTexture = way->stop ? redLight : greenLight;
}

void TrafficLight::Declare(Declaration<TrafficLight>& d) {
  d.Field("Way", &TrafficLight::Way)
      .Field("renderObject", &TrafficLight::renderObject)
      .Field("redLight", &TrafficLight::redLight)
      .Field("greenLight", &TrafficLight::greenLight);
}

}  // namespace furrow
