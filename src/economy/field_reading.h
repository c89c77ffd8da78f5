#pragma once
// What the hub reads of a field (`FarmGround`, farming/farm_ground.h): whether the player owns
// it, for the pause menu's farm count, and which crop it grows, for the tutorial's pointer to
// the matching combine head. These two answers are the only place the hub looks at a field.
#include "play/component_refs.h"

namespace furrow {

enum class FieldCrop { None, Wheat, Corn };

// The player has bought the field (it is not `Locked`).
bool FieldUnlocked(const FarmGround& field);
// Wheat when the field's `wheat` is set, else corn when its `corn` is set, else none.
FieldCrop FieldCropOf(const FarmGround& field);

}  // namespace furrow
