#include "platform/scene/world.h"

#include <algorithm>
#include <atomic>

#include "platform/runtime/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_manager.h"

namespace furrow {

World::World() : scenes_(std::make_unique<SceneManager>(*this)) {}

World::~World() {
  tasks_.Clear();
  // Tear down without callbacks into half-freed neighbours: OnDestroy runs for everything
  // first, then the memory goes.
  for (auto& obj : objects_) {
    obj->being_destroyed_ = true;
    for (auto& c : obj->components_) c->being_destroyed_ = true;
  }
  for (Component* c : components_) {
    if (c->running_) {
      SetRunning(*c, false);
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  }
  components_.clear();
  roots_.clear();
  tagged_.clear();
  objects_.clear();
}

// --- Objects ------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this)));
  SceneObject& obj = *objects_.back();
  obj.name = std::move(name);
  auto transform = std::make_unique<Transform>();
  obj.transform_ = transform.get();
  transform->owner_ = &obj;
  obj.components_.push_back(std::move(transform));
  obj.transform_->serial_ = next_serial_++;
  components_.push_back(obj.transform_);
  if (parent) {
    obj.transform_->parent_ = parent;
    parent->children_.push_back(obj.transform_);
    obj.active_in_hierarchy_ = parent->sceneObject().activeInHierarchy();
  } else {
    roots_.push_back(&obj);
  }
  obj.transform_->awoken_ = true;
  return obj;
}

void World::MakeRoot(SceneObject& object) { roots_.push_back(&object); }
void World::DetachRoot(SceneObject& object) { std::erase(roots_, &object); }

void World::MarkDestroyed(SceneObject& object) {
  if (object.being_destroyed_) return;
  object.being_destroyed_ = true;
  for (auto& c : object.components_) c->being_destroyed_ = true;
  for (Transform* child : object.transform_->children_) MarkDestroyed(child->sceneObject());
}

void World::Destroy(SceneObject& object) {
  MarkDestroyed(object);
  destroy_pending_ = true;
}

void World::Destroy(Component& component) {
  if (&component == component.owner_->transform_) {
    log::Error("a transform cannot be destroyed on its own: destroy its object (" +
               component.owner_->Path() + ")");
    return;
  }
  component.being_destroyed_ = true;
  destroy_pending_ = true;
}

void World::KeepAcrossScenes(SceneObject& object) {
  Transform& root = object.transform_->root();
  root.sceneObject().persistent_ = true;
}

namespace {

bool Seen(const SceneObject& o) { return o.activeInHierarchy() && !o.IsBeingDestroyed(); }

constexpr std::string_view kUntagged = "Untagged";

}  // namespace

void World::Retag(SceneObject& object, std::string_view old_tag) {
  Untag(object, old_tag);
  if (object.tag == kUntagged) return;
  std::vector<SceneObject*>& list = tagged_[object.tag.str()];
  // Kept in creation order: objects are tagged as they are built, so this is nearly always
  // an append.
  const uint64_t serial = object.transform().serial_;
  auto at = std::upper_bound(list.begin(), list.end(), serial,
                             [](uint64_t s, const SceneObject* o) { return s < o->transform().serial_; });
  list.insert(at, &object);
}

void World::Untag(SceneObject& object, std::string_view tag) {
  if (tag == kUntagged) return;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return;
  std::erase(it->second, &object);
  if (it->second.empty()) tagged_.erase(it);
}

const std::vector<SceneObject*>* World::Tagged(std::string_view tag) const {
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? nullptr : &it->second;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  if (tag == kUntagged) return VisitObjects([&](SceneObject& o) { return o.tag == tag && o.activeInHierarchy(); });
  if (const auto* list = Tagged(tag))
    for (SceneObject* o : *list)
      if (Seen(*o)) return o;
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  if (tag == kUntagged) {
    VisitObjects([&](SceneObject& o) {
      if (o.tag == tag && o.activeInHierarchy()) found.push_back(&o);
      return false;
    });
  } else if (const auto* list = Tagged(tag)) {
    for (SceneObject* o : *list)
      if (Seen(*o)) found.push_back(o);
  }
  return found;
}

int World::CountWithTag(std::string_view tag) const {
  if (tag == kUntagged) return static_cast<int>(FindAllWithTag(tag).size());
  int count = 0;
  if (const auto* list = Tagged(tag))
    for (const SceneObject* o : *list) count += Seen(*o) ? 1 : 0;
  return count;
}

SceneObject* World::FindByName(std::string_view name, bool include_inactive) const {
  return VisitObjects([&](SceneObject& o) { return o.name == name && (include_inactive || o.activeInHierarchy()); });
}

SceneObject* World::FindByPath(std::string_view path, bool include_inactive) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string_view root_name = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  for (SceneObject* root : roots_) {
    if (root->name != root_name || root->IsBeingDestroyed()) continue;
    SceneObject* found = root;
    if (!rest.empty()) {
      Transform* t = root->transform().Find(rest);
      found = t ? &t->sceneObject() : nullptr;
    }
    if (found && (include_inactive || found->activeInHierarchy())) return found;
  }
  return nullptr;
}

std::vector<SceneObject*> World::AllObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  std::vector<const Transform*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&(*it)->transform());
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    if (t->sceneObject().IsBeingDestroyed()) continue;
    out.push_back(&t->sceneObject());
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  return out;
}

void World::RemoveSystem(WorldSystem* system) { std::erase(systems_, system); }

bool World::PublishSlot(std::type_index type, void* typed, const Object& owner) {
  PublishedEntry& entry = published_[type];
  if (entry.life && entry.life->target && entry.life->target != &owner) {
    // Named as the scene file names it: the object's path and the component's registered type.
    const auto* component = dynamic_cast<const Component*>(&owner);
    const ComponentType* kind = component ? component->Type() : nullptr;
    log::Error((component ? component->sceneObject().Path() + ": " : std::string()) + "a second " +
               (kind ? kind->decl.name : std::string("one of a kind")) +
               " in one world is ignored: the first one stays published");
    return false;
  }
  entry.life = owner.liveness();
  entry.typed = typed;
  return true;
}

void World::WithdrawSlot(std::type_index type, const Object& owner) {
  auto it = published_.find(type);
  if (it != published_.end() && it->second.life && it->second.life->target == &owner) published_.erase(it);
}

void* World::PublishedSlot(std::type_index type) const {
  auto it = published_.find(type);
  if (it == published_.end() || !it->second.life || !it->second.life->target) return nullptr;
  return it->second.typed;
}

// --- Lifecycle ------------------------------------------------------------------------------

size_t World::NextTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void World::SetRunning(Component& c, bool running) {
  c.running_ = running;
  for (const auto& list : type_lists_)
    if (list) list->Update(c, running);
}

void World::OnComponentAdded(Component& c) {
  c.serial_ = next_serial_++;
  components_.push_back(&c);
  fixed_updates_.push_back(&c);
  updates_.push_back(&c);
  late_updates_.push_back(&c);
  if (!hold_awake_ && c.owner_->activeInHierarchy()) Wake(c);
}

void World::Wake(Component& c) {
  if (c.being_destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  RefreshRunning(c);
}

void World::RefreshRunning(Component& c) {
  const bool should_run =
      c.awoken_ && c.enabled_ && c.owner_->activeInHierarchy() && !c.being_destroyed_;
  if (should_run && !c.running_) {
    SetRunning(c, true);
    c.OnEnable();
    if (!c.started_ && std::find(pending_start_.begin(), pending_start_.end(), &c) == pending_start_.end())
      pending_start_.push_back(&c);
  } else if (!should_run && c.running_) {
    SetRunning(c, false);
    c.OnDisable();
  }
}

void World::OnEnabledChanged(Component& c) {
  if (hold_awake_ && !c.awoken_) return;
  RefreshRunning(c);
}

void World::RefreshHierarchy(SceneObject& object, bool parent_active) {
  const bool now = parent_active && object.active_self_;
  const bool changed = now != object.active_in_hierarchy_;
  object.active_in_hierarchy_ = now;
  if (changed && !hold_awake_) {
    const size_t n = object.components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component& c = *object.components_[i];
      if (now && !c.awoken_) Wake(c);
      else RefreshRunning(c);
    }
  }
  for (Transform* child : object.transform_->children_)
    RefreshHierarchy(child->sceneObject(), now);
}

void World::OnActiveChanged(SceneObject& object) {
  Transform* parent = object.transform_->parent_;
  RefreshHierarchy(object, parent ? parent->sceneObject().activeInHierarchy() : true);
}

void World::AwakeSubtree(SceneObject& root) {
  // Creation order within the subtree: depth first, each object's components in order.
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    const auto& kids = o->transform_->children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->sceneObject());
  }
  for (SceneObject* o : order) {
    if (!o->activeInHierarchy()) continue;
    const size_t n = o->components_.size();
    for (size_t i = 0; i < n; ++i) Wake(*o->components_[i]);
  }
}

void World::RunStarts() {
  // Starts may create components whose Start is due too: run until none is left.
  while (!pending_start_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pending_start_);
    for (Component* c : batch) {
      if (c->started_ || !c->running_ || c->being_destroyed_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// --- The frame ----------------------------------------------------------------------------
//
// One frame, in this order:
//  1. Clock and input: the frame's times are fixed and the input state settles, so every
//     update of the frame sees the same values; then the UI turns touches into pointer
//     events and button clicks (world systems' FrameStart).
//  2. Physics steps (0..n, from the scaled time): first-frame calls, then every component's
//     FixedUpdate (the vehicle drivetrain), then each world system's step, which simulates
//     and delivers that step's collision and trigger events.
//  3. Frame updates: first-frame calls for anything new, then every Update. Components
//     created during this pass are not updated in it.
//  4. Staged tasks resume (after the updates, so a task sees the frame's final game state).
//  5. After-frame updates (LateUpdate): the camera follows the vehicle's settled pose.
//  6. End-of-frame destruction: what was destroyed during the frame goes now, so nothing
//     above ever met a freed object; then a scene load requested during the frame happens.
void World::RunFrame(float real_dt) {
  in_frame_ = true;
  const int steps = clock_.BeginFrame(real_dt);
  input_.BeginFrame(clock_.unscaledDeltaTime);
  for (WorldSystem* sys : systems_) sys->FrameStart();

  for (int s = 0; s < steps; ++s) {
    RunStarts();
    clock_.inPhysicsStep = true;
    RunHookPass(fixed_updates_, kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
    for (WorldSystem* sys : systems_) sys->PhysicsStep(clock_.fixedDeltaTime);
    clock_.fixedTime += clock_.fixedDeltaTime;
    clock_.inPhysicsStep = false;
  }

  RunStarts();
  RunHookPass(updates_, kUpdateHook, [](Component& c) { c.Update(); });

  tasks_.Tick(clock_.scaledFrameTime, clock_.unscaledDeltaTime);

  RunHookPass(late_updates_, kLateUpdateHook, [](Component& c) { c.LateUpdate(); });

  in_frame_ = false;
  FlushDestroyed();
  scenes_->AfterFrame();
}

void World::FlushDestroyed() {
  if (in_frame_) return;  // the end of the frame will do it
  while (destroy_pending_) {
    destroy_pending_ = false;
    // Callbacks first, while every object is still in memory (OnDestroy may destroy more).
    std::vector<Component*> dying;
    for (Component* c : components_)
      if (c->being_destroyed_) dying.push_back(c);
    for (Component* c : dying) {
      tasks_.StopAll(*c);
      if (c->running_) {
        SetRunning(*c, false);
        c->OnDisable();
      }
      if (c->awoken_) {
        c->awoken_ = false;  // OnDestroy once
        c->OnDestroy();
      }
    }
    if (destroy_pending_) continue;  // more was destroyed: call those back first

    std::erase_if(components_, [](Component* c) { return c->being_destroyed_; });
    PruneHookLists();  // while the dying ones are still in memory
    std::erase_if(pending_start_, [](Component* c) { return c->being_destroyed_; });
    // Components removed from live objects.
    for (auto& obj : objects_) {
      if (obj->being_destroyed_) continue;
      std::erase_if(obj->components_, [](const std::unique_ptr<Component>& c) { return c->being_destroyed_; });
    }
    // Objects: unhook each dying subtree from its living parent, then free.
    for (auto& obj : objects_) {
      if (!obj->being_destroyed_) continue;
      Transform* parent = obj->transform_->parent_;
      if (parent && !parent->sceneObject().being_destroyed_) std::erase(parent->children_, obj->transform_);
    }
    std::erase_if(roots_, [](SceneObject* o) { return o->being_destroyed_; });
    for (auto& obj : objects_)
      if (obj->being_destroyed_) Untag(*obj, obj->tag);
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->being_destroyed_; });
  }
  if (hooks_stale_) PruneHookLists();
  tasks_.Prune();
  for (WorldSystem* sys : systems_) sys->AfterFlush();
}

void World::PruneHookLists() {
  hooks_stale_ = false;
  auto prune = [](std::vector<Component*>& list, uint8_t bit) {
    std::erase_if(list, [bit](Component* c) { return c->being_destroyed_ || (c->empty_hooks_ & bit); });
  };
  prune(fixed_updates_, kFixedUpdateHook);
  prune(updates_, kUpdateHook);
  prune(late_updates_, kLateUpdateHook);
}

void World::DestroyAllExceptPersistent(const std::vector<SceneObject*>& spare) {
  for (SceneObject* root : std::vector<SceneObject*>(roots_))
    if (!root->persistent_ && std::find(spare.begin(), spare.end(), root) == spare.end()) Destroy(*root);
  FlushDestroyed();
}

}  // namespace furrow
