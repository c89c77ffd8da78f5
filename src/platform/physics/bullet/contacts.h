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
#include <array>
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
  // At most this many points of one pair are reported (kept in place: a step allocates nothing).
  static constexpr size_t kMaxPoints = 8;
  struct Points {
    std::array<ContactPoint, kMaxPoints> at;
    size_t count = 0;
  };
  struct Pair {
    Key key;
    bool trigger = false;
    Points contacts;           // on a's side: normals point from b toward a
    Vector3 relativeVelocity;  // of a relative to b at the first contact
  };
  // Pairs looked up by key: sorted (key, index into the pair list) entries, which keep their
  // storage from step to step.
  class PairIndex {
   public:
    // The index stored for `key`, or `fresh` stored as new; `added` tells which.
    size_t FindOrAdd(const Key& key, size_t fresh, bool& added);
    bool Contains(const Key& key) const;
    void Clear() { entries_.clear(); }
    void Rebuild(const std::vector<Pair>& pairs);
    void swap(PairIndex& other) { entries_.swap(other.entries_); }

   private:
    static bool Less(const Key& x, const Key& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
    std::vector<std::pair<Key, size_t>> entries_;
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
    Points contacts;
    Vector3 relativeVelocity;
  };

  static Side SideOf(const ColliderRecord& c);
  void Send(World& world, const Event& e, const Side& to, const Side& other, bool flip);
  void AddPoint(const ColliderRecord* a, const ColliderRecord* b, const btManifoldPoint& p, bool a_is_body0);

  std::vector<Pair> current_, previous_;
  PairIndex index_;           // into current_
  PairIndex previous_index_;  // into previous_
  std::vector<Event> orphaned_exits_;  // pairs ended by a collider leaving
  std::vector<Event> events_;          // the step's events while they are delivered
  Collision collision_;                // handed to each handler in turn
};

}  // namespace furrow::physics
