/*
 * Answers the hub's two questions about a field straight from its flags, keeping no state between
 * calls.
 */
#include "economy/field_reading.h"

#include "farming/farm_ground.h"

namespace furrow {

bool FieldUnlocked(const FarmGround& field) { return !field.Locked; }

FieldCrop FieldCropOf(const FarmGround& field) {
  if (field.wheat) return FieldCrop::Wheat;
  if (field.corn) return FieldCrop::Corn;
  return FieldCrop::None;
}

}  // namespace furrow
