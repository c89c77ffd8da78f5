/*
 * Connects a component to its object's world: enabling, task starts and empty per-frame hooks are
 * all passed on through the owner. Every call that goes through the owner therefore needs it to be
 * set first.
 */
#include "platform/scene/component.h"

#include "platform/runtime/task.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace furrow {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool on) {
  // Setting the same value again stops here, so the world hears only of real changes.
  if (enabled_ == on) return;
  enabled_ = on;
  owner_->world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

const ComponentType* Component::Type() const {
  // Typeid on the dereferenced pointer yields the most derived class, so a base-class call still
  // finds the concrete type's entry.
  return ComponentRegistry::Global().Find(typeid(*this));
}

void Component::StartTask(Task task) {
  // A component that is not running (inactive object, being destroyed) cannot start tasks.
  if (IsBeingDestroyed() || !owner_->activeInHierarchy()) return;
  owner_->world().tasks().Start(*this, std::move(task));
}

void Component::StopAllTasks() { owner_->world().tasks().StopAll(*this); }

// Only reached when a component does not override the hook.
void Component::FixedUpdate() { NoteEmptyHook(World::kFixedUpdateHook); }
void Component::Update() { NoteEmptyHook(World::kUpdateHook); }
void Component::LateUpdate() { NoteEmptyHook(World::kLateUpdateHook); }

void Component::NoteEmptyHook(uint8_t bit) {
  empty_hooks_ |= bit;
  owner_->world().hooks_stale_ = true;
}

}  // namespace furrow
