#pragma once
// References to components known only by a forward declaration. A game folder may hold a
// `Ref<FarmGround>` field while the field's class lives in a folder above it: the class is
// declared once with FURROW_REFERABLE(FarmGround), and the loader, the dump and FindNamed
// find the component by its registered name instead of by its C++ type.
//
//   FURROW_REFERABLE(FarmGround);   // in namespace furrow, in one shared header
//   Ref<FarmGround> currentFarm;    // a declared field; loads from a path like any Ref
//
// Every translation unit that sees the class must see its FURROW_REFERABLE line too (keep
// them in one header that the class's own header includes), so that the field codec is the
// same everywhere.
#include <string_view>

#include "platform/scene/handle.h"

namespace furrow {

class SceneObject;

template <class T>
struct RefTypeName;

#define FURROW_REFERABLE(T)                            \
  class T;                                             \
  template <>                                          \
  struct RefTypeName<T> {                              \
    static constexpr std::string_view value = #T;      \
  }

template <class T>
concept NamedRefType = requires { RefTypeName<T>::value; };

// The live component registered as `type_name` on `object`, as the address of its registered
// class, or nullptr; `owner` is set to the component.
void* FindComponentByTypeName(const SceneObject& object, std::string_view type_name, const Object*& owner);
// `target` (a component, or a scene object whose components are searched) as the component
// registered as `type_name`, or nullptr.
void* ObjectAsTypeName(Object* target, std::string_view type_name, const Object*& owner);

// The named component on `object` as a Ref, or an empty Ref.
template <NamedRefType T>
Ref<T> FindNamed(const SceneObject& object) {
  const Object* owner = nullptr;
  void* typed = FindComponentByTypeName(object, RefTypeName<T>::value, owner);
  return typed ? Ref<T>::Bind(static_cast<T*>(typed), *owner) : Ref<T>();
}

}  // namespace furrow
