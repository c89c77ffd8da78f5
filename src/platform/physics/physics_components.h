#pragma once
// Makes the physics components known to scene files: RigidBody, BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, HingeJoint and PhysicsWheel. Call once at start-up (calling
// again is harmless).

namespace furrow {

void RegisterPhysicsComponents();

}  // namespace furrow
