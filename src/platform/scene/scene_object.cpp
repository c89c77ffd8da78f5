/*
 * Tag, component and active-flag changes are stored on the object first and then reported to the
 * world, which reads the new state back.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/world.h"

namespace furrow {

SceneObject::SceneObject(World& world) : world_(&world) {}

ObjectTag& ObjectTag::operator=(std::string_view tag) {
  if (tag == value_) return *this;
  std::string old = std::move(value_);
  value_ = std::string(tag);
  owner_->world().Retag(*owner_, old);
  return *this;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  // This may run Awake at once, so the component already has its owner and its place in the list.
  world_->OnComponentAdded(c);
}

void SceneObject::SetActive(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  world_->OnActiveChanged(*this);
}

std::string SceneObject::Path() const {
  std::string path;
  for (const Transform* t = transform_; t; t = t->parent())
    path.insert(0, "/" + t->sceneObject().name);
  return path;
}

}  // namespace furrow
