#pragma once
// Attaching an implement to a vehicle and detaching it again: what hitching by collision does
// and what the saved game replays for every implement that was hitched.
//
// A rigid implement (plow, seeder, harvesting head) rides as a child at the vehicle's origin,
// collider off and without a body of its own, so its model carries its hitch offset. A
// trailer keeps its body: it is placed behind the vehicle and joined to it by a vertical hinge
// alone (its origin is the hitch eye), with no parent. Both sides are marked connected.
#include "play/game_types.h"

namespace furrow {

class CarController;
class Transform;

// Where a trailer's origin goes, in the towing vehicle's frame.
inline constexpr float kTrailerHitchHeight = 1.0f;
inline constexpr float kCarTrailerHitchBack = -3.5f;
inline constexpr float kTractorTrailerHitchBack = -2.5f;
// How far a hitched trailer swings either way, degrees.
inline constexpr float kTrailerSwingLimit = 60.0f;
// The body a detached rigid implement gets.
inline constexpr float kDetachedImplementMass = 500.0f;
inline constexpr float kDetachedImplementDrag = 1.0f;

// Hitches `implement` (the root carrying its VehicleComponent) to `vehicle` in `mode`.
void AttachImplement(CarController& vehicle, Transform& implement, FarmingComponentMode mode);

// Lets go of the vehicle's implement where it stands: a rigid implement gets its collider
// back and a new body, a trailer loses its hinge and its towing vehicle. The implement's work
// switch is left as it is.
void DetachImplement(CarController& vehicle);

}  // namespace furrow
