#pragma once
// A line through a list of points (two by default), drawn as a ribbon that faces the camera,
// its width and colour blended from start to end. Points are world positions unless
// `useWorldSpace` is off, then they are relative to the object.
#include <vector>

#include "platform/math/color.h"
#include "platform/render/renderer.h"

namespace furrow {

class LineRenderer final : public Renderer {
 public:
  LineRenderer() : Renderer(RendererKind::Line) {}

  std::vector<Vector3> positions{{0, 0, 0}, {0, 0, 1}};
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (and read as the origin).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  // The points in world space.
  std::vector<Vector3> WorldPositions() const;
  void WorldPositions(std::vector<Vector3>& out) const;  // into storage the caller keeps

  BoundingBox worldBounds() const override;
  MaterialPtr drawMaterial() const override;

  static void Declare(Declaration<LineRenderer>& d);
};

}  // namespace furrow
