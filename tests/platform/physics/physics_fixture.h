#pragma once
// A world with physics, the asset folder and the physics components registered, and small
// builders for the scenes the physics tests use. Everything runs through the real frame loop.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/geometry/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_components.h"
#include "platform/physics/physics_wheel.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace furrow::test {

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    RegisterPhysicsComponents();
    ComponentRegistry::Global().Register<MeshFilter>("MeshFilter");
    world.scenes().SetAssetFolder(FURROW_SOURCE_DIR "/assets");
  }

  // Runs whole frames of 0.02 s (one physics step each at the default rate).
  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / 0.02f));
    for (int i = 0; i < frames; ++i) world.RunFrame(0.02f);
  }

  SceneObject& Instantiate(const std::string& name, Vector3 position = {}, Quaternion rotation = {}) {
    SceneObject* object = world.scenes().Instantiate(name);
    EXPECT_NE(object, nullptr) << name;
    object->transform().SetPositionAndRotation(position, rotation);
    return *object;
  }

  // The template's 400 m mesh plane, turned by `rotation` about the origin.
  SceneObject& MeshGround(Quaternion rotation = {}) { return Instantiate("TestMeshGround", {}, rotation); }

  SceneObject& Box(const std::string& name, Vector3 position, Vector3 size, float mass = 0) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>().size = size;
    if (mass > 0) o.AddComponent<RigidBody>().mass = mass;
    return o;
  }

  SceneObject& Ball(const std::string& name, Vector3 position, float radius, float mass = 0) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<SphereCollider>().radius = radius;
    if (mass > 0) o.AddComponent<RigidBody>().mass = mass;
    return o;
  }

  World world;
  PhysicsWorld physics{world};
};

// Records physics events as "<receiver> <event> <other>" lines, in the order they arrive.
struct EventLog {
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
  std::vector<std::string> collisionReceivers;
  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
};

class EventProbe final : public Component {
 public:
  EventLog* log = nullptr;
  std::string Name() const { return sceneObject().name; }
  void OnTriggerEnter(Collider& other) override { log->lines.push_back(Name() + " enter " + other.sceneObject().name); }
  void OnTriggerStay(Collider& other) override { log->lines.push_back(Name() + " stay " + other.sceneObject().name); }
  void OnTriggerExit(Collider& other) override { log->lines.push_back(Name() + " exit " + other.sceneObject().name); }
  void OnCollisionEnter(const Collision& c) override {
    log->lines.push_back(Name() + " hit " + c.sceneObject->name);
    log->collisions.push_back(c);
    log->collisionReceivers.push_back(Name());
  }
  void OnCollisionStay(const Collision& c) override { log->lines.push_back(Name() + " touch " + c.sceneObject->name); }
  void OnCollisionExit(const Collision& c) override {
    log->lines.push_back(Name() + " part " + (c.sceneObject ? c.sceneObject->name : std::string("?")));
  }
};

}  // namespace furrow::test
