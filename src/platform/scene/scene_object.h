#pragma once
// Scene objects: a name, a tag, a layer, active flags, a transform and components.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace furrow {

class World;
class SceneObject;

// An object's tag. Setting it keeps its world's index of tagged objects current, so a lookup
// by tag costs the objects carrying that tag rather than a walk through the whole world (the
// traffic counts its cars every frame).
class ObjectTag {
 public:
  ObjectTag(const ObjectTag&) = delete;
  ObjectTag& operator=(const ObjectTag& other) { return *this = std::string_view(other.value_); }
  ObjectTag& operator=(std::string_view tag);
  operator std::string_view() const { return value_; }
  const std::string& str() const { return value_; }
  friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const ObjectTag& t) { return out << t.value_; }

 private:
  friend class SceneObject;
  explicit ObjectTag(SceneObject& owner) : owner_(&owner) {}
  SceneObject* owner_;
  std::string value_ = "Untagged";
};

class SceneObject final : public Object {
 public:
  std::string name;
  ObjectTag tag{*this};
  int layer = 0;

  World& world() const { return *world_; }
  Transform& transform() const { return *transform_; }

  // Own active flag, and whether it and all its ancestors are active.
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool on);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // "/Root/Child/Grandchild".
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // Adds an already-built component (used by the scene loader for registered types).
  Component& AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  // The first component of type T (or derived from it), skipping ones being destroyed.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) found.push_back(t);
    return found;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->sceneObject().template GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
      child->sceneObject().template GetComponentsInChildren<T>(out, include_inactive);
  }
  // This object first, then up the parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (T* found = t->sceneObject().template GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  explicit SceneObject(World& world);
  void Attach(std::unique_ptr<Component> component);

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool persistent_ = false;  // survives scene loads
};

}  // namespace furrow

namespace furrow {

// What a reference field of type Ref<T> points at on the object found at its path.
template <class T>
T* PickTarget(SceneObject& object) {
  if constexpr (std::is_same_v<T, SceneObject>) return &object;
  else if constexpr (std::is_same_v<T, Transform>) return &object.transform();
  else return object.GetComponent<T>();
}

}  // namespace furrow
