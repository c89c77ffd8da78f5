/*
 * Looks up component types by name or by C++ type, and decides whether a registration may go in.
 * The name map owns each entry and the type map points at the same one, so comparing the two
 * lookups is enough to tell a repeat from a clash.
 */
#include "platform/scene/component_registry.h"

#include "platform/runtime/log.h"
#include "platform/scene/transform.h"

namespace furrow {

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

ComponentRegistry::Admission ComponentRegistry::Admit(std::string_view name, const std::type_info& type) const {
  const ComponentType* same_name = Find(name);
  const ComponentType* same_type = Find(type);
  if (!same_name && !same_type) return Admission::kNew;
  // Both lookups reaching one entry means the same pair was registered before; two different
  // entries are a clash, reported by name.
  if (same_name && same_name == same_type) return Admission::kAgain;
  if (same_name)
    log::Error("component name \"" + std::string(name) +
               "\" is registered already for another type; the second registration is refused");
  else
    log::Error("component \"" + std::string(name) + "\" is registered already as \"" + same_type->decl.name +
               "\"; the second registration is refused");
  return Admission::kClash;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
  auto it = by_type_.find(std::type_index(type));
  return it == by_type_.end() ? nullptr : it->second;
}

}  // namespace furrow
