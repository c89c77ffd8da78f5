#include "economy/field_reading.h"

namespace furrow {

// No field type exists yet, so nothing can call these with a live field.
bool FieldUnlocked(const FarmGround&) { return false; }

FieldCrop FieldCropOf(const FarmGround&) { return FieldCrop::None; }

}  // namespace furrow
