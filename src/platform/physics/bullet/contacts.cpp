/*
 * Turns Bullet's contact manifolds into enter, stay and exit events for pairs of colliders.
 * Collect rebuilds current_ from the dispatcher, merging contact points by pair through a sorted
 * index; Deliver compares it with previous_, swaps the two and sends each event to both sides.
 * Collect must run before each Deliver, since Deliver leaves current_ empty and a second call
 * would report every pair as ended. Forget must be called while a collider's record is still
 * alive, because the pairs hold raw pointers to it.
 */
#include "platform/physics/bullet/contacts.h"

#include <algorithm>

#include "platform/physics/bullet/ray_hits.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace furrow::physics {

namespace {

// Velocity of a collider's body at a world point, as it was at the start of the step (after
// the solver, an impact has already been taken out of it).
btVector3 StartVelocityAt(const ColliderRecord& c, const btVector3& point) {
  // A collider without a body does not move. Otherwise this is linear velocity plus spin: spin
  // (0,1,0) at offset (1,0,0) from the centre adds (0,0,-1).
  const BodyRecord* b = c.carrier;
  if (!b) return {0, 0, 0};
  return b->startVelocity + b->startAngular.cross(point - b->startCenter);
}

}  // namespace

// Binary search in a vector sorted by key. `fresh` is the position the caller will give a new
// pair, so when `added` comes back true the caller must append that pair to its list at once.
size_t ContactTracker::PairIndex::FindOrAdd(const Key& key, size_t fresh, bool& added) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const std::pair<Key, size_t>& e, const Key& k) { return Less(e.first, k); });
  added = at == entries_.end() || !(at->first == key);
  if (added) at = entries_.insert(at, {key, fresh});
  return at->second;
}

bool ContactTracker::PairIndex::Contains(const Key& key) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const std::pair<Key, size_t>& e, const Key& k) { return Less(e.first, k); });
  return at != entries_.end() && at->first == key;
}

// Needed after pairs are erased from the list, because the stored positions of later pairs have
// shifted.
void ContactTracker::PairIndex::Rebuild(const std::vector<Pair>& pairs) {
  entries_.clear();
  for (size_t i = 0; i < pairs.size(); ++i) entries_.push_back({pairs[i].key, i});
  std::sort(entries_.begin(), entries_.end(),
            [](const std::pair<Key, size_t>& x, const std::pair<Key, size_t>& y) { return Less(x.first, y.first); });
}

void ContactTracker::AddPoint(const ColliderRecord* a, const ColliderRecord* b, const btManifoldPoint& p,
                              bool a_is_body0) {
  // Keys run from the older collider to the newer, so a pair is one pair whichever Bullet
  // object happens to come first.
  bool swapped = false;
  if (b->seq < a->seq) {
    std::swap(a, b);
    swapped = true;
  }
  // True when `a`, after any swap, is still Bullet's first object. If body 0 is the newer
  // collider, the swap makes this false and the normal is negated below.
  const bool a_first = a_is_body0 != swapped;
  const Key key{a, b};
  bool added = false;
  const size_t index = index_.FindOrAdd(key, current_.size(), added);
  if (added) {
    Pair pair;
    pair.key = key;
    pair.trigger = a->fields.trigger || b->fields.trigger;
    // Velocity is taken at the pair's first point only; later points add contacts but leave it
    // alone. Triggers carry neither.
    if (!pair.trigger) {
      const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      pair.relativeVelocity = FromBt(StartVelocityAt(*a, at) - StartVelocityAt(*b, at));
    }
    current_.push_back(pair);
  }
  Pair& pair = current_[index];
  // Points beyond the fixed capacity are dropped, while the pair itself still counts as touching.
  if (pair.trigger || pair.contacts.count >= kMaxPoints) return;
  // Bullet's normal points from its second object toward its first.
  const btVector3 normal = a_first ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
  const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
  pair.contacts.at[pair.contacts.count++] = {FromBt(at), FromBt(normal), p.getDistance()};
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
  index_.Clear();
  const int n = dispatcher.getNumManifolds();
  for (int m = 0; m < n; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    // A manifold can exist for objects that are merely near each other; without points there is no
    // touch.
    if (points == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int i = 0; i < points; ++i) {
      const btManifoldPoint& p = manifold->getContactPoint(i);
      const ColliderRecord* c0 = IdentifyHit(o0, p.m_index0).collider;
      const ColliderRecord* c1 = IdentifyHit(o1, p.m_index1).collider;
      if (!c0 || !c1 || c0 == c1) continue;
      // Two static colliders never meet; a body's own trigger never reports the body.
      if (!c0->carrier && !c1->carrier) continue;
      if (c0->carrier && c0->carrier == c1->carrier) continue;
      // c0 comes from body 0, hence the `true`. Several manifolds can feed the same pair, for
      // example when a body has more than one collider.
      AddPoint(c0, c1, p, true);
    }
  }
}

ContactTracker::Side ContactTracker::SideOf(const ColliderRecord& c) {
  Side s;
  s.collider = c.collider;
  s.object = &c.collider->sceneObject();
  if (c.carrier) {
    s.body = c.carrier->body;
    // Set only when the body sits on another scene object; otherwise Send would notify the same
    // object twice.
    if (&c.carrier->body->sceneObject() != &c.collider->sceneObject()) s.bodyObject = &c.carrier->body->sceneObject();
  }
  return s;
}

void ContactTracker::Forget(const ColliderRecord* collider) {
  auto involved = [collider](const Pair& p) { return p.key.a == collider || p.key.b == collider; };
  for (const Pair& p : previous_) {
    if (!involved(p)) continue;
    // The sides are captured now, since the record may be gone by the time Deliver runs. Deliver
    // still skips the event if the collider itself is being destroyed.
    Event e{Phase::Exit, p.trigger, SideOf(*p.key.a), SideOf(*p.key.b), {}, {}};
    orphaned_exits_.push_back(std::move(e));
  }
  // Removes the pairs from both lists so that no stale record pointer stays behind. The index is
  // rebuilt only if something was removed.
  auto drop = [&](std::vector<Pair>& pairs, PairIndex& index) {
    if (std::none_of(pairs.begin(), pairs.end(), involved)) return;
    std::erase_if(pairs, involved);
    index.Rebuild(pairs);
  };
  drop(previous_, previous_index_);
  drop(current_, index_);
}

// Tells the `to` side about `other`. Events are stored from side a's point of view, so for side b
// `flip` negates the relative velocity and the normals.
void ContactTracker::Send(World& world, const Event& e, const Side& to, const Side& other, bool flip) {
  Collider* other_collider = other.collider.get();
  if (!other_collider) return;
  Collision& collision = collision_;
  std::vector<ContactPoint> points = std::move(collision.contacts);  // its storage is kept
  collision = Collision{};
  collision.contacts = std::move(points);
  collision.contacts.clear();
  if (!e.trigger) {
    collision.collider = other.collider;
    collision.rigidbody = other.body;
    // Handlers see the body's transform when the other collider has a body, else the collider's
    // own.
    if (RigidBody* body = other.body.get()) collision.transform = &body->transform();
    else collision.transform = &other_collider->transform();
    collision.sceneObject = other.object;
    collision.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
    collision.contacts.assign(e.contacts.at.begin(), e.contacts.at.begin() + static_cast<long>(e.contacts.count));
    if (flip)
      for (ContactPoint& c : collision.contacts) c.normal = -c.normal;
  }
  auto hook = [&](Component& c) {
    // The other side may have been destroyed by an earlier handler of this event.
    Collider* o = other.collider.get();
    if (!o) return;
    if (e.trigger) {
      if (e.phase == Phase::Enter) c.OnTriggerEnter(*o);
      else if (e.phase == Phase::Stay) c.OnTriggerStay(*o);
      else c.OnTriggerExit(*o);
    } else {
      if (e.phase == Phase::Enter) c.OnCollisionEnter(collision);
      else if (e.phase == Phase::Stay) c.OnCollisionStay(collision);
      else c.OnCollisionExit(collision);
    }
  };
  if (SceneObject* object = to.object.get()) world.SendToComponents(*object, hook);
  // The handle is resolved only now, because handlers in the first round may have destroyed the
  // body's object.
  if (SceneObject* object = to.bodyObject.get()) world.SendToComponents(*object, hook);
}

// All events are built before any handler runs, with exits ahead of enters and stays. A pair
// touching in steps 1 and 2 but not in 3 gives Enter, Stay, Exit.
void ContactTracker::Deliver(World& world) {
  std::vector<Event>& events = events_;
  events.clear();
  events.insert(events.end(), orphaned_exits_.begin(), orphaned_exits_.end());
  orphaned_exits_.clear();
  for (const Pair& p : previous_)
    if (!index_.Contains(p.key)) events.push_back({Phase::Exit, p.trigger, SideOf(*p.key.a), SideOf(*p.key.b), {}, {}});
  for (const Pair& p : current_) {
    const Phase phase = previous_index_.Contains(p.key) ? Phase::Stay : Phase::Enter;
    events.push_back({phase, p.trigger, SideOf(*p.key.a), SideOf(*p.key.b), p.contacts, p.relativeVelocity});
  }
  // Swapped before sending, so a handler that leads to Forget finds the lists already settled.
  // Forget adds to orphaned_exits_ and not to events_, which keeps the loop below valid; those
  // exits go out with the next Deliver.
  previous_.swap(current_);
  previous_index_.swap(index_);
  current_.clear();
  index_.Clear();

  // Checked again for each event, since an earlier handler may have destroyed a collider or its
  // scene object.
  auto gone = [](const Side& s) {
    const Collider* c = s.collider.get();
    return !c || c->IsBeingDestroyed() || c->sceneObject().IsBeingDestroyed();
  };
  for (const Event& e : events) {
    // Nobody hears about a collider that is gone or going.
    if (gone(e.a) || gone(e.b)) continue;
    Send(world, e, e.a, e.b, false);
    Send(world, e, e.b, e.a, true);
  }
  // The events hold handles: let them go now rather than at the next step.
  events.clear();
}

}  // namespace furrow::physics
