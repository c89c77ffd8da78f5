/*
 * Recolours the vertices of a target mesh that lie within a circle around the brush. Update runs
 * Paint each frame, and Paint marks the colours changed only when it altered some.
 */
#include "platform/render/vertex_brush.h"

#include "platform/scene/declaration.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace furrow {

void VertexBrush::Update() { Paint(); }

int VertexBrush::Paint() {
  MeshFilter* filter = target.get();
  Mesh* mesh = filter ? filter->mesh.get() : nullptr;
  if (!mesh || mesh->vertices.empty()) return 0;
  // Colours must match vertices one to one before the loop indexes both.
  if (mesh->colors.size() != mesh->vertices.size()) {
    mesh->colors.assign(mesh->vertices.size(), Color::Black());  // nothing worked yet
    mesh->MarkColorsChanged();
  }
  const Transform& ground = filter->transform();
  const Vector3 at = transform().position();
  const float r2 = radius * radius;
  int painted = 0;
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    // Vertices are in the mesh's own space, so each is moved to world space before measuring.
    const Vector3 p = ground.TransformPoint(mesh->vertices[i]);
    const float dx = p.x - at.x, dz = p.z - at.z;
    // Squared distances avoid a root: with radius 2, offsets (1, 1) give 2 against 4 and paint,
    // while (2, 1) gives 5 and does not.
    if (dx * dx + dz * dz > r2 || mesh->colors[i] == color) continue;
    mesh->colors[i] = color;
    ++painted;
  }
  if (painted) mesh->MarkColorsChanged();
  return painted;
}

void VertexBrush::Declare(Declaration<VertexBrush>& d) {
  d.Field("target", &VertexBrush::target).Field("radius", &VertexBrush::radius).Field("color", &VertexBrush::color);
}

}  // namespace furrow
