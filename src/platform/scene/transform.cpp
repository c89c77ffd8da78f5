/*
 * Keeps the local pose as the source of truth and works out the world pose through the parent
 * chain on first read. Local setters end in Touch, which marks this transform and its descendants
 * stale; world setters convert into the parent's space and go through the local ones. Re-parenting
 * also updates the world's root list and the active state below the object.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

void Transform::SetLocalPosition(Vector3 p) {
  local_position_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
  local_rotation_ = q.Normalized();
  Touch();
}
void Transform::SetLocalScale(Vector3 s) {
  local_scale_ = s;
  Touch();
}

void Transform::MarkWorldStale() {
  if (world_stale_) return;
  world_stale_ = true;
  ++world_version_;
  for (Transform* child : children_) child->MarkWorldStale();
}

void Transform::RefreshWorld() const {
  if (!world_stale_) return;
  if (parent_) {
    // TransformPoint reads local values only, but rotation() and lossyScale() refresh the parent,
    // so a fresh child has a fresh parent and MarkWorldStale can stop early.
    world_position_ = parent_->TransformPoint(local_position_);
    world_rotation_ = parent_->rotation() * local_rotation_;
    world_scale_ = Vector3::Scale(parent_->lossyScale(), local_scale_);
  } else {
    world_position_ = local_position_;
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  }
  world_stale_ = false;
}

Vector3 Transform::position() const {
  RefreshWorld();
  return world_position_;
}

Quaternion Transform::rotation() const {
  RefreshWorld();
  return world_rotation_;
}

Vector3 Transform::lossyScale() const {
  RefreshWorld();
  return world_scale_;
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

void Transform::SetPositionAndRotation(Vector3 world_position, Quaternion world_rotation) {
  SetPosition(world_position);
  SetRotation(world_rotation);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move: with scale 2, no rotation and position (1, 0, 0), local (3, 0,
  // 0) becomes (7, 0, 0) in the parent's space.
  Vector3 in_parent = local_rotation_ * Vector3::Scale(local, local_scale_) + local_position_;
  return parent_ ? parent_->TransformPoint(in_parent) : in_parent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes the ancestors first, then this transform's steps in reverse: (7, 0, 0) less (1, 0, 0),
  // divided by 2, gives (3, 0, 0).
  Vector3 in_parent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 unrotated = local_rotation_.Inverse() * (in_parent - local_position_);
  // An axis scaled to zero cannot be inverted, so it yields 0 rather than infinity or NaN.
  auto safe_div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safe_div(unrotated.x, local_scale_.x), safe_div(unrotated.y, local_scale_.y),
          safe_div(unrotated.z, local_scale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
  Vector3 in_parent = local_rotation_ * Vector3::Scale(local, local_scale_);
  return parent_ ? parent_->TransformVector(in_parent) : in_parent;
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 dir = target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays.
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::Rotate(Vector3 euler_degrees) {
  SetLocalRotation(local_rotation_ * Quaternion::Euler(euler_degrees));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as its own child; SetParent relies on that to
  // refuse itself as parent.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* new_parent, bool keep_world_pose) {
  if (new_parent == parent_) return;
  if (new_parent && new_parent->IsChildOf(*this)) return;  // would make a cycle
  // Read while parent_ is still the old one. Reading also clears the stale flag, so the
  // MarkWorldStale below does reach the children.
  const Vector3 world_pos = position();
  const Quaternion world_rot = rotation();
  const Vector3 world_scale = lossyScale();
  World& world = sceneObject().world();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    world.DetachRoot(sceneObject());
  }
  parent_ = new_parent;
  MarkWorldStale();
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    world.MakeRoot(sceneObject());
  }
  if (keep_world_pose) {
    SetPosition(world_pos);
    SetRotation(world_rot);
    // World scale 2 under a parent of scale 4 becomes local 0.5; where the parent's scale is zero,
    // the world value is stored unchanged.
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
    auto safe_div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    local_scale_ = {safe_div(world_scale.x, ps.x), safe_div(world_scale.y, ps.y),
                    safe_div(world_scale.z, ps.z)};
  }
  Touch();
  world.OnActiveChanged(sceneObject());  // the new parent may be inactive
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Leading, trailing and doubled slashes are skipped, so "A//B" finds what "A/B" finds.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->sceneObject().name == part && !child->sceneObject().IsBeingDestroyed()) {
        next = child;
        break;
      }
    at = next;
  }
  // An empty path, or one of slashes alone, never leaves this transform and gives nullptr.
  return const_cast<Transform*>(at == this ? nullptr : at);
}

}  // namespace furrow
