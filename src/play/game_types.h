#pragma once
// The game's shared kinds, read by every game folder: what a vehicle is, what it has hitched,
// who drives it, how the player drives, and where a field is in its cycle. Scene files, the
// saved game and the state dump use the value names.
#include "platform/scene/field_codec.h"

namespace furrow {

// What a drivable vehicle is.
enum class FarmingVehcile { Car, Tractor, Combine };

// The implement hitched to a vehicle.
enum class FarmingComponentMode { Empty, Plow, Seeder, HarvestWheat, HarvestCorn, Trailer };

// Who drives a vehicle: the player, the road traffic, or nobody (parked with the brake held).
enum class VehicleMode { Player, AICar, Empty };

// How the player drives: on-screen controls, or keyboard axes and keys.
enum class ControlMode { touch, simple };

// Where a field is in its work cycle.
enum class Farmstatus { Plowable, Seedable, Plantsgrow, Harvest };

FURROW_ENUM_NAMES(FarmingVehcile, "Car", "Tractor", "Combine");
FURROW_ENUM_NAMES(FarmingComponentMode, "Empty", "Plow", "Seeder", "HarvestWheat", "HarvestCorn", "Trailer");
FURROW_ENUM_NAMES(VehicleMode, "Player", "AICar", "Empty");
FURROW_ENUM_NAMES(ControlMode, "touch", "simple");
FURROW_ENUM_NAMES(Farmstatus, "Plowable", "Seedable", "Plantsgrow", "Harvest");

}  // namespace furrow
