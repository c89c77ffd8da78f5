#pragma once
// What the driving HUD reads of the machinery it reports on: a trailer's load, whether an
// implement is working, how far a field's stage has come and which crop is sown on it. These
// answers are the only places the HUD looks at trailers, implements and fields.
#include "play/component_refs.h"

namespace furrow {

class Transform;

// The load (0..100) of the trailer whose root is `trailer`.
int TrailerLoad(const Transform& trailer);

// Whether the implement whose root is `implement` is working.
bool ImplementWorks(const Transform& implement);

// A field's stage: whether it is ready for harvest, and its worked percentage.
struct FieldWork {
  bool harvest = false;
  float digged = 0;
};
FieldWork FieldWorkOf(const FarmGround& field);

// Which crop is sown on a field.
struct FieldCrops {
  bool wheat = false;
  bool corn = false;
};
FieldCrops FieldCropsOf(const FarmGround& field);

}  // namespace furrow
