#pragma once
// A field for the machines' tests: the component registered as "FarmGround", set through its
// declared `Locked` and `farmstatus` as a scene file or the saved game would set them. Where
// the game registers no field of its own, a stand-in that answers the zone interface takes the
// name, so the handlers find it exactly as they find a field on the map.
#include <string>

#include <gtest/gtest.h>

#include "game_components.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_object.h"
#include "vehicle/field_zone.h"

namespace furrow::test {

class StandInField : public Component, public FieldZone {
 public:
  Farmstatus farmstatus = Farmstatus::Plowable;
  bool Locked = false;

  bool ZoneLocked() const override { return Locked; }
  Farmstatus ZoneStatus() const override { return farmstatus; }

  static void Declare(Declaration<StandInField>& d) {
    d.Field("farmstatus", &StandInField::farmstatus).Field("Locked", &StandInField::Locked);
  }
};

// Sets a field's state by its declared names.
inline void SetFieldState(Component& field, bool locked, Farmstatus status) {
  EXPECT_EQ(SetField(field, "Locked", locked), "");
  EXPECT_EQ(SetField(field, "farmstatus", EnumName(status)), "");
}

// Adds the field component to `object` (tagged "Farm", the field's trigger volume).
inline Component& AddField(SceneObject& object, bool locked, Farmstatus status) {
  RegisterGameComponents();
  ComponentRegistry& registry = ComponentRegistry::Global();
  if (!registry.Find("FarmGround")) registry.Register<StandInField>("FarmGround");
  object.tag = "Farm";
  Component& field = object.AddComponent(registry.Find("FarmGround")->create());
  SetFieldState(field, locked, status);
  return field;
}

}  // namespace furrow::test
