#pragma once
// Which implements a vehicle takes up by driving into them, by the tag on the implement's
// root: the car tows a trailer; a tractor takes the plow, the seeder or a trailer; the combine
// takes either harvesting head. The collision handler that hitches is CarController's
// (implement_hitching.cpp).
#include <string_view>

#include "play/game_types.h"

namespace furrow {

// The mode an implement tagged `tag` is hitched in, or Empty when there is no such implement.
FarmingComponentMode ImplementModeOfTag(std::string_view tag);

// The mode a vehicle of kind `vehicle` hitches an implement tagged `tag` in, or Empty when
// it does not take that implement.
FarmingComponentMode HitchMode(FarmingVehcile vehicle, std::string_view tag);

// A knock harder than this (relative speed, m/s) makes the device vibrate.
inline constexpr float kVibrationSpeed = 2.0f;

}  // namespace furrow
