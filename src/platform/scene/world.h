#pragma once
// The world: every live scene object and component, the game clock, the random source, the
// input state, staged tasks, scene loading and the services (physics, audio, ...) that
// components reach through it. It runs one frame at a time in a fixed, written-down order
// (RunFrame).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/runtime/game_clock.h"
#include "platform/runtime/task_scheduler.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_system.h"

namespace furrow {

class SceneManager;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  TaskScheduler& tasks() { return tasks_; }
  SceneManager& scenes() { return *scenes_; }

  // --- Objects -------------------------------------------------------------------------
  // A new active object, a root unless `parent` is given. Components added to it are awoken
  // at once (the object is active).
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Marks an object (with its children) or a component for destruction at the end of the
  // frame. Destroying twice is harmless. Refs to it read as empty after the flush.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Keeps a root object (and its children) alive across scene loads.
  void KeepAcrossScenes(SceneObject& object);

  // Lookups; they see active objects only, as in play, unless asked otherwise. Objects
  // carrying a tag other than "Untagged" come in the order they were created.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  int CountWithTag(std::string_view tag) const;
  SceneObject* FindByName(std::string_view name, bool include_inactive = false) const;
  // "/Root/Child" (or "Root/Child"): follows names from the roots down.
  SceneObject* FindByPath(std::string_view path, bool include_inactive = false) const;
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Every object, depth first in hierarchy order.
  std::vector<SceneObject*> AllObjects() const;
  // Calls `visit` on every object depth first until it returns true; returns that object.
  template <class F>
  SceneObject* VisitObjects(F&& visit) const {
    for (SceneObject* root : roots_)
      if (SceneObject* found = VisitSubtree(*root, visit)) return found;
    return nullptr;
  }
  template <class T>
  T* FindComponent() const {
    for (SceneObject* root : roots_)
      if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
  }

  // The running components of type T (or derived from it), in creation order, kept up to date
  // as components start and stop running (added, enabled, disabled, (de)activated, destroyed).
  // Per-frame passes (visibility, drawing, sound, the UI) read these instead of walking every
  // object. The first call for a type builds its list; later calls cost an index. The list
  // changes when a component starts or stops running: do not hold it across such calls.
  template <class T>
  const std::vector<T*>& Running() {
    const size_t slot = TypeSlot<T>();
    if (slot >= type_lists_.size()) type_lists_.resize(slot + 1);
    if (!type_lists_[slot]) {
      auto list = std::make_unique<TypedList<T>>();
      for (Component* c : components_)
        if (c->running_) list->Update(*c, true);
      type_lists_[slot] = std::move(list);
    }
    return static_cast<TypedList<T>&>(*type_lists_[slot]).Items();
  }

  // --- Services ------------------------------------------------------------------------
  // Services are owned by whoever sets them up (the app, a test) and outlive the world's
  // objects; components look them up by type.
  template <class S>
  void SetService(S* service) {
    services_[std::type_index(typeid(S))] = service;
  }
  template <class S>
  S* Service() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }
  // Plain data of one kind that lasts as long as the world, across scene loads: what a
  // static would hold in a program with one world, without leaking from one world (or test)
  // into the next. Made on first use.
  template <class T>
  T& Lasting() {
    std::shared_ptr<void>& slot = lasting_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // Published singletons: the one component of a kind in this world that other components
  // reach without a scene reference (see published.h). Publishing while another live one
  // holds the slot is refused with a log line and returns false.
  template <class T>
  bool Publish(T& component) {
    return PublishSlot(std::type_index(typeid(T)), &component, component);
  }
  template <class T>
  void Withdraw(T& component) {
    WithdrawSlot(std::type_index(typeid(T)), component);
  }
  template <class T>
  T* Published() const {
    return static_cast<T*>(PublishedSlot(std::type_index(typeid(T))));
  }

  void AddSystem(WorldSystem* system) { systems_.push_back(system); }
  void RemoveSystem(WorldSystem* system);

  // --- The frame -----------------------------------------------------------------------
  // Runs one frame of `real_dt` seconds (see world.cpp for the order and the reasons).
  void RunFrame(float real_dt);
  // Destroys what is marked. The frame does it at its end; outside a frame (start-up, tests,
  // loads) it may be called directly. Inside a frame it waits for the frame's end, because
  // the update passes are walking the component list.
  void FlushDestroyed();
  // True while RunFrame is running its phases (before its end-of-frame destruction).
  bool inFrame() const { return in_frame_; }
  // True while something marked for destruction waits for the flush.
  bool destroyPending() const { return destroy_pending_; }

  // Dispatches one hook to the live, running components of an object (physics events).
  template <class F>
  void SendToComponents(SceneObject& object, F&& hook) {
    if (object.IsBeingDestroyed() || !object.activeInHierarchy()) return;
    const size_t n = object.components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = object.components_[i].get();
      if (c->running_ && !c->IsBeingDestroyed()) hook(*c);
      if (object.IsBeingDestroyed()) return;
    }
  }

  // --- Lifecycle plumbing (scene objects, the loader) ---------------------------------
  void OnComponentAdded(Component& c);
  void OnActiveChanged(SceneObject& object);
  void OnEnabledChanged(Component& c);
  // Awakes the components of a freshly built subtree (the loader builds first, then wakes).
  void AwakeSubtree(SceneObject& root);
  // Suspends waking components while a subtree is being built.
  void HoldAwake(bool hold) { hold_awake_ = hold; }
  void MakeRoot(SceneObject& object);
  void DetachRoot(SceneObject& object);
  // Destroys every root that is neither kept across scenes nor in `spare`, and flushes.
  void DestroyAllExceptPersistent(const std::vector<SceneObject*>& spare = {});

  // The per-frame passes, each over the components that have that hook.
  static constexpr uint8_t kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;

 private:
  friend class Component;
  friend class ObjectTag;
  // Moves `object` in the tag index from `old_tag` to its tag now.
  void Retag(SceneObject& object, std::string_view old_tag);
  void Untag(SceneObject& object, std::string_view tag);
  // The objects carrying `tag` in creation order (dying ones until the flush frees them), or
  // nothing for "Untagged", which is not indexed.
  const std::vector<SceneObject*>* Tagged(std::string_view tag) const;
  // Calls one per-frame hook on every started, running component that has it. Components
  // created during the pass wait for the next one.
  template <class F>
  void RunHookPass(std::vector<Component*>& list, uint8_t bit, F&& hook) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      if (c->started_ && c->running_ && !c->being_destroyed_ && !(c->empty_hooks_ & bit)) hook(*c);
    }
  }
  // Drops destroyed components and those without the hook from the pass lists.
  void PruneHookLists();
  template <class F>
  static SceneObject* VisitSubtree(SceneObject& object, F& visit) {
    if (object.IsBeingDestroyed()) return nullptr;
    if (visit(object)) return &object;
    for (Transform* child : object.transform().children())
      if (SceneObject* found = VisitSubtree(child->sceneObject(), visit)) return found;
    return nullptr;
  }
  struct PublishedEntry {
    std::shared_ptr<Liveness> life;
    void* typed = nullptr;
  };
  bool PublishSlot(std::type_index type, void* typed, const Object& owner);
  void WithdrawSlot(std::type_index type, const Object& owner);
  void* PublishedSlot(std::type_index type) const;
  // A list of the running components of one type, ordered by creation serial. Stopping one
  // leaves a hole that the next read closes, so a mass destruction stays linear.
  class TypeList {
   public:
    virtual ~TypeList() = default;
    virtual void Update(Component& c, bool running) = 0;
  };
  template <class T>
  class TypedList final : public TypeList {
   public:
    void Update(Component& c, bool running) override {
      T* t = dynamic_cast<T*>(&c);  // once per start or stop, never per frame
      if (!t) return;
      const uint64_t serial = SerialOf(c);
      auto at = std::lower_bound(serials_.begin(), serials_.end(), serial);
      const auto index = at - serials_.begin();
      const bool present = at != serials_.end() && *at == serial;
      if (running && !present) {
        serials_.insert(at, serial);
        items_.insert(items_.begin() + index, t);
      } else if (running && !items_[static_cast<size_t>(index)]) {
        items_[static_cast<size_t>(index)] = t;
        --holes_;
      } else if (!running && present && items_[static_cast<size_t>(index)]) {
        items_[static_cast<size_t>(index)] = nullptr;
        ++holes_;
      }
    }
    const std::vector<T*>& Items() {
      if (holes_) {
        size_t out = 0;
        for (size_t i = 0; i < items_.size(); ++i)
          if (items_[i]) {
            items_[out] = items_[i];
            serials_[out++] = serials_[i];
          }
        items_.resize(out);
        serials_.resize(out);
        holes_ = 0;
      }
      return items_;
    }

   private:
    std::vector<T*> items_;
    std::vector<uint64_t> serials_;
    size_t holes_ = 0;
  };
  static size_t NextTypeSlot();
  template <class T>
  static size_t TypeSlot() {
    static const size_t slot = NextTypeSlot();
    return slot;
  }
  static uint64_t SerialOf(const Component& c) { return c.serial_; }
  // Flips a component's running flag and keeps the per-type lists in step (no callbacks).
  void SetRunning(Component& c, bool running);

  void RunStarts();
  void Wake(Component& c);
  void RefreshRunning(Component& c);
  void RefreshHierarchy(SceneObject& object, bool parent_active);
  void MarkDestroyed(SceneObject& object);
  void FreeObject(SceneObject* object);

  GameClock clock_;
  Random random_;
  Input input_;
  TaskScheduler tasks_;
  std::unique_ptr<SceneManager> scenes_;
  std::unordered_map<std::type_index, void*> services_;
  std::unordered_map<std::type_index, PublishedEntry> published_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> lasting_;
  std::vector<WorldSystem*> systems_;

  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<SceneObject*>, TagHash, std::equal_to<>> tagged_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, in creation order
  std::vector<SceneObject*> roots_;                    // root objects, in hierarchy order
  std::vector<Component*> components_;                 // every component, in creation order
  // The components of each per-frame pass, in creation order (transforms have no hooks).
  std::vector<Component*> fixed_updates_, updates_, late_updates_;
  bool hooks_stale_ = false;  // some component turned out to lack a hook
  std::vector<Component*> pending_start_;
  std::vector<std::unique_ptr<TypeList>> type_lists_;  // by TypeSlot<T>(); null until asked for
  uint64_t next_serial_ = 0;
  bool hold_awake_ = false;
  bool in_frame_ = false;
  bool destroy_pending_ = false;
};

}  // namespace furrow
