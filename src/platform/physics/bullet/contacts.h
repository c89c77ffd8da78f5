#pragma once
// Collision and trigger events. After each step the touching pairs of colliders are read from
// Bullet's contact manifolds and compared with the step before: new pairs enter, kept ones
// stay, gone ones exit. Events are copied out first and delivered afterwards, so handlers may
// destroy, disable, move or add anything: nothing here is touched again during delivery except
// through handles, and the world skips objects that are being destroyed.
//
// A pair that ends because one of its colliders went away (disabled, deactivated, destroyed)
// exits after the next step for whoever is still alive; a destroyed collider is never passed
// to anyone.
#include <unordered_map>
#include <vector>

#include "platform/physics/bullet/records.h"
#include "platform/scene/contact.h"

namespace furrow {
class World;
}

namespace furrow::physics {

class ContactTracker {
 public:
  // Reads the touching pairs of the step just taken.
  void Collect(btDispatcher& dispatcher);
  // Delivers exits, enters and stays to the components of both sides.
  void Deliver(World& world);
  // A collider is leaving the simulation: its pairs end now (their exits go out after the next
  // step) and nothing may point at its record any more.
  void Forget(const ColliderRecord* collider);

 private:
  struct Key {
    const ColliderRecord* a;
    const ColliderRecord* b;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
    }
  };
  struct Pair {
    Key key;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // on a's side: normals point from b toward a
    Vector3 relativeVelocity;            // of a relative to b at the first contact
  };
  // One side of an event, copied out of the records.
  struct Side {
    Ref<Collider> collider;
    Ref<RigidBody> body;
    Ref<SceneObject> object;       // the collider's object
    Ref<SceneObject> bodyObject;   // the body's object when it is another one
  };
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    Phase phase;
    bool trigger;
    Side a, b;
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
  };

  static Side SideOf(const ColliderRecord& c);
  static void Send(World& world, const Event& e, const Side& to, const Side& other, bool flip);
  void AddPoint(const ColliderRecord* a, const ColliderRecord* b, const btManifoldPoint& p, bool a_is_body0);

  std::vector<Pair> current_, previous_;
  std::unordered_map<Key, size_t, KeyHash> index_;           // into current_
  std::unordered_map<Key, size_t, KeyHash> previous_index_;  // into previous_
  std::vector<Event> orphaned_exits_;  // pairs ended by a collider leaving
};

}  // namespace furrow::physics
