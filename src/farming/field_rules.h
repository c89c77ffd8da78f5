#pragma once
// The field's rules on plain values: which implement works which state, what a seeder sows,
// when a vertex counts as unworked, and the painting of one triangle. `FarmGround` applies them
// to the scene; tests drive them without one.
#include "platform/math/color.h"
#include "play/game_types.h"

namespace furrow {

struct Mesh;

// The state that follows `status` in the cycle Plowable, Seedable, Plantsgrow, Harvest.
Farmstatus NextInCycle(Farmstatus status);

// Whether a vehicle with this implement hitched works a field in this state: the plow a
// Plowable field, the seeder a Seedable one, either harvesting head a field in Harvest.
bool ImplementWorksState(FarmingComponentMode mode, Farmstatus status);

// The crop a seeder sows on a field that has none yet: seed type 1 wheat, 2 corn, any other
// neither. A field that has a crop keeps it.
void SowCrop(int seedType, bool& wheat, bool& corn);

// Two colours are the same when the squares of their four differences sum below 1e-10.
bool SameColor(Color a, Color b);

enum class Paint {
  Painted,        // the triangle was unworked and now has the work colour
  AlreadyWorked,  // its first vertex was painted before: nothing changes
  NotPaintable,   // no such triangle, or the mesh has no colour for its vertices
};

// Paints triangle `t` (vertices triangles[3t..3t+2]) in `work` when its first vertex still has
// the colour `unworked`, and marks the colours changed.
Paint PaintTriangle(Mesh& mesh, int t, Color unworked, Color work);

}  // namespace furrow
