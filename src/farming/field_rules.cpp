/*
 * Stateless rules for fields: status steps and crop choice are plain value mappings, while
 * painting checks a triangle fully and then recolours it in place.
 */
#include "farming/field_rules.h"

#include "platform/geometry/mesh.h"

namespace furrow {

Farmstatus NextInCycle(Farmstatus status) {
  switch (status) {
    case Farmstatus::Plowable: return Farmstatus::Seedable;
    case Farmstatus::Seedable: return Farmstatus::Plantsgrow;
    case Farmstatus::Plantsgrow: return Farmstatus::Harvest;
    case Farmstatus::Harvest: return Farmstatus::Plowable;
  }
  // Reached just for a value outside the four states, which restarts the cycle.
  return Farmstatus::Plowable;
}

bool ImplementWorksState(FarmingComponentMode mode, Farmstatus status) {
  switch (mode) {
    case FarmingComponentMode::Plow: return status == Farmstatus::Plowable;
    case FarmingComponentMode::Seeder: return status == Farmstatus::Seedable;
    // The head is matched against the crop when it is switched on, not here.
    case FarmingComponentMode::HarvestWheat:
    case FarmingComponentMode::HarvestCorn: return status == Farmstatus::Harvest;
    case FarmingComponentMode::Empty:
    case FarmingComponentMode::Trailer: return false;
  }
  return false;
}

void SowCrop(int seedType, bool& wheat, bool& corn) {
  if (wheat || corn) return;
  if (seedType == 1) wheat = true;
  else if (seedType == 2) corn = true;
}

bool SameColor(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // The sum is of squares, so one channel alone may differ by just under 0.00001. A step of 1/255
  // squares to about 0.000015 and counts as a different colour.
  return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

Paint PaintTriangle(Mesh& mesh, int t, Color unworked, Color work) {
  // Whole triangles are counted: 7 indices make 2, so t = 2 is refused.
  if (t < 0 || static_cast<size_t>(t) >= mesh.triangles.size() / 3) return Paint::NotPaintable;
  const size_t first = static_cast<size_t>(t) * 3;
  for (size_t k = 0; k < 3; ++k) {
    const int v = mesh.triangles[first + k];
    // All three vertices are checked before the first write, so a refused triangle keeps its
    // colours.
    if (v < 0 || static_cast<size_t>(v) >= mesh.colors.size()) return Paint::NotPaintable;
  }
  if (!SameColor(mesh.colors[static_cast<size_t>(mesh.triangles[first])], unworked)) return Paint::AlreadyWorked;
  for (size_t k = 0; k < 3; ++k) mesh.colors[static_cast<size_t>(mesh.triangles[first + k])] = work;
  mesh.MarkColorsChanged();
  return Paint::Painted;
}

}  // namespace furrow
