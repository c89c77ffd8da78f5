/*
 * Gives the scene tests a component whose fields cover numbers, text, an enum, vectors, a list of
 * nested structs and references. Declare ties each key of a scene file to its member, and
 * RegisterSample has to run before loading a scene that names "Sample", because the type is looked
 * up by that string.
 */
#pragma once
// A component with one field of every declarable kind, for the scene-file tests.
#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"

namespace furrow::test {

enum class Mode { Empty, Plow, Seeder };

struct Axle {
  bool motor = true;
  float torque = 0;
  Ref<Transform> visual;
  static void Declare(Declaration<Axle>& d) {
    d.Field("motor", &Axle::motor).Field("torque", &Axle::torque).Field("visual", &Axle::visual);
  }
};

class Sample : public Component {
 public:
  // The defaults differ from the values the scene tests load, such as count 3 against 5 or 7, so a
  // skipped field fails its check.
  int count = 3;
  float speed = 1.5f;
  bool on = false;
  std::string label = "x";
  Mode mode = Mode::Empty;
  Vector3 offset;
  Color tint = Color::White();
  std::vector<Axle> axles;
  Ref<SceneObject> target;
  Ref<Transform> anchor;
  Ref<Sample> partner;
  int presses = 0;
  float last_arg = 0;

  void Press() { ++presses; }
  void SetSpeed(float v) { last_arg = v; }

  static void Declare(Declaration<Sample>& d) {
    d.Field("count", &Sample::count)
        .Field("speed", &Sample::speed)
        .Field("on", &Sample::on)
        .Field("label", &Sample::label)
        .Field("mode", &Sample::mode)
        .Field("offset", &Sample::offset)
        .Field("tint", &Sample::tint)
        .Field("axles", &Sample::axles)
        .Field("target", &Sample::target)
        .Field("anchor", &Sample::anchor)
        .Field("partner", &Sample::partner)
        .Op("Press", &Sample::Press)
        .Op("SetSpeed", &Sample::SetSpeed);
  }
};

inline void RegisterSample() { ComponentRegistry::Global().Register<Sample>("Sample"); }

}  // namespace furrow::test

namespace furrow {
FURROW_ENUM_NAMES(test::Mode, "Empty", "Plow", "Seeder");
}
