#pragma once
// Components: behaviour attached to a scene object. The world calls the hooks below at fixed
// points of the frame (see World::RunFrame for the order); every hook has an empty default.
#include <coroutine>
#include <cstdint>
#include <string>

#include "platform/scene/contact.h"
#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;
class Transform;
class World;
class Task;
struct ComponentType;
template <class C>
class Declaration;  // see declaration.h

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  // Own enabled flag; a component runs while it is enabled and its object is active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Its place in the creation order of its world's components (never reused).
  uint64_t serial() const { return serial_; }

  // This component's registered type (its declaration of fields and operations), or nullptr.
  const ComponentType* Type() const;

  // Starts a staged task owned by this component: it runs at once up to its first wait and is
  // resumed by the world between frames; it ends when the component's object is destroyed.
  void StartTask(Task task);
  // Ends every task this component started.
  void StopAllTasks();

  // Lifecycle hooks. The three per-frame ones are called only on components that override
  // them: reaching the empty one here takes the component out of that pass for good. So an
  // override never calls Component's own (it does nothing anyway).
  virtual void Awake() {}           // at creation (or when the object first becomes active)
  virtual void OnEnable() {}        // each time it starts running
  virtual void Start() {}           // once, before its first frame or physics-step update
  virtual void FixedUpdate();       // every physics step, before the physics world steps
  virtual void Update();            // every frame
  virtual void LateUpdate();        // every frame, after all Updates and staged tasks
  virtual void OnDisable() {}       // each time it stops running (also before destruction)
  virtual void OnDestroy() {}       // once, before it is freed

  // Physics events, delivered after the physics step that produced them.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool running_ = false;  // OnEnable has been called and OnDisable not since
  uint64_t serial_ = 0;   // creation order in its world: the order of the per-type lists
  uint8_t empty_hooks_ = 0;  // per-frame hooks found not overridden (bits: World::HookBit)
  void NoteEmptyHook(uint8_t bit);
};

}  // namespace furrow
