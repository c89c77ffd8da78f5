/*
 * Stores a line's points and hands them out in world space, either as they are or moved through
 * the object's transform. The bounds make the same choice per point, so both agree on where the
 * line lies.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/scene/declaration.h"
#include "platform/scene/transform.h"

namespace furrow {

namespace {
constexpr int kMaxLinePoints = 4096;
}

// Shrinking drops points from the end; a count of -3 empties the line and 5000 gives 4096 points.
void LineRenderer::SetPositionCount(int count) {
  positions.resize(static_cast<size_t>(std::clamp(count, 0, kMaxLinePoints)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  std::vector<Vector3> out;
  WorldPositions(out);
  return out;
}

// Whatever `out` held is replaced, not appended to.
void LineRenderer::WorldPositions(std::vector<Vector3>& out) const {
  out.clear();
  if (useWorldSpace) {
    out.assign(positions.begin(), positions.end());
    return;
  }
  for (Vector3 p : positions) out.push_back(transform().TransformPoint(p));
}

BoundingBox LineRenderer::worldBounds() const {
  BoundingBox box;
  const Transform& t = transform();
  for (Vector3 p : positions) box.Encapsulate(useWorldSpace ? p : t.TransformPoint(p));
  // The ribbon reaches half its width to either side of a point, so widths of 0.1 and 0.4 pass
  // 0.2.
  box.Expand(std::max(startWidth, endWidth) / 2);
  return box;
}

MaterialPtr LineRenderer::drawMaterial() const {
  // Built once and shared by all lines without a material of their own.
  static const MaterialPtr fallback = BuiltinMaterial("Line");
  return material ? material : fallback;
}

void LineRenderer::Declare(Declaration<LineRenderer>& d) {
  d.Inherit<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace furrow
