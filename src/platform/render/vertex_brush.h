#pragma once
// Paints the vertex colours of a ground mesh under its object, every frame, within `radius`
// metres (measured across the ground, ignoring height): a moving brush leaves a worked trail,
// as an implement does on a field. Vertices already of its colour are left alone, so a still
// brush costs no upload.
#include "platform/geometry/mesh.h"
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

namespace furrow {

class VertexBrush final : public Component {
 public:
  Ref<MeshFilter> target;
  float radius = 2;
  Color color = Color::White();

  void Update() override;
  // Paints once at the brush's position; the number of vertices that changed.
  int Paint();

  static void Declare(Declaration<VertexBrush>& d);
};

}  // namespace furrow
