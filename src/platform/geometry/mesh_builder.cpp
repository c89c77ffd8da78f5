#include "platform/geometry/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace furrow {

bool OrientedBox::Contains(Vector3 p) const {
  const Vector3 local = rotation.Inverse() * (p - centre);
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

void MeshBuilder::SetFrame(Vector3 position, Quaternion rotation, bool mirror_x) {
  // The mirror image of a part across x = 0 is the mirrored shape in the mirrored frame: its
  // position reflected, and its rotation's axis reflected with the angle reversed.
  position_ = mirror_x ? Vector3{-position.x, position.y, position.z} : position;
  rotation_ = mirror_x ? Quaternion{rotation.x, -rotation.y, -rotation.z, rotation.w} : rotation;
  mirror_ = mirror_x;
}

void MeshBuilder::BeginTurn(Quaternion turn) { turn_ = turn; }
void MeshBuilder::EndTurn() { turn_ = Quaternion::Identity(); }

Vector3 MeshBuilder::ToMesh(Vector3 p) const {
  p = turn_ * p;
  if (mirror_) p.x = -p.x;
  return position_ + rotation_ * p;
}

Vector3 MeshBuilder::DirectionToMesh(Vector3 d) const {
  d = turn_ * d;
  if (mirror_) d.x = -d.x;
  return rotation_ * d;
}

void MeshBuilder::Face(std::span<const Vector3> corners, Vector3 outward) { AddFace(corners, outward, {}); }

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, const std::array<Color, 3>& colors) {
  const Vector3 corners[] = {a, b, c};
  AddFace(corners, outward, colors);
}

void MeshBuilder::AddFace(std::span<const Vector3> corners, Vector3 outward, std::span<const Color> colors) {
  struct Corner {
    Vector3 p;
    Color c;
  };
  std::vector<Corner> ring;
  ring.reserve(corners.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector3 p = ToMesh(corners[i]);
    // Corners that meet (a cone's tip, a profile on the axis) leave no edge between them.
    if (ring.empty() || (p - ring.back().p).SqrLength() > 1e-12f) ring.push_back({p, colors.empty() ? color_ : colors[i]});
  }
  while (ring.size() > 2 && (ring.front().p - ring.back().p).SqrLength() <= 1e-12f) ring.pop_back();
  if (ring.size() < 3) return;
  // Newell's normal, in the winding the renderer takes as the front (clockwise seen from it).
  Vector3 normal;
  for (size_t i = 0; i < ring.size(); ++i) {
    normal += Vector3::Cross(ring[i].p - ring[0].p, ring[(i + 1) % ring.size()].p - ring[0].p);
  }
  if (normal.SqrLength() < 1e-14f) return;
  const Vector3 out = DirectionToMesh(outward);
  if (Vector3::Dot(normal, out) < 0) {
    std::reverse(ring.begin(), ring.end());
    normal = -normal;
  }
  normal = normal.Normalized();
  // The face's corners are its own (flat shading), shared by the triangles of its fan.
  const int first = static_cast<int>(mesh_.vertices.size());
  for (const Corner& c : ring) {
    mesh_.vertices.push_back(c.p);
    mesh_.normals.push_back(normal);
    mesh_.colors.push_back(c.c);
    vertex_parts_.push_back(part_);
  }
  for (int i = 1; i + 1 < static_cast<int>(ring.size()); ++i)
    mesh_.triangles.insert(mesh_.triangles.end(), {first, first + i, first + i + 1});
}

void MeshBuilder::Occupies(Vector3 centre, Vector3 half, Quaternion rotation) {
  // A box is its own mirror image: its centre moves and its turn is mirrored like the frame's.
  rotation = turn_ * rotation;
  if (mirror_) rotation = Quaternion{rotation.x, -rotation.y, -rotation.z, rotation.w};
  occluders_.push_back({ToMesh(centre), rotation_ * rotation, half});
  occluder_parts_.push_back(part_);
}

std::shared_ptr<Mesh> MeshBuilder::Finish() {
  auto m = std::make_shared<Mesh>(std::move(mesh_));
  mesh_ = Mesh{};
  vertex_parts_.clear();
  occluders_.clear();
  occluder_parts_.clear();
  part_ = 0;
  return m;
}

}  // namespace furrow
