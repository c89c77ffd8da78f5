#pragma once
// The registered component types: a name, a declaration and a factory for each. Every
// subsystem registers its components once at start-up (see game_components.cpp).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/declaration.h"

namespace furrow {

class Component;

struct ComponentType {
  TypeDecl decl;
  std::function<std::unique_ptr<Component>()> create;
  // The component as the address its declared fields are relative to.
  void* (*fields_of)(Component*) = nullptr;
};

class ComponentRegistry {
 public:
  // The registry is process-wide, like the types it describes.
  static ComponentRegistry& Global();

  // Registers C under `name`. Registering the same type under the same name again changes
  // nothing. A name taken by another type, or a type registered under another name, keeps its
  // first entry: the clash is refused with a log line and returns false.
  template <class C>
  bool Register(const char* name) {
    switch (Admit(name, typeid(C))) {
      case Admission::kNew: break;
      case Admission::kAgain: return true;
      case Admission::kClash: return false;
    }
    auto type = std::make_unique<ComponentType>();
    type->decl.name = name;
    Declaration<C> d(type->decl);
    C::Declare(d);
    type->create = [] { return std::make_unique<C>(); };
    type->fields_of = [](Component* c) -> void* { return static_cast<C*>(c); };
    by_type_[std::type_index(typeid(C))] = type.get();
    by_name_[name] = std::move(type);
    return true;
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(const std::type_info& type) const;

 private:
  enum class Admission { kNew, kAgain, kClash };
  Admission Admit(std::string_view name, const std::type_info& type) const;
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> by_name_;
  std::unordered_map<std::type_index, const ComponentType*> by_type_;
};

}  // namespace furrow
