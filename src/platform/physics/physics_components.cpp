/*
 * Ties each physics component type to its name in scene files. Collider itself is left out because
 * its constructor is protected; only the concrete shapes are registered. Changing a string here
 * changes the name scene files must use.
 */
#include "platform/physics/physics_components.h"

#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component_registry.h"

namespace furrow {

void RegisterPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::Global();
  registry.Register<RigidBody>("RigidBody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<MeshCollider>("MeshCollider");
  registry.Register<HingeJoint>("HingeJoint");
  registry.Register<PhysicsWheel>("PhysicsWheel");
}

}  // namespace furrow
