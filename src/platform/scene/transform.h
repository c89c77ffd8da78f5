#pragma once
// Position, rotation and scale of a scene object, relative to its parent. Every scene object
// has exactly one, created with it and living as long as it does.
#include <string_view>
#include <vector>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace furrow {

class Transform final : public Component {
 public:
  Transform() = default;

  // Local pose (relative to the parent; the world pose for a root object).
  Vector3 localPosition() const { return local_position_; }
  Quaternion localRotation() const { return local_rotation_; }
  Vector3 localScale() const { return local_scale_; }
  Vector3 localEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // World pose.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  Vector3 lossyScale() const;
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 world_position, Quaternion world_rotation);

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

  // Points (with scale and position) and directions (rotation only) between spaces.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
  // Directions with scale (no position).
  Vector3 TransformVector(Vector3 local) const;

  // Turns so that forward points at `target` and up is as close to `up` as possible.
  void LookAt(Vector3 target, Vector3 up = Vector3::Up());
  void Rotate(Vector3 euler_degrees);  // about the object's own axes
  void Translate(Vector3 world_offset) { SetPosition(position() + world_offset); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  // Re-parents; with `keep_world_pose` the object stays where it is in the world, otherwise
  // its local pose is kept and it moves with the new parent. nullptr makes it a root.
  void SetParent(Transform* new_parent, bool keep_world_pose = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  // A descendant by name or by a slash-separated path of names ("Wheels/FrontLeft").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  // Counts changes to the local pose; physics and rendering compare it to spot teleports.
  unsigned changeCount() const { return change_count_; }
  // Changes whenever the world pose may have changed (this transform's or a parent's local
  // pose, or the parent itself): what is cached from the world pose compares it.
  unsigned worldVersion() const {
    RefreshWorld();  // a stale pose counts no further changes until it is read again
    return world_version_;
  }

 private:
  friend class World;
  void Touch() {
    ++change_count_;
    MarkWorldStale();
  }
  // A stale transform has only stale children, so the walk stops at the first stale one.
  void MarkWorldStale();
  void RefreshWorld() const;

  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned change_count_ = 0;
  unsigned world_version_ = 0;
  // The world pose, worked out on first read after a change (the same sums as before caching).
  mutable bool world_stale_ = true;
  mutable Vector3 world_position_;
  mutable Quaternion world_rotation_;
  mutable Vector3 world_scale_ = Vector3::One();
};

}  // namespace furrow
