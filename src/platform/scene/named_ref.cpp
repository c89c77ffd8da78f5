/*
 * Looks up components by registered type name when the caller has no full C++ type. Each lookup
 * yields two pointers: the registered class's address as the result and the component through
 * `owner`, which is null when nothing matches.
 */
#include "platform/scene/named_ref.h"

#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_object.h"

namespace furrow {

namespace {

void* AsType(Component& c, std::string_view type_name) {
  const ComponentType* type = c.Type();
  if (!type || type->decl.name != type_name || c.IsBeingDestroyed()) return nullptr;
  return type->fields_of(&c);
}

}  // namespace

void* FindComponentByTypeName(const SceneObject& object, std::string_view type_name, const Object*& owner) {
  for (const auto& c : object.components()) {
    // The first match in component order wins; one being destroyed is passed over, so a later one
    // can still match.
    if (void* typed = AsType(*c, type_name)) {
      owner = c.get();
      return typed;
    }
  }
  owner = nullptr;
  return nullptr;
}

void* ObjectAsTypeName(Object* target, std::string_view type_name, const Object*& owner) {
  owner = nullptr;
  if (auto* component = dynamic_cast<Component*>(target)) {
    void* typed = AsType(*component, type_name);
    if (typed) owner = component;
    return typed;
  }
  if (auto* object = dynamic_cast<SceneObject*>(target)) return FindComponentByTypeName(*object, type_name, owner);
  return nullptr;
}

}  // namespace furrow
